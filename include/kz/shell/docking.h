#pragma once

// The dock manager arranges the tool windows around the frame's MDI client. A tool window is a child of the frame
// whose control id is its dock id.

#include "kz/base.h"

namespace kz {

namespace dock {
constexpr int SystemTree = 2001;
constexpr int Output = 2002;
constexpr int Clip = 2003;
} // namespace dock

struct IKZ_Dock : IUnknown {
    // A tool window hands every message here first. True when it was handled.
    virtual BOOL KZ_CALL OnPaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    // Places the panes in the frame's free client area, and leaves what remains for the MDI client.
    virtual HRESULT KZ_CALL Layout(RECT* area) = 0;
    virtual HRESULT KZ_CALL Toggle(int id) = 0;
    // What the pane's border and caption leave for its contents.
    virtual HRESULT KZ_CALL GetPaneClientRect(HWND pane, RECT* area) = 0;
    // Showing a pane creates it when needed.
    virtual HRESULT KZ_CALL SetVisible(int id, BOOL visible) = 0;
    // Fails until the pane has been shown once.
    virtual HRESULT KZ_CALL GetDockedWindow(int id, HWND* pane) = 0;
    // Whether the top and bottom bands span the whole width.
    virtual HRESULT KZ_CALL GetHorizontalDominant(BOOL* dominant) = 0;
    virtual HRESULT KZ_CALL SetHorizontalDominant(BOOL dominant) = 0;
};
KZ_INTERFACE_ID(IKZ_Dock, "{00E541CD-AF00-11D1-BB3E-000086095DDA}")

} // namespace kz
