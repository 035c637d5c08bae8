#pragma once

#include "kz/base.h"
#include "support/handles.h"
#include "support/winbase/window.h"

#include <string>
#include <vector>

namespace kz {

struct TrayItem {
    CommandId command = 0;
    // The toolbar stores the placeholder for it.
    bool fromPlaceholder = false;
    // A control has a label in place of a picture.
    std::shared_ptr<HBITMAP__> picture;
    std::wstring label;
    SIZE size{};
    RECT rect{};
};

// A window of the Customize dialog that shows buttons, in rows or in one long row, and lets the user drag them. The
// windows are of the class "TOOLBARCUSTWND"; each finds its tray in its property "CustBox".
class ButtonTray {
public:
    static constexpr int kNone = -1;

    struct Listener {
        virtual void OnItemFocused(const TrayItem& item) = 0;
        // The point is on the screen.
        virtual void OnItemDropped(ButtonTray& source, int index, POINT point) = 0;
        virtual void OnItemOpened(ButtonTray& source, int index) = 0;
        virtual void OnSavePicture(const TrayItem& item) = 0;
    };

    // Before the dialog is made; the class stays while any dialog that registered it is open.
    static void RegisterWindowClass();
    static void UnregisterWindowClass();
    // The tray of a window of the class, or null.
    static ButtonTray* FromWindow(HWND window);

    ButtonTray(Listener& listener, bool wraps);
    void Attach(HWND window, SIZE cell, bool showsText);

    // After changing them, call Arrange.
    std::vector<TrayItem>& Items() { return m_items; }
    void Arrange(int focus = kNone);
    bool Contains(POINT screenPoint) const;
    // Where an item goes that is dropped at the screen point.
    int InsertionIndex(POINT screenPoint) const;

    HWND Window() const { return m_window; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    int ScrollBar() const { return m_wraps ? SB_VERT : SB_HORZ; }
    RECT Shown(const TrayItem& item) const;
    int ItemAt(POINT point) const;
    int Neighbour(WPARAM key) const;
    void Focus(int index);
    // In rows of the wrapping tray, in items of the other.
    void ScrollTo(int position);
    int Offset() const;
    void ShowOutline(const RECT& outline);

    void OnPaint();
    void OnEraseBackground(HDC dc);
    void OnScroll(UINT request);
    void OnButtonDown(POINT point, bool doubleClick);
    void OnDragMove(POINT point);
    void OnButtonUp(POINT point);
    void OnKey(WPARAM key);
    // The tip follows the item under the mouse.

    Listener& m_listener;
    bool m_wraps;
    HWND m_window = nullptr;
    // Its height is the row's.
    SIZE m_cell{};
    int m_margin = 0;
    UniqueFont m_font;
    std::vector<TrayItem> m_items;
    int m_focus = kNone;
    int m_scroll = 0;
    int m_scrollMax = 0;
    int m_page = 1;
    RECT m_outline{};
};

} // namespace kz
