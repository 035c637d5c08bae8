// Turns the properties of an instance into a control record.
#include <bit>
#include <cmath>
#include <cwchar>

#include "kz/ravelin/control.h"
#include "kz/runtime/control_styles.h"
#include "kz/runtime/run.h"
#include "kz/runtime/window_host.h"
#include "platform/runtime/model/conversion.h"
#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/property_reader.h"
#include "support/text.h"

namespace kz::vm {
namespace {

using Properties = const PropertyReader&;

// The value of Alignment picks the entry, so the order here must follow that property's values;
// the same goes for TextCase below.
constexpr DWORD kEditAlignments[] = {ES_LEFT, ES_CENTER, ES_RIGHT};
constexpr DWORD kEditCases[] = {0, ES_UPPERCASE, ES_LOWERCASE};
constexpr DWORD kRightToLeftList = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
// WS_EX_NOINHERITLAYOUT keeps the mirroring from passing on to child windows.
constexpr DWORD kMirrored = WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT;
// A LOGFONT holds the pitch in the low four bits and the family above them: pitch 2 and family 2
// give 0x22.
constexpr int kFamilyShift = 4;

// Holds the settings of one kind of control behind the common ControlBlock interface, so that a
// record can copy, compare and free them without knowing their type.
template <class T>
class BlockOf final : public ControlBlock {
public:
    explicit BlockOf(T settings) : m_settings(std::move(settings)) {}

