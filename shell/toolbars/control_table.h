#pragma once

#include "kz/runtime/toolbar.h"

#include <algorithm>
#include <array>

namespace kz {

// The description of a toolbar item that is more than a button; null for the other commands.
const KZ_ToolbarControlRow* FindControlRow(CommandId command);

// The window and help commands with which the frame's palettes end.
inline constexpr CommandId kWindowAndHelpCommands[] = {
    cmd::TileVertical, cmd::TileHorizontal, cmd::Layer, cmd::Cascade,      cmd::ArrangeIcons,
    cmd::HelpSearch,   cmd::HelpContents,   cmd::Exit,  cmd::EnglishQuery, cmd::EnglishWizard};

// Tables of commands that share a part.
template <size_t N, size_t M>
constexpr std::array<CommandId, N + M> Joined(const CommandId (&head)[N], const CommandId (&tail)[M])
{
    std::array<CommandId, N + M> commands{};
    std::ranges::copy(tail, std::ranges::copy(head, commands.begin()).out);
    return commands;
}

constexpr bool IsControlCommand(CommandId command)
{
    constexpr CommandId kLastControl = 819;
    return command >= cmd::StyleText && command <= kLastControl;
}

} // namespace kz
