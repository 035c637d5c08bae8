// The base of the controls that have a window. The runtime makes the window; this class decides its styles, hands
// its mouse input to the surface and handles the font, colour, text and border properties.
#pragma once

#include "painters/designobjects/control_class.h"
#include "painters/designobjects/extra_properties.h"
#include "painters/designobjects/window_object.h"

namespace kz {

struct WindowStyles {
    DWORD style = 0;
    DWORD exStyle = 0;
};

class CDS_DragObject : public CDS_WindowObject {
public:
    CDS_DragObject(IKZ_ServiceTable* services, TypeId type, const ControlClass& controlClass,
                   DWORD kind = kind_bit::StandardVisual);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT CreateControl(HWND parent) override;
    HRESULT DestroyControl() override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

    // Gives the control a new window made from its record.
    void RebuildControl();
    // A size in dialog units of the control's font, in the runtime's units.
    SIZE DialogUnitsToSize(SIZE dialogUnits) const;

    // Keeps an alignment in the style flags, and makes it the painter's current one.
    static void TakeAlignment(CDS_Object& object, Alignment alignment);

protected:
    // The styles that the flags and the record call for, without those of the border.
    virtual WindowStyles ComposeStyles() const;
    // Stores them in the record, border and all. True when they differ from those of `previous`.
    bool StoreStyles(const ControlSettings& previous);
    void ApplyStylesInPlace();
    void ReadAlignment(Alignment alignment);
    Alignment CurrentAlignment(Alignment whenNone = Alignment::Left) const;
    bool HasTransparentBackground() const { return color::IsTransparent(m_pRecord->backColor); }
    bool HasTrait(unsigned trait) const { return (m_class.traits & trait) != 0; }

private:
    bool OnClassPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property);
    void OnBorderChanged(bool border);
    void OnTextChanged(IMT_VariableQuery& variable);
    void WidenToText();
    void PlaceInGrid();
    void SubclassNewWindow();

    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBackground(HDC dc);
    LRESULT ScrollInOneStep(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnMouseMessage(UINT message, LPARAM lParam);
    LRESULT HitTest(WPARAM wParam, LPARAM lParam);
    bool OnRightButtonDown(UINT message, LPARAM lParam);

    const ControlClass& m_class;
    CDS_AcceleratorProp m_accelerator;
};

} // namespace kz
