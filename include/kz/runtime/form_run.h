#pragma once

// A form of the application that runs as a sheet of a host's MDI frame, beside the host's own sheets: the
// application instance it runs in, the run itself, and what the host asks of the running form.

#include "kz/runtime/types.h"

namespace kz {

struct Heap;
struct AppInstance;

// The application as one run of forms sees it: the session's classes over a library list. Counted: the creator
// holds the first reference, and every vm_WindowRecordGet adds one.
// An application other than the session's current one is run in a session of its own over the list, with the
// session's services (the session may then be null, and the caller set them): its application object is made at once
// and stays until the instance is released; its scripts run when an event is triggered or a function of it called.
// False when no library of the list holds it.
KZ_API bool vm_AppInstanceCreate(HINSTANCE host, const wchar_t* applicationName, const wchar_t* const* libraries,
                                 int libraryCount, Heap* heap, UINT reserved, RuntimeSession* session,
                                 AppInstance** instance);
// A disabled instance runs nothing.
KZ_API void vm_AppEnable(AppInstance* instance, BOOL enable);
KZ_API void vm_ReleaseRecord(AppInstance* instance);
// The session in which the instance's application runs.
KZ_API RuntimeSession* vm_AppSession(AppInstance* instance);
// What the dialogs and windows of the instance's application are owned by; null for none.
KZ_API void vm_AppSetOwnerWindow(AppInstance* instance, HWND owner);

// The events of the application object that vm_AppTriggerEvent triggers.
namespace app_event {
constexpr UINT Close = 19;
constexpr UINT Open = 21;
} // namespace app_event
// Triggers the event of the instance's application object with the arguments. False when the instance is disabled,
// has no application object now, or the event is none of app_event.
KZ_API bool vm_AppTriggerEvent(AppInstance* instance, UINT event, const tagValueCell* arguments, int count);
// Runs what the application's scripts posted during the calls that have just returned.
KZ_API void vm_AppCallDone(AppInstance* instance);
// Closes the windows of the instance's application, or with `all` 0 only its form's window.
KZ_API void vm_AppCloseWindows(AppInstance* instance, UINT reserved, BOOL all);

// What the host gives a form that runs in its frame.
struct FormRunRecord {
    BOOL autoCommit;   // of the connection, while the form has it
    HWND sheetWindow;  // the host's sheet that the form stands in for while it runs
    HWND client;       // the host's MDI client, the form's parent
    HWND frame;        // receives the commands of the host's accelerators
    void* transaction; // the host's connection, for the application's sqlca
    void* frameBlock;  // the host's, kept for it
    HWND* activeSheet; // the host's active sheet
    HACCEL frameAccelerators;
    HACCEL* activeAccelerators; // the table of the host's active sheet, which the host keeps up to date
    ClassHandle form;
    // Subclasses the form's window: it is called with WM_CREATE, wParam the sheet window, once the window exists.
    WNDPROC windowProcedure;
};

// Opens the form as an MDI child of the host's client and runs it until it closes, translating the host's
// accelerators meanwhile. Whenever the queue is empty the frame is sent WM_INITMENU, once after each burst of input,
// and WM_ENTERIDLE (MSGF_DIALOGBOX, the form's window), as a modal loop tells its owner. False when it could not be
// opened; then nothing of the instance is held.
KZ_API bool vm_RunForm(AppInstance* instance, const FormRunRecord* record);

// The instance that the form window runs in, with a reference for the caller; null for any other window.
KZ_API AppInstance* vm_WindowRecordGet(HWND window, UINT reserved);
// A new menu bar of the form's commands, which the caller owns: File, Edit, Window and Help popups, that a host
// may replace with its own, and Rows. Its items send WM_COMMAND to the form's window. Null for any other window.
KZ_API HMENU vm_WindowMenuGet(HWND window);
// A new table of the shortcuts of that menu, which the caller owns.
KZ_API HACCEL vm_WindowAccelGet(HWND window);

// What vm_RecordSetHandle sets on the instance's controls of a kind.
namespace record_handle {
constexpr UINT Transaction = 1350; // the connection of Ravelin controls
} // namespace record_handle

// Gives each control of the kind in the instance's form the handle, and keeps it for vm_TransactionBind. False
// when the instance runs no form or the kind has no such handle.
KZ_API bool vm_RecordSetHandle(AppInstance* instance, TypeId kind, UINT handle, UINT reserved, void* value);
// The object that a global variable of the instance's application holds, or null.
KZ_API RuntimeObject* vm_VariableFind(AppInstance* instance, const wchar_t* name);
// Makes the transaction object use the connection that vm_RecordSetHandle gave the instance. False when the object
// is no transaction, or there is no connection.
KZ_API bool vm_TransactionBind(AppInstance* instance, RuntimeObject* transaction, UINT reserved1, UINT reserved2);

// The commands of the form menu, which a form's window answers.
namespace form_cmd {
constexpr UINT Close = 0xD101;
constexpr UINT SaveChanges = 0xD102;
constexpr UINT CloseAll = 0xD103;
constexpr UINT Print = 0xD104;
constexpr UINT Exit = 0xD105;
constexpr UINT Cut = 0xD111;
constexpr UINT Copy = 0xD112;
constexpr UINT Paste = 0xD113;
constexpr UINT Cascade = 0xD121;
constexpr UINT Tile = 0xD122;
constexpr UINT ArrangeIcons = 0xD123;
constexpr UINT About = 0xD131;
constexpr UINT Retrieve = 0xD141;
constexpr UINT InsertRow = 0xD142;
constexpr UINT DeleteRow = 0xD143;
constexpr UINT Update = 0xD144;
constexpr UINT Filter = 0xD145;
constexpr UINT Sort = 0xD146;
} // namespace form_cmd

} // namespace kz
