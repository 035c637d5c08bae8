// The design objects of list boxes and drop-down list boxes, with and without pictures.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_ListBox : public CDS_DragObject {
public:
    explicit CDS_ListBox(IKZ_ServiceTable* services, TypeId type = systype::ListBox);

protected:
    WindowStyles ComposeStyles() const override;
};

// A combo box shrinks to its field whenever it is sized. While it is selected it is kept at its design height, which
// is that of its list, and framed.
class CDS_DropDownListBox : public CDS_DragObject {
public:
    explicit CDS_DropDownListBox(IKZ_ServiceTable* services, TypeId type = systype::DropDownListBox);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;

protected:
    WindowStyles ComposeStyles() const override;

private:
    bool DropsDown() const { return !HasState(state_bit::ShowList); }
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT LetCollapse(UINT message, WPARAM wParam, LPARAM lParam);
    void RepaintUncovered(const RECT& before) const;
    void RestoreDesignSize();
    void PaintListArea();
    void OnAllowEditChanged();
};

// Adds the grid "Items" to a list control. For one whose items have pictures, it takes the place of the row Item.
template <class List>
class WithItemGrid : public List {
public:
    using List::List;

    void AddExtraProperties(IKZ_PropertyList& list, bool several) override
    {
        List::AddExtraProperties(list, several);
        if (this->m_typeId != systype::ListView)
            HideRows(list, {L"Item"});
        m_items.Add(*this, list, several);
    }

    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override
    {
        List::OnExtraPropertyChanged(list, item, several);
        m_items.OnChanged(item);
    }

    HRESULT SetDefaultProperties() override
    {
        for (const InternedName mask : {name::PictureMaskColor, name::LargePictureMaskColor,
                                        name::SmallPictureMaskColor, name::StatePictureMaskColor})
            this->SetIntProperty(mask, color::Transparent);
        return List::SetDefaultProperties();
    }

    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override
    {
        const HRESULT result = List::OnPropertyChanged(variable, property);
        if (NameIsAnyOf(property, {name::Item, name::ItemPictureIndex}))
            m_items.Refresh();
        return result;
    }

private:
    CDS_ItemListProp m_items;
};

class CDS_PictureListBox : public WithItemGrid<CDS_ListBox> {
public:
    explicit CDS_PictureListBox(IKZ_ServiceTable* services) : WithItemGrid(services, systype::PictureListBox) {}
};

class CDS_DropDownPictureListBox : public WithItemGrid<CDS_DropDownListBox> {
public:
    explicit CDS_DropDownPictureListBox(IKZ_ServiceTable* services)
        : WithItemGrid(services, systype::DropDownPictureListBox)
    {
    }
};

} // namespace kz
