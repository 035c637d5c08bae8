#pragma once

#include "kz/runtime/toolbar.h"
#include "support/winbase/window.h"

namespace kz {

class Toolbar;

// The small window in which a toolbar floats. Its width decides how the buttons wrap.
class FloatingFrame : public KZWnd {
public:
    FloatingFrame(fn_toolthis& manager, Toolbar& toolbar);
    ~FloatingFrame() override;

    void Show();
    void Hide();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnResized();

    fn_toolthis& m_manager;
    Toolbar& m_toolbar;
};

} // namespace kz
