#pragma once

#include "shell/toolwindows/clip_store.h"

namespace kz {

struct tagThis;

// The longest name, preview or description that the clip window shows in a cell, and that a description may have.
constexpr size_t kMaxClipCellLength = 255;

// Lets the user change the clip's description. True when OK took it.
bool EditClipDescription(tagThis* context, tagClipEntry& clip);

} // namespace kz
