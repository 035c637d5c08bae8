#pragma once

// The form painter's dialogs that other parts of the product may run.

#include "kz/base.h"

namespace kz {

// Select Update Table (template 6147 of the painters library): run with the form painter's surface context as the
// parameter; it works on the painter's current form control and ends with IDOK once an update table is set.
KZ_API INT_PTR CALLBACK PF_DlgUpdateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// New Form (template 6145 of the painters library): run with the form painter's surface context as the parameter; it
// ends with IDOK once a style and a data source are chosen, which the painter then holds for its new form.
KZ_API INT_PTR CALLBACK PF_MainNewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct LibEntryInfo;
// The walk over the windows of a library that the New Form dialog scans for styles, with the form painter's surface
// context as the user data: a window whose comment begins with "Style:" (or "Style") is offered as a style.
KZ_API void PF_UtilFormStyleLoadEntry(const LibEntryInfo* entry, void* surface);

} // namespace kz