    ControlBlock* Clone() const override { return new BlockOf(m_settings); }
    // The block deletes itself, so it must come from new, as in SetBlock and Clone.
    void Destroy() override { delete this; }
    bool Equals(const ControlBlock& other) const override
    {
        // The cast is not checked: both blocks must hold the same T, so the kinds have to be
        // compared before the blocks.
        return m_settings == static_cast<const BlockOf&>(other).m_settings;
    }
    // The type is lost here. Whoever asks a record for its block has to name the T that the reader
    // for its kind has put in.
    void* Settings() override { return &m_settings; }

private:
    T m_settings;
};

// Replaces the record's block and returns the settings inside it. The reference lasts only as long
// as that block, so it must not be kept past another SetBlock on the same record.
template <class T>
T& SetBlock(ControlSettings& record, T settings)
{
    record.block = ControlBlockPtr(new BlockOf<T>(std::move(settings)));
    return record.Block<T>();
}

// The names vary between classes: a date picker's calendar uses the prefix "Calendar" with
// "FontName", so its face comes from CalendarFontName.
LOGFONTW ReadFont(Properties p, const std::wstring& prefix, const wchar_t* faceName, const wchar_t* weight)
{
    LOGFONTW font{};
    // A negative height asks for the height of the characters and not of the cell. Sizes of 12 and
    // -12 both give -12, and 0 leaves the choice of height to the system.
    font.lfHeight = -std::abs(p.Int(prefix + L"TextSize"));
    font.lfWeight = p.Int(prefix + weight);
    font.lfItalic = p.Flag(prefix + L"Italic");
    font.lfUnderline = p.Flag(prefix + L"UnderLine");
    font.lfCharSet = p.As<BYTE>(prefix + L"FontCharSet");
    font.lfPitchAndFamily = p.As<BYTE>(prefix + L"FontPitch") | p.As<BYTE>(prefix + L"FontFamily") << kFamilyShift;
    CopyText(font.lfFaceName, p.Text(prefix + faceName).c_str());
    return font;
}

ScrollUnits ReadScrollUnits(Properties p)
{
    // These four numbers go into the structure by position, so two that are swapped would still
    // compile.
    return {p.Int(L"UnitsPerLine"), p.Int(L"LinesPerPage"), p.Int(L"UnitsPerColumn"), p.Int(L"ColumnsPerPage")};
}

// Only the name of the picture's property varies; an animation passes AnimationName.
PictureSettings ReadPicture(Properties p, const wchar_t* nameProperty)
{
    return {p.Text(nameProperty), p.Flag(L"OriginalSize"), p.Flag(L"Map3DColors"), p.Color(L"MaskColor"),
            p.Text(L"GlintTipText")};
}

// With the prefix "Small" this reads SmallPictureName, SmallPictureWidth and so on; an empty
// prefix reads the plain names.
PictureList ReadPictureList(Properties p, const std::wstring& prefix)
{
    return {p.Texts(prefix + L"PictureName"), p.Int(prefix + L"PictureWidth"), p.Int(prefix + L"PictureHeight"),
            p.Color(prefix + L"PictureMaskColor")};
}

// The prefix applies to the title and trailing colours only. With "Calendar" the title's text
// colour comes from CalendarTitleTextColor, while CalendarTextColor has the same name for each
// caller.
CalendarColors ReadCalendarColors(Properties p, const wchar_t* back, const std::wstring& prefix = {})
{
    return {p.Color(L"CalendarTextColor"), p.Color(back), p.Color(prefix + L"TitleTextColor"),
            p.Color(prefix + L"TitleBackColor"), p.Color(prefix + L"TrailingTextColor")};
}

// Reads what the kinds share. It runs before the reader of the kind, which may add to these values
// or replace them, as ReadWindow does with the text and ReadShape with a line's position.
void ReadCommon(Properties p, ControlSettings& record)
{
    record.style = WS_CHILD | WS_CLIPSIBLINGS
                   | p.Bits({{L"Visible", WS_VISIBLE}, {L"HScrollBar", WS_HSCROLL}, {L"VScrollBar", WS_VSCROLL}});
    // A class without the property counts as enabled; only one that has it and turns it off is
    // disabled.
    SetBits(record.style, WS_DISABLED, p.Has(L"Enabled") && !p.Flag(L"Enabled"));
    record.x = p.Across(L"X");
    record.y = p.Down(L"Y");
    record.width = p.Across(L"Width");
    record.height = p.Down(L"Height");
    // A Border that is off wins over BorderStyle. Where the class has no Border property,
    // BorderStyle decides alone.
    record.borderStyle = !p.Has(L"Border") || p.Flag(L"Border") ? p.Int(L"BorderStyle") : border::None;
    record.tabOrder = p.Int(L"TabOrder");
    record.accelerator = p.Int(L"Accelerator");
    record.dragAuto = p.Flag(L"DragAuto");
    record.bringToTop = p.Flag(L"BringToTop");
    // Without the property the background is transparent, and the text takes the system's window
    // text colour.
    record.backColor = p.Has(L"BackColor") ? p.Color(L"BackColor") : color::Transparent;
    record.textColor = p.Has(L"TextColor") ? p.Color(L"TextColor") : color::WindowText;
    record.tag = p.Text(L"Tag");
    record.text = p.Text(L"Text");
    record.pointer = p.Text(L"Pointer");
    record.dragIcon = p.Text(L"DragIcon");
    // Without a FaceName the record keeps its default font. The weight is called Weight in some
    // classes and FontWeight in others.
    if (p.Has(L"FaceName"))
        record.font = ReadFont(p, L"", L"FaceName", p.Has(L"Weight") ? L"Weight" : L"FontWeight");
    record.transparency = p.Int(L"Transparency");
    // The row and column place this control in its container's grid; the two counts below describe
    // the grid that it offers to its own children.
    record.gridRow = p.Int(L"GridRow");
    record.gridColumn = p.Int(L"GridColumn");
    record.gridRows = p.Int(L"GridRows");
    record.gridColumns = p.Int(L"GridColumns");
}

void ReadWindow(Properties p, ControlSettings& record)
{
    // WindowType picks the entry: the first is an overlapped window, as WS_OVERLAPPED is 0, the
    // second a child, and the last two are popups.
    constexpr DWORD kTypeStyles[] = {0, WS_CHILD, WS_POPUP, WS_POPUP};
    SetBlock(record,
             WindowBlock{p.Text(L"MenuName"),
                         p.As<WindowType>(L"WindowType"),
                         p.As<WindowState>(L"WindowState"),
                         ReadScrollUnits(p),
                         {p.Flag(L"ToolbarVisible"), p.As<ToolbarAlignment>(L"ToolbarAlignment"), p.Int(L"ToolbarX"),
                          p.Int(L"ToolbarY"), p.Int(L"ToolbarWidth"), p.Int(L"ToolbarHeight")},
                         p.Text(L"Icon"),
                         p.Flag(L"Center")});
    record.text = p.Text(L"Title");
    // ReadCommon has set WS_CHILD for every control. It is taken off first and comes back only
    // from the table, as a popup with WS_CHILD would be a contradiction.
    record.style = (record.style & ~WS_CHILD) | WS_CLIPCHILDREN | p.Choose(L"WindowType", kTypeStyles)
                   | p.Bits({{L"TitleBar", WS_CAPTION},
                             {L"Border", WS_BORDER},
                             {L"ControlMenu", WS_SYSMENU},
                             {L"Resizable", WS_THICKFRAME},
                             {L"MaxBox", WS_MAXIMIZEBOX},
                             {L"MinBox", WS_MINIMIZEBOX}});
    record.exStyle = p.Bits({{L"ClientEdge", WS_EX_CLIENTEDGE},
                             {L"PaletteWindow", WS_EX_PALETTEWINDOW},
                             {L"ContextHelp", WS_EX_CONTEXTHELP},
                             {L"RightToLeft", WS_EX_RIGHT}});
}

// The control's own bits stay in the low word of its style, where the Ravelin engine reads them.
void ReadRavelin(Properties p, ControlSettings& record)
{
    SetBlock(record, RavelinBlock{p.Text(L"DataObject")});
    record.text = p.Text(L"Title");
    record.style |= WS_CLIPCHILDREN
                    | p.Bits({{L"TitleBar", WS_CAPTION},
                              {L"ControlMenu", WS_SYSMENU},
                              {L"Resizable", WS_THICKFRAME},
                              {L"MaxBox", WS_MAXIMIZEBOX},
                              {L"MinBox", WS_MINIMIZEBOX},
                              {L"HSplitScroll", rvs::HSplitScroll},
                              {L"LiveScroll", rvs::LiveScroll},
                              {L"RightToLeft", rvs::RightToLeft}});
    // The engine mirrors the control itself; the window reads from the right and keeps its scroll bar at the left.
    record.exStyle |= p.Bits({{L"RightToLeft", kRightToLeftList}});
}

// The display attributes and axes of a graph are objects that its create event makes; one that is not there
// keeps its defaults.
GraphDispAttr ReadDispAttr(const Object* attributes)
{
    // Attributes that do not exist are no error: the defaults of GraphDispAttr are returned.
    GraphDispAttr attr;
    if (!attributes)
        return attr;
    const PropertyReader p(*attributes);
    attr.font = {ReadFont(p, L"", L"FaceName", L"Weight")};
    attr.font.lfEscapement = p.Int(L"Escapement");
    attr.textColor = p.Color(L"TextColor");
    attr.backColor = p.Color(L"BackColor");
    attr.fillPattern = p.Int(L"FillPattern");
    attr.autoSize = p.Flag(L"AutoSize");
    attr.alignment = p.As<GraphTextAlignment>(L"Alignment");
    attr.format = p.Text(L"Format");
    attr.displayExpression = p.Text(L"DisplayExpression");
    return attr;
}

// Parses the value's text form. Callers have to look at hasDate and hasTime, because fields read
// before a mismatch keep their numbers even when both flags are false.
GraphDateTime ReadDateTime(const Value& value)
{
    GraphDateTime moment;
    if (value.IsNull())
        return moment;
    const std::wstring text = ValueText(value);
    double seconds = 0;
    // The result is the number of fields read. "2024-03-05" gives 3 and so a date alone;
    // "2024-03-05 10:20:30.25" gives 6, a date with a time.
    const int read = swscanf(text.c_str(), L"%d-%d-%d %d:%d:%lf", &moment.year, &moment.month, &moment.day,
                             &moment.hour, &moment.minute, &seconds);
    moment.hasDate = read >= 3;
    moment.hasTime = read == 6;
    moment.second = static_cast<int>(seconds);
    // The fraction of the seconds becomes microseconds: 30.25 gives 30 and 250000. It is rounded
    // because a binary fraction can lie just below the number meant, and cutting it off would lose
    // one.
    moment.microsecond = static_cast<int>(std::lround((seconds - moment.second) * 1e6));
    return moment;
}

GraphAxis ReadAxis(const Object* axisObject)
{
    GraphAxis axis;
    if (!axisObject)
        return axis;
    const PropertyReader p(*axisObject);
    axis.label = p.Text(L"Label");
    axis.autoScale = p.Flag(L"AutoScale");
    // The limits and the rounding are read as doubles, since Int would not keep their fractions.
    axis.minimumValue = p.Get(L"MinimumValue").AsDouble();
    axis.maximumValue = p.Get(L"MaximumValue").AsDouble();
    axis.roundTo = p.Get(L"RoundTo").AsDouble();
    axis.roundToUnit = p.Int(L"RoundToUnit");
    axis.majorDivisions = p.Int(L"MajorDivisions");
    axis.minorDivisions = p.Int(L"MinorDivisions");
    axis.scaleValue = p.As<GraphScaleValue>(L"ScaleValue");
    axis.scaleType = p.As<GraphScale>(L"ScaleType");
    axis.frame = p.As<GraphLine>(L"Frame");
    axis.primaryLine = p.As<GraphLine>(L"PrimaryLine");
    axis.secondaryLine = p.As<GraphLine>(L"SecondaryLine");
    axis.majorGridLine = p.As<GraphLine>(L"MajorGridLine");
    axis.minorGridLine = p.As<GraphLine>(L"MinorGridLine");
    axis.dropLines = p.As<GraphLine>(L"DropLines");
    axis.originLine = p.As<GraphLine>(L"OriginLine");
    axis.majorTic = p.As<GraphTic>(L"MajorTic");
    axis.minorTic = p.As<GraphTic>(L"MinorTic");
    axis.shadeBackEdge = p.Flag(L"ShadeBackEdge");
    axis.dataType = p.As<AxisDataType>(L"DataType");
    axis.displayEveryNLabels = p.Int(L"DisplayEveryNLabels");
    axis.minimumDateTime = ReadDateTime(p.Get(L"MinValDateTime"));
    axis.maximumDateTime = ReadDateTime(p.Get(L"MaxValDateTime"));
    // Mind the names: DispAttr describes the axis's own text, LabelDispAttr the title that goes
    // with axis.label.
    axis.text = ReadDispAttr(ValidObject(p.Get(L"DispAttr")));
    axis.title = ReadDispAttr(ValidObject(p.Get(L"LabelDispAttr")));
    return axis;
}

void ReadGraph(Properties p, ControlSettings& record)
{
    GraphSettings settings;
    settings.type = p.As<GraphType>(L"GraphType");
    settings.title = p.Text(L"Title");
    settings.legend = p.As<GraphLegend>(L"Legend");
    settings.render3D = p.Flag(L"Render3D");
    settings.plotNullData = p.Flag(L"PlotNullData");
    settings.focusRectangle = p.Flag(L"FocusRectangle");
    settings.overlapPercent = p.Int(L"OverlapPercent");
    settings.spacing = p.Int(L"Spacing");
    settings.elevation = p.Int(L"Elevation");
    settings.rotation = p.Int(L"Rotation");
    settings.perspective = p.Int(L"Perspective");
    settings.depth = p.Int(L"Depth");
    settings.seriesSort = p.Int(L"SeriesSort");
    settings.categorySort = p.Int(L"CategorySort");
    settings.shadeColor = p.Color(L"ShadeColor");
    // Each axis is a separate object of the graph and goes to the slot of its kind. The property
    // of the value axis is called Values, in the plural.
    settings.Axis(GraphAxisKind::Series) = ReadAxis(ValidObject(p.Get(L"Series")));
    settings.Axis(GraphAxisKind::Category) = ReadAxis(ValidObject(p.Get(L"Category")));
    settings.Axis(GraphAxisKind::Value) = ReadAxis(ValidObject(p.Get(L"Values")));
    settings.titleText = ReadDispAttr(ValidObject(p.Get(L"TitleDispAttr")));
    settings.legendText = ReadDispAttr(ValidObject(p.Get(L"LegendDispAttr")));
    settings.pieText = ReadDispAttr(ValidObject(p.Get(L"PieDispAttr")));
    // The settings are moved, so they must be complete here; the local variable is of no use
    // afterwards.
    SetBlock(record, GraphBlock{std::move(settings)});
}

void ReadUserObject(Properties p, ControlSettings& record)
{
    const auto& block = SetBlock(
        record, UserObjectBlock{p.As<UserObjectType>(L"ObjectType"), p.Text(L"ClassName"), p.Text(L"LibraryName"),
                                ReadScrollUnits(p), p.Color(L"TabTextColor"), p.Color(L"TabBackColor"),
                                p.Text(L"PictureName"), p.Color(L"PictureMaskColor"), p.Text(L"GlintTipText")});
    // An external visual object brings the style bits for its own window class, so they are taken
    // over as they stand. The other types hold controls and must not paint over them.
    record.style |= block.objectType == UserObjectType::ExternalVisual ? p.As<DWORD>(L"Style") : WS_CLIPCHILDREN;
}

void ReadTab(Properties p, ControlSettings& record)
{
    // Alignment feeds both tables: its first value becomes a style of the Windows tab control, its
    // third a bit of the separate tab style kept in the block.
    constexpr DWORD kLabelStyles[] = {TCS_FORCELABELLEFT};
    constexpr DWORD kAlignments[] = {0, 0, tab_style::AlignRight};
    record.style |= WS_CLIPCHILDREN | p.Choose(L"Alignment", kLabelStyles)
                    | p.Bits({{L"FixedWidth", TCS_FIXEDWIDTH},
                              {L"Multiline", TCS_MULTILINE},
                              {L"RaggedRight", TCS_RAGGEDRIGHT},
                              {L"FocusOnButtonDown", TCS_FOCUSONBUTTONDOWN}});
    // Bits with a false at the end are set when the property is off, so HideText stands for a
    // ShowText that is off.
    const DWORD tabStyle = p.Choose(L"TabPosition", tab_style::kPositions) | p.Choose(L"Alignment", kAlignments)
                           | p.Bits({{L"BoldSelectedText", tab_style::BoldSelectedText},
                                     {L"PictureOnRight", tab_style::PictureOnRight},
                                     {L"ShowText", tab_style::HideText, false},
                                     {L"ShowPicture", tab_style::HidePicture, false},
                                     {L"PerpendicularText", tab_style::PerpendicularText},
                                     {L"GlintTips", tab_style::GlintTips}});
    SetBlock(record, TabBlock{tabStyle, p.Int(L"SelectedTab"), p.Flag(L"CreateOnDemand")});
}

void ReadPushButton(Properties p, ControlSettings& record)
{
    const auto& block = SetBlock(record, ButtonBlock{p.Flag(L"Cancel"), p.Flag(L"Default"), p.Flag(L"FlatStyle"),
                                                     ReadPicture(p, L"PictureName"), p.Text(L"DisabledName"),
                                                     p.As<Alignment>(L"HTextAlign"), p.As<VTextAlign>(L"VTextAlign")});
    // The style is worked out from the finished block, so the block has to be set first.
    record.style |= PushButtonStyle(record.kind, block);
}

void ReadLabelledButton(Properties p, ControlSettings& record)
{
    record.style |= p.Bits({{L"LeftText", BS_LEFTTEXT}, {L"RightToLeft", BS_RIGHT}});
    record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_RTLREADING}});
    // A group box has no checked state. It leaves before the check style and gets no CheckBlock,
    // so none may be asked for on that kind.
    if (record.kind == systype::GroupBox) {
        record.style |= BS_GROUPBOX;
        return;
    }
    record.style |= CheckButtonStyle(record.kind, p.Flag(L"Automatic"), p.Flag(L"ThreeState"));
    // Checked goes before ThirdState: with both on, only Checked is kept, so the block never holds
    // two states at once.
    SetBlock(record, CheckBlock{p.Flag(L"Checked"), p.Flag(L"ThirdState") && !p.Flag(L"Checked")});
}

