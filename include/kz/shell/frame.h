#pragma once

// The frame window: its state, which all context blocks share, and what others ask of it.

#include "kz/shell/context.h"

namespace kz {

struct FontHolder;
struct ItemList;

constexpr wchar_t kFrameClass[] = L"KZFRAME170";
constexpr int kToolbarKindCount = 16;

struct ProfilingOptions {
    BOOL enabled;
    BOOL askBeforeOverwrite;
    int timerKind;
    // Activity i (1 to 10) is traced when bit 1 << i is set.
    UINT activities;
    // Both on the context heap.
    wchar_t* label;
    wchar_t* fileName;
};

struct tagFrameBlock {
    const wchar_t* commandLine;
    HWND logoWindow;
    RECT startRect;
    BOOL maximizedAtStart;
    HWND savedFocus;
    HICON largeIcon;
    HICON smallIcon;
    // The menu bar while no sheet is active, and the popups that every sheet's menu shares.
    HMENU mainMenu;
    HMENU runMenu;
    HMENU toolsMenu;
    HMENU windowMenu;
    HMENU helpMenu;
    int objectCommandLocks;
    int runCommandLocks;
    BOOL attachedToProcess;
    BOOL closeAfterPreview;
    HFONT displayFont;
    ProfilingOptions profiling;
    // By kind; 0 where there is no such toolbar.
    WORD toolbars[kToolbarKindCount];
    FontHolder* screenFonts;
    FontHolder* printerFonts;
    // What the process ends with: not 0 after a build from the command line has failed.
    int exitCode;
    // The modeless dialogs that the main loop hands keys to, in the order they were hooked; null while there is none.
    ItemList* hookedDialogs;
};

struct tagSheetBlock {
    IKZ_ServiceTable* services;
    tagFrameBlock* frameBlock;
    // The root block.
    tagThis* context;
    // The product's name, as in the caption and in message boxes.
    wchar_t title[256];
    BOOL closePending;
    HACCEL frameAccelerators;
    HACCEL sheetAccelerators;
    BOOL toolkitInstalled;
    WORD toolkitToolbar;
};

inline tagThis* RootContext(const tagThis* context)
{
    return context->sheetBlock->context;
}

KZ_API LRESULT CALLBACK KZ_FrameWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API LRESULT CALLBACK KZ_ClientWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the dialog that asks about a running application starts with, and what it answers.
struct ApplicationRunningRecord {
    tagThis* context;
    HWND owner;
    // Terminate stops the application only when this is set.
    BOOL mayTerminate;
    // Set by Cancel and by Debug.
    BOOL cancelled;
};
// The dialog procedure of that dialog; its parameter is the record.
KZ_API INT_PTR CALLBACK KZ_ApplicationRunningDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Enables, checks and renames the frame's commands from the state of the workspace and the tool windows.
KZ_API void ResetFrameMenus(tagThis* context);
// Switches the object and run commands off, or on again. Calls nest.
KZ_API int KZ_SysResetMenu(tagThis* context, BOOL disable);
// The caption becomes "text - connection [profile]  - product", the connection being the development connection.
// A null text keeps the text of the last call.
KZ_API void KZ_SysSetCaption(void* unused, tagThis* context, const wchar_t* text);

// A hooked modeless dialog gets its keyboard handling from the main loop.
KZ_API void KZ_DlgAddHook(tagThis* context, HWND dialog);
KZ_API void KZ_DlgRemoveHook(tagThis* context, HWND dialog);
KZ_API BOOL KZ_DlgHookMessage(tagThis* context, MSG* message);

// One message through the main loop's key claims, accelerators and hooked dialogs, for loops that nest inside it.
KZ_API void KZ_SysDispatchMessage(tagThis* context, MSG* message);

// Lets the user pick a painter or a tool from a list, and posts its command to the frame.
KZ_API void KZ_SysShowPanel(tagThis* context);

// Asks the running shell, from another process, to open the report that the command line names.
KZ_API BOOL KZ_SysInitReport(const wchar_t* commandLine);

// Drops the current target's deployment projects that no library of the ";"-separated list holds.
KZ_API int KZ_sync_registry_to_liblist(tagThis* context, const wchar_t* libraryList);

} // namespace kz
