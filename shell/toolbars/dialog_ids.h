#pragma once

// The ids of the toolbar dialogs and their controls (dialogs.rc).

namespace kz::toolbar_dialog {

constexpr int CustomCommand = 417;
constexpr int Toolbars = 418;
constexpr int Customize = 419;
constexpr int NewToolbar = 420;

} // namespace kz::toolbar_dialog

namespace kz::custom_command_dialog {

constexpr int Help = 3;
constexpr int Command = 400;
constexpr int Text = 401;
constexpr int MicroHelp = 402;
constexpr int Minimized = 403;
constexpr int Browse = 404;
constexpr int Query = 405;
constexpr int Report = 406;
constexpr int UserObject = 407;
constexpr int Function = 408;
constexpr int Format = 409;

} // namespace kz::custom_command_dialog

// The Toolbars dialog, and the New Toolbar dialog, which has only its list.
namespace kz::toolbars_dialog {

constexpr int Help = 3;
constexpr int List = 400;
// The radio buttons of the places follow each other in the order of ToolbarDock.
constexpr int Left = 401;
constexpr int Top = 402;
constexpr int Right = 403;
constexpr int Bottom = 404;
constexpr int Floating = 405;
constexpr int Customize = 406;
constexpr int ShowText = 407;
constexpr int ShowTips = 409;
constexpr int New = 410;
constexpr int Face = 411;
constexpr int Size = 412;

} // namespace kz::toolbars_dialog

namespace kz::customize_dialog {

constexpr int Help = 3;
constexpr int PainterPalette = 401;
constexpr int FramePalette = 402;
constexpr int CustomPalette = 403;
constexpr int Palette = 404;
constexpr int Current = 405;
constexpr int Reset = 406;
constexpr int Description = 407;
constexpr int Clear = 408;

} // namespace kz::customize_dialog
