#pragma once

// What the shell reads from the resources of the program that hosts it (tagThis::hostInstance): the frame's icon and
// the text of the host's options, a number.

#include "kz/base.h"

namespace kz::host_resource {

constexpr UINT FrameIcon = 1028;
constexpr TextId OptionsText = 102;

} // namespace kz::host_resource
