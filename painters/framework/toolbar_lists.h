#pragma once

// The commands on the toolbars of the shared painters.

#include "kz/runtime/toolbar.h"
#include "painters/surface/surface_context.h"

#include <span>
#include <utility>

namespace kz {

CommandId SaveCommandOf(PainterKind kind);
CommandId PrintCommandOf(PainterKind kind);

// In the order of the Insert menu.
std::span<const CommandId> ControlTools();

// The answer to msg::ToolbarCommands.
LRESULT AnswerToolbarRequest(const SurfaceContext& surface, WPARAM request, LPARAM lParam);

using PictureLoan = std::pair<CommandId, CommandId>;

// The answer to msg::ToolbarCommands for toolbar::Picture: the command whose picture the button shows, or 0.
LRESULT PictureOf(LPARAM button, std::span<const PictureLoan> loans);

} // namespace kz
