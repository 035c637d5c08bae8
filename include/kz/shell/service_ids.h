#pragma once

// The services of the root table that are not registered under the id of their interface.

#include "kz/base.h"

namespace kz::service {

// The root tagThis. The block of the table's own target is found under the id of tagThis.
inline constexpr GUID RootContext = MakeGuid("{00E541C1-AF00-11D1-BB3E-000086095DDA}");

// The product's registry keys (IKZ_Key). The machine's read-only key includes the built-in tools.
inline constexpr GUID UserKey = MakeGuid("{00E541AB-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID UserKeyReadOnly = MakeGuid("{00E541AC-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID MachineKey = MakeGuid("{00E541A9-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID MachineKeyReadOnly = MakeGuid("{00E541AA-AF00-11D1-BB3E-000086095DDA}");

// The answer of a dialog that a host ran by name (IKZ_String): revoked before the dialog runs, left by the dialog.
inline constexpr GUID DialogAnswer = MakeGuid("{A343AD0D-E49A-469B-8C3A-EE175F0281F7}");

// ISelectionService: the events of the workspace, and those of options and saved objects.
inline constexpr GUID WorkspaceEvents = MakeGuid("{41640961-1D38-11D3-8109-000000000000}");
inline constexpr GUID ShellEvents = MakeGuid("{DF6EF84A-C7E5-11D3-812B-00C04F7947B4}");

// The plug-out host's document window that holds the sheet (IKZVSX_Window of the plug-out server's type library,
// reached by name): it shows the sheet's status text, caret place and modified state.
inline constexpr GUID HostDocumentWindow = MakeGuid("{BDE4FBC9-E0D0-4473-A1EA-040A90338A0F}");
// The plug-out host's own callbacks (IKZVSX_ShellCallBack, reached by name): among them the host's help, which shows
// a topic by its keyword or its number.
inline constexpr GUID HostShellCallback = MakeGuid("{458D0A9D-038B-430A-B6F2-4D1A5FC09BCA}");
// The plug-out host's workspace, targets and libraries (IKZVSX_LibraryManager, reached by name): it gives the stored
// source of an object and the current target.
inline constexpr GUID HostLibraryManager = MakeGuid("{82934038-6D88-4B97-BA0D-07E44792F45F}");
// The plug-out server's choosers for the host (IKZVSX_Dialogs, reached by name): an object of a target, by kind.
inline constexpr GUID HostDialogs = MakeGuid("{0B47F602-C6FF-47A4-8664-8DE1C7E0FE2A}");

// IKZ_String: the URL of the new object for which the New dialog is showing.
inline constexpr GUID NewObjectArgument = MakeGuid("{00E541C0-AF00-11D1-BB3E-000086095DDA}");
// IKZ_String: the folder in which the last dialog for a target or a text file ended.
inline constexpr GUID LastFileFolder = MakeGuid("{DFCA5F01-A67C-11D2-BFC4-00104BA076BA}");

} // namespace kz::service

// Of service::ShellEvents. The data is the tagLibEntry of the object.
namespace kz::event {
constexpr UINT EntrySaved = 0x70000061;
constexpr UINT EntryRemoved = 0x70000065;
} // namespace kz::event
