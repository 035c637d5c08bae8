// The windows of a painter's view of its document.
#pragma once

#include "kz/base.h"

namespace kz {

// The sheet, the painter window inside it, and while a layout view is shown, the layout window that frames the
// surface and owns its scroll bars, and the surface itself.
struct SurfaceWindows {
    HWND sheet = nullptr;
    HWND painter = nullptr;
    HWND layout = nullptr;
    HWND surface = nullptr; // null while no layout view is shown
    POINT origin{};         // where the unscrolled surface lies in the layout window
    RECT frame{};           // the surface with the raised edge round it, in the layout window, as last painted

    // The pixels that one step of a scroll bar stands for, given the metric of its thumb.
    static int ScrollUnit(int thumbMetric);

    // Asks the sheet to close; `how` tells the painter whether the save question has been asked already.
    void CloseSheet(WPARAM how = 0) const;

    // The layout view has made its window; the surface will lie at `at` in it, unscrolled.
    void ShowLayout(HWND window, POINT at)
    {
        layout = window;
        origin = at;
    }
    // The layout view is going: the surface goes with it.
    void HideLayout();
    // Draws the layout window and the surface again, now.
    void RedrawLayout() const;
    // The layout window draws itself again at its next paint.
    void InvalidateLayout() const;
    // The scroll bars of the layout window cover a surface of this client size, or with `beyondLayout` only what
    // of it lies beyond the layout window.
    void SetScrollRanges(int width, int height, bool beyondLayout) const;
    // Takes the wParam of a scroll message of the layout window, and moves the surface to match.
    void Scroll(bool vertical, WPARAM request) const;
};

} // namespace kz
