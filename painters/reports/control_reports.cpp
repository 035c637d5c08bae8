#include "painters/reports/control_reports.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/objects.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "kz/runtime/system_types.h"
#include "painters/reports/property_lines.h"
#include "painters/reports/script_sections.h"
#include "support/text.h"

#include <vector>

namespace kz {
namespace {

using namespace systype;
using L = LineKind;

// The lines that every control with a tab order begins with, and the lines that most of them go on with.
#define TAB_ORDER                                                                                                      \
    {L::Integer, L"X"}, {L::Integer, L"Y"}, {L::Integer, L"Width"}, {L::Integer, L"Height"},                           \
    {                                                                                                                  \
        L::Integer, L"TabOrder"                                                                                        \
    }
#define PLACE                                                                                                          \
    TAB_ORDER, {L::Flag, L"Visible"}, {L::Flag, L"Enabled"},                                                           \
    {                                                                                                                  \
        L::Flag, L"DragAuto"                                                                                           \
    }
// The edits and lists name their scroll bars before DragAuto.
#define SCROLLED_PLACE(...)                                                                                            \
    TAB_ORDER, __VA_ARGS__ __VA_OPT__(, ){L::Flag, L"Visible"}, {L::Flag, L"Enabled"}, {L::Flag, L"HScrollBar"},       \
        {L::Flag, L"VScrollBar"},                                                                                      \
    {                                                                                                                  \
        L::Flag, L"DragAuto"                                                                                           \
    }
#define LOOKS                                                                                                          \
    {L::Text, L"DragIcon"}, {L::Text, L"Pointer"},                                                                     \
    {                                                                                                                  \
        L::Text, L"Tag"                                                                                                \
    }
#define COLORS                                                                                                         \
    {L::Unsigned, L"TextColor"},                                                                                       \
    {                                                                                                                  \
        L::Unsigned, L"BackColor"                                                                                      \
    }
#define FONT                                                                                                           \
    {                                                                                                                  \
        L::Font, L"TextSize"                                                                                           \
    }

constexpr PropertyLine kCheckBox[] = {
    PLACE,
    COLORS,
    {L::Text, L"Text"},
    LOOKS,
    {L::Flag, L"Automatic"},
    {L::Flag, L"Checked"},
    {L::Flag, L"LefText", L"LeftText"},
    {L::Flag, L"ThreeState"},
    {L::Flag, L"ThirdState", nullptr, L"ThreeState"},
    {L::Enumerated, L"BorderStyle"},
    FONT,
};
constexpr PropertyLine kRadioButton[] = {
    PLACE,
    {L::Text, L"Text"},
    LOOKS,
    {L::Flag, L"Automatic"},
    {L::Flag, L"Checked"},
    {L::Flag, L"LefText", L"LeftText"},
    COLORS,
    FONT,
    {L::Enumerated, L"BorderStyle"},
};
constexpr PropertyLine kCommandButton[] = {
    PLACE,
    {L::Text, L"Text"},
    {L::Text, L"Tag"},
    {L::Text, L"DragIcon"},
    {L::Text, L"Pointer"},
    {L::Flag, L"Cancel"},
    {L::Flag, L"Default"},
    FONT,
};
constexpr PropertyLine kPictureButton[] = {
    PLACE,
    {L::Text, L"PictureName"},
    {L::Text, L"DisabledName"},
    {L::Text, L"Text"},
    LOOKS,
    {L::Flag, L"OriginalSize"},
    {L::Flag, L"Cancel"},
    {L::Flag, L"Default"},
    {L::Enumerated, L"HTextAlign"},
    {L::Enumerated, L"VTextAlign"},
    FONT,
};
constexpr PropertyLine kPicture[] = {
    PLACE,
    {L::Text, L"PictureName"},
    LOOKS,
    {L::Flag, L"OriginalSize"},
    {L::Flag, L"Invert"},
    {L::Flag, L"Border"},
    {L::Enumerated, L"BorderStyle"},
};
constexpr PropertyLine kStaticText[] = {
    PLACE,
    {L::Text, L"Text"},
    LOOKS,
    COLORS,
    {L::Flag, L"Border"},
    {L::Unsigned, L"BorderColor", nullptr, L"Border"},
    {L::Enumerated, L"BorderStyle"},
    {L::Enumerated, L"Alignment"},
    FONT,
    {L::Enumerated, L"FillPattern"},
    {L::Flag, L"FocusRectangle"},
};
constexpr PropertyLine kGroupBox[] = {
    PLACE, {L::Text, L"Text"}, LOOKS, COLORS, FONT, {L::Enumerated, L"BorderStyle"},
};
constexpr PropertyLine kSingleLineEdit[] = {
    TAB_ORDER,
    {L::Integer, L"Limit"},
    {L::Flag, L"Visible"},
    {L::Flag, L"Enabled"},
    {L::Flag, L"DragAuto"},
    {L::Flag, L"AutoHScroll"},
    {L::Flag, L"Border"},
    {L::Text, L"Text"},
    LOOKS,
    COLORS,
    {L::Enumerated, L"Alignment"},
    {L::Enumerated, L"TextCase"},
    {L::Flag, L"Password"},
    {L::Flag, L"DisplayOnly"},
    {L::Character, L"Accelerator"},
    FONT,
    {L::Enumerated, L"BorderStyle"},
};
#define MULTILINE_EDIT                                                                                                 \
    SCROLLED_PLACE({L::Integer, L"Limit"}), {L::Flag, L"Border"}, {L::Flag, L"AutoHScroll"}, {L::Flag, L"TabStop"},    \
        {L::Text, L"Text"}, LOOKS, COLORS, {L::Enumerated, L"Alignment"}, {L::Enumerated, L"TextCase"},                \
        {L::Flag, L"DisplayOnly"}, {L::Character, L"Accelerator"}, FONT,                                               \
    {                                                                                                                  \
        L::Enumerated, L"BorderStyle"                                                                                  \
    }
constexpr PropertyLine kMultiLineEdit[] = {MULTILINE_EDIT};
constexpr PropertyLine kEditMask[] = {
    MULTILINE_EDIT,       {L::Enumerated, L"MaskDataType"}, {L::Text, L"Mask"}, {L::Text, L"DisplayData"},
    {L::Text, L"MinMax"}, {L::Flag, L"AutoSkip"},           {L::Flag, L"Spin"}, {L::Flag, L"UseCodeTable"},
};
#define LIST_PICTURES                                                                                                  \
    {L::Integer, L"PictureWidth"}, {L::Integer, L"PictureHeight"}, {L::Unsigned, L"PictureMaskColor"},                 \
        {L::TextArray, L"Item"}, {L::IntegerArray, L"ItemPictureIndex"},                                               \
    {                                                                                                                  \
        L::TextArray, L"PictureName"                                                                                   \
    }
constexpr PropertyLine kListBox[] = {
    SCROLLED_PLACE(),
    {L::Flag, L"Border"},
    {L::Flag, L"Sorted"},
    {L::Flag, L"MultiSelect"},
    {L::Flag, L"TabStop"},
    LOOKS,
    COLORS,
    {L::Character, L"Accelerator"},
    FONT,
    {L::Enumerated, L"BorderStyle"},
    LIST_PICTURES,
};
constexpr PropertyLine kDropDownListBox[] = {
    SCROLLED_PLACE({L::Integer, L"Limit"}),
    {L::Flag, L"Edit", L"AllowEdit"},
    {L::Flag, L"AutoHScroll"},
    {L::Flag, L"Border"},
    {L::Flag, L"Sorted"},
    {L::Flag, L"ShowList"},
    {L::Text, L"Text"},
    LOOKS,
    {L::Character, L"Accelerator"},
    COLORS,
    FONT,
    {L::Enumerated, L"BorderStyle"},
    LIST_PICTURES,
};
// What the list and tree views print after their reading order and border.
#define VIEW                                                                                                           \
    LOOKS, COLORS, {L::Character, L"Accelerator"}, FONT,                                                               \
    {                                                                                                                  \
        L::Enumerated, L"BorderStyle"                                                                                  \
    }
#define READING_ORDER                                                                                                  \
    {L::Flag, L"RtLReading", L"RightToLeft"},                                                                          \
    {                                                                                                                  \
        L::Flag, L"LayoutRtL", L"LayoutRTL"                                                                            \
    }
constexpr PropertyLine kListView[] = {
    PLACE,
    READING_ORDER,
    {L::Flag, L"Border"},
    VIEW,
    {L::Flag, L"AutoArrange"},
    {L::Flag, L"ButtonHeader"},
    {L::Flag, L"DeleteItems"},
    {L::Flag, L"EditLabels"},
    {L::Flag, L"ExtendedSelect"},
    {L::Flag, L"FixedLocations"},
    {L::Flag, L"ShowHeader"},
    {L::Flag, L"LabelWrap"},
    {L::Flag, L"Scrolling"},
    {L::Flag, L"HideSelection"},
    {L::Enumerated, L"SortType"},
    {L::Enumerated, L"View"},
    {L::Integer, L"LargePictureWidth"},
    {L::Integer, L"LargePictureHeight"},
    {L::Unsigned, L"LargePictureMaskColor"},
    {L::Integer, L"SmallPictureWidth"},
    {L::Integer, L"SmallPictureHeight"},
    {L::Unsigned, L"SmallPictureMaskColor"},
    {L::Integer, L"StatePictureWidth"},
    {L::Integer, L"StatePictureHeight"},
    {L::Unsigned, L"StatePictureMaskColor"},
    {L::TextArray, L"Item"},
    {L::IntegerArray, L"ItemPictureIndex"},
    {L::TextArray, L"LargePictureName"},
    {L::TextArray, L"SmallPictureName"},
    {L::TextArray, L"StatePictureName"},
};
constexpr PropertyLine kTreeView[] = {
    PLACE,
    {L::Flag, L"Border"},
    READING_ORDER,
    VIEW,
    {L::Flag, L"EditLabels"},
    {L::Flag, L"DeleteItems"},
    {L::Flag, L"HasButtons"},
    {L::Flag, L"HasLines"},
    {L::Flag, L"LinesAtRoot"},
    {L::Flag, L"DisableDragDrop"},
    {L::Flag, L"HideSelection"},
    {L::Integer, L"Indent"},
    {L::Enumerated, L"SortType"},
    {L::Integer, L"PictureWidth"},
    {L::Integer, L"PictureHeight"},
    {L::Unsigned, L"PictureMaskColor"},
    {L::Integer, L"StatePictureWidth"},
    {L::Integer, L"StatePictureHeight"},
    {L::Unsigned, L"StatePictureMaskColor"},
    {L::TextArray, L"PictureName"},
    {L::TextArray, L"StatePictureName"},
};
constexpr PropertyLine kTab[] = {
    PLACE,
    LOOKS,
    {L::Unsigned, L"BackColor"},
    FONT,
    {L::Enumerated, L"Alignment"},
    {L::Flag, L"BoldSelectedText"},
    {L::Flag, L"BringToTop"},
    {L::Flag, L"CreateOnDemand"},
    {L::Flag, L"FixedWidth"},
    {L::Flag, L"FocusOnButtonDown"},
    {L::Flag, L"Multiline"},
    {L::Flag, L"PerpendicularText"},
    {L::Flag, L"PictureOnRight"},
    {L::Flag, L"GlintTips"},
    {L::Flag, L"RaggedRight"},
    {L::Flag, L"ShowPicture"},
    {L::Flag, L"ShowText"},
    {L::Integer, L"SelectedTab"},
    {L::Enumerated, L"TabPosition"},
};
constexpr PropertyLine kRavelin[] = {
    PLACE,
    {L::Text, L"DataObject"},
    {L::Text, L"DragIcon"},
    {L::Text, L"Tag"},
    {L::Flag, L"TitleBar"},
    {L::Text, L"Title", nullptr, L"TitleBar"},
    {L::Flag, L"ControlMenu"},
    {L::Flag, L"MinBox"},
    {L::Flag, L"MaxBox"},
    {L::Flag, L"HScrollBar"},
    {L::Flag, L"VScrollBar"},
    {L::Flag, L"Resizable"},
    {L::Flag, L"Border", nullptr, nullptr, L"Resizable"},
    {L::Text, L"Icon"},
    {L::Flag, L"HSplitScroll"},
    {L::Flag, L"LiveScroll"},
    {L::Enumerated, L"BorderStyle"},
};
constexpr PropertyLine kGraph[] = {
    PLACE,
    LOOKS,
    COLORS,
    // The colour of the bars' shade, under its own name.
    {L::Unsigned, L"ShadeColor"},
    {L::Flag, L"FocusRectangle"},
    {L::NonZero, L"OverLapPercent"},
    {L::Flag, L"PlotNullData"},
    {L::Flag, L"Render3D"},
    {L::NonZero, L"Spacing"},
    {L::NonZero, L"Elevation"},
    {L::NonZero, L"Rotation"},
    {L::NonZero, L"Perspective"},
    {L::Text, L"Title"},
    {L::Flag, L"Border"},
    {L::Enumerated, L"BorderStyle"},
    {L::Enumerated, L"GraphType"},
    {L::Enumerated, L"Legend"},
};
constexpr PropertyLine kOleControl[] = {
    PLACE,
    {L::Flag, L"Border"},
    LOOKS,
    {L::Unsigned, L"BackColor"},
    {L::Enumerated, L"BorderStyle"},
    {L::Flag, L"FocusRectangle"},
    {L::Flag, L"IsDragTarget"},
    {L::Text, L"DisplayName"},
    {L::Unsigned, L"TextColor"},
    FONT,
    {L::Flag, L"Default"},
    {L::Flag, L"Cancel"},
    {L::Enumerated, L"Alignment"},
    {L::Flag, L"Resizable"},
    {L::Enumerated, L"Activation"},
    {L::Enumerated, L"DisplayType"},
    {L::Enumerated, L"ContentsAllowed"},
    {L::Enumerated, L"LinkUpdateOptions"},
};
constexpr PropertyLine kRichTextEdit[] = {
    PLACE,
    {L::Flag, L"Border"},
    {L::Text, L"DragIcon"},
    {L::Text, L"Tag"},
    {L::Character, L"Accelerator"},
    {L::Enumerated, L"BorderStyle"},
    {L::Text, L"Pointer", L"Init_Pointer"},
    {L::Flag, L"HScrollBar", L"Init_HScrollBar"},
    {L::Flag, L"VScrollBar", L"Init_VScrollBar"},
    {L::Unsigned, L"BackColor", L"Init_BackColor"},
    {L::Flag, L"Modified", L"Init_Modified"},
    {L::Flag, L"WordWrap", L"Init_WordWrap"},
    {L::Flag, L"PicturesAsFrame", L"Init_PicturesAsFrame"},
    {L::Flag, L"ReturnsVisible", L"Init_ReturnsVisible"},
    {L::Flag, L"SpacesVisible", L"Init_SpacesVisible"},
    {L::Flag, L"ControlCharsVisible", L"Init_TabsVisible"},
    {L::Unsigned, L"InputFieldBackColor", L"Init_InputFieldBackColor"},
    {L::Flag, L"InputFieldsVisible", L"Init_InputFieldsVisible"},
    {L::Flag, L"InputFieldNamesVisible", L"Init_InputFieldNamesVisible"},
    {L::Flag, L"RulerBar", L"Init_RulerBar"},
    {L::Flag, L"StatusBar", L"Init_TabBar"},
    {L::Flag, L"ToolBar", L"Init_ToolBar"},
    {L::Flag, L"HeaderFooter", L"Init_HeaderFooter"},
    {L::Flag, L"PopMenu", L"Init_PopMenu"},
    {L::Integer, L"UndoDepth", L"Init_UndoDepth"},
    {L::Long, L"LeftMargin", L"Init_LeftMargin"},
    {L::Long, L"TopMargin", L"Init_TopMargin"},
    {L::Long, L"RightMargin", L"Init_RightMargin"},
    {L::Long, L"BottomMargin", L"Init_BottomMargin"},
    {L::Text, L"DocumentName", L"Init_DocumentName"},
    {L::Flag, L"DisplayOnly", L"Init_DisplayOnly"},
};
constexpr PropertyLine kUserObject[] = {
    SCROLLED_PLACE(),
    {L::Flag, L"Border"},
    {L::Text, L"Text"},
    LOOKS,
    {L::Unsigned, L"BackColor"},
    {L::Enumerated, L"ObjectType"},
    {L::Text, L"ClassName"},
    {L::Text, L"LibraryName"},
    {L::NonZeroUnsigned, L"Style"},
    {L::NonZero, L"UnitsPerLine"},
    {L::NonZero, L"LinesPerPage"},
    {L::NonZero, L"UnitsPerColumn"},
    {L::NonZero, L"ColumnsPerPage"},
    {L::Text, L"PictureName"},
};
// A scroll bar's lines: the two differ only in the side whose standard size they keep.
#define SCROLL_BAR(...)                                                                                                \
    {L::Integer, L"X"}, {L::Integer, L"Y"}, {L::Integer, L"Width"}, {L::Integer, L"Height"},                           \
        {L::Integer, L"TabOrder"}, {L::Integer, L"MinPosition"}, {L::Integer, L"MaxPosition"},                         \
        {L::Integer, L"Position"}, {L::Flag, L"Visible"}, {L::Flag, L"DragAuto"}, {L::Flag, __VA_ARGS__}, LOOKS
constexpr PropertyLine kHScrollBar[] = {SCROLL_BAR(L"StdHeight")};
constexpr PropertyLine kVScrollBar[] = {SCROLL_BAR(L"StdWidth", L"StdHeight")};
constexpr PropertyLine kLine[] = {
    {L::Integer, L"BeginX"}, {L::Integer, L"BeginY"},       {L::Integer, L"EndX"},
    {L::Integer, L"EndY"},   {L::Flag, L"Visible"},         {L::Unsigned, L"LineColor"},
    {L::Text, L"Tag"},       {L::Enumerated, L"LineStyle"}, {L::Integer, L"LineThickness"},
};
#define SHAPE                                                                                                          \
    {L::Flag, L"Visible"}, {L::Unsigned, L"LineColor"}, {L::Unsigned, L"FillColor"}, {L::Text, L"Tag"},                \
        {L::Enumerated, L"FillPattern"}, {L::Enumerated, L"LineStyle"},                                                \
    {                                                                                                                  \
        L::Integer, L"LineThickness"                                                                                   \
    }
constexpr PropertyLine kRectangle[] = {
    {L::Integer, L"X"}, {L::Integer, L"Y"}, {L::Integer, L"Width"}, {L::Integer, L"Height"}, SHAPE,
};
constexpr PropertyLine kRoundRectangle[] = {
    {L::Integer, L"X"},
    {L::Integer, L"Y"},
    {L::Integer, L"Width"},
    {L::Integer, L"Height"},
    {L::Integer, L"CornerWidth"},
    {L::Integer, L"CornerHeight"},
    SHAPE,
};

struct ControlType {
    TypeId code;
    const wchar_t* text;
    std::span<const PropertyLine> lines; // empty: the type has no writer
    int attributeLines;                  // the room its heading asks for when properties print
};

const ControlType kControlTypes[] = {
    {UserObject, L"UserObject", kUserObject, 8},
    {Ravelin, L"Ravelin", kRavelin, 10},
    {Picture, L"Picture", kPicture, 6},
    {PictureHyperLink, L"Picture", kPicture, 6},
    {StaticText, L"StaticText", kStaticText, 10},
    {StaticHyperLink, L"StaticText", kStaticText, 10},
    {CheckBox, L"CheckBox", kCheckBox, 7},
    {CommandButton, L"CommandButton", kCommandButton, 7},
    {DropDownListBox, L"DropDownListBox", kDropDownListBox, 10},
    {DropDownPictureListBox, L"DropDownPictureListBox", kDropDownListBox, 10},
    {Graph, L"Graph", kGraph, 10},
    {GroupBox, L"GroupBox", kGroupBox, 6},
    {HScrollBar, L"HScrollBar", kHScrollBar, 6},
    {Line, L"Line", kLine, 6},
    {ListBox, L"ListBox", kListBox, 8},
    {PictureListBox, L"PictureListBox", kListBox, 8},
    {ListView, L"ListView", kListView, 6},
    {MdiClient, L"MDIClient", {}, 6},
    {MultiLineEdit, L"MultilineEdit", kMultiLineEdit, 10},
    {Oval, L"Oval", kRectangle, 7},
    {OleControl, L"OleControl", kOleControl, 6},
    {OleCustomControl, L"OleCustomControl", kOleControl, 6},
    {RadioButton, L"RadioButton", kRadioButton, 7},
    {Rectangle, L"Rectangle", kRectangle, 7},
    {RichTextEdit, L"RichTextEdit", kRichTextEdit, 6},
    {RoundRectangle, L"RoundRectangle", kRoundRectangle, 8},
    {SingleLineEdit, L"SingleLineEdit", kSingleLineEdit, 10},
    {Tab, L"Tab", kTab, 6},
    {TreeView, L"TreeView", kTreeView, 6},
    {VScrollBar, L"VScrollBar", kVScrollBar, 6},
    {EditMask, L"EditMask", kEditMask, 6},
    {PictureButton, L"PictureButton", kPictureButton, 7},
    {MonthCalendar, L"MonthCalendar", {}, 6},
};

const ControlType* FindType(TypeId code)
{
    for (const ControlType& type : kControlTypes)
        if (type.code == code)
            return &type;
    return nullptr;
}

std::wstring ClassName(RuntimeSession* session, ClassHandle type)
{
    return OrEmpty(vm_ClassGetName(session, type));
}

std::wstring AncestorName(RuntimeSession* session, ClassHandle type)
{
    return ClassName(session, vm_ClassGetAncestor(session, type));
}

} // namespace

ReportControl DescribeControl(ReportRun& run, const ObjectReport& object, RuntimeObject* instance)
{
    RuntimeSession* session = run.Session();
    ReportControl control;
    control.instance = instance;
    control.type = vm_ObjectGetClass(session, instance);
    control.typeCode = vm_ClassGetType(session, control.type);
    control.name = ClassName(session, control.type);
    if (const ControlType* type = FindType(control.typeCode))
        control.typeText = type->text;
    if (vm_ClassGetInheritedFrom(session, control.type))
        control.typeText = L"User Object";

    const PropertyPrinter fields(run, instance, object.kind);
    const auto scaled = [&](const wchar_t* field, PrintAxis axis) {
        return shr_PrintToDevice(run.Job(), static_cast<int>(fields.Integer(field)), axis);
    };
    const int left = object.picture.left + scaled(L"X", PrintAxis::Horizontal);
    const int top = object.picture.top + object.titleArea + scaled(L"Y", PrintAxis::Vertical);
    control.rect = {left, top, left + scaled(L"Width", PrintAxis::Horizontal),
                    top + scaled(L"Height", PrintAxis::Vertical)};
    if (control.typeCode == RoundRectangle) {
        control.cornerWidth = scaled(L"CornerWidth", PrintAxis::Horizontal);
        control.cornerHeight = scaled(L"CornerHeight", PrintAxis::Vertical);
    }
    return control;
}

void PrintEventScripts(ReportRun& run, ClassHandle type, ReportKind kind)
{
    RuntimeSession* session = run.Session();
    int count = 0;
    ScriptIndex* scripts = vm_ClassListEvents(session, type, &count);
    const std::vector<ScriptIndex> events(scripts, scripts + (scripts ? count : 0));
    vm_MemFree(session, scripts);
    for (size_t at = kFirstEventEntry; at < events.size() && !run.Cancelled(); ++at)
        if (const wchar_t* source = vm_ScriptGetSource(session, type, events[at]); source && *source)
            PrintEventScript(run, source, kind);
}

void WriteControl(ReportRun& run, const ReportControl& control, const ObjectReport& object, bool showProperties,
                  HeadingForm form)
{
    RuntimeSession* session = run.Session();
    const ControlType* type = FindType(control.typeCode);
    if (showProperties) {
        if (!type || type->lines.empty())
            return;
        shr_PrintSelectFont(run.Job(), 3);
        const bool attributes = run.Has(report_option::WindowObjectsAttributes);
        run.RoomCheck(object.kind, attributes ? type->attributeLines : 3);
        std::wstring heading = L"\r\n\n" + control.typeText + L": ";
        if (vm_ClassIsInherited(session, control.type)) {
            const std::wstring ancestor = AncestorName(session, control.type);
            if (form == HeadingForm::TopLevel)
                heading += control.name + L" inherited from " + ancestor;
            else if (const size_t accent = ancestor.find(L'`'); accent != ancestor.npos)
                heading += ancestor.substr(0, accent) + L"::" + control.name;
            else
                heading += control.name;
        } else {
            heading += control.name;
        }
        run.SetColumnMode(false);
        run.Text(heading + L"\r\n");
        shr_PrintSelectFont(run.Job(), object.bodyFont);
        run.SetColumnMode(true);
        if (attributes)
            PropertyPrinter(run, control.instance, object.kind).Print(type->lines);
        run.SetColumnMode(false);
    }
    if (run.Has(report_option::WindowObjectsScripts))
        PrintEventScripts(run, control.type, object.kind);
}

} // namespace kz
