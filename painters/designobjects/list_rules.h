// The property rules that the list controls have in common.
#pragma once

#include "painters/designobjects/control_class.h"

namespace kz {

// Puts the new value in the control's record first and then refills the window from that record.
// The order matters, since the fill is handed the record and not the value. The rules that use
// this name Effect::None, because the handler has already brought the list up to date.
template <auto Member>
void StoreAndFill(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<Member>(object, value);
    KZWS_ObjectFillListWindow(object.Surface(), *object.m_pRecord);
}

// Rules that name no effect take the default of PropertyRule. The list view's LargePicture rules
// write the same field, ListBlock::pictures, as the Picture rules here, so a change to that field
// touches both sets of names.
inline constexpr PropertyRule kListRules[] = {
    {name::Item, StoreAndFill<&ListBlock::items>, Effect::None},
    {name::ItemPictureIndex, StoreAndFill<&ListBlock::itemPictures>, Effect::None},
    {name::PictureName, store::Field<&ListBlock::pictures, &PictureList::names>},
    {name::PictureWidth, store::Field<&ListBlock::pictures, &PictureList::width>},
    {name::PictureHeight, store::Field<&ListBlock::pictures, &PictureList::height>},
    {name::PictureMaskColor, store::Field<&ListBlock::pictures, &PictureList::maskColor>},
    {name::StatePictureName, store::Field<&ListBlock::statePictures, &PictureList::names>},
    {name::StatePictureWidth, store::Field<&ListBlock::statePictures, &PictureList::width>},
    {name::StatePictureHeight, store::Field<&ListBlock::statePictures, &PictureList::height>},
    {name::StatePictureMaskColor, store::Field<&ListBlock::statePictures, &PictureList::maskColor>},
    {name::DeleteItems, store::Field<&ListBlock::deleteItems>},
    {name::SortType, store::Field<&ListBlock::sortType>},
};

// The base of their classes. None of them has all of its properties.
inline constexpr ControlClass kListClass{.rules = kListRules};

// Shared by the list view and the tree view, so a trait added here reaches both.
constexpr unsigned kListTraits = trait::Framed | trait::Accelerator | trait::ToolbarLook | trait::RebuildsOnTop;
// In dialog units, which follow the font: four across make an average character and eight down
// make its height. 60 by 50 is thus 15 characters wide and 6.25 high.
constexpr SIZE kListDialogUnits{60, 50};

} // namespace kz
