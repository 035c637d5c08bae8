/*
 * Turns a routine or a line of script into dotted text and back again, so that a stop can be
 * shown, typed and found. Writing goes through RoutineString, to which LocationString appends the
 * line. Reading runs the other way: ParseLocationString cuts off the line, ParseClassString finds
 * the class, and the rest goes to the search for a global function, a function or an event. The
 * parsers write `error` only on failure, so a caller has to set it to 0 beforehand. Texts handed
 * out through the PD_ functions are copies on the session's heap.
 */
#include "scripteditor/breakpoints/source_mapping.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shared/memory.h"
#include "scripteditor/breakpoints/signature.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr size_t npos = std::wstring_view::npos;

// Takes the next word off the text; empty when a symbol or the end comes first.
std::wstring_view TakeWord(std::wstring_view& text)
{
    // For a text of blanks only the search gives npos, and the minimum then drops the whole text
    // instead of running past its end.
    text.remove_prefix(std::min(text.find_first_not_of(L' '), text.size()));
    // The symbol that ends the word stays in the text, so a call that starts at a symbol gives an
    // empty word. Even then the word points into the caller's text, which
    // PD_StripPrefixedModifiers relies on.
    const std::wstring_view word = text.substr(0, text.find_first_of(L" `.[(:+-*/><='\""));
    text.remove_prefix(word.size());
    return word;
}

// Leaves out the logical operators, so that "a and b" is not taken for a type followed by a name.
bool IsOperand(std::wstring_view word)
{
    return !word.empty() && !EqualsNoCase(word, L"and") && !EqualsNoCase(word, L"or") && !EqualsNoCase(word, L"not");
}

} // namespace

std::wstring RoutineString(RuntimeSession* session, ClassHandle owner, ScriptIndex script)
{
    // A global function has no class around it worth naming, so the object's name is the whole
    // text, without a dot.
    const std::wstring object = OrEmpty(vm_GroupGetName(session, owner.group));
    if (IsGlobalFunction(session, owner))
        return object;
    // A function of a control is named inside its control, as its events are, so that the text finds it again.
    const std::wstring control = ControlName(session, owner);
    const std::wstring place = object + L'.' + (control.empty() ? L"" : control + L'.');
    // Only functions get a parameter list. ParseRoutineString tells the two apart by the "(", so
    // an event must stay a bare name, as in "w_main.cb_ok.clicked".
    if (vm_ScriptGetKind(session, owner, script) != RoutineKind::Event)
        return place + SignatureText(session, owner, script);
    return place + OrEmpty(vm_ScriptGetName(session, owner, script));
}

std::wstring LocationString(RuntimeSession* session, ClassHandle owner, ScriptIndex script, int line)
{
    return owner && script != kNoScript ? Format(L"%s.%u", RoutineString(session, owner, script), line) : L"";
}

void PD_SourceMapping_GetRoutineString(ClassHandle owner, ScriptIndex script, wchar_t** text, RuntimeSession* session)
{
    *text = shr_StrDup(session->heap, RoutineString(session, owner, script).c_str());
}

void PD_SourceMapping_GetLocationString(ClassHandle owner, ScriptIndex script, int line, wchar_t** text,
                                        RuntimeSession* session)
{
    // Without a class or script `text` is left as it was, so the caller must have set it first.
    if (const std::wstring location = LocationString(session, owner, script, line); !location.empty())
        *text = shr_StrDup(session->heap, location.c_str());
}

void PD_SourceMapping_ParseLocationString(const wchar_t* text, ClassHandle* owner, ScriptIndex* script, int* line,
                                          TextId* error, RuntimeSession* session)
{
    *owner = kNoClass;
    *script = kNoScript;
    *line = 0;
    const std::wstring location = text;
    // The line follows the last dot, as the routine itself may hold one or two:
    // "w_main.cb_ok.clicked.12" splits into "w_main.cb_ok.clicked" and 12.
    const size_t dot = location.rfind(L'.');
    if (dot == npos || location.find_first_not_of(L"0123456789", dot + 1) != npos) {
        *error = mapping_error::BadLineNumber;
        // The owner and script are already reset here, so a failed parse leaves no values of an
        // earlier one behind.
        return;
    }
    *line = ParseInt(location.substr(dot + 1)).value_or(0);
    PD_SourceMapping_ParseRoutineString(location.substr(0, dot).c_str(), owner, script, error, session);
}

