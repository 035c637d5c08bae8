// The window styles that follow from several properties together. A control on the design surface and one in a
// running application get theirs from here.
#pragma once

#include <commctrl.h>

#include "kz/runtime/control_blocks.h"

namespace kz {

// For these, BorderStyle says how the button is drawn and adds no frame.
constexpr bool DrawsOwnBorder(TypeId kind)
{
    return kind == systype::CheckBox || kind == systype::CommandButton || kind == systype::GroupBox
           || kind == systype::RadioButton || kind == systype::PictureButton;
}

inline DWORD PushButtonStyle(TypeId kind, const ButtonBlock& block)
{
    if (block.flatStyle || kind == systype::PictureButton)
        return BS_OWNERDRAW;
    return block.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

constexpr DWORD CheckButtonStyle(TypeId kind, bool automatic, bool threeState)
{
    if (kind == systype::RadioButton)
        return automatic ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON;
    if (threeState)
        return automatic ? BS_AUTO3STATE : BS_3STATE;
    return automatic ? BS_AUTOCHECKBOX : BS_CHECKBOX;
}

constexpr DWORD DropDownStyle(bool showList, bool allowEdit)
{
    return showList ? CBS_SIMPLE : allowEdit ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
}

// Of a month calendar, or of a date picker's.
template <class Block>
DWORD CalendarStyle(const Block& block)
{
    return (block.todaySection ? 0 : MCS_NOTODAY) | (block.todayCircle ? 0 : MCS_NOTODAYCIRCLE)
           | (block.weekNumbers ? MCS_WEEKNUMBERS : 0);
}

inline DWORD DatePickerStyle(const DatePickerBlock& block)
{
    const DWORD format = block.format == DateFormat::LongDate ? DTS_LONGDATEFORMAT
                         : block.format == DateFormat::Time   ? DTS_TIMEFORMAT
                                                              : DTS_SHORTDATEFORMAT;
    return format | (block.showUpDown ? DTS_UPDOWN : 0) | (block.dropDownRight ? DTS_RIGHTALIGN : 0);
}

// The room that a picture button's frame takes, across and down.
constexpr int PictureButtonMargin(bool themed)
{
    return themed ? 8 : 6;
}

} // namespace kz
