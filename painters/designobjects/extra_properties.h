// Rows that several kinds of control add to the properties view, and that stand for properties of their class.
#pragma once

#include "painters/designobjects/design_object.h"
#include "painters/designobjects/property_rows.h"

namespace kz {

// A bar inside a text would shift every cell after it, so a grid row shows a broken bar in its place.
std::wstring ShownInGrid(std::wstring_view cell);

// "Accelerator": the character of a property that holds its code.
class CDS_AcceleratorProp {
public:
    void Add(CDS_Object& owner, IKZ_PropertyList& list, bool several);
    void Refresh() const;
    void OnChanged(IKZ_PropertyItem& item) const;

private:
    CDS_Object* m_pOwner = nullptr;
    PropertyRows m_rows;
};

// "Items": one grid for the two arrays Item and ItemPictureIndex.
class CDS_ItemListProp {
public:
    void Add(CDS_Object& owner, IKZ_PropertyList& list, bool several);
    void Refresh() const;
    void OnChanged(IKZ_PropertyItem& item) const;

private:
    CDS_Object* m_pOwner = nullptr;
    PropertyRows m_rows;
};

} // namespace kz
