#pragma once

// The form painter's dialogs, which other parts of the product may run. Each is run (DialogBoxParamW) from the
// painters library's own templates with the form painter's surface context as the parameter, and works on what the
// painter has chosen: its current form control, the object picked inside it, the selected button.

#include "kz/base.h"

namespace kz {

// Select Action (template 6139): what the one selected command or picture button does when it is clicked.
KZ_API INT_PTR CALLBACK PF_DlgActionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Specify Action Parameters (template 6146): the arguments of the action that Select Action chose last.
KZ_API INT_PTR CALLBACK PF_DlgParmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Select Column (template 6140): a column of the current form control's data source that it does not show; the
// painter keeps the choice for the column it places next.
KZ_API INT_PTR CALLBACK PF_DlgColProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Set Detail Height or Set Header Height (template 6141): the detail's when the picked object is a column, else the
// header's.
KZ_API INT_PTR CALLBACK PF_DlgGridHgtProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Set Grid Column Text (template 6142): the text of the picked text object.
KZ_API INT_PTR CALLBACK PF_DlgGridTextProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Select Data Source (template 6144): ends with IDYES for the master, IDNO for the detail, IDCANCEL for neither.
KZ_API INT_PTR CALLBACK PF_DlgMstDtlProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Select Update Table (template 6147): ends with IDOK once an update table is set.
KZ_API INT_PTR CALLBACK PF_DlgUpdateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// New Form (template 6145 of the painters library): run with the form painter's surface context as the parameter; it
// ends with IDOK once a style and a data source are chosen, which the painter then holds for its new form.
KZ_API INT_PTR CALLBACK PF_MainNewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Select Master/Detail Relationship (template 6143): run with the form painter's surface context as the parameter;
// it relates the form's master and detail and ends with IDOK, or ends at once when the form has none with content.
KZ_API INT_PTR CALLBACK PF_StyleJoinProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct LibDirRecord;
// The walk over the windows of a library that the New Form dialog scans for styles, with the form painter's surface
// context as the user data: a window whose comment begins with "Style:" (or "Style") is offered as a style.
KZ_API void PF_UtilFormStyleLoadEntry(const LibDirRecord* entry, void* surface);

} // namespace kz