void ReadStaticText(Properties p, ControlSettings& record)
{
    record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_RTLREADING}});
    // The alignment and the border go into the block; no SS_ style is set for them here.
    SetBlock(record, StaticTextBlock{p.As<Alignment>(L"Alignment"), p.Flag(L"Border"), p.Int(L"FillPattern"),
                                     p.Color(L"BorderColor"), p.Flag(L"FocusRectangle"), p.Text(L"URL"),
                                     p.Flag(L"DisabledLook")});
}

void ReadPictureControl(Properties p, ControlSettings& record)
{
    SetBlock(record, PictureBlock{ReadPicture(p, L"PictureName"), p.Flag(L"Invert"), p.Flag(L"FocusRectangle"),
                                  p.Text(L"URL")});
}

void ReadAnimation(Properties p, ControlSettings& record)
{
    record.style |= ACS_CENTER | p.Bits({{L"Transparent", ACS_TRANSPARENT}});
    // Autoplay is kept in the block and not given as ACS_AUTOPLAY, so the style alone does not
    // start the clip.
    SetBlock(record, AnimationBlock{ReadPicture(p, L"AnimationName"), p.Flag(L"Autoplay"), p.Flag(L"Transparent")});
}

void ReadEdit(Properties p, ControlSettings& record)
{
    // A HideSelection that is off sets ES_NOHIDESEL, which keeps the selection visible when the
    // focus is elsewhere.
    record.style |= p.Choose(L"Alignment", kEditAlignments) | p.Choose(L"TextCase", kEditCases)
                    | p.Bits({{L"AutoHScroll", ES_AUTOHSCROLL},
                              {L"AutoVScroll", ES_AUTOVSCROLL},
                              {L"Password", ES_PASSWORD},
                              {L"HideSelection", ES_NOHIDESEL, false}});
    if (record.kind == systype::SingleLineEdit) {
        record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_RTLREADING | WS_EX_RIGHT}});
    } else {
        // Each kind other than SingleLineEdit that comes here is multiline, EditMask included. Its
        // scroll bar moves to the left when it reads from the right.
        record.style |= ES_MULTILINE | p.Bits({{L"RightToLeft", ES_RIGHT}});
        record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR}});
    }
    auto& block = SetBlock(
        record,
        EditBlock{p.Int(L"Limit"), p.Ints(L"TabStop"), p.Flag(L"DisplayOnly"), p.Flag(L"IgnoreDefaultButton"), {}});
    // The mask was left empty in the block above and is filled in through the reference only for
    // an edit mask; other kinds keep it empty.
    if (record.kind == systype::EditMask) {
        block.mask = {p.As<MaskDataType>(L"MaskDataType"),
                      p.Text(L"Mask"),
                      p.Flag(L"AutoSkip"),
                      p.Flag(L"Spin"),
                      p.Text(L"DisplayData"),
                      p.Get(L"Increment").AsDouble(),
                      p.Text(L"MinMax"),
                      p.Flag(L"UseCodeTable"),
                      p.Flag(L"DropDownCalendar"),
                      p.Flag(L"DropDownRight"),
                      ReadCalendarColors(p, L"CalendarBackColor", L"Calendar")};
    }
}

