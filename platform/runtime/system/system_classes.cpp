// The system class table as a whole, with its enumerations and event ids (docs/system-classes.md).
#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/system/property_rows.h"
#include "platform/runtime/windowhost/system_functions.h"

namespace kz::vm {
namespace {

// The numbers are those of the enumerations in kz/runtime/control_blocks.h, or of Windows.
constexpr SystemEnum kEnums[] = {
    {L"alignment", L"Left, Center, Right"},
    {L"borderstyle", L"ShadowBox = 1, Box, Lowered = 5, Raised"},
    {L"dateformat", L"LongDate, ShortDate, TimeOfDay, CustomDate"},
    {L"fillpattern", L"Solid, Horizontal, Vertical, FDiagonal, BDiagonal, Square, Diamond"},
    {L"fontcharset", L"Ansi, DefaultCharSet, Symbol, MacCharSet = 77, ShiftJIS = 128, Hangeul, JohabCharSet,"
                     L" GB2312CharSet = 134, ChineseBig5 = 136, GreekCharSet = 161, TurkishCharSet, VietnameseCharSet,"
                     L" HebrewCharSet = 177, ArabicCharSet, BalticCharSet = 186, RussianCharSet = 204,"
                     L" ThaiCharSet = 222, EastEuropeCharSet = 238, Oem = 255"},
    {L"fontfamily", L"AnyFont, Roman, Swiss, Modern, Script, Decorative"},
    {L"fontpitch", L"Default, Fixed, Variable"},
    {L"graxisdatatype", L"adtDefault, adtText, adtDouble, adtDateTime, adtDate, adtTime"},
    {L"grgraphtype", L"AreaGraph, BarGraph, Bar3DGraph, Bar3DObjGraph, BarStackGraph, BarStack3DObjGraph, ColGraph,"
                     L" Col3DGraph, Col3DObjGraph, ColStackGraph, ColStack3DObjGraph, LineGraph, PieGraph,"
                     L" ScatterGraph, Pie3D, Area3D, Line3D"},
    {L"grlegendtype", L"NoLegend, AtLeft, AtRight, AtTop, AtBottom"},
    {L"grroundtotype", L"rndDefault, rndYears, rndMonths, rndDays, rndHours, rndMinutes, rndSeconds, rndMicroSeconds,"
                       L" rndNumber"},
    {L"grscaletype", L"Linear, Log10, LogE"},
    {L"grscalevalue", L"Actual, Cumulative, Percentage, CumulativePercent"},
    {L"grsorttype", L"Unsorted, Ascending, Descending, UserDefinedSort"},
    {L"grtictype", L"NoTic, Inside, Outside, Straddle"},
    {L"linestyle", L"Continuous, Dash, Dot, DashDot, DashDotDot, NoLine, Transparent = 5"},
    {L"listviewview", L"LargeIcons, Report, SmallIcons, List"},
    {L"maskdatatype", L"StringMask = 1, NumericMask, DateMask, TimeMask, DateTimeMask, DecimalMask"},
    {L"menustyle", L"PlainMenu, StyledMenu"},
    {L"messagebuttons", L"OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel"},
    {L"messageicon", L"None, StopSign, Question, Exclamation, Information"},
    {L"oleactivation", L"ActivateManually, ActivateOnDoubleClick, ActivateOnFocus"},
    {L"olecontents", L"EmbeddedOnly, LinkedOnly, AnyContents"},
    {L"oledisplaytype", L"AsIcon, AsContent, AsDocument"},
    {L"olelinkupdate", L"UpdateAutomatically, UpdateManually"},
    {L"olesizemode", L"Clip, Stretch"},
    {L"picturesizemode", L"FitControl, CenterPicture, KeepPicture, StretchPicture"},
    {L"sorttype", L"Unsorted, Ascending, Descending"},
    {L"tabposition", L"OnTop, OnBottom, OnLeft, OnRight, TopAndBottom, LeftAndRight, BottomAndTop, RightAndLeft"},
    {L"tabshape", L"RoundTabs, SquareTabs, SlantedTabs"},
    {L"textcase", L"AnyCase, Upper, Lower"},
    {L"tickmarks", L"TicksAfter, TicksBefore, TicksOnBoth, NoTicks"},
    {L"toolbaralignment", L"AtLeft, AtTop, AtRight, AtBottom, Floating"},
    {L"toolbarstyle", L"PlainToolbar, StyledToolbar"},
    {L"userobjecttype", L"CustomVisual, ExternalVisual"},
    {L"vtextalign", L"Top, VCenter, Bottom, MultiLine"},
    {L"windowstate", L"Normal, Minimized, Maximized"},
    {L"windowtype", L"Main, Child, Popup, Response, MDI, MDIHelp, MDIDock, MDIDockHelp"},
};

constexpr wchar_t kMouseArguments[] = L"unsignedlong flags, integer xpos, integer ypos";
constexpr wchar_t kKeyArguments[] = L"integer keycode, unsignedlong keyflags";

constexpr SystemEventId kEventIds[] = {
    {L"kzm_activate", L""},
    {L"kzm_changed", L""},
    {L"kzm_clicked", L""},
    {L"kzm_close", L""},
    {L"kzm_closequery", L""},
    {L"kzm_constructor", L""},
    {L"kzm_dberror", L"long sqldbcode, string sqlerrtext"},
    {L"kzm_deactivate", L""},
    {L"kzm_destructor", L""},
    {L"kzm_doubleclicked", L""},
    {L"kzm_dragdrop", L"dragobject source"},
    {L"kzm_itemchanged", L"integer index"},
    {L"kzm_keydown", kKeyArguments},
    {L"kzm_keyup", kKeyArguments},
    {L"kzm_killfocus", L""},
    {L"kzm_lbuttondblclk", kMouseArguments},
    {L"kzm_lbuttondown", kMouseArguments},
    {L"kzm_lbuttonup", kMouseArguments},
    {L"kzm_modified", L""},
    {L"kzm_mousemove", kMouseArguments},
    {L"kzm_move", L"integer xpos, integer ypos"},
    {L"kzm_moved", L"integer scrollpos"},
    {L"kzm_open", L""},
    {L"kzm_rbuttondown", kMouseArguments},
    {L"kzm_rbuttonup", kMouseArguments},
    {L"kzm_retrieveend", L"long rowcount"},
    {L"kzm_rowfocuschanged", L"long currentrow"},
    {L"kzm_rvitemchanged", L"long row, string columnname, string data"},
    {L"kzm_rvitemerror", L"long row, string columnname, string data"},
    {L"kzm_selchange", L"integer index"},
    {L"kzm_setfocus", L""},
    {L"kzm_size", L"integer newwidth, integer newheight"},
    {L"kzm_stroke", L""},
    {L"kzm_tabselchange", L"integer oldindex, integer newindex"},
    {L"kzm_timer", L""},
    {L"kzm_treeselchange", L"long oldhandle, long newhandle"},
    {L"kzm_updateend", L""},
    {L"kzm_updatestart", L""},
    {L"kzm_valuechanged", L""},
};

std::vector<SystemClass> AllClasses()
{
    std::vector<SystemClass> classes;
    for (const auto family : {NonVisualClasses(), GraphClasses(), WindowClasses(), ControlClasses(), ListClasses()})
        classes.insert(classes.end(), family.begin(), family.end());
    return classes;
}

} // namespace

const SystemTable& SystemClassTable()
{
    static const std::vector<SystemClass> classes = AllClasses();
    static const SystemTable table{classes, kEnums, kEventIds, GlobalFunctions()};
    return table;
}

} // namespace kz::vm
