#pragma once

// The library manager's dialogs. They list the libraries of the context's application. A null owner means the frame.

#include "kz/library/object_kinds.h"

namespace kz {

struct RuntimeContext;
struct tagThis;

// OpenAndPreview: chosen, to be opened and its result shown at once.
enum class ChoiceStatus { Chosen, Cancelled, New, Inherit, OpenAndPreview };

struct EntryChoice {
    wchar_t name[MAX_PATH];
    wchar_t library[MAX_PATH];
    ChoiceStatus status;
    ObjectKind kind;
};

// The status is Chosen or Cancelled.
struct SaveChoice {
    wchar_t comment[255];
    wchar_t name[MAX_PATH];
    wchar_t library[MAX_PATH];
    ChoiceStatus status;
};

// For a window it also offers New and Inherit, for a query New and Preview.
KZ_API void lib_OpenObjectDialog(RuntimeContext* context, ObjectKind kind, HWND owner, EntryChoice* choice);
// A choice has the status Inherit.
KZ_API void lib_InheritDialog(RuntimeContext* context, ObjectKind kind, HWND owner, EntryChoice* choice);
// For a user object to place it also offers New.
KZ_API void lib_SelectEntryDialog(RuntimeContext* context, ObjectKind kind, HWND owner, EntryChoice* choice);
// Lets the user pick an object of the kind and deletes it after asking; one that is open, or the application of the
// current target, stays. TRUE when an object was deleted.
KZ_API BOOL lib_DeleteEntry(tagThis* context, ObjectKind kind, HWND owner);

// Asks for a name, a library and a comment, and confirms overwriting another object. The name and the library are
// proposals and may be null. A plain save of an object that has both asks nothing, and gives its stored comment.
KZ_API void lib_SaveObjectDialog(RuntimeContext* context, ObjectKind kind, HWND owner, const wchar_t* name,
                                 const wchar_t* library, BOOL plainSave, SaveChoice* choice);

// Say why an object could not be opened, or inherited from. The library may be empty.
KZ_API void lib_ReportError(RuntimeContext* context, ObjectKind kind, HWND owner, const wchar_t* name,
                            const wchar_t* library);
KZ_API void lib_ReportInheritError(ObjectKind kind, RuntimeContext* context, HWND owner, const wchar_t* name);

// The dialogs behind IKZ_DevApp::DoDialog, named "window" or "window/page". S_OK when the user completed the dialog
// and S_FALSE when it was cancelled; E_FAIL, after saying so, when no such dialog is installed. The result may be null.
KZ_API HRESULT lib_RunToolDialog(RuntimeContext* context, const wchar_t* name, HWND owner, int* result);

} // namespace kz