void ReadInkEdit(Properties p, ControlSettings& record)
{
    // Alignment and scroll bars are also kept apart in the block, without the other window styles.
    // The scroll bits come from ReadCommon, so that must have run.
    const DWORD editStyle = p.Choose(L"Alignment", kEditAlignments) | (record.style & (WS_HSCROLL | WS_VSCROLL));
    record.style |= ES_MULTILINE | ES_AUTOVSCROLL | editStyle;
    SetBlock(record, InkEditBlock{editStyle});
}

void ReadInkPicture(Properties p, ControlSettings& record)
{
    SetBlock(record, InkPictureBlock{p.Text(L"PictureFilename"), p.As<PictureSizeMode>(L"PictureSizeMode"),
                                     p.Flag(L"InkEnabled"), p.Color(L"InkColor"), p.Across(L"InkWidth")});
}

void ReadRichText(Properties p, ControlSettings& record)
{
    // A rich text control keeps its starting values under names with a prefix: flag(L"TabBar")
    // reads Init_TabBar.
    const auto flag = [&](const wchar_t* name) { return p.Flag(std::wstring(L"Init_") + name); };
    // Replaces the background and the pointer that ReadCommon took from the plain names. The block
    // below takes the same colour, so this has to come first.
    record.backColor = p.Color(L"Init_BackColor");
    record.pointer = p.Text(L"Init_Pointer");
    record.style |= p.Bits({{L"Resizable", WS_THICKFRAME}});
    SetBlock(record, RichTextBlock{p.Color(L"Init_InputFieldBackColor"),
                                   flag(L"HScrollBar"),
                                   flag(L"VScrollBar"),
                                   flag(L"Modified"),
                                   flag(L"PicturesAsFrame"),
                                   flag(L"ReturnsVisible"),
                                   flag(L"SpacesVisible"),
                                   flag(L"TabsVisible"),
                                   flag(L"InputFieldsVisible"),
                                   flag(L"InputFieldNamesVisible"),
                                   flag(L"RulerBar"),
                                   flag(L"TabBar"),
                                   flag(L"ToolBar"),
                                   flag(L"HeaderFooter"),
                                   flag(L"PopMenu"),
                                   record.backColor,
                                   p.Int(L"Init_UndoDepth"),
                                   flag(L"DisplayOnly"),
                                   p.Int(L"Init_LeftMargin"),
                                   p.Int(L"Init_TopMargin"),
                                   p.Int(L"Init_RightMargin"),
                                   p.Int(L"Init_BottomMargin"),
                                   p.Text(L"Init_DocumentName")});
}

