#pragma once

#include "painters/framework/layout_view.h"

namespace kz {

// The pane "Layout": it frames and scrolls the paint surface, which exists, with the controls' windows, for exactly as
// long as this view does.
class CKZWS_WindowLayoutView : public CKZWS_LayoutView {
public:
    CKZWS_WindowLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane);
    ~CKZWS_WindowLayoutView() override;

    HRESULT Create(HWND parent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;

private:
    LRESULT OnCreate() override;
    void OnDestroy() override;
    void OnPaint();
    void OnSetFocus();
    bool ShowResizeCursor() const;
    void EndOtherEdits();
    SIZE SurfaceSize() const;
    void CreateSurface();
    void EnableLayoutCommand(bool enable) const;
};

} // namespace kz
