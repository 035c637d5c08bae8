#pragma once

#include "scripteditor/editor/edit_control.h"

#include <commctrl.h>

namespace kz {

class PDDebugger;

// Shows the value of the word on which the mouse rests in a source view, while the application is stopped.
class PDValueTip {
public:
    PDValueTip(const PDDebugger& sheet, EditControl edit);

    // Sees every message of the edit control.
    void OnMessage(UINT message, LPARAM lParam);
    void Hide();

private:
    void ShowAt(POINT screenPoint);
    TOOLINFOW Tool() const;

    const PDDebugger& m_sheet;
    EditControl m_edit;
    HWND m_tip;
    LPARAM m_lastPoint = 0;
};

} // namespace kz
