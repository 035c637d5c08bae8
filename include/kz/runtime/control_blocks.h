// The settings that only some kinds of control have; ControlSettings::Block gives them. Members are named after the
// properties that they hold.
#pragma once

#include "kz/ravelin/graph.h"
#include "kz/runtime/control_record.h"

namespace kz {

enum class Alignment { Left, Center, Right };
enum class TextCase { Any, Upper, Lower };

enum class WindowType { Main, Child, Popup, Response, Mdi, MdiHelp, MdiDock, MdiDockHelp };
enum class WindowState { Normal, Minimized, Maximized };
enum class ToolbarAlignment { Left, Top, Right, Bottom, Floating };

constexpr bool IsMdiFrame(WindowType type)
{
    return type >= WindowType::Mdi;
}

struct ScrollUnits {
    int unitsPerLine = 0;
    int linesPerPage = 0;
    int unitsPerColumn = 0;
    int columnsPerPage = 0;
    bool operator==(const ScrollUnits&) const = default;
};

struct WindowToolbar {
    bool visible = true;
    ToolbarAlignment alignment = ToolbarAlignment::Top;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowToolbar&) const = default;
};

// The title is the record's text.
struct WindowBlock {
    ControlText menuName;
    WindowType windowType{};
    WindowState windowState{};
    ScrollUnits scroll;
    WindowToolbar toolbar;
    ControlText icon;
    bool center = false;
    bool operator==(const WindowBlock&) const = default;
};

enum class UserObjectType { CustomVisual, ExternalVisual };

struct UserObjectBlock {
    UserObjectType objectType{};
    ControlText className;
    ControlText libraryName;
    ScrollUnits scroll;
    RuntimeColor tabTextColor = 0;
    RuntimeColor tabBackColor = 0;
    ControlText pictureName;
    RuntimeColor pictureMaskColor = 0;
    ControlText glintTipText;
    bool operator==(const UserObjectBlock&) const = default;
};

// The bits of TabBlock::tabStyle.
namespace tab_style {
constexpr DWORD BoldSelectedText = 0x00200000;
constexpr DWORD AlignRight = 0x00400000;
constexpr DWORD PictureOnRight = 0x00800000;
constexpr DWORD HideText = 0x01000000;
constexpr DWORD HidePicture = 0x02000000;
constexpr DWORD PerpendicularText = 0x04000000;
constexpr DWORD GlintTips = 0x08000000;
constexpr DWORD PositionMask = 0x101F0000;
// By TabPosition: top, bottom, left, right, then the four pairs of opposite sides.
constexpr DWORD kPositions[] = {0, 0x00010000, 0x00020000, 0x00040000, 0x00080000, 0x00100000, 0x10080000, 0x10100000};
} // namespace tab_style

struct TabBlock {
    DWORD tabStyle = 0;
    int selectedTab = 1;
    bool createOnDemand = false;
    bool operator==(const TabBlock&) const = default;
};

enum class VTextAlign { Top, Center, Bottom, MultiLine };

// A picture or animation that a control shows.
struct PictureSettings {
    ControlText name;
    bool originalSize = false;
    bool map3DColors = false;
    RuntimeColor maskColor = 0;
    ControlText glintTipText;
    bool operator==(const PictureSettings&) const = default;
};

// Command buttons and picture buttons.
struct ButtonBlock {
    bool cancel = false;
    bool isDefault = false;
    bool flatStyle = false;
    PictureSettings picture;
    ControlText disabledName;
    Alignment hTextAlign{};
    VTextAlign vTextAlign{};
    bool operator==(const ButtonBlock&) const = default;
};

// Check boxes and radio buttons.
struct CheckBlock {
    bool checked = false;
    bool indeterminate = false;
    bool operator==(const CheckBlock&) const = default;
};

// A data presentation control: the Ravelin object that it shows.
struct RavelinBlock {
    ControlText dataObject;
    bool operator==(const RavelinBlock&) const = default;
};