// One block type serves list boxes, drop-downs, list views and tree views. The prefix names the
// main picture list only; the small and state lists have fixed names. The returned reference lets
// ReadListView add its extended style.
ListBlock& ReadListBlock(Properties p, ControlSettings& record, const wchar_t* picturePrefix = L"")
{
    return SetBlock(record, ListBlock{p.Texts(L"Item"), p.Ints(L"ItemPictureIndex"), ReadPictureList(p, picturePrefix),
                                      ReadPictureList(p, L"Small"), ReadPictureList(p, L"State"), p.Ints(L"TabStop"),
                                      p.Int(L"Limit"), p.Int(L"Indent"), p.Flag(L"DeleteItems"),
                                      p.Flag(L"FixedLocations"), p.As<SortType>(L"SortType")});
}

void ReadListBox(Properties p, ControlSettings& record)
{
    ReadListBlock(p, record);
    // LBS_NOINTEGRALHEIGHT keeps the height that the record gives; otherwise the list would shrink
    // to whole lines. LBS_NOTIFY is what makes the list report selections and double clicks to its
    // parent.
    record.style |= LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT
                    | p.Bits({{L"Sorted", LBS_SORT},
                              {L"MultiSelect", LBS_MULTIPLESEL},
                              {L"ExtendedSelect", LBS_EXTENDEDSEL},
                              {L"DisableNoScroll", LBS_DISABLENOSCROLL}});
    // With pictures the rows are owner-drawn. LBS_HASSTRINGS makes the list keep the texts all the
    // same, so that they can be read back and sorted.
    SetBits(record.style, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, record.kind == systype::PictureListBox);
    record.exStyle |= p.Bits({{L"RightToLeft", kRightToLeftList}});
}

