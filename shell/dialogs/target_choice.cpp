#include "shell/dialogs/target_choice.h"

#include "kz/shell/targets.h"

namespace kz {

using namespace target_filter;

bool FilterAdmits(UINT filter, IKZ_Target& target)
{
    switch (const TargetKind kind = KindOf(target)) {
    case TargetKind::Application: return filter & PlainApplication;
    case TargetKind::Web: return filter & Web;
    case TargetKind::Jsp: return filter & Jsp;
    case TargetKind::NativeWebService: return filter & Applications;
    default:
        return filter & PlainApplication << (1 + static_cast<int>(kind) - static_cast<int>(TargetKind::DotNetWindows));
    }
}

IKZ_Target* Preselection(IKZ_Workspace& workspace, UINT filter, std::span<const ComPtr<IKZ_Target>> listed)
{
    ComPtr<IKZ_Target> inRole;
    if (filter & SelectCurrent)
        workspace.GetCurrentTarget(inRole.GetAddressOf());
    else if (filter & SelectRemote)
        workspace.GetDefaultRemoteTarget(inRole.GetAddressOf());

    ComPtr<IKZ_Target> active;
    if (!(filter & (SelectAllItems | SelectWorkspace | SelectNoTarget))) {
        if ((filter & Applications) && (filter & Web))
            workspace.GetActiveTarget(active.GetAddressOf());
        else if (filter & (Applications | Web))
            workspace.GetActiveTargetOfKind(filter & Web ? IID_IKZ_WebTarget : IID_IKZ_KZTarget, active.GetAddressOf());
    }

    for (IKZ_Target* candidate : {inRole.Get(), active.Get()}) {
        if (std::ranges::count(listed, candidate, &ComPtr<IKZ_Target>::Get))
            return candidate;
    }
    return nullptr;
}

} // namespace kz
