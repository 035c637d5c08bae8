#pragma once

// The ids of the recent lists' texts, the Keyboard Shortcuts dialog and the about boxes (tools.rc).

#include "kz/base.h"

namespace kz::tool_dialog {

constexpr int Shortcuts = 1028;
// The menu of the frame's commands, which the Keyboard Shortcuts dialog shows beside a painter's.
constexpr int GlobalCommandsMenu = 505;
constexpr int About = 422;
constexpr int ToolkitAbout = 700;

} // namespace kz::tool_dialog

// The pictures of the toolkit's about box.
namespace kz::toolkit_picture {

constexpr int Background = 715;
constexpr int CloseButton = 717;
constexpr int CloseButtonHover = 718;
constexpr int InstalledBackground = 720;

} // namespace kz::toolkit_picture

namespace kz::shortcuts_dialog {

constexpr int Help = 3;
constexpr int Reset = 409;
constexpr int Tree = 1034;
constexpr int Keys = 1035;
constexpr int Remove = 1036;
constexpr int Conflict = 1041;

} // namespace kz::shortcuts_dialog

namespace kz::about_box {

constexpr int Product = 400;
constexpr int Icon = 401;
constexpr int Version = 403;

} // namespace kz::about_box

namespace kz::text {

constexpr TextId NoRecentObjects = 10226;
constexpr TextId NoRecentApplications = 10227;
constexpr TextId NoRecentWorkspaces = 10255;
constexpr TextId NoRecentConnections = 10231;
constexpr TextId NoRecentProjects = 10452;
constexpr TextId RecentNameInLibrary = 10228;
constexpr TextId RecentPlainItem = 10229;
constexpr TextId RecentNameInTarget = 10307;
constexpr TextId RecentTargetIsGone = 10313;
constexpr TextId RecentRunSuffix = 10364;
constexpr TextId RecentSourceSuffix = 10365;
constexpr TextId RecentFileSuffix = 10475;

// "Recent Object %d", in the Keyboard Shortcuts dialog.
constexpr TextId RecentObjectNumber = 10233;
constexpr TextId RecentApplicationNumber = 10234;
constexpr TextId RecentConnectionNumber = 10235;
constexpr TextId RecentWorkspaceNumber = 10251;
constexpr TextId RecentProjectNumber = 10448;
constexpr TextId WindowNumber = 10236;
constexpr TextId ShortcutKeySeparator = 10211;
constexpr TextId ShortcutAssignedTo = 10243;
constexpr TextId ResetBothShortcuts = 10245;
constexpr TextId ResetGlobalShortcuts = 10246;
constexpr TextId ShortcutsTitle = 10247;

constexpr TextId AboutVariantLine = 10250;
constexpr TextId ToolkitRelease = 29007;
constexpr TextId ToolkitName = 61830;
constexpr TextId ToolkitInstall = 61831;
constexpr TextId ToolkitDownloadPage = 61834;
constexpr TextId ToolkitInstallFirst = 61835;
constexpr TextId ToolkitInstallHint = 61836;
constexpr TextId ToolkitBuild = 61837;
constexpr TextId ToolkitUpdatesHeading = 61838;
constexpr TextId ToolkitUpdatesAdvice = 61839;
constexpr TextId ToolkitUpdatesLink = 61841;

} // namespace kz::text
