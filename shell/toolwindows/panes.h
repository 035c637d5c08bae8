#pragma once

// The tool windows that the dock manager makes. Each is a child of the frame with its dock id.

#include "kz/shell/context.h"

namespace kz {

HRESULT KZ_CreateSystemTree(tagThis* context);
HRESULT KZ_CreateOutputWindow(tagThis* context, int id);
HRESULT KZ_CreateClipWindow(tagThis* context, int id);

// The frame's Next and Previous Error/Message.
void EnableMessageNavigation(const tagThis* context, bool enable);

} // namespace kz
