/*
 * Wraps getters that answer through out parameters in inline functions that return the value
 * itself. Most text and target queries pass the getter as a member pointer to a helper in
 * `detail`, which calls it only on a non-null object. Names, titles, icons and library lists sit
 * on separate interfaces, so those functions query for the interface first and treat an object
 * without it like null. Each HRESULT is dropped, so the result alone does not tell a failed call
 * from an empty answer.
 */
#pragma once

// What is most often asked of the workspace and its targets. All of it accepts null, and then answers nothing.

#include "kz/shell/context.h"
#include "kz/shell/workspace.h"
#include "support/collections.h"
#include "support/library.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {

namespace detail {

// `Interface` is deduced from both arguments, so the pointer must already have the type that
// declares the getter.
template <typename Interface>
std::wstring AskText(Interface* object, HRESULT (KZ_CALL Interface::*get)(IKZ_String**))
{
    KZStringPtr text;
    if (object)
        (object->*get)(text.Out());
    return text.ToString();
}

inline ComPtr<IKZ_Target> AskTarget(IKZ_Workspace* workspace, HRESULT (KZ_CALL IKZ_Workspace::*get)(IKZ_Target**))
{
    ComPtr<IKZ_Target> target;
    if (workspace)
        (workspace->*get)(target.GetAddressOf());
    return target;
}

} // namespace detail

inline std::vector<ComPtr<IKZ_Target>> TargetsOf(IKZ_Workspace* workspace)
{
    ComPtr<IEnumUnknown> targets;
    if (workspace)
        workspace->EnumTargets(targets.GetAddressOf());
    return ItemsOf<IKZ_Target>(targets.Get());
}

// The target that is built and run; it can differ from the active one, whose context block is in
// use.
inline ComPtr<IKZ_Target> CurrentTargetOf(IKZ_Workspace* workspace)
{
    return detail::AskTarget(workspace, &IKZ_Workspace::GetCurrentTarget);
}

inline ComPtr<IKZ_Target> ActiveTargetOf(IKZ_Workspace* workspace)
{
    return detail::AskTarget(workspace, &IKZ_Workspace::GetActiveTarget);
}

inline tagThis* ContextOf(IKZ_ServiceTable* services)
{
    return FindService<tagThis>(services).Get();
}

// Null once the target is closed.
inline tagThis* ContextOf(IKZ_Target* target)
{
    ComPtr<IKZ_ServiceTable> services;
    if (target)
        target->GetServiceContainer(services.GetAddressOf());
    return ContextOf(services.Get());
}

inline std::wstring PathOf(IKZ_Workspace* workspace)
{
    return detail::AskText(workspace, &IKZ_Workspace::GetPath);
}

inline std::wstring PathOf(IKZ_Target* target)
{
    return detail::AskText(target, &IKZ_Target::GetPath);
}

inline std::wstring NameOf(IKZ_Workspace* workspace)
{
    return detail::AskText(QueryAs<IKZ_WorkspaceUI>(workspace).Get(), &IKZ_WorkspaceUI::GetName);
}

inline std::wstring NameOf(IKZ_Target* target)
{
    // The temporary from QueryAs lives until the full expression ends, so the raw pointer stays
    // valid during the call.
    return detail::AskText(QueryAs<IKZ_TargetUI>(target).Get(), &IKZ_TargetUI::GetName);
}

inline std::wstring TitleOf(IKZ_Workspace* workspace)
{
    return detail::AskText(QueryAs<IKZ_WorkspaceUI>(workspace).Get(), &IKZ_WorkspaceUI::GetTitle);
}

inline std::wstring TitleOf(IKZ_Target* target)
{
    return detail::AskText(QueryAs<IKZ_TargetUI>(target).Get(), &IKZ_TargetUI::GetTitle);
}

// In the shared image list; -1 for none.
inline int IconOf(IKZ_Target* target)
{
    // Stays -1 when the target is null or has no IKZ_TargetUI.
    int index = -1;
    if (const auto ui = QueryAs<IKZ_TargetUI>(target))
        ui->GetIconIndex(&index);
    return index;
}

// Takes a reference, unlike its neighbours, so callers check for null first.
inline TargetKind KindOf(IKZ_Target& target)
{
    TargetKind kind{};
    target.GetKind(&kind);
    return kind;
}

inline std::vector<std::wstring> LibrariesOf(IKZ_Target* target)
{
    return SplitLibraryList(detail::AskText(QueryAs<IKZ_KZTarget>(target).Get(), &IKZ_KZTarget::GetLibraryList));
}

} // namespace kz
