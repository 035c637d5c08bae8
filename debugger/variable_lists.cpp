/*
 * Fills the variable views from lists that the runtime makes. A list function asks for the
 * variables of one scope or kind, and its entries become nodes that are made for the current stop.
 * The headings over shared variables and instances take the same way later, when their children
 * are first asked for. The order of the calls in a list function is the order of the nodes in its
 * result.
 */
#include "debugger/debug_session.h"
#include "debugger/derived_nodes.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/objects.h"

namespace kz {
namespace {

using Nodes = std::vector<IKZX_Variable*>;
using Lister = tagVariableInfo* (*)(RuntimeSession*, int*);

std::vector<tagVariableInfo> Listed(CKZX_DebugSession& session, Lister list)
{
    int count = 0;
    return TakeList(list(session.Runtime(), &count), count);
}

std::vector<tagVariableInfo> VariablesOf(CKZX_DebugSession& session, GroupId group, VariableScope scope)
{
    int count = 0;
    // One runtime call serves both scopes; the two flags say which variables of the group are
    // wanted.
    return TakeList(vm_ScopeListVariables(session.Runtime(), group, scope == VariableScope::Shared,
                                          scope == VariableScope::Global, &count),
                    count);
}

void Append(Nodes& nodes, CKZX_DebugSession& session, const std::vector<tagVariableInfo>& variables,
            VariableScope scope)
{
    // The selected frame is noted in the record because a local can be written only with its own
    // frame selected.
    for (const tagVariableInfo& variable : variables)
        nodes.push_back(MakeNode(session, {.info = variable, .scope = scope, .frame = session.GetCurrentFrameIndex()}));
}

void AppendHeader(Nodes& nodes, CKZX_DebugSession& session, const wchar_t* kind, ClassHandle type)
{
    // A heading holds a reference to its class, so a handle without a type object gets no heading.
    if (CKZX_Type* classType = session.TypeOf(type))
        nodes.push_back(session.MakeForStop<CKZX_SharedHeader>(session.FindType(kind), *classType));
}

} // namespace

Nodes ListLocals(CKZX_DebugSession& session)
{
    Nodes nodes;
    Append(nodes, session, Listed(session, vm_ListLocalVariables), VariableScope::Local);
    return nodes;
}

Nodes ListShared(CKZX_DebugSession& session)
{
    RuntimeSession* runtime = session.Runtime();
    Nodes nodes;
    // Headings come first: the application, then the open windows, then the open menus.
    AppendHeader(nodes, session, L"application", runtime->applicationClass);
    for (const tagVariableInfo& window : Listed(session, vm_ListOpenWindows))
        AppendHeader(nodes, session, L"window", window.type);
    for (const tagVariableInfo& menu : Listed(session, vm_ListOpenMenus))
        AppendHeader(nodes, session, L"menu", menu.type);
    const GroupId current = vm_ObjectGetClass(runtime, runtime->currentObject).group;
    // The shared variables of the current object's class are added directly, without a heading
    // above them.
    Append(nodes, session, VariablesOf(session, current, VariableScope::Shared), VariableScope::Shared);
    return nodes;
}

Nodes ListGlobals(CKZX_DebugSession& session)
{
    RuntimeSession* runtime = session.Runtime();
    const GroupId application = runtime->applicationClass.group;
    vm_GroupPrepare(runtime, application);
    Nodes nodes;
    // The application object is itself a global variable that bears the name of its group, so it
    // is looked up by that name and added as a list of one.
    Append(nodes, session, TakeList(vm_FindGlobalVariable(runtime, vm_GroupGetName(runtime, application)), 1),
           VariableScope::Global);
    Append(nodes, session, VariablesOf(session, application, VariableScope::Global), VariableScope::Global);
    Append(nodes, session, Listed(session, vm_ListOpenWindows), VariableScope::Global);
    Append(nodes, session, Listed(session, vm_ListOpenMenus), VariableScope::Global);
    return nodes;
}

std::vector<IKZX_InstantiatedType*> ListInstanceTypes(CKZX_DebugSession& session)
{
    std::vector<IKZX_InstantiatedType*> types;
    int count = 0;
    for (const GroupId group : TakeList(vm_ListInstantiatedGroups(session.Runtime(), &count), count)) {
        // A zero group in the list gets no heading.
        if (group != 0)
            types.push_back(session.MakeForStop<CKZX_InstantiatedType>(group));
    }
    return types;
}

Nodes CKZX_SharedHeader::MakeChildren()
{
    Nodes nodes;
    // The group is that of the heading's class, not that of the current object as in ListShared.
    Append(nodes, m_session, VariablesOf(m_session, m_classType.Handle().group, VariableScope::Shared),
           VariableScope::Shared);
    return nodes;
}

const wchar_t* CKZX_InstantiatedType::GetName()
{
    return vm_GroupGetName(m_session.Runtime(), m_group);
}

Nodes CKZX_InstantiatedType::MakeChildren()
{
    Nodes nodes;
    int count = 0;
    for (RuntimeObject* instance : TakeList(vm_ListInstances(m_session.Runtime(), m_group, &count), count)) {
        // Instances have no variable name, so the address tells them apart. It is written in
        // decimal: an object at 0x12345678 is shown as "(305419896)".
        const std::wstring address = std::to_wstring(reinterpret_cast<std::uintptr_t>(instance));
        nodes.push_back(MakeRootNode(m_session, instance, VariableScope::Instance, L'(' + address + L')'));
    }
    return nodes;
}

} // namespace kz
