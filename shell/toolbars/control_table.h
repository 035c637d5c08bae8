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

template <size_t N>
constexpr std::array<CommandId, N + std::size(kWindowAndHelpCommands)>
EndingWithWindowAndHelp(const CommandId (&head)[N])
{
    std::array<CommandId, N + std::size(kWindowAndHelpCommands)> commands{};
    std::ranges::copy(kWindowAndHelpCommands, std::ranges::copy(head, commands.begin()).out);
    return commands;
}

constexpr bool IsControlCommand(CommandId command)
{
    constexpr CommandId kLastControl = 819;
    return command >= cmd::StyleText && command <= kLastControl;
}

} // namespace kz
