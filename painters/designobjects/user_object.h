// The design object of a visual user object: the one that is being painted, one that is placed as a control, or a
// page of a tab. A custom one holds controls; an external one is a window of a class from another library.
#pragma once

#include "painters/designobjects/container_object.h"

namespace kz {

class CDS_UserObject : public CDS_Container {
public:
    explicit CDS_UserObject(IKZ_ServiceTable* services);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT CreateControl(HWND parent) override;
    HRESULT DestroyControl() override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

protected:
    WindowStyles ComposeStyles() const override;
    bool ConfirmGridLayout() override;

private:
    const UserObjectBlock& Block() const { return m_pRecord->Block<UserObjectBlock>(); }
    bool IsExternal() const { return Block().objectType == UserObjectType::ExternalVisual; }
    bool IsPage() const { return HasState(state_bit::TabPage); }
    void ReadObjectType();
    bool NeedsNewWindow(const ControlSettings& previous) const;
    void ApplyToTabItem();
    void PaintContent();
    void PassBackgroundChange() const;
};

} // namespace kz
