#pragma once

// KZSCR170: the modal dialogs that put a function name, a statement or SQL into a script.

#include "kz/base.h"

namespace kz {

struct IQN_Editor;
struct tagThis;

KZ_API HRESULT QN_PasteFunction(tagThis* context, HWND requester, IQN_Editor* editor);
KZ_API HRESULT QN_PasteStatement(tagThis* context, HWND requester, IQN_Editor* editor);
// Hands out the SQL painter's window, or null when none was opened.
KZ_API HRESULT QN_PasteSQL(tagThis* context, HWND requester, LPARAM painterValue, BOOL nonCursor, WORD painterWord,
                           HWND* painter);

} // namespace kz
