#pragma once

// Shows a text that its window had to cut short whole, in a tip below it, while the mouse rests on it.

#include <windows.h>

#include <functional>
#include <string>

namespace kz {

// A text as the window draws it, and the room it has there, in client coordinates.
struct ShownText {
    std::wstring text;
    RECT room{};
};

class ClippedTextTip {
public:
    // The finder gives the text under a client point; an empty text where there is none.
    ClippedTextTip(HWND window, std::function<ShownText(POINT)> finder);
    ~ClippedTextTip();
    ClippedTextTip(const ClippedTextTip&) = delete;
    ClippedTextTip& operator=(const ClippedTextTip&) = delete;

    // The window passes on its mouse messages; the tip goes when the mouse leaves or a button is pressed.
    void OnMouseMessage(UINT message, LPARAM lParam);
    void Hide();

private:
    void ShowFor(POINT point);
    void KeepOnScreen(POINT wanted) const;

    HWND m_window;
    HWND m_tip;
    std::function<ShownText(POINT)> m_finder;
    std::wstring m_text;
    RECT m_room{};
    bool m_shown = false;
};

} // namespace kz
