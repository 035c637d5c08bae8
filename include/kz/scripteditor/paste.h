#pragma once

// KZSCR170: the modal dialogs that put a function name, a statement or SQL into a script.

#include "kz/base.h"

namespace kz {

struct IQN_Editor;
struct tagThis;

KZ_API HRESULT QN_PasteFunction(tagThis* context, HWND requester, IQN_Editor* editor);
KZ_API HRESULT QN_PasteStatement(tagThis* context, HWND requester, IQN_Editor* editor);
// The window procedure of the Paste Statement dialog's group boxes: a group that takes the focus hands it to its
// first statement button, so that Tab walks the dialog group by group.
KZ_API LRESULT CALLBACK PasteGroupWnd(HWND group, UINT message, WPARAM wParam, LPARAM lParam);
// Hands out the SQL painter's window, or null when none was opened.
KZ_API HRESULT QN_PasteSQL(tagThis* context, HWND requester, LPARAM painterValue, BOOL nonCursor, WORD painterWord,
                           HWND* painter);

} // namespace kz
