#pragma once

// The commands on the toolbars of the shared painters.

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

// Commands that lend only their pictures, to the buttons that earlier releases kept under other ids.
namespace lent_picture {
constexpr CommandId New = 4000;
constexpr CommandId Open = 4002;
constexpr CommandId Save = 4028;
constexpr CommandId Undo = 4032;
constexpr CommandId InsertItem = 4034;
constexpr CommandId DeleteItem = 4035;
constexpr CommandId Close = 4038;
constexpr CommandId DefaultScript = 4228;
constexpr CommandId Script = 4229;
} // namespace lent_picture

using PictureLoan = std::pair<CommandId, CommandId>;

// The answer to msg::ToolbarCommands for toolbar::Picture: the command whose picture the button shows, or 0.
LRESULT PictureOf(LPARAM button, std::span<const PictureLoan> loans);

} // namespace kz
