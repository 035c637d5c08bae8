// The design object of the window that is being painted. The surface window stands in for its client area, and the
// layout view draws its frame. It keeps the frame properties consistent with the window's type.
#pragma once

#include "painters/designobjects/container_object.h"
#include "painters/designobjects/docking_rows.h"

namespace kz {

class CDS_Window : public CDS_Container {
public:
    explicit CDS_Window(IKZ_ServiceTable* services);

    HRESULT CreateControl(HWND parent) override;
    HRESULT DestroyControl() override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

    void SetMdiClientColor(RuntimeColor value, bool updateView);

protected:
    WindowStyles ComposeStyles() const override;

private:
    const WindowBlock& Block() const { return m_pRecord->Block<WindowBlock>(); }
    WindowType Type() const { return Block().windowType; }
    void ApplyWindowType();
    void UpdateMdiClientClass();
    // These two switch off what the border, or the title bar, no longer allows.
    void UpdateBorderProperties();
    void UpdateTitleBarProperties();
    void EnableRows() const;
    void ResizeSurface() const;

    DockingRows m_docking;
};

} // namespace kz
