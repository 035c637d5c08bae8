#pragma once

#include <optional>

#include "painters/designobjects/names.h"
#include "painters/framework/extra_props.h"
#include "painters/menupainter/menu_document.h"

namespace kz {

// Adds the rows of a menu item that are no plain properties: its name, its label, the parts of its shortcut and
// its class. It also makes the name follow the text.
class CKZWS_MenuExtraProps : public CKZWS_ExtraProps {
public:
    explicit CKZWS_MenuExtraProps(CKZWS_MenuDocument& document);

    HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem* row) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;

private:
    // A menu item has the rows up to kObjectType, a control the last two: its name, text and font are its own.
    enum Row { kLockName, kName, kLabel, kKey, kAlt, kCtrl, kShift, kObjectType, kBarIndex, kOrder, kRowCount };

    void SetItem(PropertiesViewRecord& record);
    void OnItemChanged(const MenuItemChange& change);
    void ShowValues();
    void ShowControlValues();
    void UpdateStates() const;
    void SetControlPlace(InternedName property, Row row);
    void RefreshName();
    void SetShortcut(int code);
    int ChangedShortcut(Row row) const;
    void SetObjectType();
    // A row that the list refused is left out: these do nothing for it, and read it as empty.
    void SetRowText(Row row, const std::wstring& value) const;
    void SetRowBool(Row row, bool value) const;
    void EnableRow(Row row, bool enable) const;
    std::optional<std::wstring> TextOfRow(Row row) const;
    bool IsTicked(Row row) const;

    CKZWS_MenuDocument& m_document;
    CKZWS_MenuItemInfo* m_item = nullptr;
    std::array<ComPtr<IKZ_PropertyItem>, kRowCount> m_rows;
};

} // namespace kz
