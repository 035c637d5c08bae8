/*
 * Collects the rows of the Paste Special lists from the runtime and tells the menus which lists
 * have something to offer. Each command leads to one collector, which fills a set that sorts the
 * rows and drops those that differ only in case. A chosen row is then turned into the name to
 * paste. Availability is found by a separate, mostly cheaper route and remembered for each
 * command, so it has to be refreshed when the objects or the script change.
 */
#include "painters/scriptviews/view/paste_lists.h"

#include "kz/runtime/groups.h"
#include "kz/runtime/system_types.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_commands.h"

namespace kz {
namespace {

using Rows = PasteLists::Rows;

bool IsInternalName(std::wstring_view name)
{
    return name.starts_with(L'\x01');
}

// The variable that stands for a control bears the name of its class; only among the globals is that of interest.
void AddVariables(RuntimeSession* session, const std::vector<tagVariableInfo>& variables, bool withNamesakes,
                  Rows& rows)
{
    for (const tagVariableInfo& variable : variables) {
        // A row is the type, a space and the name, with "[]" behind an array, as in "long
        // il_count[]". NameInRow relies on that first space.
        const std::wstring type = ClassNameOf(session, vm_TypeResolve(session, variable.type));
        if (!IsInternalName(type) && !IsInternalName(variable.name)
            && (withNamesakes || !EqualsNoCase(type, variable.name)))
            rows.insert(type + L' ' + variable.name + (variable.flags & variableflag::Array ? L"[]" : L""));
    }
}

Rows NamesOf(const std::vector<const wchar_t*>& names)
{
    return {names.begin(), names.end()};
}

Rows ObjectsOfKind(RuntimeSession* session, TypeId kind)
{
    return NamesOf(TakeList(session, [&](int* count) { return vm_ListObjectsOfKind(session, kind, count); }));
}

Rows Arguments(RuntimeSession* session, const ScriptSelection& script)
{
    // The set sorts by the row's text, so the arguments do not keep their declared order.
    Rows rows;
    for (const PrototypeArgument& argument : Routine(session, script.object, script.routine).Prototype().arguments)
        rows.insert(argument.type + L' ' + argument.name);
    return rows;
}

bool IsListedObject(std::wstring_view name)
{
    return !IsDeletedName(name) && !EqualsNoCase(name, L"MDI_1");
}

// "tab_1.tabpage_2.cb_ok", without the painted object.
std::wstring ObjectPath(RuntimeSession* session, ClassHandle type)
{
    std::wstring path = ClassNameOf(session, type);
    // A container is added only while it has a parent itself, which leaves out the outermost
    // object. For cb_ok in tabpage_2 in tab_1 in a window, the loop adds tabpage_2, then tab_1,
    // and stops at the window. A container that is not listed also ends the path, and those
    // outside it are not added.
    for (type = vm_ClassGetParent(session, type); type && vm_ClassGetParent(session, type);
         type = vm_ClassGetParent(session, type)) {
        const std::wstring container = ClassNameOf(session, type);
        if (!IsListedObject(container))
            break;
        path = container + L'.' + path;
    }
    return path;
}

} // namespace

bool PasteLists::ListsFunctions(CommandId command)
{
    return command == cmd::PasteBuiltinFunction || command == cmd::PasteUserFunction
           || command == cmd::PasteExternalFunction;
}

bool PasteLists::HasList(CommandId command)
{
    return ListsFunctions(command) || command == cmd::PasteGlobal || command == cmd::PasteShared
           || command == cmd::PasteInstance || command == cmd::PasteArgument || command == cmd::PasteObject
           || command == cmd::PasteWindow;
}

Rows PasteLists::RowsFor(CommandId command, const ScriptSelection& script) const
{
    // The default case serves the user and external functions, but also takes a command that has
    // no list, so HasList has to be asked beforehand.
    switch (command) {
    case cmd::PasteGlobal: return ScopeVariables(m_host.ApplicationClass().group, false);
    case cmd::PasteShared: return ScopeVariables(m_host.MainObject().group, true);
    case cmd::PasteInstance: return InstanceVariables(script.object);
    case cmd::PasteArgument: return Arguments(m_host.Session(), script);
    case cmd::PasteObject: return Objects();
    case cmd::PasteWindow: return ObjectsOfKind(m_host.Session(), objectkind::Window);
    case cmd::PasteBuiltinFunction: return BuiltinFunctions();
    default: return Functions(command == cmd::PasteExternalFunction, script.object);
    }
}

bool PasteLists::HasRows(CommandId command, const ScriptSelection& script) const
{
    // The key is the command alone, not the script. An answer found for one script is given for
    // the next one too, until RefreshPasteAvailability empties the map.
    const auto [answer, isNew] = m_available.try_emplace(command);
    if (isNew)
        answer->second = Offers(command, script);
    return answer->second;
}

// The menus count what the runtime declares, before a list leaves out names that a script does not write.
bool PasteLists::Offers(CommandId command, const ScriptSelection& script) const
{
    RuntimeSession* session = m_host.Session();
    const ClassHandle main = m_host.MainObject();
    // Runs one of the runtime's listing calls and looks only at whether anything came back.
    const auto counts = [session](auto list) { return !TakeList(session, list).empty(); };
    switch (command) {
    case cmd::PasteWindow: return vm_ObjectsOfKindExist(session, objectkind::Window);
    case cmd::PasteGlobal:
        return counts([&](int* count) {
            return vm_ScopeListVariables(session, m_host.ApplicationClass().group, false, true, count);
        });
    case cmd::PasteShared:
        return counts([&](int* count) { return vm_ScopeListVariables(session, main.group, true, false, count); });
    case cmd::PasteInstance:
        // Without a script object there is nothing to offer, and the runtime is not asked.
        return script.object && counts([&](int* count) { return vm_ClassGetVariableDecls(session, main, count); });
    case cmd::PasteObject: {
        // The painted object is among the classes of its group, and counts.
        const bool menu = m_host.ScriptKindOf(SectionKind::Event) == ScriptKind::Menu;
        const std::vector<TypeId> kinds = menu ? std::vector<TypeId>{systype::Menu}
                                               : std::vector<TypeId>{systype::WindowObject, systype::NonVisualObject};
        // Stops at the first class that counts, so the second kind is listed only if the first has
        // none.
        return std::ranges::any_of(kinds, [&](TypeId kind) {
            return std::ranges::any_of(
                TakeList(session, [&](int* count) { return vm_GroupListClasses(session, main.group, kind, count); }),
                [](const NamedClass& placed) { return IsListedObject(placed.name); });
        });
    }
    // Arguments and functions have no shorter test, so the whole list is built and thrown away.
    default: return !RowsFor(command, script).empty();
    }
}

std::wstring PasteLists::NameInRow(CommandId command, const std::wstring& row, bool inRoutine) const
{
    // "long il_count" gives "il_count". A function's row has no space: find returns npos, adding 1
    // wraps to 0, and the whole row is the name.
    const std::wstring name = row.substr(row.find(L' ') + 1);
    const ClassHandle main = m_host.MainObject();
    if (command != cmd::PasteObject || !inRoutine || m_host.ScriptKindOf(SectionKind::Event) != ScriptKind::Menu)
        return name;
    const std::wstring menu =
        IsDefaultObjectName(m_host.Session(), main) ? L"Untitled" : ClassNameOf(m_host.Session(), main);
    // In a routine of the menu m_main, the row m_file becomes "m_main.m_file", while the row
    // m_main stays as it is.
    return EqualsNoCase(name, menu) ? name : menu + L'.' + name;
}

Rows PasteLists::ScopeVariables(GroupId group, bool shared) const
{
    RuntimeSession* session = m_host.Session();
    Rows rows;
    // Globals are asked for with shared false and keep variables named like their class; shared
    // variables drop them.
    AddVariables(
        session,
        TakeList(session, [&](int* count) { return vm_ScopeListVariables(session, group, shared, !shared, count); }),
        !shared, rows);
    return rows;
}

Rows PasteLists::InstanceVariables(ClassHandle object) const
{
    RuntimeSession* session = m_host.Session();
    Rows rows;
    // Takes the main object and its ancestors, then the shown object and its ancestors, each up to
    // the first system class. If both are the same object, the second walk adds nothing new to the
    // set. A null object ends its walk at once.
    for (ClassHandle type : {m_host.MainObject(), object}) {
        for (; type && !type.IsSystem(); type = vm_ClassGetAncestor(session, type))
            AddVariables(session,
                         TakeList(session, [&](int* count) { return vm_ClassGetVariableDecls(session, type, count); }),
                         false, rows);
    }
    return rows;
}

Rows PasteLists::Objects() const
{
    RuntimeSession* session = m_host.Session();
    const ClassHandle main = m_host.MainObject();
    Rows rows;
    // A menu holds only its items; the other objects hold controls and non-visual objects, never menu items.
    const bool menu = m_host.ScriptKindOf(SectionKind::Event) == ScriptKind::Menu;
    const std::vector<TypeId> kinds =
        menu ? std::vector<TypeId>{systype::Menu}
             : std::vector<TypeId>{systype::WindowObject, systype::NonVisualObject, systype::ExtObject};
    for (const TypeId kind : kinds) {
        for (const NamedClass& placed :
             TakeList(session, [&](int* count) { return vm_GroupListClasses(session, main.group, kind, count); })) {
            // A control that waits in the undo history is no object a script can name.
            if (placed.handle != main && !IsDeletedName(placed.name))
                rows.insert(ObjectPath(session, placed.handle));
        }
    }
    // The loop passes over the main object, so it is added here, but not while it still has a
    // default name.
    if (!IsDefaultObjectName(session, main))
        rows.insert(ClassNameOf(session, main));
    return rows;
}

Rows PasteLists::BuiltinFunctions() const
{
    // Collected once and kept as long as this object lives; RefreshPasteAvailability does not
    // clear it.
    if (!m_builtinFunctions.empty())
        return m_builtinFunctions;
    RuntimeSession* session = m_host.Session();
    std::vector<NamedClass> classes =
        TakeList(session, [&](int* count) { return vm_GroupListClasses(session, kSystemGroup, kRootClass, count); });
    // The loop reads only the handle, so the name can stay empty.
    classes.push_back({L"", SystemClassHandle(kSystemFunctionsClass)});
    for (const NamedClass& type : classes) {
        for (const ScriptIndex function : FunctionsOf(session, type.handle)) {
            bool hidden = false;
            const std::wstring name = OrEmpty(vm_ScriptGetNameAndHidden(session, type.handle, function, &hidden));
            // Names with an underscore are left out. Overloads of a function share one row,
            // because the set takes a name once.
            if (!hidden && name.find(L'_') == std::wstring::npos)
                m_builtinFunctions.insert(name);
        }
    }
    return m_builtinFunctions;
}

// The object's own functions: the main object's user-defined ones, or the external ones that the shown object knows.
Rows PasteLists::Functions(bool external, ClassHandle object) const
{
    RuntimeSession* session = m_host.Session();
    const ClassHandle main = external ? object : m_host.MainObject();
    // Starts with the functions that belong to no particular class here: the listed external ones,
    // or the function objects. Those of the chosen class are added below.
    Rows rows = external
                    ? NamesOf(TakeList(session, [&](int* count) { return vm_ListExternalFunctions(session, count); }))
                    : ObjectsOfKind(session, objectkind::Function);
    for (const ScriptIndex index :
         TakeList(session, [&](int* count) { return vm_ClassListFunctions(session, main, external, true, count); })) {
        // The routine's own external flag decides, so a listed function of the other sort is left
        // out.
        if (const Routine function(session, main, index); function.Info().external == external)
            rows.insert(function.Info().name);
    }
    return rows;
}

} // namespace kz