// `offset` tells where the routine's name starts in `text`. It stays 0 for a global function,
// where the whole text is the name.
ClassHandle PD_SourceMapping_ParseClassString(const wchar_t* text, GroupId* group, BOOL* isGlobalFunction, int* offset,
                                              RuntimeSession* session)
{
    *offset = 0;
    std::vector<std::wstring> parts = Split(text, L'.');
    // Makes the three parts safe to index: missing ones become empty and further ones are dropped.
    // The routine is later read from `text` by its offset, so nothing of it is lost by this.
    parts.resize(3);
    const ClassHandle object = vm_ClassFindGlobal(session, parts[0].c_str(), group);
    *isGlobalFunction = object && IsGlobalFunction(session, object);
    if (!object || *isGlobalFunction)
        return object;
    // An object alone, such as "w_main", names no routine and counts as not found.
    if (parts[1].empty() && parts[2].empty())
        return kNoClass;

    *offset = static_cast<int>(parts[0].size()) + 1;
    // With two parts the second is the routine: "w_main.open" gives offset 7, at "open". With
    // three, "w_main.cb_ok.clicked" gives 7 + 6 = 13, at "clicked", and the class is that of the
    // control.
    if (parts[2].empty())
        return object;
    *offset += static_cast<int>(parts[1].size()) + 1;
    return parts[1].empty() ? object : vm_ClassFind(session, object.group, parts[1].c_str());
}

void PD_SourceMapping_ParseRoutineString(const wchar_t* text, ClassHandle* owner, ScriptIndex* script, TextId* error,
                                         RuntimeSession* session)
{
    GroupId group = kNoGroup;
    BOOL globalFunction = FALSE;
    int offset = 0;
    *script = kNoScript;
    *owner = PD_SourceMapping_ParseClassString(text, &group, &globalFunction, &offset, session);
    const wchar_t* routine = text + offset;
    if (!*owner)
        *error = mapping_error::NoSuchObject;
    else if (!*routine)
        *error = mapping_error::NothingNamed;
    else if (globalFunction) {
        // The whole text names the function; nothing may follow its name.
        *script = vm_FunctionGetScript(session, routine, owner);
        if (*script == kNoScript)
            *error = mapping_error::NoSuchObject;
    } else if (wcschr(routine, L'('))
        *script = PD_SourceMapping_GetFunction(*owner, routine, error, session);
    else
        PD_SourceMapping_GetEvent(*owner, routine, error, script, session);
}

void PD_SourceMapping_GetEvent(ClassHandle owner, const wchar_t* name, TextId* error, ScriptIndex* script,
                               RuntimeSession* session)
{
    *script = owner ? vm_ScriptFindByName(session, owner, name) : kNoScript;
    if (*script == kNoScript)
        *error = mapping_error::NoSuchEvent;
}

ScriptIndex PD_SourceMapping_GetFunction(ClassHandle owner, const wchar_t* prototype, TextId* error,
                                         RuntimeSession* session)
{
    // Both sides are normalized before they are compared, so blanks, parameter names and the
    // return type make no difference to the match.
    const auto wanted = NormalizeSignature(prototype, *error);
    if (!wanted)
        return kNoScript;
    for (const ScriptIndex function : ListOf(vm_ClassListFunctions, session, owner, false, true)) {
        // A listed function that fails to normalize is passed over as an empty text; its message
        // must not reach the caller's `error`.
        TextId ignored = 0;
        if (EqualsNoCase(NormalizeSignature(SignatureText(session, owner, function), ignored).value_or(L""), *wanted))
            return function;
    }
    *error = mapping_error::NoSuchFunction;
    return kNoScript;
}

// Null on failure, with the reason in `error`.
wchar_t* PD_SourceMapping_GetSignature(RuntimeSession* session, const wchar_t* prototype, TextId* error)
{
    const auto signature = NormalizeSignature(prototype, *error);
    return signature ? shr_StrDup(session->heap, signature->c_str()) : nullptr;
}

// Returns a pointer into `text`, not a copy, so the rest of the text follows the name: "constant
// integer li_x = 5" gives "li_x = 5". Where no two words stand side by side, as in "li_x + 1",
// only leading blanks are skipped.
const wchar_t* PD_StripPrefixedModifiers(const wchar_t* text)
{
    std::wstring_view rest = text;
    const std::wstring_view first = TakeWord(rest);
    const std::wstring_view type = EqualsNoCase(first, L"constant") ? TakeWord(rest) : first;
    const std::wstring_view name = TakeWord(rest);
    return IsOperand(type) && IsOperand(name) ? name.data() : first.data();
}

} // namespace kz
