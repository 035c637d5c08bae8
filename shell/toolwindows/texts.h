#pragma once

#include "kz/base.h"

namespace kz::text {

constexpr TextId WorkspaceTab = 10332;
constexpr TextId SaveOutputCaption = 10355;
constexpr TextId SaveOutputExtension = 10356;
constexpr TextId SaveOutputFilter = 10357;
constexpr TextId AskReplaceOutputFile = 10358;
constexpr TextId ClipNameColumn = 10367;
constexpr TextId ClipPreviewColumn = 10368;
constexpr TextId ClipNameExists = 10370;
constexpr TextId ClipNameInvalid = 10371;
constexpr TextId SystemTreePane = 10373;
constexpr TextId OutputPane = 10374;
constexpr TextId ClipPane = 10375;
constexpr TextId ClipPasteTip = 10376;
constexpr TextId ClipCopyTip = 10377;
constexpr TextId ClipRenameTip = 10378;
constexpr TextId ClipDeleteTip = 10379;
constexpr TextId WorkStopped = 10397;
constexpr TextId WorkFinished = 10398;
constexpr TextId WorkSkipped = 10399;
constexpr TextId WorkDone = 10400;
constexpr TextId ClipNameMissing = 10423;
constexpr TextId ClipTooLong = 10424;
constexpr TextId AskDeleteClip = 10436;
constexpr TextId ClipModifyTip = 10441;
constexpr TextId ClipDescriptionColumn = 10442;

} // namespace kz::text

// The dialog that changes a clip's description, and its controls.
namespace kz::clip_description {

constexpr UINT Template = 1106;
constexpr int Name = 1108;
constexpr int Description = 1107;

} // namespace kz::clip_description

// The clip window's list and buttons, in the order the buttons stand.
namespace kz::clip_window {

constexpr int List = 1110;
constexpr int Paste = 1111;
constexpr int Copy = 1112;
constexpr int Rename = 1113;
constexpr int Delete = 1114;
constexpr int Modify = 1115;

} // namespace kz::clip_window

// The tool windows' menus, cursors and pictures.
namespace kz::tool_window_res {

constexpr UINT OutputMenu = 495;
constexpr UINT PaneMenu = 509;
constexpr UINT ProjectIcon = 502;
// What the system tree's added pages show when their views give no icon.
constexpr UINT ComponentsIcon = 485;
constexpr UINT PageIcon = 486;
constexpr UINT LanguageIcon = 487;
constexpr UINT CloseButtonPictures = 508;
constexpr UINT MoveCursor = 475;
constexpr UINT SizeUpDownCursor = 476;
constexpr UINT MovingCursor = 477;
constexpr UINT SizeLeftRightCursor = 478;
// The clip window's buttons and rows.
// The clip window's buttons side by side, in the order of their ids, and the picture of its rows.
constexpr UINT ClipButtonPictures = 10366;
constexpr UINT ClipRowPictures = 10369;

} // namespace kz::tool_window_res
