#pragma once

#include <windows.h>

namespace kz {

struct PDTreeNode;
struct tagThis;

// The Modify Variable dialog, for a node whose variable is simple and can be modified. True when it was changed.
bool EditVariable(tagThis* context, HWND owner, const PDTreeNode& node);

} // namespace kz
