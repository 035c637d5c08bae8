/*
 * Converts between the stored form of a script or declaration section and the bare body that the
 * editor shows. The Compose functions put a header in front and an end line behind.
 * StripSectionWrapper and ExtractScriptBody undo this: both first drop the end line through
 * WithoutEndLine, then cut after the first semicolon or line feed, whichever ends the header. A
 * change to the wrapper's shape on one side therefore needs the same change on the other.
 */
#include "painters/scriptviews/script_text.h"

#include "support/text.h"

namespace kz {
namespace {

constexpr std::wstring_view kWhiteSpace = L" \t\r\n";

// Each word ends in a blank, as the keyword is appended directly.
std::wstring_view AccessWord(Access access)
{
    switch (access) {
    case Access::Private: return L"private ";
    case Access::Protected: return L"protected ";
    default: return L"public ";
    }
}

std::wstring Wrap(std::wstring_view header, std::wstring_view body, std::wstring_view endLine)
{
    return std::wstring(header).append(L"\r\n").append(body).append(L"\r\n").append(endLine);
}

void RemoveSuffix(std::wstring_view& text, std::wstring_view suffix)
{
    // The length test comes first because the unsigned subtraction would wrap round for a shorter
    // text.
    if (text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix))
        text.remove_suffix(suffix.size());
}

// Drops "end <word>" and the one line break in front of it.
std::wstring_view WithoutEndLine(std::wstring_view text)
{
    text = text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
    // Cuts the last word, whatever it is: "x\r\nend event" becomes "x\r\nend " and, after the next
    // line, "x\r\nend".
    text = text.substr(0, text.find_last_of(L" \t") + 1);
    text = text.substr(0, text.find_last_not_of(L" \t") + 1);
    RemoveSuffix(text, L"end");
    // Just one line break goes, with or without a carriage return, so blank lines at the end of
    // the body survive.
    RemoveSuffix(text, L"\n");
    RemoveSuffix(text, L"\r");
    return text;
}

} // namespace

std::wstring ComposeEventScript(const EventHeader& header, std::wstring_view body)
{
    const ScriptPrototype& prototype = header.prototype;
    std::wstring text = L"event ";
    // Unlike a function's, an event's return type is "(None)" only as spelled.
    if (header.declaredHere && !prototype.returnType.empty() && prototype.returnType != kNoneChoice)
        text += L"type " + prototype.returnType + L' ';
    // For the event clicked of a control cb_1 that extends its ancestor, the header becomes "event
    // cb_1::clicked;call super::clicked;".
    if (!header.className.empty())
        text += header.className + L"::";
    text += prototype.name;
    if (header.declaredHere)
        text += L'(' + ArgumentListText(prototype.arguments) + L')';
    text += L';';
    if (header.callsAncestor)
        text += L"call super::" + prototype.name + L';';
    return text.append(body).append(L"\r\nend event\r\n");
}

std::wstring ComposeFunctionScript(const ScriptPrototype& prototype, bool isGlobal, std::wstring_view body)
{
    // Decides both the keyword and the end line, which have to agree.
    const bool returnsValue = prototype.ReturnsValue();
    // A global function has no access word, so its prototype's access is ignored.
    std::wstring text(isGlobal ? L"global " : AccessWord(prototype.access));
    text += returnsValue ? L"function " + prototype.returnType + L' ' : L"subroutine ";
    text += prototype.name + L" (" + ArgumentListText(prototype.arguments) + L')';
    if (!prototype.throws.empty())
        text += L" throws " + prototype.throws;
    return text.append(L";").append(body).append(returnsValue ? L"\r\nend function\r\n" : L"\r\nend subroutine\r\n");
}

std::wstring ComposeSection(SectionKind section, std::wstring_view body)
{
    switch (section) {
    case SectionKind::GlobalVariables: return Wrap(L"global variables", body, L"end variables");
    case SectionKind::SharedVariables: return Wrap(L"shared variables", body, L"end variables");
    case SectionKind::InstanceVariables: return Wrap(L"type variables", body, L"end variables");
    case SectionKind::Namespace: return Wrap(L"namespace", body, L"end namespace");
    // Meant for the two external function sections, though any other kind would land here too.
    default: return Wrap(L"type prototypes", body, L"end prototypes");
    }
}

std::wstring StripSectionWrapper(std::wstring_view stored)
{
    const std::wstring_view text = WithoutEndLine(stored);
    const size_t headerEnd = text.find_first_of(L";\n");
    return headerEnd == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(headerEnd + 1));
}

EventBody ExtractScriptBody(std::wstring_view stored, bool isInherited)
{
    const std::wstring_view text = WithoutEndLine(stored);
    size_t headerEnd = text.find_first_of(L";\n");
    // No header was found, so the text is empty and callsAncestor keeps its default of true.
    if (headerEnd == std::wstring_view::npos)
        return {};
    EventBody body;
    if (!stored.empty() && isInherited) {
        // The call is recognised by its shape, whatever class it names: ";call ", a "::" and a ";" on the first line.
        const std::wstring_view rest = text.substr(headerEnd);
        // The search starts at 1 to skip the header's own semicolon. In "event open;call
        // super::open;x" the header ends at 10 and callEnd is 17, so the sum, 27, is the semicolon
        // that ends the call, and the body is "x".
        const size_t callEnd = rest.find(L';', 1);
        body.callsAncestor = rest.starts_with(L";call ") && rest.find(L"::") != std::wstring_view::npos
                             && callEnd != std::wstring_view::npos && callEnd < rest.find(L'\n');
        if (body.callsAncestor)
            headerEnd += callEnd;
    }
    body.text = text.substr(headerEnd + 1);
    return body;
}

bool IsBlankScript(std::wstring_view body)
{
    // A body with nothing but a comment is not blank.
    return body.find_first_not_of(kWhiteSpace) == std::wstring_view::npos;
}

} // namespace kz
