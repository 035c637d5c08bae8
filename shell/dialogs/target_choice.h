#pragma once

// The rules that every list of targets follows for a filter (target_filter).

#include "kz/shell/workspace.h"
#include "support/com_object.h"

#include <span>

namespace kz {

bool FilterAdmits(UINT filter, IKZ_Target& target);

// Which of the listed targets is selected at first: the one in the role that the filter names, or else the active one.
IKZ_Target* Preselection(IKZ_Workspace& workspace, UINT filter, std::span<const ComPtr<IKZ_Target>> listed);

} // namespace kz
