#pragma once

// What the shell calls in the painters' library.

#include "kz/runtime/ole.h"
#include "kz/runtime/types.h"
#include "kz/shell/entry.h"

namespace kz {

// Opens a painter (PainterCommand) on the entry, which it takes over. Gives the painter's sheet, or null. The caller
// kind is the painter command of the painter that has this one opened, which then offers a way back to it; else 0.
KZ_API HWND KZWS_Create(HWND caller, int painterCommand, int callerKind, tagLibEntry* entry, tagThis* context);

// The declaration of the structure that was compiled last, a character at each call (in the low word), up to and
// then always its terminating 0. A compiler that reads its source by characters reads it from here.
KZ_API UINT PST_UpdateStructureGetChar();

// The sheet that shows the product's news page. It is not counted; its holder keeps it.
struct IIBD {
    // Only the context is used of the four.
    virtual HWND Open(tagThis** context, int painterKind, int flag, tagLibEntry* entry) = 0;
    virtual BOOL IsEnabled(tagThis** context) = 0;
    virtual BOOL IsNewsPending(tagThis** context) = 0;
    // Puts the page's command in front of About, when the page is enabled: 0, or what the menu answered.
    virtual BOOL InsertMenuItem(tagThis** context, HINSTANCE* texts, HMENU* menu) = 0;
    virtual BOOL SetNewsPending(tagThis** context, BOOL pending) = 0;
    // Kept free; does nothing.
    virtual void Reserved(void* first, void* second) = 0;
    // The sheet that Open gave last.
    virtual HWND GetWindow() = 0;
};

// A new object on each call, which the caller keeps; null unless the low word of `kind` is 0.
KZ_API IIBD* CreateUDOInterface(int kind);

// The procedures of the library's dialogs and pages. A page's or dialog's data is the surface context of its painter.
KZ_API INT_PTR CALLBACK KZWS_DlgTBProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZWS_DlgOptionsProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZWS_DlgPrefixesProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZWS_DlgCLDebugProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A new standard visual user object; the style of a custom or external one, whose template the caller supplies.
KZ_API INT_PTR CALLBACK PU_MainNewStdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK PU_MainStyleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Lets the user choose a custom control's library: its path in lower case on the context's heap, or null.
KZ_API wchar_t* PU_UtilGetDLLName(tagThis* context, HWND owner, const wchar_t* initialPath);
KZ_API UINT_PTR CALLBACK PU_UtilGetDLLNameProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);
// Reads a text, which stays the caller's, one character at a time; 0 at its end.
KZ_API wchar_t PU_MainCompNextChar();

// A row of the function list, as the list keeps it for each of its items and its comparison takes it.
#pragma pack(push, 2)
struct ScriptListRow {
    BOOL inherited; // the direct ancestor has the script and the class holds no code of its own for it
    ScriptIndex script;
    const wchar_t* prototype; // the full text of the row, not cut
    BOOL noCode;              // neither the class nor an ancestor holds code for it
};
#pragma pack(pop)
// The order of two rows of a script list: negative, 0 or positive. `order` is a set of the bits of the setting
// "SortAlphabeticallyByText": 2 puts the inherited rows last, 1 the rows with code first; then the texts compare
// without case.
KZ_API int CALLBACK KZWS_FunctionCompare(const ScriptListRow* first, const ScriptListRow* second, LPARAM order);

// What an OLE control's container reports of its object while the control lies on a design surface: the hook that
// the surface gives vm_OleSetNotify. Answers 0.
KZ_API int KZWS_SubOLENotify(OleNotification* notification, ControlRecord* record);

// Kept for the callers that look it up; does nothing.
KZ_API void WEP();

// The window procedure of the paint surface.
KZ_API LRESULT CALLBACK KZWS_SurfaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends a message to every window below this one; true when any of them answered non-zero.
KZ_API bool KZWS_UtilSendToDescendants(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
