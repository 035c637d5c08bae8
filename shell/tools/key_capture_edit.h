#pragma once

#include "support/winbase/window.h"

#include <string>

namespace kz::tools {

// An edit control that shows the key combination pressed in it, and tells its dialog when the key is released.
class CKeyShortsEdit final : public KZWnd {
public:
    // The notification code of the WM_COMMAND.
    static constexpr WORD kCaptured = 1;

    CKeyShortsEdit() { m_autoDelete = false; }

    const ACCEL& Captured() const { return m_captured; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnKeyDown(WORD key);
    void OnKeyUp(WORD key);
    void ShowHeldKeys();

    ACCEL m_captured{FVIRTKEY | FNOINVERT};
    std::wstring m_restingText;
};

} // namespace kz::tools
