/*
 * Gives names to the numbers by which the workspace code asks for its texts, its library list page
 * and its icons. Everything here is a compile-time constant. Code passes the text ids to helpers
 * such as LoadText and ShowError, and the icon ids to the constructors of targets, so a number
 * changed here must also change where the resource is defined.
 */
#pragma once

#include "kz/base.h"

namespace kz::text {

constexpr TextId LibraryListTitle = 10225;
constexpr TextId LibraryListStyle = 10223;
constexpr TextId LibraryListQuery = 10224;
constexpr TextId LibraryListEmpty = 10284;
constexpr TextId TemporaryWorkspace = 10265;
constexpr TextId AskCloseTargetPainters = 10336;
// Passed along with the target's path when its name or title is made for display.
constexpr TextId TemporaryTarget = 10343;
constexpr TextId NoDeployConfigurations = 10382;
constexpr TextId BuildOperation = 10404;
// Used as the beginning of a line: the target's name is appended directly, so any space between
// the two has to be in the text itself.
constexpr TextId IncrementalBuildOfTarget = 10405;
constexpr TextId BuildingTarget = 10406;
constexpr TextId FullBuildOfTarget = 10407;
constexpr TextId DeployOfTarget = 10408;
constexpr TextId DeployOfWorkspace = 10409;
constexpr TextId IncrementalBuildOfWorkspace = 10410;
constexpr TextId FullBuildOfWorkspace = 10411;
constexpr TextId CannotDeployWithPainter = 10443;
constexpr TextId OpenRavelinProject = 10450;
constexpr TextId RavelinProjectFilter = 10451;
constexpr TextId TemporaryProject = 10457;
constexpr TextId NotARavelinProject = 10458;
constexpr TextId RavelinProjectMissing = 10461;
constexpr TextId MigrateTitle = 10462;
constexpr TextId MigrateOfTarget = 10463;
constexpr TextId CannotSaveWorkspace = 21000;
constexpr TextId FileUpdatedCaption = 21001;
constexpr TextId AskReloadFile = 21002;
constexpr TextId WorkspaceBusy = 21003;
constexpr TextId CreatingDeployProject = 61762;
constexpr TextId CreateNewOperation = 61763;
constexpr TextId AskCreateRunProject = 61802;
// The list is not sorted by number, so look through all of it before giving a new text an id.
constexpr TextId ProjectKindsUnknown = 10282;
constexpr TextId ProjectRunnerAbsent = 10286;
constexpr TextId DeployTab = 61814;
constexpr TextId BuildTab = 61815;
constexpr TextId MigrateTab = 61816;
constexpr TextId AskCreateDeployProject = 61818;

} // namespace kz::text

// The page of a library list, and its controls.
namespace kz::library_list_page {

constexpr UINT Template = 433;
constexpr int ListEdit = 1037;
constexpr int Browse = 404;

} // namespace kz::library_list_page

// The pictures of the workspace and of the kinds of target.
namespace kz::target_icon {

constexpr UINT Workspace = 469;
constexpr UINT DotNetWindows = 619;
constexpr UINT WebLink = 620;
constexpr UINT WebService = 621;
constexpr UINT DotNetAssembly = 622;
constexpr UINT Component = 623;
constexpr UINT AppServer = 624;
constexpr UINT Web = 470;
// Unlike the texts, an icon id is registered together with a GUID, and the pair yields the index
// that GetIconIndex returns.
constexpr UINT Application = 961;

} // namespace kz::target_icon
