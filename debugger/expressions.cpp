// From a watch text to a node.

#include "debugger/debug_session.h"
#include "debugger/derived_nodes.h"
#include "debugger/name_resolution.h"
#include "kz/runtime/classes.h"
#include "support/text.h"

namespace kz {
namespace {

// Both prefixes end in a blank and are matched with their case, so a name such as "Format" does
// not count as a heading.
constexpr std::wstring_view kHeaderPrefix = L"For ";
constexpr std::wstring_view kConstantPrefix = L"constant ";

bool IsOperatorCharacter(wchar_t character)
{
    return std::wstring_view(L"+-*/^`=<>:").find(character) != std::wstring_view::npos;
}

// The text must not be empty, because front() is read.
bool StartsWithOperator(std::wstring_view text)
{
    const std::wstring word = ToLower(text.substr(0, text.find_first_of(L" \t")));
    // A word operator counts only when something follows it: "not x" starts with an operator,
    // while "not" alone may be a name.
    const bool isWord =
        word.size() < text.size() && (word == L"and" || word == L"not" || word == L"xor" || word == L"or");
    return isWord || IsOperatorCharacter(text.front());
}

// Views show a variable as its type and its name; dragged to the watch view, that is the text.
std::wstring_view NameWithin(std::wstring_view text)
{
    const size_t blank = text.find(L' ');
    // The text is trimmed, so a blank has a character before it. "long ll_count" gives "ll_count",
    // but "a + b" and "a= b" stay whole because an operator stands next to the first blank.
    if (blank == text.npos || IsOperatorCharacter(text[blank - 1]) || StartsWithOperator(text))
        return text;
    const std::wstring_view rest = Trim(text.substr(blank));
    return StartsWithOperator(rest) ? text : rest;
}

// "For window w_main"
IKZX_Variable* MakeHeader(CKZX_DebugSession& session, std::wstring_view text)
{
    // The search for the second blank starts behind the prefix, so "For window w_main" splits into
    // "window" and "w_main".
    const size_t blank = text.starts_with(kHeaderPrefix) ? text.find(L' ', kHeaderPrefix.size()) : text.npos;
    if (blank == text.npos)
        return nullptr;
    const std::wstring kind(text.substr(kHeaderPrefix.size(), blank - kHeaderPrefix.size()));
    CKZX_Type* type =
        session.TypeOf(vm_ClassFindGlobal(session.Runtime(), std::wstring(text.substr(blank + 1)).c_str(), nullptr));
    return type ? session.MakeForStop<CKZX_SharedHeader>(session.FindType(kind.c_str()), *type) : nullptr;
}

} // namespace

CKZX_Expression::CKZX_Expression(CKZX_DebugSession& session, std::wstring text)
    : DerivedNode(session), m_text(std::move(text))
{
    RuntimeSession* runtime = session.Runtime();
    // The permission is tested first, so nothing is evaluated while evaluation is not allowed.
    if (tagValueCell value; runtime->evaluationAllowed && vm_EvaluateExpression(runtime, m_text.c_str(), &value))
        m_value = CellText(runtime, value);
}

IKZX_Variable* MakeWatchNode(CKZX_DebugSession& session, std::wstring_view text, VariableScope preference)
{
    text = Trim(text);
    if (text.empty())
        return nullptr;
    if (IKZX_Variable* header = MakeHeader(session, text))
        return header;

    const std::wstring_view start =
        text.starts_with(kConstantPrefix) ? Trim(text.substr(kConstantPrefix.size())) : text;
    // The text without its leading type is tried first, then the text as typed. When neither names
    // a variable, the whole text becomes an expression.
    for (const std::wstring_view name : {NameWithin(start), start}) {
        auto resolved = ResolvePath(session.Runtime(), name, preference);
        if (auto* record = std::get_if<tagDebugVar>(&resolved)) {
            record->displayName = name;
            // A later write to a local needs this to get back to the frame in which the name was
            // found.
            record->frame = session.GetCurrentFrameIndex();
            return MakeNode(session, std::move(*record));
        }
    }
    return session.MakeForStop<CKZX_Expression>(std::wstring(text));
}

} // namespace kz
