#pragma once

// The toolbar manager's creation, the frame's own toolbars, and what the frame does when a toolbar reports.

#include "kz/shell/toolbars.h"

namespace kz {

void KZ_ToolBarCreateManager(tagThis* context, int statusHeight);
// The frame's answer to msg::ToolbarCommands.
LRESULT KZ_ToolBarFrameDefault(tagThis* context, WPARAM request, LPARAM buffer);
void KZ_ToolBarNotify(tagThis* context, UINT value, ToolbarNotification notification);
// False when the notification is not a toolbar's.
bool KZ_FrameNotify(tagThis* context, const NMHDR& header);

// The flat look's font alone; below 1 point it takes its own size.
void SetContemporaryToolbarFont(tagThis* context, const wchar_t* face, int points);
void SetToolbarFont(tagThis* context, const wchar_t* face, int points);

// With that toolbar selected, or the first.
void KZ_ToolBarOpenShowDlg(tagThis* context, ToolbarId toolbar);
// The new toolbar, or 0 when none was made.
ToolbarId KZ_ToolBarNew(tagThis* context, HWND owner);
// The toolbar as the manager describes it. IDOK when the user confirmed the changes, else IDCANCEL.
int KZ_ToolBarCustomize(tagThis* context, HWND owner, ToolbarId toolbar, const KZ_ToolbarInfo& info);

} // namespace kz
