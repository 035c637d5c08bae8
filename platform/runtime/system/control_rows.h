// The rows that edits and lists have in common.
#pragma once

#include "platform/runtime/system/property_rows.h"

namespace kz::vm {

// The list box takes this array whole, while kInputRows picks its elements by index, so a row
// added here must be added there too.
constexpr SystemProperty kInputColorRows[] = {
    kPointer,
    kTextColor,
    {L"long BackColor = " WINDOW_BACK, GENERAL(55) AS_COLOR},
    kEnabled,
};

// IMEMode, eight font rows and four colour rows make thirteen. The indexes fix the order, so
// moving a row in kFontRows changes what is picked here.
constexpr SystemProperty kInputRows[] = {
    {L"integer IMEMode"}, kFontRows[0],       kFontRows[1],       kFontRows[2], kFontRows[3],
    kFontRows[4],         kFontRows[5],       kFontRows[6],       kFontRows[7], kInputColorRows[0],
    kInputColorRows[1],   kInputColorRows[2], kInputColorRows[3],
};

constexpr SystemProperty kHScrollBar{L"boolean HScrollBar", GENERAL(22)};
constexpr SystemProperty kVScrollBar{L"boolean VScrollBar", GENERAL(23)};
constexpr SystemProperty kHideSelection{L"boolean HideSelection = true", GENERAL(30)};
constexpr SystemProperty kLimit{L"integer Limit", GENERAL(47)};
constexpr SystemProperty kTabStop{L"integer TabStop[]", OTHER(25)};

} // namespace kz::vm
