#pragma once

#include "shell/toolwindows/dock_layout.h"
#include "support/winbase/window.h"

namespace kz {

class CDock;

// The small frame in which a pane floats. It gives the pane back to the main frame when it goes.
class CDockFloat : public KZWnd {
public:
    CDockFloat(CDock& dock, HWND mainFrame, const tagDockEntry& entry);
    ~CDockFloat() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FitPane() const;
    void BeginDockMove(POINT cursor) const;

    CDock& m_dock;
    HWND m_mainFrame;
    int m_id;
    HWND m_pane;
    bool m_movingToDock = false;
};

} // namespace kz