void ReadDropDown(Properties p, ControlSettings& record)
{
    ReadListBlock(p, record);
    // CBS_NOINTEGRALHEIGHT keeps the height of the list as given, and the kind of box follows from
    // ShowList and AllowEdit together.
    record.style |= CBS_NOINTEGRALHEIGHT | DropDownStyle(p.Flag(L"ShowList"), p.Flag(L"AllowEdit"))
                    | p.Bits({{L"Sorted", CBS_SORT}, {L"AutoHScroll", CBS_AUTOHSCROLL}});
    SetBits(record.style, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, record.kind == systype::DropDownPictureListBox);
    record.exStyle |= p.Bits({{L"RightToLeft", kRightToLeftList}});
}

void ReadListView(Properties p, ControlSettings& record)
{
    // These are not window styles: a list view takes them by a message of its own once it exists,
    // so they wait in the block and must not be mixed into exStyle.
    ReadListBlock(p, record, L"Large").listViewExStyle = p.Bits({{L"Gridlines", LVS_EX_GRIDLINES},
                                                                 {L"Checkboxes", LVS_EX_CHECKBOXES},
                                                                 {L"TrackSelect", LVS_EX_TRACKSELECT},
                                                                 {L"HeaderDragDrop", LVS_EX_HEADERDRAGDROP},
                                                                 {L"FullRowSelect", LVS_EX_FULLROWSELECT},
                                                                 {L"OneClickActivate", LVS_EX_ONECLICKACTIVATE},
                                                                 {L"TwoClickActivate", LVS_EX_TWOCLICKACTIVATE},
                                                                 {L"UnderlineHot", LVS_EX_UNDERLINEHOT},
                                                                 {L"UnderlineCold", LVS_EX_UNDERLINECOLD}});
    // LVS_SHAREIMAGELISTS keeps the control from destroying its image lists, so their owner has to
    // free them. The mask limits View to the two bits of the view type, so a stray value cannot
    // set other styles.
    record.style |= LVS_SHAREIMAGELISTS | (p.As<DWORD>(L"View") & LVS_TYPEMASK)
                    | p.Bits({{L"AutoArrange", LVS_AUTOARRANGE},
                              {L"EditLabels", LVS_EDITLABELS},
                              {L"ButtonHeader", LVS_NOSORTHEADER, false},
                              {L"ExtendedSelect", LVS_SINGLESEL, false},
                              {L"ShowHeader", LVS_NOCOLUMNHEADER, false},
                              {L"LabelWrap", LVS_NOLABELWRAP, false},
                              {L"Scrolling", LVS_NOSCROLL, false},
                              {L"HideSelection", LVS_SHOWSELALWAYS, false}});
    record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_RTLREADING}, {L"LayoutRTL", kMirrored}});
}

void ReadTreeView(Properties p, ControlSettings& record)
{
    ReadListBlock(p, record);
    // The last two are turned around: GlintTips off gives TVS_NOTOOLTIPS, and HideSelection off
    // keeps the selection visible without the focus.
    record.style |= p.Bits({{L"HasButtons", TVS_HASBUTTONS},
                            {L"HasLines", TVS_HASLINES},
                            {L"LinesAtRoot", TVS_LINESATROOT},
                            {L"EditLabels", TVS_EDITLABELS},
                            {L"DisableDragDrop", TVS_DISABLEDRAGDROP},
                            {L"Checkboxes", TVS_CHECKBOXES},
                            {L"TrackSelect", TVS_TRACKSELECT},
                            {L"FullRowSelect", TVS_FULLROWSELECT},
                            {L"SingleExpand", TVS_SINGLEEXPAND},
                            {L"GlintTips", TVS_NOTOOLTIPS, false},
                            {L"HideSelection", TVS_SHOWSELALWAYS, false}});
    record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_RTLREADING}, {L"LayoutRTL", kMirrored}});
}