// A graph: how it draws its series. Its data is given at run time.
// Graphs: the settings of the graph, of its axes and of its texts (kz/ravelin/graph.h).
struct GraphBlock {
    GraphSettings settings;
    bool operator==(const GraphBlock&) const = default;
};

// Pictures and picture hyperlinks.
struct PictureBlock {
    PictureSettings picture;
    bool invert = false;
    bool focusRectangle = false;
    ControlText url;
    bool operator==(const PictureBlock&) const = default;
};

struct AnimationBlock {
    PictureSettings picture;
    bool autoplay = false;
    bool transparent = false;
    bool operator==(const AnimationBlock&) const = default;
};

// Static texts and static hyperlinks.
struct StaticTextBlock {
    Alignment alignment{};
    bool border = false;
    int fillPattern = 0;
    RuntimeColor borderColor = 0;
    bool focusRectangle = false;
    ControlText url;
    bool disabledLook = false;
    bool operator==(const StaticTextBlock&) const = default;
};

struct CalendarColors {
    RuntimeColor text = 0;
    RuntimeColor back = 0;
    RuntimeColor titleText = 0;
    RuntimeColor titleBack = 0;
    RuntimeColor trailingText = 0;
    bool operator==(const CalendarColors&) const = default;
};

enum class MaskDataType { String = 1, Numeric, Date, Time, DateTime, Decimal };

struct MaskSettings {
    MaskDataType dataType = MaskDataType::Numeric;
    ControlText mask;
    bool autoSkip = false;
    bool spin = false;
    ControlText displayData;
    double increment = 0;
    ControlText minMax; // the minimum, a tilde, the maximum
    bool useCodeTable = false;
    bool dropDownCalendar = false;
    bool dropDownRight = false;
    CalendarColors calendar;
    bool operator==(const MaskSettings&) const = default;
};

// Single-line edits, multi-line edits and edit masks.
struct EditBlock {
    int limit = 0;
    IntList tabStops;
    bool displayOnly = false;
    bool ignoreDefaultButton = false;
    MaskSettings mask;
    bool operator==(const EditBlock&) const = default;
};

struct InkEditBlock {
    DWORD editStyle = 0; // ES_CENTER, ES_RIGHT, WS_HSCROLL and WS_VSCROLL
    bool operator==(const InkEditBlock&) const = default;
};

enum class PictureSizeMode { AutoSize, Center, Normal, Stretch };

struct InkPictureBlock {
    ControlText pictureFilename;
    PictureSizeMode pictureSizeMode{};
    bool inkEnabled = true;
    RuntimeColor inkColor = 0;
    int inkWidth = 0;
    bool operator==(const InkPictureBlock&) const = default;
};

struct RichTextBlock {
    RuntimeColor inputFieldBackColor = 0;
    bool hScrollBar = false;
    bool vScrollBar = false;
    bool modified = false;
    bool picturesAsFrame = false;
    bool returnsVisible = false;
    bool spacesVisible = false;
    bool tabsVisible = false;
    bool inputFieldsVisible = false;
    bool inputFieldNamesVisible = false;
    bool rulerBar = false;
    bool tabBar = false;
    bool toolBar = false;
    bool headerFooter = false;
    bool popMenu = false;
    RuntimeColor backColor = 0;
    int undoDepth = 0;
    bool displayOnly = false;
    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    ControlText documentName;
    bool operator==(const RichTextBlock&) const = default;
};

// The pictures that items name by their index from 1. A size of 0 means that of the first picture.
struct PictureList {
    TextList names;
    int width = 0;
    int height = 0;
    RuntimeColor maskColor = 0;
    bool operator==(const PictureList&) const = default;
};

enum class SortType { Unsorted, Ascending, Descending };

// List boxes, drop-down list boxes, their picture variants, list views and tree views.
struct ListBlock {
    TextList items;
    IntList itemPictures;
    PictureList pictures; // a list view's large pictures
    PictureList smallPictures;
    PictureList statePictures;
    IntList tabStops;
    int limit = 0;
    int indent = 0;
    bool deleteItems = false;
    bool fixedLocations = false;
    SortType sortType{};
    DWORD listViewExStyle = 0;
    bool operator==(const ListBlock&) const = default;
};

