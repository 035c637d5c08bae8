#pragma once

// The recent lists, the keyboard shortcuts, the system options and the to-do list.

#include "kz/runtime/commands.h"
#include "kz/shell/context.h"

namespace kz {

struct IKZ_String;
struct tagSheet;

// Published by the shell's event service when an option page is applied.
namespace event {
constexpr UINT DisplayFontChanged = 0x70000060; // with the font
constexpr UINT ClassPathChanged = 0x70000062;
// Published by a tools component.
constexpr UINT TagLibraryPathChanged = 0x70000064;
} // namespace event

KZ_API void KZ_AddAppToRecentList(tagThis* context);
KZ_API void KZ_AddWorkspaceToRecentList(tagThis* context, const wchar_t* path);
KZ_API void KZ_AddConnectionToRecentList(tagThis* context, const wchar_t* profile);
KZ_API void KZ_AddRVProjectToRecentList(tagThis* context, const wchar_t* path);
KZ_API void KZ_AddFileToRecentList(tagThis* context, const wchar_t* path);
// The name of the current target's newest recent object of a painter, or of any when the command is 0.
KZ_API BOOL KZ_ObjectGetRecent(tagThis* context, wchar_t* name, int size, CommandId painterCommand);

// These three work on the context's lastEntry.
KZ_API void KZ_AddEntryToRecentObjects(tagThis* context);
KZ_API void KZ_RemoveEntryFromRecentObjects(tagThis* context);
KZ_API void KZ_RemoveEntryFromRecentApplications(tagThis* context);

KZ_API void KZ_OpenRecentItem(tagThis* context, CommandId item);
KZ_API void KZ_FillRecentMenus(tagThis* context, HMENU menu);
KZ_API void KZ_RefreshRecentMenus(tagThis* context);

// Gives the sheet, or the frame for null, the user's shortcuts, and writes the key names into its menu.
KZ_API void KZ_LoadAccelerators(tagThis* context, tagSheet* sheet);
KZ_API void KZ_ShowShortcutsInMenu(tagThis* context, HMENU menu);
KZ_API void KZ_KeyboardShortcutsDlg(tagThis* context);

KZ_API void KZ_SystemOptionsDlg(tagThis* context, HWND owner);
KZ_API void KZ_ToolKitAboutDlg(tagThis* context, BOOL installed);

KZ_API void KZ_ShowToDoList(IKZ_ServiceTable* services, HWND owner);
KZ_API HRESULT KZ_ToDoListClose(IKZ_ServiceTable* services);
KZ_API HRESULT KZ_ToDoListSave(IKZ_ServiceTable* services);
KZ_API HRESULT KZ_ToDoListLoad(IKZ_ServiceTable* services);
// The first adds for the target that the list shows, the second for the active one.
KZ_API HRESULT KZ_ToDoListAdd(IKZ_ServiceTable* services, HWND owner, IKZ_String* text, IKZ_String* link);
KZ_API HRESULT KZ_ToDoListAddToTarget(IKZ_ServiceTable* services, HWND owner, IKZ_String* text, IKZ_String* link);

} // namespace kz
