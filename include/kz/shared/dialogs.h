#pragma once

// Modal dialogs. They go through here so that the modeless dialogs are disabled while one is up.

#include "kz/base.h"

#include <commdlg.h>
#include <prsht.h>

namespace kz {

using EnableModelessHook = void (*)(BOOL enable);
KZ_API void shr_SetEnableModelessHook(EnableModelessHook hook);

// The dialog is centred over its owner.
KZ_API INT_PTR shr_DialogBoxParam(HINSTANCE module, UINT templateId, HWND owner, DLGPROC procedure, LPARAM parameter);
KZ_API INT_PTR shr_PropertySheet(const PROPSHEETHEADERW* header);
KZ_API BOOL shr_GetOpenFileName(OPENFILENAMEW* request);
KZ_API BOOL shr_GetSaveFileName(OPENFILENAMEW* request);

// Over its owner, and within the screen.
KZ_API void shr_DlgCenter(HWND dialog);

} // namespace kz