// Serves scroll, progress and track bars. The fixed style is a template argument, so each row of
// kReaders gets a function of the one signature that the table needs.
template <DWORD Style>
void ReadRange(Properties p, ControlSettings& record)
{
    record.style |= Style | p.Choose(L"TickMarks", kTickMarkStyles) | p.Bits({{L"SmoothScroll", PBS_SMOOTH}});
    // Asks for the property first, as the turned-around test for Slider needs a real value. The
    // TBS_ bits have other meanings in other window classes.
    if (p.Has(L"Slider"))
        record.style |= p.Bits({{L"Slider", TBS_NOTHUMB, false}, {L"SliderSize", TBS_FIXEDLENGTH}});
    SetBlock(record, RangeBlock{p.Int(L"MinPosition"), p.Int(L"MaxPosition"), p.Int(L"Position"), p.Flag(L"StdHeight"),
                                p.Int(L"SetStep"), p.Flag(L"SmoothScroll"), p.Int(L"TickFrequency"), p.Int(L"PageSize"),
                                p.Int(L"LineSize"), p.Int(L"SliderSize"), p.Flag(L"Slider"), p.Int(L"TickMarks")});
}

void ReadMonthCalendar(Properties p, ControlSettings& record)
{
    const auto& block =
        SetBlock(record, MonthCalendarBlock{ReadCalendarColors(p, L"MonthBackColor"), p.Int(L"FirstDayOfWeek"),
                                            p.Int(L"MaxSelectCount"), p.Int(L"ScrollRate"), p.Flag(L"TodaySection"),
                                            p.Flag(L"TodayCircle"), p.Flag(L"WeekNumbers"), p.Flag(L"AutoSize")});
    // MCS_MULTISELECT is always set; how many days may be selected comes from MaxSelectCount in
    // the block.
    record.style |= MCS_MULTISELECT | CalendarStyle(block);
    record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_LAYOUTRTL}});
}

void ReadDatePicker(Properties p, ControlSettings& record)
{
    // The dates arrive as whole numbers of microseconds, which CalendarTimeOf turns into a
    // SYSTEMTIME.
    const auto time = [&](const wchar_t* name) { return CalendarTime{CalendarTimeOf(p.Get(name).AsWhole())}; };
    const auto& block = SetBlock(record, DatePickerBlock{time(L"Value"),
                                                         time(L"MinDate"),
                                                         time(L"MaxDate"),
                                                         p.Flag(L"ValueSet"),
                                                         p.Flag(L"ShowUpDown"),
                                                         p.Flag(L"DropDownRight"),
                                                         p.Flag(L"AllowEdit"),
                                                         p.As<DateFormat>(L"Format"),
                                                         p.Text(L"CustomFormat"),
                                                         ReadCalendarColors(p, L"CalendarBackColor"),
                                                         {ReadFont(p, L"Calendar", L"FontName", L"FontWeight")},
                                                         p.Int(L"FirstDayOfWeek"),
                                                         p.Flag(L"TodaySection"),
                                                         p.Flag(L"TodayCircle"),
                                                         p.Flag(L"WeekNumbers")});
    // Overrides the colour from ReadCommon: a date picker has the window colour whatever its
    // BackColor says.
    record.backColor = color::Window;
    record.style |= DatePickerStyle(block);
    record.exStyle |= p.Bits({{L"RightToLeft", WS_EX_LAYOUTRTL}});
}

void ReadShape(Properties p, ControlSettings& record)
{
    // A line has no size, only two ends. The end point goes into width and height as a position,
    // and code that measures or places children has to treat the kind apart.
    if (record.kind == systype::Line) {
        record.x = p.Across(L"BeginX");
        record.y = p.Down(L"BeginY");
        record.width = p.Across(L"EndX");
        record.height = p.Down(L"EndY");
    }
    SetBlock(record,
             ShapeBlock{p.Down(L"LineThickness"), p.Int(L"LineStyle"), p.Color(L"LineColor"), p.Color(L"FillColor"),
                        p.Int(L"FillPattern"), p.Down(L"CornerHeight"), p.Across(L"CornerWidth")});
}

void ReadOleControl(Properties p, ControlSettings& record)
{
    record.style |= WS_CLIPCHILDREN;
    SetBlock(record, OleBlock{p.As<OleActivation>(L"Activation"),
                              p.Has(L"DisplayType") ? p.As<OleDisplayType>(L"DisplayType") : OleDisplayType::Content,
                              p.As<OleContents>(L"ContentsAllowed"), p.Int(L"LinkUpdateOptions"),
                              p.As<OleSizeMode>(L"SizeMode"), p.Text(L"BinaryKey"), p.Int(L"BinaryIndex"),
                              p.Text(L"DisplayName"), p.As<Alignment>(L"Alignment")});
}

// Ties a system class to the function that reads the properties of its own.
struct KindReader {
    TypeId kind; // and its descendants among the system classes
    void (*read)(Properties p, ControlSettings& record);
};

