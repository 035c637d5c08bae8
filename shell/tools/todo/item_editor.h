#pragma once

#include "support/winbase/window.h"

#include <string>

namespace kz::todo {

// The edit control that lies over an item, and grows with its text. It reports Enter and Escape to its parent.
class CToDoEdit final : public KZWnd {
public:
    static constexpr int kId = 1;
    enum Notification : WORD { Accepted = 1, Cancelled = 2 };

    CToDoEdit() { m_autoDelete = false; }

    void Open(HWND parent, const RECT& place, HFONT font, const std::wstring& text);
    void FitToText() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_lineHeight = 0;
};

} // namespace kz::todo
