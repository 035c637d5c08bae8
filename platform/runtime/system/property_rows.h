// The vocabulary in which the tables of this folder describe properties: where the properties view lists one, and
// how it is edited there. A property without a descriptor is not listed.
#pragma once

#include <algorithm>
#include <array>

#include "platform/runtime/model/system_table.h"

#define IN_GROUP(group, order) L"Group=" group "\tOrder=" #order
#define GENERAL(order) IN_GROUP("General", order)
#define FONT(order) IN_GROUP("Font", order)
#define OTHER(order) IN_GROUP("Other", order)

#define AS_COLOR "\tStyle=Color"
#define AS_LINES "\tMultiLine=true"
#define AS_BOLD "\tStyle=Boolean\ttrue=700\tfalse=400\tLabel=Bold"
#define AS_PICTURE "\tStyle=File\tFilter=Pictures|*.bmp;*.png;*.jpg;*.gif;*.ico"
#define AS_ICON "\tStyle=File\tFilter=Icons|*.ico\tItems=AppIcon!|Information!|Question!|Exclamation!|StopSign!|None!"
#define AS_POINTER                                                                                                     \
    "\tStyle=File\tFilter=Cursors|*.cur;*.ani"                                                                         \
    "\tItems=Arrow!|IBeam!|Cross!|HourGlass!|HyperLink!|UpArrow!|Size!|SizeNS!|SizeWE!|SizeNESW!|SizeNWSE!"
#define AS_POINT_SIZE                                                                                                  \
    "\tStyle=EditMenu\tItems=8|9|10|11|12|14|16|18|20|24|28|36|48"                                                     \
    "\tValues=-8|-9|-10|-11|-12|-14|-16|-18|-20|-24|-28|-36|-48"
#define AS_WEEKDAY                                                                                                     \
    "\tStyle=SingleChoice\tItems=Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday\tValues=0|1|2|3|4|5|6"

// The system colours as initial values (kz/runtime/units.h).
#define WINDOW_TEXT "33554432"
#define BUTTON_FACE "67108864"
#define APP_WORKSPACE "268435456"
#define SEE_THROUGH "536870912"
#define WINDOW_BACK "1073741824"
#define HIGHLIGHT "134217741"
#define HIGHLIGHT_TEXT "134217742"
#define GRAY_TEXT "134217745"

namespace kz::vm {

// Joins runs of rows that several classes have in common. The order is that of the fields.
template <size_t... Sizes>
constexpr auto Rows(const SystemProperty (&... runs)[Sizes])
{
    std::array<SystemProperty, (Sizes + ...)> rows{};
    auto next = rows.begin();
    ((next = std::ranges::copy(runs, next).out), ...);
    return rows;
}

constexpr SystemProperty kGeometryRows[] = {
    {L"integer X", OTHER(1)},
    {L"integer Y", OTHER(2)},
    {L"integer Width", OTHER(3)},
    {L"integer Height", OTHER(4)},
};

constexpr SystemProperty kFontRows[] = {
    {L"integer TextSize = -9", FONT(2) AS_POINT_SIZE},
    {L"integer Weight = 400", FONT(3) AS_BOLD},
    {L"FontCharSet FontCharSet = DefaultCharSet!", FONT(20)},
    {L"FontPitch FontPitch = Default!", FONT(21)},
    {L"FontFamily FontFamily = AnyFont!", FONT(22)},
    {L"string FaceName = \"Tahoma\"", FONT(1) "\tStyle=FontName"},
    {L"boolean Italic", FONT(4)},
    {L"boolean UnderLine", FONT(5)},
};

constexpr SystemProperty kScrollUnitRows[] = {
    {L"integer UnitsPerLine", IN_GROUP("Scroll", 3)},
    {L"integer LinesPerPage", IN_GROUP("Scroll", 5)},
    {L"integer UnitsPerColumn", IN_GROUP("Scroll", 4)},
    {L"integer ColumnsPerPage", IN_GROUP("Scroll", 6)},
};

constexpr SystemProperty kScrollBarRows[] = {
    {L"boolean HScrollBar", IN_GROUP("Scroll", 1)},
    {L"boolean VScrollBar", IN_GROUP("Scroll", 2)},
};

constexpr SystemProperty kGridRows[] = {{L"integer GridRows", OTHER(30)}, {L"integer GridColumns", OTHER(31)}};

constexpr SystemProperty kPointer{L"string Pointer", OTHER(10) AS_POINTER};
constexpr SystemProperty kEnabled{L"boolean Enabled = true", GENERAL(11)};
constexpr SystemProperty kText{L"string Text", GENERAL(2)};
constexpr SystemProperty kBorder{L"boolean Border = true", GENERAL(40)};
constexpr SystemProperty kNoBorder{L"boolean Border", GENERAL(40)};
constexpr SystemProperty kBorderStyle{L"BorderStyle BorderStyle = Lowered!", GENERAL(41)};
constexpr SystemProperty kBoxStyle{L"BorderStyle BorderStyle = Box!", GENERAL(41)};
constexpr SystemProperty kTextColor{L"long TextColor = " WINDOW_TEXT, FONT(10) AS_COLOR};
constexpr SystemProperty kFaceColor{L"long BackColor = " BUTTON_FACE, GENERAL(55) AS_COLOR};
constexpr SystemProperty kRightToLeft{L"boolean RightToLeft", GENERAL(70)};
// Its design object offers it as a character.
constexpr SystemProperty kAccelerator{L"integer Accelerator"};
// Every control has these two; a class that shows them names them again.
constexpr SystemProperty kTransparency{L"integer Transparency", OTHER(20) "\tExtra=Min=0\tMax=100"};
constexpr SystemProperty kGlintTipText{L"string GlintTipText", GENERAL(8)};

// Each of these files describes one family of classes.
std::span<const SystemClass> WindowClasses();
std::span<const SystemClass> ControlClasses();
std::span<const SystemClass> ListClasses();
std::span<const SystemClass> NonVisualClasses();
std::span<const SystemClass> GraphClasses();

} // namespace kz::vm
