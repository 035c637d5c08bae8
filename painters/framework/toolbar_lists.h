#pragma once

// The commands on the toolbars of the shared painters.

#include "painters/surface/surface_context.h"

#include <span>

namespace kz {

CommandId SaveCommandOf(PainterKind kind);
CommandId PrintCommandOf(PainterKind kind);

// In the order of the Insert menu.
std::span<const CommandId> ControlTools();

// The answer to msg::ToolbarCommands.
LRESULT AnswerToolbarRequest(const SurfaceContext& surface, WPARAM request, LPARAM lParam);

} // namespace kz
