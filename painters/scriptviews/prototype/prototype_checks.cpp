/*
 * Judges a typed prototype by testing the form of its names and types and then looking them up
 * among reserved words, known types, existing functions and visible variables. ValidateAll chains
 * the single-field checks and stops at the first Refusal; an empty Verdict means that no fault was
 * found. The checks change nothing. They hold the host, the selected script and the committed
 * prototype by reference, so these must outlive the object, and a change to them counts from the
 * next check on.
 */
#include "painters/scriptviews/prototype/prototype_checks.h"

#include "kz/library/entries.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/system_types.h"
#include "painters/function/function_document.h"
#include "painters/scriptviews/keywords.h"
#include "painters/scriptviews/prototype/prototype_ids.h"
#include "painters/scriptviews/prototype/prototype_names.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_host.h"
#include "support/text.h"

#include <algorithm>
#include <set>

namespace kz {
namespace {

// A conflict other than Same and PassingDiffers is reported as a difference in the return type, so
// a new enumerator needs a case of its own here.
Refusal ConflictMessage(OverloadConflict conflict)
{
    switch (conflict) {
    case OverloadConflict::Same: return {text::ExistsInObject};
    case OverloadConflict::PassingDiffers: return {text::OverloadedByPassing};
    default: return {text::OverloadedByReturnType};
    }
}

} // namespace

// A null type gives false without a call to the runtime, so the result of a failed lookup can be
// passed straight in.
bool IsExceptionClass(RuntimeSession* session, ClassHandle type)
{
    return type && vm_ClassIsDescendant(session, SystemClassHandle(systype::Throwable), type);
}

PrototypeChecks::PrototypeChecks(const ScriptHost& host, const ScriptSelection& script,
                                 const ScriptPrototype& committed)
    : m_host(host), m_script(script), m_committed(committed)
{
}

// Arguments come first, then the throws list, the return type and the name, so a fault in an
// argument hides one in the name. An unnamed last row passes the name check, but its type is still
// checked.
Verdict PrototypeChecks::ValidateAll(const ScriptPrototype& prototype) const
{
    // An event id brings its arguments with it.
    for (size_t row = 0; prototype.eventId.empty() && row < prototype.arguments.size(); ++row) {
        if (Verdict fault = ValidateArgumentName(prototype.arguments, row))
            return fault;
        if (Verdict fault = ValidateArgumentType(prototype.arguments[row].type))
            return fault;
    }
    if (Verdict fault = ValidateThrows(prototype.throws))
        return fault;
    if (Verdict fault = ValidateReturnType(prototype))
        return fault;
    // Only a script that does not exist yet may go without a name. An existing one whose name was
    // cleared still goes through ValidateName.
    return prototype.name.empty() && m_script.routine == kNoScript ? std::nullopt : ValidateName(prototype);
}

Verdict PrototypeChecks::ValidateName(const ScriptPrototype& prototype) const
{
    const std::wstring& name = prototype.name;
    const bool isEvent = m_script.kind == SectionKind::Event;
    if (!IsValidPrototypeName(name))
        return Refusal{text::InvalidName};
    // "f[]" is checked as "f", but "f[2]" as it stands.
    const std::wstring word = name.find(L"[]") == std::wstring::npos ? name : name.substr(0, name.size() - 2);
    if (IsPrototypeReservedWord(word))
        return Refusal{isEvent ? text::ReservedEventName : text::ReservedFunctionName};
    // Functions may share a name if their signatures allow it, so an object function is looked up
    // with its whole prototype. A global function is looked up by name alone, and so is an event
    // below.
    if (!isEvent)
        return m_script.kind == SectionKind::GlobalFunction ? FindExistingGlobalFunction(name)
                                                            : FindExistingFunction(prototype);
    // Finding the script itself is no clash, so an event can keep its name. For a new event the
    // routine is kNoScript, and whatever is found counts as a duplicate.
    const ScriptIndex namesake = vm_ScriptFindByName(m_host.Session(), m_script.object, name.c_str());
    if (namesake != kNoScript && namesake != m_script.routine)
        return Refusal{text::DuplicateEvent};
    return std::nullopt;
}

// Asks the runtime about the object's own class and then about each ancestor, nearest first, and
// reports the first conflict. The walk ends at a class without an ancestor.
Verdict PrototypeChecks::FindExistingFunction(const ScriptPrototype& prototype) const
{
    RuntimeSession* session = m_host.Session();
    const std::vector<ArgumentInfo> arguments = ToArgumentRecords(prototype.arguments);
    // Null stands for a function that returns no value. The pointer borrows from the prototype, as
    // arguments.data() does from the local vector, and both outlive the loop.
    const wchar_t* returnType = prototype.ReturnsValue() ? prototype.returnType.c_str() : nullptr;
    for (ClassHandle type = m_script.object; type; type = vm_ClassGetAncestor(session, type)) {
        OverloadConflict conflict{};
        ScriptIndex found = kNoScript;
        if (vm_ClassFindFunction(session, type, prototype.name.c_str(), returnType, arguments.data(),
                                 static_cast<int>(arguments.size()), &conflict, &found)
            && found != m_script.routine)
            return ConflictMessage(conflict);
    }
    return std::nullopt;
}

Verdict PrototypeChecks::FindExistingGlobalFunction(const std::wstring& name) const
{
    // The function's own entry can be in the library's list, so a name that is unchanged, or
    // changed only in case, has to pass before the search: "F_Calc" is accepted where "f_calc" is
    // committed.
    if (EqualsNoCase(name, m_committed.name))
        return std::nullopt;
    RuntimeSession* session = m_host.Session();
    for (const wchar_t* stored : TakeList(session, [&](int* count) {
             return vm_LibListGlobalFunctions(session, m_host.Function()->library.c_str(), count);
         })) {
        if (EqualsNoCase(stored, name))
            return Refusal{text::ExistsInLibrary};
    }
    return std::nullopt;
}

Verdict PrototypeChecks::ValidateReturnType(const ScriptPrototype& prototype) const
{
    // The choice for no value is an entry of the list and not a type, so it has to pass before the
    // form check and the type lookup.
    if (EqualsNoCase(prototype.returnType, kNoneChoice))
        return std::nullopt;
    if (!IsValidPrototypeName(prototype.returnType))
        return Refusal{text::InvalidReturnType};
    return FindType(prototype.returnType) ? Verdict() : Refusal{text::UnknownReturnType};
}

// Cheap tests of the row itself come first, then the comparison with the other rows, and last the
// search for variables that the name would hide. Bounds are taken off wherever names are compared
// or looked up, while messages quote the name as typed.
Verdict PrototypeChecks::ValidateArgumentName(const ArgumentList& arguments, size_t row) const
{
    const std::wstring& name = arguments[row].name;
    const std::wstring identifier(WithoutBounds(name));
    const auto isNamesake = [&](const PrototypeArgument& other) {
        return EqualsNoCase(WithoutBounds(other.name), identifier);
    };
    // A last row is only an offer until it has a name.
    if (name.empty() && row + 1 == arguments.size())
        return std::nullopt;
    // The limit applies to the name with its bounds.
    if (name.size() > kMaxArgumentNameLength)
        return Refusal{text::ArgumentNameTooLong};
    if (name.empty())
        return Refusal{kUnreported};
    if (!IsValidPrototypeName(name))
        return Refusal{text::InvalidArgumentName, name};
    if (!lib_IsValidName(m_host.Context(), identifier.c_str(), 0, TRUE))
        return Refusal{text::ReservedArgumentName, name};
    // The row matches itself, so one match is normal and a second one makes the duplicate.
    if (std::ranges::count_if(arguments, isNamesake) > 1)
        return Refusal{text::DuplicateArgument, name};
    // Only a new argument can take the name of a variable that the script sees.
    if (row < m_committed.arguments.size())
        return std::nullopt;

    // Rows are matched with the committed arguments by position. With two committed, rows 0 and 1
    // have returned by now and only row 2 and later ones get here.
    const bool isGlobal = m_script.kind == SectionKind::GlobalFunction;
    const VariableConflict conflict = vm_FindVariableConflict(
        m_host.Session(), isGlobal ? m_host.ApplicationClass() : m_script.object, identifier.c_str(), isGlobal);
    // For a global function any conflict is reported as a hidden global; the kinds are told apart
    // only for the scripts of an object.
    if (conflict != VariableConflict::None && isGlobal)
        return Refusal{text::HidesGlobal, name};
    switch (conflict) {
    case VariableConflict::None: return std::nullopt;
    case VariableConflict::Global: return Refusal{text::HidesGlobal, name};
    case VariableConflict::Shared: return Refusal{text::HidesShared, name};
    default: return Refusal{text::HidesProperty, name};
    }
}

Verdict PrototypeChecks::ValidateArgumentType(const std::wstring& type) const
{
    if (!IsValidPrototypeName(type))
        return Refusal{text::InvalidArgumentType, type};
    return FindType(type) ? Verdict() : Refusal{text::UnknownArgumentType, type};
}

Verdict PrototypeChecks::ValidateThrows(const std::wstring& list) const
{
    if (list.empty())
        return std::nullopt;
    // A lone name is taken as it stands; the names of a list lose the blanks around them.
    if (list.find(L',') == std::wstring::npos)
        return ValidateException(list);
    // Compares without case, so "a,A" is a duplicate. Faulty and repeated names return at once,
    // which leaves an empty part as the only reason for the sizes to differ at the end: "a,,b" has
    // three parts but two accepted names, so a name is missing.
    std::set<std::wstring, LessNoCase> accepted;
    const std::vector<std::wstring> parts = Split(list, L',');
    for (const std::wstring& part : parts) {
        const std::wstring name(Trim(part));
        if (part.empty())
            continue;
        if (Verdict fault = ValidateException(name))
            return fault;
        if (!accepted.insert(name).second)
            return Refusal{text::DuplicateException, part};
    }
    // Every comma stands between two names.
    return accepted.size() == parts.size() ? Verdict() : Refusal{text::ExceptionMissing};
}

Verdict PrototypeChecks::ValidateException(const std::wstring& name) const
{
    if (!IsValidPrototypeName(name))
        return Refusal{text::InvalidExceptionName, name};
    const ClassHandle type = FindType(name);
    // An unknown type and a known one that may not be declared get the same message.
    return type && IsDeclarableException(name) ? Verdict() : Refusal{text::NoException, name};
}

// A user object must have "throwable" among its ancestors. Of the system's exceptions, the runtime errors need no
// declaring, and the compiler takes only those that descend from throwable.
bool PrototypeChecks::IsDeclarableException(const std::wstring& name) const
{
    RuntimeSession* session = m_host.Session();
    if (const GroupId group = vm_GroupFind(session, nullptr, name.c_str(), objectkind::UserObject); group != kNoGroup) {
        // The loop steps to the ancestor before it compares, so the user object's own name never
        // counts. A class that is not found ends it at once, and the answer is no.
        for (ClassHandle type = vm_ClassFind(session, group, name.c_str());
             type && (type = vm_ClassGetAncestor(session, type));) {
            if (EqualsNoCase(ClassNameOf(session, type), L"throwable"))
                return true;
        }
        // A user object is judged by its ancestors alone and does not fall through to the system
        // names below.
        return false;
    }
    // The name only narrows the choice; the class must also pass IsExceptionClass, so a type that
    // merely begins with "corba" is not enough.
    const bool named =
        EqualsNoCase(name, L"throwable") || EqualsNoCase(name, L"exception") || StartsWithNoCase(name, L"corba");
    return named && IsExceptionClass(session, FindType(name));
}

// The lookup starts from the group of the script's object. Callers take a null handle to mean that
// there is no such type.
ClassHandle PrototypeChecks::FindType(const std::wstring& name) const
{
    return vm_TypeFindByName(m_host.Session(), m_script.object.group, name.c_str());
}

} // namespace kz
