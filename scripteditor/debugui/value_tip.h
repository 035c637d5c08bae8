#pragma once

#include "scripteditor/editor/edit_control.h"

#include <commctrl.h>

#include <optional>
#include <string>

namespace kz {

class PDDebugger;

// Shows the value of the word on which the mouse rests in a source view, while the application is stopped. The
// tooltip is handed the edit control's mouse messages and asks for its text when it is about to show.
class PDValueTip {
public:
    PDValueTip(const PDDebugger& sheet, EditControl edit);

    // Sees every message of the edit control first; an answer is the edit control's.
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Hide() const;

private:
    TOOLINFOW Tool() const;
    void Relay(UINT message, WPARAM wParam, LPARAM lParam, HWND window) const;
    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void GiveText(NMTTDISPINFOW& request);

    const PDDebugger& m_sheet;
    EditControl m_edit;
    HWND m_tip;
    bool m_shown = false;
    // A shown tip has gone; it shows again only after the mouse has moved.
    bool m_reset = false;
    POINT m_last{-1, -1};
    // For a text longer than the request's own buffer; it lives until the next request.
    std::wstring m_longText;
};

} // namespace kz
