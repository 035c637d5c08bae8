#include "shell/dialogs/target_choice.h"

#include "kz/shell/targets.h"
#include "support/services.h"

namespace kz {

using namespace target_filter;

bool FilterAdmits(UINT filter, IKZ_Target& target)
{
    if ((filter & Applications) && (filter & Web) && (filter & Jsp))
        return true;
    const TargetKind kind = KindOf(target);
    if (!QueryAs<IKZ_KZTarget>(&target))
        return !(kind == TargetKind::Web && !(filter & Web)) && !(kind == TargetKind::Jsp && !(filter & Jsp));
    if (!(filter & Applications))
        return false;
    if (kind == TargetKind::Application)
        return filter & PlainApplication;
    // Each kind from DotNetWindows to AppServer has a bit of its own; the others come with any application bit.
    if (kind >= TargetKind::DotNetWindows && kind <= TargetKind::AppServer)
        return filter & PlainApplication << (1 + static_cast<int>(kind) - static_cast<int>(TargetKind::DotNetWindows));
    return true;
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
