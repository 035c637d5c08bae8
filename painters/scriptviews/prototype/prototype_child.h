#pragma once

#include "support/winbase/window.h"

namespace kz {

// Subclasses a field of the prototype pane so that Tab, Enter, the loss of the focus and right clicks reach the pane.
// It goes with its window.
class CKZWS_PrototypeChild : public KZWnd {
public:
    // For a combo box with an edit, the edit is subclassed and the commands still name the combo box.
    static void Attach(HWND field);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    explicit CKZWS_PrototypeChild(HWND field) : m_field(field) {}

    bool OnKey(UINT message, WPARAM key) const;

    HWND m_field;
};

} // namespace kz
