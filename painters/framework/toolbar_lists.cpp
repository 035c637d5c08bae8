#include "painters/framework/toolbar_lists.h"

#include "kz/shell/toolbars.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/structure/structure_resources.h"
#include "painters/surface/object_facts.h"

#include <vector>

namespace kz {
namespace {

using namespace cmd;
using Commands = std::vector<CommandId>;

constexpr WPARAM kScriptBar = 1;
constexpr WPARAM kLayoutBar = 2;

// Ids that buttons kept from earlier releases name, in place of the commands whose pictures they show.
constexpr CommandId kOldCopy = 40009;
constexpr CommandId kOldDelete = 40007;

// clang-format off
constexpr CommandId kEditCommands[] = {Separator, Cut, Copy, Paste, Separator, Undo, Redo, Separator};

constexpr CommandId kScriptCommands[] = {
    SelectAll, Separator, CommentSelection, UncommentSelection, Separator, Find, FindNext, Replace, Separator,
    Compile, Separator, PasteFunction, PasteSql, PasteStatement,
    PasteGlobal, PasteShared, PasteInstance, PasteWindow, PasteObject, PasteArgument};

constexpr CommandId kLayoutCommands[] = {
    BringToFront, SendToBack, Separator, ArrangeTool, Separator, TextColorTool, BackColorTool, BordersTool};
// A form's column may take its height from its contents.
constexpr CommandId kFormLayoutCommands[] = {
    BringToFront, SendToBack, Separator, ArrangeTool, AutosizeHeight, Separator, TextColorTool, BackColorTool,
    BordersTool};

constexpr CommandId kStyleCommands[] = {
    StyleText, StyleFontName, StyleFontSize, StyleBold, StyleItalic, StyleUnderline, Separator,
    TextLeft, TextCenter, TextRight};

// Commands that show the picture of another.
constexpr PictureLoan kPictures[] = {
    {kOldCopy, Copy}, {kOldDelete, Delete}, {CloseMenu, CloseSheet}, {SaveStructure, lent_picture::Save},
    {SaveMenu, lent_picture::Save}, {PrintMenu, Print}, {DeleteMenuItem, lent_picture::DeleteItem},
    {EditDefaultScript, lent_picture::DefaultScript}, {EditScript, lent_picture::Script},
    {InsertMenuItem, lent_picture::InsertItem}};
// clang-format on

// The painters that lay controls out: they have the control, layout and style bars.
bool IsLayoutPainter(const SurfaceContext& surface)
{
    return HasStyleBar(surface) || surface.painterKind == PainterKind::Form;
}

void Append(Commands& commands, std::span<const CommandId> more)
{
    commands.insert(commands.end(), more.begin(), more.end());
}

// A form has no scripts of its own: its bar has the form's controls, its data source and its run instead.
constexpr CommandId kFormBar[] = {SaveForm,         Separator, Cut,        Copy,      Paste,
                                  Delete,           Separator, Undo,       Redo,      Separator,
                                  FormControlsTool, Separator, Properties, Separator, TabOrder,
                                  SqlPainter,       RunForm,   Separator,  CloseSheet};

Commands MainBar(const SurfaceContext& surface)
{
    if (surface.painterKind == PainterKind::Form)
        return Commands(std::begin(kFormBar), std::end(kFormBar));
    Commands commands{SaveCommandOf(surface.painterKind)};
    Append(commands, kEditCommands);
    if (surface.painterKind == PainterKind::Menu) {
        Append(commands,
               {{InsertMenuItem, DeleteMenuItem, Separator, EditDefaultScript, Properties, Separator, CloseMenu}});
        return commands;
    }
    if (HasStyleBar(surface))
        Append(commands, {{ControlsTool, Separator}});
    Append(commands, {{surface.tools.script, Properties, Separator}});
    if (surface.painterKind == PainterKind::Window)
        Append(commands, {{TabOrder, Preview, Separator}});
    else if (HasStyleBar(surface))
        Append(commands, {{TabOrder, Separator}});
    commands.push_back(CloseSheet);
    return commands;
}

std::span<const CommandId> LayoutCommands(const SurfaceContext& surface)
{
    if (surface.painterKind == PainterKind::Form)
        return kFormLayoutCommands;
    return kLayoutCommands;
}

// The tools that place objects inside a form's controls.
constexpr CommandId kFormPlacingTools[] = {ToolColumn,    ToolComputedField,  ToolOval,    ToolLine,
                                           ToolRectangle, ToolRoundRectangle, ToolPicture, ToolStaticText};

// clang-format off
constexpr CommandId kArrangingCommands[] = {
    BringToFront, SendToBack, AlignLeft, AlignHorizontalCenter, AlignRight, AlignTop, AlignVerticalCenter,
    AlignBottom, SpaceHorizontally, SpaceVertically, SizeWidth, SizeHeight,
    BackColorTool, TextColorTool, BordersTool, ControlBordersTool, ArrangeTool,
    BorderNone, BorderUnderline, BorderBox, BorderShadowBox, BorderRaised, BorderLowered, BorderResize};
// clang-format on

// Every command that may be put on the painter's toolbars, in groups as the bars have them: the main bar, the print
// command on its own (an application prints nothing of its own), the script bar; a painter that lays controls out adds
// its tools, the arranging commands with the colours and borders, and the style bar.
Commands Palette(const SurfaceContext& surface)
{
    Commands commands = MainBar(surface);
    if (surface.painterKind != PainterKind::Application)
        Append(commands, {{Separator, PrintCommandOf(surface.painterKind), Separator}});
    if (surface.painterKind != PainterKind::Form)
        Append(commands, kScriptCommands);
    if (!IsLayoutPainter(surface))
        return commands;
    if (surface.painterKind == PainterKind::Form) {
        Append(commands, kFormPlacingTools);
    } else {
        commands.push_back(ToolSelect);
        Append(commands, kControlTools);
    }
    Append(commands, kArrangingCommands);
    if (surface.painterKind == PainterKind::Form)
        commands.push_back(AutosizeHeight);
    Append(commands, kStyleCommands);
    return commands;
}

} // namespace

CommandId SaveCommandOf(PainterKind kind)
{
    switch (kind) {
    case PainterKind::Window: return Save;
    case PainterKind::Menu: return SaveMenu;
    case PainterKind::Form: return SaveForm;
    default: return SaveObject;
    }
}

CommandId PrintCommandOf(PainterKind kind)
{
    switch (kind) {
    case PainterKind::UserObject: return PrintUserObject;
    case PainterKind::Menu: return PrintMenu;
    case PainterKind::Form: return PrintForm;
    default: return Print;
    }
}

std::span<const CommandId> ControlTools()
{
    return kControlTools;
}

LRESULT AnswerToolbarRequest(const SurfaceContext& surface, WPARAM request, LPARAM lParam)
{
    switch (request) {
    case toolbar::MainBar: return AnswerToolbarCommands(lParam, MainBar(surface));
    case kScriptBar:
        return surface.painterKind == PainterKind::Form ? 0 : AnswerToolbarCommands(lParam, kScriptCommands);
    case kLayoutBar: return IsLayoutPainter(surface) ? AnswerToolbarCommands(lParam, LayoutCommands(surface)) : 0;
    case toolbar::StyleBar: return IsLayoutPainter(surface) ? AnswerToolbarCommands(lParam, kStyleCommands) : 0;
    case toolbar::Palette: return AnswerToolbarCommands(lParam, Palette(surface));
    case toolbar::Picture: return PictureOf(lParam, kPictures);
    }
    return 0;
}

LRESULT PictureOf(LPARAM button, std::span<const PictureLoan> loans)
{
    const auto loan = std::ranges::find(loans, static_cast<CommandId>(LOWORD(button)), &PictureLoan::first);
    return loan == loans.end() ? 0 : loan->second;
}

} // namespace kz
