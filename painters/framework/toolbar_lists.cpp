#include "painters/framework/toolbar_lists.h"

#include "kz/shell/toolbars.h"
#include "painters/surface/object_facts.h"

#include <vector>

namespace kz {
namespace {

using namespace cmd;
using Commands = std::vector<CommandId>;

constexpr WPARAM kMainBar = 0;
constexpr WPARAM kScriptBar = 1;
constexpr WPARAM kLayoutBar = 2;

constexpr CommandId kInsertMenuItem = 40016;
constexpr CommandId kInsertSubmenuItem = 40318;

// clang-format off
constexpr CommandId kEditCommands[] = {Separator, Cut, Copy, Paste, Separator, Undo, Redo, Separator};

constexpr CommandId kScriptCommands[] = {
    SelectAll, Separator, CommentSelection, UncommentSelection, Separator, Find, FindNext, Replace, Separator,
    Compile, Separator, PasteFunction, PasteSql, PasteStatement,
    PasteGlobal, PasteShared, PasteInstance, PasteWindow, PasteObject, PasteArgument};

constexpr CommandId kLayoutCommands[] = {
    BringToFront, SendToBack, Separator, ArrangeTool, Separator, TextColorTool, BackColorTool, BordersTool};

constexpr CommandId kStyleCommands[] = {
    StyleText, StyleFontName, StyleFontSize, StyleBold, StyleItalic, StyleUnderline, Separator,
    TextLeft, TextCenter, TextRight};

constexpr CommandId kDroppedDownCommands[] = {
    AlignLeft, AlignHorizontalCenter, AlignRight, AlignTop, AlignVerticalCenter, AlignBottom,
    SpaceHorizontally, SpaceVertically, SizeWidth, SizeHeight, SizeBoth,
    BorderNone, BorderUnderline, BorderBox, BorderShadowBox, BorderRaised, BorderLowered, BorderResize, ToolSelect};

// Commands that show the picture of another.
constexpr std::pair<CommandId, CommandId> kPictures[] = {
    {40009, Copy}, {40007, Delete}, {CloseMenu, CloseSheet}, {40037, 4028}, {SaveMenu, 4028}, {PrintMenu, Print},
    {kInsertMenuItem, 4035}, {EditDefaultScript, 4228}, {EditScript, 4229}, {kInsertSubmenuItem, 4034}};
// clang-format on

void Append(Commands& commands, std::span<const CommandId> more)
{
    commands.insert(commands.end(), more.begin(), more.end());
}

Commands MainBar(const SurfaceContext& surface)
{
    Commands commands{SaveCommandOf(surface.painterKind)};
    Append(commands, kEditCommands);
    if (surface.painterKind == PainterKind::Menu) {
        Append(commands, {{kInsertSubmenuItem, kInsertMenuItem, Separator, ControlsTool, Separator, EditDefaultScript,
                           Properties, Separator, CloseMenu}});
        return commands;
    }
    if (HasStyleBar(surface))
        Append(commands, {{ControlsTool, Separator}});
    Append(commands, {{surface.scriptCommand, Properties, Separator}});
    if (surface.painterKind == PainterKind::Window)
        Append(commands, {{TabOrder, Preview, Separator}});
    else if (HasStyleBar(surface))
        Append(commands, {{TabOrder, Separator}});
    commands.push_back(CloseSheet);
    return commands;
}

Commands Palette(const SurfaceContext& surface)
{
    Commands commands = MainBar(surface);
    commands.push_back(PrintCommandOf(surface.painterKind));
    Append(commands, kScriptCommands);
    if (surface.painterKind == PainterKind::Menu)
        Append(commands, kControlTools);
    if (HasStyleBar(surface)) {
        Append(commands, kControlTools);
        Append(commands, kLayoutCommands);
        Append(commands, kDroppedDownCommands);
        Append(commands, kStyleCommands);
    }
    std::erase(commands, Separator);
    return commands;
}

} // namespace

CommandId SaveCommandOf(PainterKind kind)
{
    return kind == PainterKind::Window ? Save : kind == PainterKind::Menu ? SaveMenu : SaveObject;
}

CommandId PrintCommandOf(PainterKind kind)
{
    return kind == PainterKind::UserObject ? PrintUserObject : kind == PainterKind::Menu ? PrintMenu : Print;
}

std::span<const CommandId> ControlTools()
{
    return kControlTools;
}

LRESULT AnswerToolbarRequest(const SurfaceContext& surface, WPARAM request, LPARAM lParam)
{
    switch (request) {
    case kMainBar: return AnswerToolbarCommands(lParam, MainBar(surface));
    case kScriptBar: return AnswerToolbarCommands(lParam, kScriptCommands);
    case kLayoutBar: return HasStyleBar(surface) ? AnswerToolbarCommands(lParam, kLayoutCommands) : 0;
    case toolbar::StyleBar: return HasStyleBar(surface) ? AnswerToolbarCommands(lParam, kStyleCommands) : 0;
    case toolbar::Palette: return AnswerToolbarCommands(lParam, Palette(surface));
    case toolbar::Picture:
        for (const auto& [command, picture] : kPictures) {
            if (command == LOWORD(lParam))
                return picture;
        }
    }
    return 0;
}

} // namespace kz
