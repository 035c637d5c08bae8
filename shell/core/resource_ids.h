#pragma once

// The ids of the frame's menus and keys, of the logos, and of the shell's own dialogs and their controls (menus.rc,
// logos.rc, dialogs.rc).

#include "kz/base.h"

namespace kz::frame_menu {

constexpr UINT Help = 202;
constexpr UINT Main = 400;
constexpr UINT IdeWindow = 401;
// The painters' names for "Help on", by the kind of their sheets.
constexpr UINT PainterNames = 404;
// The painter panel's lists: in the IDE and in the other variants.
constexpr UINT IdePainters = 405;
constexpr UINT VariantPainters = 406;
constexpr UINT IdeTools = 408;
constexpr UINT VariantTools = 409;
constexpr UINT SingleSheetTools = 410;
constexpr UINT VariantWindow = 412;
constexpr UINT IdeGroups = 432;
constexpr UINT ReportingGroups = 444;
constexpr UINT SingleSheetGroups = 463;
constexpr UINT Run = 483;
constexpr UINT DesignerGroups = 8044;

} // namespace kz::frame_menu

// The frame's keys: in the IDE, in the other variants, and when embedded.
namespace kz::frame_keys {

constexpr UINT Ide = 400;
constexpr UINT Variant = 401;
constexpr UINT Embedded = 402;

} // namespace kz::frame_keys

// The start-up logos, by variant (logos.rc).
namespace kz::logo_picture {

constexpr UINT Ide = 400;
constexpr UINT Professional = 401;
constexpr UINT Desktop = 402;
constexpr UINT Reporting = 403;
constexpr UINT Designer = 404;

} // namespace kz::logo_picture

namespace kz::shell_dialog {

constexpr UINT PainterPanel = 413;
constexpr UINT RunWindow = 416;
constexpr UINT ApplicationRunning = 425;

} // namespace kz::shell_dialog

namespace kz::painter_panel {

constexpr int Help = 3;
constexpr int List = 404;
constexpr int Description = 407;

} // namespace kz::painter_panel

namespace kz::run_window {

constexpr int List = 400;

} // namespace kz::run_window

namespace kz::application_running {

constexpr int Terminate = 426;
constexpr int Debug = 427;

} // namespace kz::application_running
