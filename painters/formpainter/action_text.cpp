/*
 * Turns names and typed values into the text of a clicked script and reads such a script back.
 * StringArgument and CallText build a call, and ClickedScript puts it between a fixed head and
 * tail. CalledAction, StoredCall and CallValues take the name, the call and its values out again.
 * They search for the semicolon, brackets and quotes, so writers and readers have to keep to the
 * same layout.
 */
#include "painters/formpainter/action_text.h"

#include <cwctype>

namespace kz::form {
namespace {

constexpr std::wstring_view kClickedHead = L"on clicked;";
constexpr std::wstring_view kClickedTail = L"\r\nend on";

// The result is a view into the given text, which must outlive it.
std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes what follows the first semicolon, the end of the head "on clicked;". Without one the
// result is empty, and so are those of CalledAction and StoredCall.
std::wstring_view Body(std::wstring_view script)
{
    const size_t semicolon = script.find(L';');
    return semicolon == std::wstring_view::npos ? std::wstring_view() : script.substr(semicolon + 1);
}

} // namespace

std::wstring ActionName(std::wstring_view function)
{
    std::wstring name(function);
    for (size_t i = 0; i < name.size(); ++i) {
        if (i == 0 || name[i - 1] == L'_')
            name[i] = static_cast<wchar_t>(std::towupper(name[i]));
    }
    return name;
}

std::wstring ArgumentLabel(std::wstring_view argument)
{
    std::wstring label;
    bool startOfWord = true;
    for (const wchar_t c : argument) {
        if (c == L'_') {
            label += L' ';
            startOfWord = true;
            continue;
        }
        label += startOfWord ? static_cast<wchar_t>(std::towupper(c)) : c;
        startOfWord = false;
    }
    return label + L":";
}

std::wstring ClickedScript(std::wstring_view call)
{
    return std::wstring(kClickedHead).append(call).append(kClickedTail);
}

std::wstring CalledAction(std::wstring_view script)
{
    const std::wstring_view body = Trim(Body(script));
    const size_t bracket = body.find(L'(');
    return bracket == std::wstring_view::npos ? std::wstring() : std::wstring(Trim(body.substr(0, bracket)));
}

std::wstring StoredCall(std::wstring_view script)
{
    const std::wstring_view body = Trim(Body(script));
    // The last bracket counts, because a value may hold one itself: Wf_Say( "a)" ) stays whole,
    // while the "end on" after it falls away.
    const size_t close = body.rfind(L')');
    return close == std::wstring_view::npos ? std::wstring() : std::wstring(body.substr(0, close + 1));
}

// Commas and blanks separate values except inside quotes, so Wf_Add( "a, b", 3 ) gives "a, b" with
// its quotes, then 3. A value without its closing quote runs to the end of the text.
std::vector<std::wstring> CallValues(std::wstring_view call)
{
    std::vector<std::wstring> values;
    const size_t open = call.find(L'(');
    if (open == std::wstring_view::npos)
        return values;
    size_t at = open + 1;
    for (;;) {
        while (at < call.size() && (std::iswspace(call[at]) || call[at] == L','))
            ++at;
        if (at >= call.size() || call[at] == L')')
            return values;
        const size_t begin = at;
        if (call[at] == L'"' || call[at] == L'\'') {
            const size_t close = call.find(call[at], at + 1);
            at = close == std::wstring_view::npos ? call.size() : close + 1;
        } else {
            while (at < call.size() && !std::iswspace(call[at]) && call[at] != L',' && call[at] != L')')
                ++at;
        }
        values.emplace_back(call.substr(begin, at - begin));
    }
}

std::wstring StringArgument(std::wstring_view typed)
{
    // The quote goes before what was typed, blanks and all; the blanks around it then go.
    std::wstring value(typed);
    // Smith becomes "Smith" and 'Smith becomes 'Smith', since the closing quote copies the first
    // one. From here on the value holds at least a quote, so front and back are valid below.
    if (value.empty() || (value[0] != L'"' && value[0] != L'\''))
        value.insert(0, 1, L'"');
    value = Trim(value);
    // A lone quote is closed too, so that an empty entry is an empty text.
    if (value.size() == 1 || value.back() != value.front())
        value += value.front();
    return value;
}

std::wstring CallText(const std::wstring& action, const std::vector<std::wstring>& values)
{
    // The values 7 and "x" give Wf_Add( 7, "x" ), which CallValues splits into the same two.
    std::wstring call = action + L"( ";
    for (size_t i = 0; i < values.size(); ++i)
        call += (i ? L", " : L"") + values[i];
    return call + L" )";
}

} // namespace kz::form
