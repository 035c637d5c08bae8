#pragma once

// The ids of the library dialogs, their controls, the system tree's menus and the library pictures (library.rc).

#include "kz/base.h"

namespace kz::library_dialog {

constexpr UINT SelectObject = 21000;
constexpr UINT SaveObject = 21001;
constexpr UINT NewApplication = 21002;
constexpr UINT NewLibrary = 21003;
constexpr UINT LibraryListPage = 21004;
constexpr UINT DeployPage = 21005;
constexpr UINT TargetsPage = 21006;
constexpr UINT About = 21007;
// Its radio buttons have the ids of the frame's commands.
constexpr UINT Start = 21008;
// The system tree's menus.
constexpr UINT TreeMenus = 21000;

} // namespace kz::library_dialog

// The pictures of the library manager in the shared image list.
namespace kz::library_picture {

constexpr UINT Library = 21000;
constexpr UINT Drive = 21001;
constexpr UINT Folder = 21002;
constexpr UINT File = 21003;
constexpr UINT Target = 21004;
constexpr UINT Workspace = 21005;

} // namespace kz::library_picture

// The dialogs that select or save an object.
namespace kz::object_list {

constexpr int Name = 100;
constexpr int Objects = 101;
constexpr int Libraries = 102;
constexpr int Comment = 103;
constexpr int New = 104;
constexpr int Inherit = 105;
// In the place of Inherit: no kind offers both.
constexpr int Preview = 106;

} // namespace kz::object_list

// The dialogs that create an application and its library, or a library.
namespace kz::creation_dialog {

constexpr int Name = 100;
constexpr int Library = 101;
constexpr int BrowseLibrary = 102;
constexpr int Target = 103;
constexpr int BrowseTarget = 104;
constexpr int Comment = 103;

} // namespace kz::creation_dialog

// The property pages of ordered lists: the library list, the projects a target deploys, a workspace's targets.
namespace kz::ordered_list {

constexpr int List = 100;
constexpr int Up = 101;
constexpr int Down = 102;
constexpr int Add = 103;
constexpr int New = 104;
constexpr int Remove = 105;

} // namespace kz::ordered_list

// The about and start dialogs.
namespace kz::headed_dialog {

constexpr int Heading = 100;
constexpr int Version = 101;
constexpr int Reopen = 101;
constexpr int NotAgain = 102;

} // namespace kz::headed_dialog
