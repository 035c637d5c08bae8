// The objects a graph keeps its axes and the looks of its texts in: a graph's create event makes them and sets
// what differs from these initial values, which are those of a new graph (kz/ravelin/graph.h).
#include "kz/runtime/system_types.h"
#include "platform/runtime/system/property_rows.h"

namespace kz::vm {
namespace {

using namespace systype;

// No row has a second string, so none is placed in a group. The size, weight and face are those of
// a text on a new graph; a create event has to set only what differs.
constexpr SystemProperty kDispAttr[] = {
    {L"integer TextSize = -8"},
    {L"integer Weight = 400"},
    {L"string FaceName = \"Tahoma\""},
    {L"boolean Italic"},
    {L"boolean Underline"},
    {L"FontCharSet FontCharSet = DefaultCharSet!"},
    {L"FontFamily FontFamily = Swiss!"},
    {L"FontPitch FontPitch = Variable!"},
    {L"Alignment Alignment = Center!"},
    {L"long TextColor = " WINDOW_TEXT},
    {L"long BackColor = " SEE_THROUGH},
    {L"FillPattern FillPattern = Solid!"},
    {L"string Format"},
    {L"string DisplayExpression"},
    {L"boolean AutoSize = true"},
    {L"integer Escapement"},
};

// The limits exist twice, as doubles and as datetimes, for axes of either kind. Frame, PrimaryLine
// and OriginLine start as visible lines, while the grid, drop and secondary lines start
// transparent. The last two rows refer to the text class declared above.
constexpr SystemProperty kAxis[] = {
    {L"string Label"},
    {L"boolean AutoScale = true"},
    {L"boolean ShadeBackEdge"},
    {L"double MinimumValue"},
    {L"double MaximumValue"},
    {L"double RoundTo"},
    {L"grRoundToType RoundToUnit = rndDefault!"},
    {L"integer MajorDivisions"},
    {L"integer MinorDivisions"},
    {L"LineStyle Frame = Continuous!"},
    {L"LineStyle PrimaryLine = Continuous!"},
    {L"LineStyle SecondaryLine = Transparent!"},
    {L"LineStyle MajorGridLine = Transparent!"},
    {L"LineStyle MinorGridLine = Transparent!"},
    {L"LineStyle DropLines = Transparent!"},
    {L"LineStyle OriginLine = Continuous!"},
    {L"grScaleType ScaleType = Linear!"},
    {L"grScaleValue ScaleValue = Actual!"},
    {L"grTicType MajorTic = Outside!"},
    {L"grTicType MinorTic = NoTic!"},
    {L"grAxisDataType DataType = adtDefault!"},
    {L"integer DisplayEveryNLabels"},
    {L"datetime MinValDateTime"},
    {L"datetime MaxValDateTime"},
    {L"grDispAttr DispAttr"},
    {L"grDispAttr LabelDispAttr"},
};

// Both classes derive from NonVisualObject, since they hold settings and are not controls. They
// have neither events nor functions, so the table can be constexpr, unlike those of the controls
// and lists.
constexpr SystemClass kClasses[] = {
    {GraphDispAttr, L"grdispattr", NonVisualObject, kDispAttr},
    {GraphAxis, L"graxis", NonVisualObject, kAxis},
};

} // namespace

std::span<const SystemClass> GraphClasses()
{
    // The array has static storage, so the view stays valid after the return.
    return kClasses;
}

} // namespace kz::vm