// The first row that the instance descends from wins, so a class with a reader of its own must
// stand before any ancestor in the table. A class without a row keeps the common settings and has
// no block.
constexpr KindReader kReaders[] = {
    {systype::CommandButton, ReadPushButton},
    {systype::StaticText, ReadStaticText},
    {systype::SingleLineEdit, ReadEdit},
    {systype::MultiLineEdit, ReadEdit},
    {systype::CheckBox, ReadLabelledButton},
    {systype::RadioButton, ReadLabelledButton},
    {systype::GroupBox, ReadLabelledButton},
    {systype::Window, ReadWindow},
    {systype::UserObject, ReadUserObject},
    {systype::Tab, ReadTab},
    {systype::Picture, ReadPictureControl},
    {systype::Animation, ReadAnimation},
    {systype::InkEdit, ReadInkEdit},
    {systype::InkPicture, ReadInkPicture},
    {systype::RichTextEdit, ReadRichText},
    {systype::ListBox, ReadListBox},
    {systype::DropDownListBox, ReadDropDown},
    {systype::ListView, ReadListView},
    {systype::TreeView, ReadTreeView},
    {systype::HScrollBar, ReadRange<SBS_HORZ>},
    {systype::VScrollBar, ReadRange<SBS_VERT>},
    {systype::HProgressBar, ReadRange<0>},
    {systype::VProgressBar, ReadRange<PBS_VERTICAL>},
    {systype::HTrackBar, ReadRange<TBS_AUTOTICKS>},
    {systype::VTrackBar, ReadRange<TBS_AUTOTICKS | TBS_VERT>},
    {systype::MonthCalendar, ReadMonthCalendar},
    {systype::DatePicker, ReadDatePicker},
    {systype::DrawObject, ReadShape},
    {systype::OmControl, ReadOleControl},
    {systype::Ravelin, ReadRavelin},
    {systype::Graph, ReadGraph},
};

bool HasFrame(const ControlSettings& record)
{
    // A window takes its border from its own properties, and some kinds draw theirs; for these the
    // styles stay as the reader left them.
    return record.kind != systype::Window && !DrawsOwnBorder(record.kind);
}

// Builds the tree of records below a container, depth first and in the order of its Control array.
// It writes over firstChild, so the container should have no child records yet, and its instance
// must be set.
void ReadChildren(RuntimeSession* session, ControlRecord& container)
{
    // Points to the place where the next record belongs: first the container's firstChild, then
    // the nextSibling of the last record. The first child needs no case of its own.
    ControlRecord** link = &container.firstChild;
    for (const Value& element : PropertyReader(*container.instance).Elements(L"Control")) {
        Object* control = element.AsObject();
        // Empty and destroyed entries are passed over before a record is made, so the chain has no
        // gaps.
        if (!control || control->destroyed)
            continue;
        auto* record = *link = new ControlRecord;
        record->parent = &container;
        link = &record->nextSibling;
        vm_ControlReadDefinition(session, control, control->SystemType(), record);
        // Comes after the definition, which sets the instance whose Control array is read here.
        ReadChildren(session, *record);
    }
}

// A FILETIME counts steps of 100 nanoseconds, ten to a microsecond.
constexpr std::int64_t kTicksPerMicrosecond = 10;
constexpr std::int64_t kTicksUpTo1900 = 94354848000000000; // as a FILETIME

} // namespace

ControlSettings ReadSettings(const RuntimeObject& instance, TypeId kind)
{
    const PropertyReader properties(instance);
    ControlSettings record;
    // The kind goes in before the readers run, because those that serve several classes choose by
    // it.
    record.kind = kind;
    ReadCommon(properties, record);
    const auto* reader = std::ranges::find_if(kReaders, [&](const KindReader& row) { return instance.IsA(row.kind); });
    if (reader != std::end(kReaders))
        reader->read(properties, record);
    if (HasFrame(record)) {
        // Comes last, since the border is worked into the finished styles and a reader may still
        // change them.
        record.style = shr_BorderAdjustStyle(record.style, record.borderStyle);
        record.exStyle = shr_BorderAdjustExStyle(record.exStyle, record.borderStyle);
    }
    return record;
}

ControlBlockPtr NewOleBlock()
{
    // Gives an OLE block with default settings where no properties have been read.
    return ControlBlockPtr(new BlockOf<OleBlock>({}));
}

SYSTEMTIME CalendarTimeOf(std::int64_t moment)
{
    // The low half of a FILETIME comes first, as in a 64-bit number on Windows, so the bits can be
    // taken over. Moment 0 is the start of 1 January 1900, and 86400000000 is one day later.
    const auto ticks = std::bit_cast<FILETIME>(moment * kTicksPerMicrosecond + kTicksUpTo1900);
    SYSTEMTIME time{};
    // A moment before 1601 makes a negative count, which the conversion refuses; the result is
    // then all zero.
    FileTimeToSystemTime(&ticks, &time);
    return time;
}

std::int64_t MomentOf(const SYSTEMTIME& time)
{
    FILETIME ticks{};
    SystemTimeToFileTime(&time, &ticks);
    // The reverse of CalendarTimeOf. A SYSTEMTIME ends at milliseconds, so a moment that goes
    // there and back loses its finer part: 1234567 comes back as 1234000.
    return (std::bit_cast<std::int64_t>(ticks) - kTicksUpTo1900) / kTicksPerMicrosecond;
}

} // namespace kz::vm

namespace kz {

void vm_ControlReadDefinition(RuntimeSession*, RuntimeObject* instance, TypeId kind, ControlRecord* record)
{
    // Replaces only the settings part of the record. The links to its parent, children and
    // siblings stay, which lets ReadChildren set them before this call.
    static_cast<ControlSettings&>(*record) = vm::ReadSettings(*instance, kind);
    record->instance = instance;
}

void vm_ControlReadChildren(WindowHost* host, ControlRecord* container)
{
    vm::ReadChildren(host->session, *container);
}

} // namespace kz
