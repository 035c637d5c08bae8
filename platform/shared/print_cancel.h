#pragma once

// The window that lets the user stop a print job: "Printing", a line of status and a Cancel button. It disables its
// owner while it stands, as a modal dialog would, and gives it back when it goes.

#include "support/handles.h"

namespace kz {

class PrintCancelWindow {
public:
    PrintCancelWindow(HWND owner, bool* cancelled);
    ~PrintCancelWindow();
    PrintCancelWindow(const PrintCancelWindow&) = delete;
    PrintCancelWindow& operator=(const PrintCancelWindow&) = delete;

    HWND Window() const { return m_window; }
    void SetStatus(const wchar_t* status);
    // Hands the thread's waiting messages on, those of the Cancel button first.
    void Answer();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Forget();

    HWND m_owner;
    HWND m_window = nullptr;
    HWND m_status = nullptr;
    bool* m_cancelled;
    bool m_ownerWasEnabled = false;
    UniqueFont m_font;
};

} // namespace kz