// Scroll bars, progress bars and track bars.
struct RangeBlock {
    int minPosition = 0;
    int maxPosition = 0;
    int position = 0;
    bool standardSize = false;
    int setStep = 0;
    bool smoothScroll = false;
    int tickFrequency = 0;
    int pageSize = 0;
    int lineSize = 0;
    int sliderSize = 0;
    bool slider = true;
    int tickMarks = 0;
    bool operator==(const RangeBlock&) const = default;
};

// The track bar style for each value of TickMarks.
constexpr DWORD kTickMarkStyles[] = {0, TBS_TOP, TBS_BOTH, TBS_NOTICKS};

struct MonthCalendarBlock {
    CalendarColors colors; // `back` is MonthBackColor; the text colour is the record's
    int firstDayOfWeek = 0;
    int maxSelectCount = 0;
    int scrollRate = 0;
    bool todaySection = false;
    bool todayCircle = false;
    bool weekNumbers = false;
    bool autoSize = false;
    bool operator==(const MonthCalendarBlock&) const = default;
};

struct CalendarTime : SYSTEMTIME {
    bool operator==(const CalendarTime& other) const { return memcmp(this, &other, sizeof other) == 0; }
};

struct CalendarFont : LOGFONTW {
    bool operator==(const CalendarFont& other) const { return memcmp(this, &other, sizeof other) == 0; }
};

enum class DateFormat { LongDate, ShortDate, Time, Custom };

struct DatePickerBlock {
    CalendarTime value{};
    CalendarTime minDate{};
    CalendarTime maxDate{};
    bool valueSet = false; // otherwise a running picker starts with the present time
    bool showUpDown = false;
    bool dropDownRight = false;
    bool allowEdit = false;
    DateFormat format{};
    ControlText customFormat;
    CalendarColors colors;
    CalendarFont font{};
    int firstDayOfWeek = 0;
    bool todaySection = false;
    bool todayCircle = false;
    bool weekNumbers = false;
    bool operator==(const DatePickerBlock&) const = default;
};

// Lines, ovals, rectangles and round rectangles. The sizes are pixels.
struct ShapeBlock {
    int lineThickness = 1;
    int lineStyle = PS_SOLID;
    RuntimeColor lineColor = 0;
    RuntimeColor fillColor = 0;
    int fillPattern = 0;
    int cornerHeight = 0;
    int cornerWidth = 0;
    bool operator==(const ShapeBlock&) const = default;
};

enum class OleActivation { Manual, DoubleClick, Focus };
enum class OleDisplayType { Icon, Content, Document };
enum class OleContents { Embedded, Linked, Any };
enum class OleSizeMode { Clip, Stretch };

struct OleBlock {
    OleActivation activation{};
    OleDisplayType displayType{};
    OleContents contentsAllowed{};
    int linkUpdateOptions = 0;
    OleSizeMode sizeMode{};
    ControlText binaryKey; // with binaryIndex, where the library keeps the object's data
    int binaryIndex = 0;
    ControlText displayName;
    Alignment alignment{};
    DWORD aspect = 0; // the DVASPECT that the object was inserted with; 0 when unknown
    bool operator==(const OleBlock&) const = default;
};

namespace detail {
template <class Owner, class Value>
Owner* OwnerOf(Value Owner::*);
} // namespace detail

// The member that a path of member pointers leads to, from the record or from its block. Tables name fields so.
template <auto First, auto... Rest>
auto& FieldOf(ControlSettings& record)
{
    using Owner = std::remove_pointer_t<decltype(detail::OwnerOf(First))>;
    if constexpr (std::is_same_v<Owner, ControlSettings>)
        return ((record.*First).*....*Rest);
    else
        return ((record.Block<Owner>().*First).*....*Rest);
}

} // namespace kz
