// The controls, but for the lists. A name that starts with two underscores holds the place of a field that belongs
// to an engine outside the runtime.
#include "kz/runtime/system_types.h"
#include "platform/runtime/system/control_rows.h"
#include "platform/runtime/windowhost/ravelin_functions.h"
#include "platform/runtime/windowhost/rich_text_functions.h"

namespace kz::vm {
namespace {

using namespace systype;

// These six rows serve the check box, radio button, group box and static text, so a change here
// reaches four classes, and the hyperlink class derived from static text as well. The picture
// spells out its own pointer, enabled and transparency rows, because it has no text or text
// colour.
constexpr SystemProperty kLabelRows[] = {kPointer, kTextColor, kFaceColor, kEnabled, kText, kTransparency};
// The first string is a declaration in the script language: a type, a name and, after an equals
// sign, the initial value. The second places the property in a group by number, so Checked, with
// 21, follows Automatic, with 20, whichever of them a class lists first.
constexpr SystemProperty kChecked{L"boolean Checked", GENERAL(21)};
// Automatic starts as true, unlike the plain booleans around it, so the check box and the radio
// button share that initial value through this one row.
constexpr SystemProperty kAutomatic{L"boolean Automatic = true", GENERAL(20)};
constexpr SystemProperty kLeftText{L"boolean LeftText", GENERAL(22)};
// The text after the equals sign is an enumerated value, which the language writes with a closing
// exclamation mark. The static text, the multi-line edit, the ink edit and the custom OLE control
// share this row. The picture button has a row of its own at the same number, since its text is
// centred at first.
constexpr SystemProperty kAlignment{L"Alignment Alignment = Left!", GENERAL(45)};
constexpr SystemProperty kFocusRectangle{L"boolean FocusRectangle", GENERAL(30)};
// This is an array of one, not a single row like its neighbours, because the class table takes a
// list of rows. Both hyperlink classes use it directly as the one thing they add to their parents.
constexpr SystemProperty kUrl[] = {{L"string URL", GENERAL(4)}};

// Cancel and Default belong to the command button and the custom OLE control. Their numbers, 21
// and 20, are also those of Checked and Automatic; that is no clash, because no class here takes
// both pairs.
constexpr SystemProperty kCancel{L"boolean Cancel", GENERAL(21)};
constexpr SystemProperty kDefault{L"boolean Default", GENERAL(20)};
constexpr SystemProperty kOriginalSize{L"boolean OriginalSize", GENERAL(25)};
// AS_PICTURE is pasted onto the group text as a further string literal, so it has to follow
// GENERAL(3) with no comma between them. A comma would make it a separate initializer.
constexpr SystemProperty kPictureName{L"string PictureName", GENERAL(3) AS_PICTURE};
// The picture button and the picture share these rows. SEE_THROUGH stands directly after the
// declaration because the compiler joins neighbouring literals, so the macro must expand to a
// string literal and not to a number.
constexpr SystemProperty kMaskRows[] = {
    {L"boolean Map3DColors", GENERAL(27)},
    {L"long MaskColor = " SEE_THROUGH, GENERAL(56) AS_COLOR},
    kGlintTipText,
};

// Rows joins several lists into one array at compile time, and it accepts named arrays and braced
// lists side by side. The class table has room for one list per class, so shared and private rows
// have to be joined before they get there.
constexpr auto kCommandButton =
    Rows(kFontRows, {kPointer, kEnabled, kText, kCancel, kDefault, {L"boolean FlatStyle", GENERAL(22)}, kTransparency});

// The picture button has the command button as its parent, so this list holds only what it adds.
// Font, text, Cancel and Default are in the parent's list and must not be repeated here. The two
// colours are added because the command button's own rows do not name them.
constexpr auto kPictureButton = Rows(
    {
        kOriginalSize,
        kPictureName,
        {L"string DisabledName", GENERAL(4) AS_PICTURE},
        {L"Alignment HTextAlign = Center!", GENERAL(45)},
        {L"VTextAlign VTextAlign = Bottom!", GENERAL(46)},
        kTextColor,
        kFaceColor,
    },
    kMaskRows);

// ThreeState and ThirdState are two separate booleans: one lets the box have a third state, the
// other says that it is in it. They take 23 and 24, directly after the 20 to 22 of Automatic,
// Checked and LeftText.
constexpr auto kCheckBox = Rows(kFontRows, kLabelRows,
                                {kAutomatic,
                                 kChecked,
                                 kLeftText,
                                 {L"boolean ThreeState", GENERAL(23)},
                                 {L"boolean ThirdState", GENERAL(24)},
                                 kBorderStyle,
                                 kRightToLeft});

constexpr auto kRadioButton =
    Rows(kFontRows, kLabelRows, {kChecked, kAutomatic, kLeftText, kBorderStyle, kRightToLeft});
constexpr auto kGroupBox = Rows(kFontRows, kLabelRows, {kBorderStyle, kRightToLeft});

// The static hyperlink inherits this list through its parent, so a property added here appears in
// both classes. FillPattern takes 46 and so comes directly after Alignment at 45, although the
// border rows are declared between them.
constexpr auto kStaticText = Rows(kFontRows, kLabelRows,
                                  {
                                      kAlignment,
                                      kNoBorder,
                                      {L"long BorderColor = " WINDOW_TEXT, GENERAL(42) AS_COLOR},
                                      {L"FillPattern FillPattern = Solid!", GENERAL(46)},
                                      kBoxStyle,
                                      kFocusRectangle,
                                      {L"boolean DisabledLook", GENERAL(31)},
                                      kRightToLeft,
                                  });

// No font rows here, since a picture shows no text. The mask rows come last in the declaration,
// yet Map3DColors, with 27, is placed next to Invert, with 26, because the number and not the
// position in the list gives the place in the group.
constexpr auto kPicture = Rows({kPointer,
                                kEnabled,
                                kOriginalSize,
                                kPictureName,
                                {L"boolean Invert", GENERAL(26)},
                                kNoBorder,
                                kBoxStyle,
                                kFocusRectangle,
                                kTransparency},
                               kMaskRows);

// The animation takes the tip text row by itself instead of kMaskRows, because it has a plain
// Transparent boolean and no mask colour. The extra settings after GENERAL(3) are separated by
// tabs, so each must begin with one; in the filter, the bar parts the caption from the file
// pattern.
constexpr SystemProperty kAnimation[] = {
    kPointer,
    kEnabled,
    kOriginalSize,
    {L"string AnimationName", GENERAL(3) "\tStyle=File\tFilter=Animations|*.avi"},
    {L"boolean Autoplay", GENERAL(20)},
    {L"boolean Transparent", GENERAL(21)},
    kNoBorder,
    kBoxStyle,
    kGlintTipText,
};

constexpr SystemProperty kTextCase{L"TextCase TextCase = AnyCase!", GENERAL(46)};
constexpr SystemProperty kDisplayOnly{L"boolean DisplayOnly", GENERAL(20)};
// This declares Text with an editor for several lines. The multi-line edit and the ink edit take
// it in the place where the single-line edit takes kText; a class should take one or the other,
// not both.
constexpr SystemProperty kLines{L"string Text", GENERAL(2) AS_LINES};

// AutoHScroll is written out here and again in the multi-line edit because the initial values
// differ: true for a single line, none given for several. Both use 24, so the property keeps its
// place in the group.
constexpr auto kSingleLineEdit = Rows(kInputRows, {
                                                      kText,
                                                      kBorder,
                                                      {L"boolean AutoHScroll = true", GENERAL(24)},
                                                      {L"boolean Password", GENERAL(21)},
                                                      kTextCase,
                                                      kLimit,
                                                      kAccelerator,
                                                      kDisplayOnly,
                                                      kBorderStyle,
                                                      kHideSelection,
                                                      kRightToLeft,
                                                      kTransparency,
                                                  });

// The edit mask derives from this class and so gets these rows too, among them Text, Limit,
// TextCase and DisplayOnly. Before adding a row, check that kEditMask does not already declare the
// same name.
constexpr auto kMultiLineEdit = Rows(kInputRows, {
                                                     kLines,
                                                     kBorder,
                                                     kHScrollBar,
                                                     kVScrollBar,
                                                     {L"boolean AutoHScroll", GENERAL(24)},
                                                     {L"boolean AutoVScroll", GENERAL(25)},
                                                     kAlignment,
                                                     kTextCase,
                                                     kLimit,
                                                     kTabStop,
                                                     kAccelerator,
                                                     kDisplayOnly,
                                                     kBorderStyle,
                                                     kHideSelection,
                                                     {L"boolean IgnoreDefaultButton", GENERAL(31)},
                                                     kRightToLeft,
                                                     kTransparency,
                                                 });

// The argument is the place within the group. The macro yields text to which settings such as
// AS_LINES or a tabbed style can be appended, so it must be used without a comma before them.
#define MASK(order) IN_GROUP("Mask", order)
// The edit mask, the month calendar and the date picker all place rows in this group, through
// shared lists as well as their own. Check the numbers of all three classes before taking a new
// one.
#define CALENDAR(order) IN_GROUP("Calendar", order)

// The edit mask and the date picker share this row, the two classes here that can drop a calendar
// down. The month calendar has no use for it and starts its own rows at 2.
constexpr SystemProperty kDropDownRight{L"boolean DropDownRight", CALENDAR(1)};
// Numbers 20 and 21 come before the title and trailing colours at 22 to 24, so the five colours
// stay together. The month calendar does not take this list: it has MonthBackColor at 21 instead.
constexpr SystemProperty kCalendarColorRows[] = {
    {L"long CalendarTextColor = " WINDOW_TEXT, CALENDAR(20) AS_COLOR},
    {L"long CalendarBackColor = " WINDOW_BACK, CALENDAR(21) AS_COLOR},
};

// The order of declaration is not the order in the group: DisplayData has 19 but stands before
// Increment with 15 and UseCodeTable with 18. MinMax has no second string and so is placed in no
// group. The three title and trailing colours repeat the numbers and initial values of kMonthRows
// under names that start with Calendar, which is why that list is not reused here.
constexpr auto kEditMask = Rows(
    {
        {L"MaskDataType MaskDataType = NumericMask!", MASK(1)},
        {L"string Mask", MASK(2) "\tStyle=EditMenu"},
        {L"boolean AutoSkip", MASK(3)},
        {L"boolean Spin", MASK(4)},
        {L"string DisplayData", MASK(19) AS_LINES},
        {L"double Increment", MASK(15)},
        {L"string MinMax"},
        {L"boolean UseCodeTable", MASK(18)},
        {L"boolean DropDownCalendar", MASK(5)},
        kDropDownRight,
        {L"long CalendarTitleTextColor = " HIGHLIGHT_TEXT, CALENDAR(22) AS_COLOR},
        {L"long CalendarTitleBackColor = " HIGHLIGHT, CALENDAR(23) AS_COLOR},
        {L"long CalendarTrailingTextColor = " GRAY_TEXT, CALENDAR(24) AS_COLOR},
    },
    kCalendarColorRows);

// The month calendar and the date picker both take these rows. They include the border,
// accelerator and right-to-left rows, so neither class may list those again.
constexpr SystemProperty kMonthRows[] = {
    {L"long TitleTextColor = " HIGHLIGHT_TEXT, CALENDAR(22) AS_COLOR},
    {L"long TitleBackColor = " HIGHLIGHT, CALENDAR(23) AS_COLOR},
    {L"long TrailingTextColor = " GRAY_TEXT, CALENDAR(24) AS_COLOR},
    {L"integer FirstDayOfWeek", CALENDAR(2) AS_WEEKDAY},
    {L"boolean TodaySection = true", CALENDAR(3)},
    {L"boolean TodayCircle = true", CALENDAR(4)},
    {L"boolean WeekNumbers", CALENDAR(5)},
    kBorder,
    kBorderStyle,
    kAccelerator,
    kRightToLeft,
};

// MonthBackColor fills number 21 of the group, between the shared title colours from 22 and the
// rows this class adds at 6 and 7. SelectedDate has the extra word systemwrite before its type and
// no group; the other rows written out here start with the type.
constexpr auto kMonthCalendar = Rows(kInputRows, kMonthRows,
                                     {
                                         {L"long MonthBackColor = " WINDOW_BACK, CALENDAR(21) AS_COLOR},
                                         {L"integer MaxSelectCount = 1", CALENDAR(6)},
                                         {L"integer ScrollRate = 1", CALENDAR(7)},
                                         {L"boolean AutoSize", GENERAL(20)},
                                         {L"systemwrite date SelectedDate"},
                                     });

// Its weight is FontWeight; the second font is that of its calendar.
constexpr auto kDatePicker = Rows(
    {
        kFontRows[0],
        {L"integer FontWeight = 400", FONT(3) AS_BOLD},
        kFontRows[2],
        kFontRows[3],
        kFontRows[4],
        kFontRows[5],
        kFontRows[6],
        kFontRows[7],
        kPointer,
        kEnabled,
        {L"string Text"},
        {L"date MaxDate = 2999-12-31", GENERAL(26) "\tStyle=DateTime\tUI=Date"},
        {L"date MinDate = 1800-01-01", GENERAL(25) "\tStyle=DateTime\tUI=Date"},
        {L"datetime Value", GENERAL(2) "\tStyle=DateTime\tUI=DateTime"},
        {L"boolean ValueSet"},
        {L"DateFormat Format = ShortDate!", GENERAL(3)},
        {L"string CustomFormat", GENERAL(4)},
        {L"boolean ShowUpDown", GENERAL(20)},
        {L"boolean AllowEdit", GENERAL(21)},
        kDropDownRight,
        {L"string CalendarFontName = \"Tahoma\""},
        {L"integer CalendarTextSize = -9"},
        {L"integer CalendarFontWeight = 400"},
        {L"FontCharSet CalendarFontCharSet = DefaultCharSet!"},
        {L"FontPitch CalendarFontPitch = Default!"},
        {L"FontFamily CalendarFontFamily = AnyFont!"},
        {L"boolean CalendarItalic"},
        {L"boolean CalendarUnderLine"},
    },
    kMonthRows, kCalendarColorRows);

// The label is pasted directly after the tabbed key, so it must be a string literal. DOCUMENT(2,
// "Modified") gives the group text for place 2 followed by a tab and Label=Modified. Further
// settings may follow, as AS_COLOR does for InputFieldBackColor.
#define DOCUMENT(order, label) IN_GROUP("Document", order) "\tLabel=" label

// Most names here carry the prefix Init_, and the label gives the name without it. The label is
// not always the rest of the name: Init_TabBar is labelled StatusBar and Init_TabsVisible is
// labelled ControlCharsVisible, so scripts and labels must be matched through this list. The class
// takes kFontRows and not kInputRows, since the latter would add a plain BackColor beside
// Init_BackColor. DocumentName is declared after the margins but comes first in its group, with
// number 1.
constexpr auto kRichTextEdit =
    Rows(kFontRows, {
                        {L"string Init_Pointer", OTHER(10) AS_POINTER "\tLabel=Pointer"},
                        {L"boolean Init_HScrollBar", GENERAL(22) "\tLabel=HScrollBar"},
                        {L"boolean Init_VScrollBar", GENERAL(23) "\tLabel=VScrollBar"},
                        {L"long Init_BackColor = " WINDOW_BACK, GENERAL(55) AS_COLOR "\tLabel=BackColor"},
                        {L"boolean Init_Modified", DOCUMENT(2, "Modified")},
                        {L"boolean Init_WordWrap", DOCUMENT(3, "WordWrap")},
                        {L"boolean Init_PicturesAsFrame", DOCUMENT(4, "PicturesAsFrame")},
                        {L"boolean Init_ReturnsVisible", DOCUMENT(5, "ReturnsVisible")},
                        {L"boolean Init_SpacesVisible", DOCUMENT(6, "SpacesVisible")},
                        {L"boolean Init_TabsVisible", DOCUMENT(7, "ControlCharsVisible")},
                        {L"long Init_InputFieldBackColor = " WINDOW_BACK, DOCUMENT(8, "InputFieldBackColor") AS_COLOR},
                        {L"boolean Init_InputFieldsVisible", DOCUMENT(9, "InputFieldsVisible")},
                        {L"boolean Init_InputFieldNamesVisible", DOCUMENT(10, "InputFieldNamesVisible")},
                        {L"boolean Init_RulerBar", DOCUMENT(11, "RulerBar")},
                        {L"boolean Init_TabBar", DOCUMENT(12, "StatusBar")},
                        {L"boolean Init_ToolBar", DOCUMENT(13, "ToolBar")},
                        {L"boolean Init_HeaderFooter", DOCUMENT(14, "HeaderFooter")},
                        {L"boolean Init_PopMenu", DOCUMENT(15, "PopMenu")},
                        {L"integer Init_UndoDepth", DOCUMENT(16, "UndoDepth")},
                        {L"long Init_LeftMargin", DOCUMENT(20, "LeftMargin")},
                        {L"long Init_TopMargin", DOCUMENT(21, "TopMargin")},
                        {L"long Init_RightMargin", DOCUMENT(22, "RightMargin")},
                        {L"long Init_BottomMargin", DOCUMENT(23, "BottomMargin")},
                        {L"string Init_DocumentName", DOCUMENT(1, "DocumentName")},
                        {L"boolean Init_DisplayOnly", GENERAL(20) "\tLabel=DisplayOnly"},
                        {L"boolean Resizable", GENERAL(31)},
                        kEnabled,
                        kBorder,
                        kAccelerator,
                        kBorderStyle,
                    });

// Though its rows resemble those of the multi-line edit, this class has DragObject as its parent
// and inherits none of them. What it needs, such as Text and the scroll bars, therefore has to be
// listed here.
constexpr auto kInkEdit = Rows(kInputRows, {kLines, kBorder, kBorderStyle, kHScrollBar, kVScrollBar, kAlignment});

// The three pen rows have a group of their own, numbered from 1, so they do not compete with the
// numbers in the general group. PictureSizeMode follows the file name there, at 4 after 3.
constexpr SystemProperty kInkPicture[] = {
    kPointer,
    kEnabled,
    kBorder,
    kBorderStyle,
    {L"long BackColor = " WINDOW_BACK, GENERAL(55) AS_COLOR},
    {L"string PictureFilename", GENERAL(3) AS_PICTURE},
    {L"PictureSizeMode PictureSizeMode = KeepPicture!", GENERAL(4)},
    {L"boolean InkEnabled = true", IN_GROUP("Ink", 1)},
    {L"long InkColor = " WINDOW_TEXT, IN_GROUP("Ink", 2) AS_COLOR},
    {L"integer InkWidth = 8", IN_GROUP("Ink", 3)},
};

// Scroll bars, progress bars and track bars are built on these rows. They use 20 to 22 of the
// general group, and the classes that add more go on from 23, so a fourth range property would
// need the later numbers moved.
constexpr SystemProperty kRangeRows[] = {
    {L"integer MinPosition", GENERAL(20)},
    {L"integer MaxPosition", GENERAL(21)},
    {L"integer Position", GENERAL(22)},
    kTransparency,
};

// The name ends in Rows because kHScrollBar is already the boolean property of that name in
// control_rows.h; the same holds for the vertical one below.
constexpr auto kHScrollBarRows = Rows({kPointer, {L"boolean StdHeight = true", GENERAL(12)}}, kRangeRows);
// The property is called StdHeight in both classes and differs here only in its label, StdWidth,
// since the standard size of an upright bar is its width. Scripts still have to use StdHeight.
constexpr auto kVScrollBarRows =
    Rows({kPointer, {L"boolean StdHeight = true", GENERAL(12) "\tLabel=StdWidth"}}, kRangeRows);

// One list serves the horizontal and the vertical progress bar, as the direction is given by the
// class and not by a property. SetStep and SmoothScroll continue the range rows at 23 and 24.
constexpr auto kProgressBar =
    Rows({kPointer}, kRangeRows, {{L"integer SetStep", GENERAL(23)}, {L"boolean SmoothScroll", GENERAL(24)}});

// Both track bars use this list. Slider has number 12, so it comes before the range rows at 20 to
// 22 although it is declared near the end.
constexpr auto kTrackBar = Rows({kPointer}, kRangeRows,
                                {
                                    {L"integer TickFrequency", GENERAL(23)},
                                    {L"integer PageSize", GENERAL(24)},
                                    {L"integer LineSize", GENERAL(25)},
                                    {L"integer SliderSize", GENERAL(26)},
                                    {L"boolean Slider = true", GENERAL(12)},
                                    {L"TickMarks TickMarks = TicksAfter!", GENERAL(27)},
                                });

// This is the base of the two OLE classes, which inherit every row here. Rows without a second
// string, such as BinaryKey and the two object fields, are declared like the others but belong to
// no group.
constexpr SystemProperty kOmControl[] = {
    {L"string BinaryKey"},
    {L"integer BinaryIndex"},
    kEnabled,
    kBorder,
    kBorderStyle,
    {L"long BackColor = " WINDOW_BACK, GENERAL(55) AS_COLOR},
    kPointer,
    kFocusRectangle,
    {L"boolean IsDragTarget"},
    {L"long __Object"},
    {L"long __ObjectData"},
    {L"string DisplayName", GENERAL(3)},
};

// The five enumerated rows take 45 to 49, with Activation first and SizeMode last, whatever their
// order here. Enabled, border and pointer come from the parent. Resizable is declared without a
// group.
constexpr SystemProperty kOleControl[] = {
    {L"boolean Resizable"},
    {L"OleSizeMode SizeMode = Clip!", GENERAL(49)},
    {L"OleActivation Activation = ActivateOnDoubleClick!", GENERAL(45)},
    {L"OleDisplayType DisplayType = AsContent!", GENERAL(46)},
    {L"OleContents ContentsAllowed = AnyContents!", GENERAL(47)},
    {L"OleLinkUpdate LinkUpdateOptions = UpdateAutomatically!", GENERAL(48)},
    kTransparency,
};

// The parent supplies BackColor but neither text colour nor font, so both are added here. Default
// and Cancel let such a control take the part of a command button.
constexpr auto kOleCustomControl = Rows({kDefault, kCancel}, kFontRows, {kTextColor, kAlignment});

// DataObject has 2 and Title 3, so the group shows them in the reverse of this order. __Object is
// a plain long without a group, as in kOmControl.
constexpr SystemProperty kRavelin[] = {
    kEnabled,
    {L"boolean TitleBar", GENERAL(20)},
    {L"string Title", GENERAL(3)},
    {L"string DataObject", GENERAL(2)},
    {L"long __Object"},
    {L"boolean ControlMenu", GENERAL(21)},
    {L"boolean MinBox", GENERAL(22)},
    {L"boolean MaxBox", GENERAL(23)},
    kHScrollBar,
    kVScrollBar,
    {L"boolean Resizable", GENERAL(24)},
    kBorder,
    {L"string Icon", GENERAL(25) AS_ICON},
    {L"boolean HSplitScroll", GENERAL(26)},
    {L"boolean LiveScroll", GENERAL(27)},
    kBorderStyle,
    kRightToLeft,
};

// The numbers run from 2 to 15 and sort the rows quite differently from this list: GraphType 2,
// Title 3, Render3D 4, Spacing 5, Legend 6. The axis and text rows name the types grAxis and
// grDispAttr, which graph_classes.cpp declares as classes; they have no initial value here because
// the create event of a graph makes those objects.
constexpr SystemProperty kGraph[] = {
    kPointer,
    kEnabled,
    kBorder,
    {L"grGraphType GraphType = ColGraph!", GENERAL(2)},
    {L"boolean Render3D", GENERAL(4)},
    kTextColor,
    kFaceColor,
    {L"long ShadeColor = 8421504", GENERAL(10) AS_COLOR},
    {L"integer OverlapPercent", GENERAL(7)},
    {L"integer Spacing = 100", GENERAL(5)},
    {L"string Title", GENERAL(3)},
    {L"grDispAttr TitleDispAttr"},
    {L"integer Elevation = 20", GENERAL(11)},
    {L"integer Rotation = -20", GENERAL(12)},
    {L"integer Perspective = 2", GENERAL(13)},
    {L"integer Depth = 100", GENERAL(14)},
    {L"grAxis Series"},
    {L"grAxis Category"},
    {L"grAxis Values"},
    {L"grLegendType Legend = AtBottom!", GENERAL(6)},
    {L"grDispAttr LegendDispAttr"},
    {L"grDispAttr PieDispAttr"},
    kBorderStyle,
    kFocusRectangle,
    {L"grSortType SeriesSort = Ascending!", GENERAL(8)},
    {L"grSortType CategorySort = Ascending!", GENERAL(9)},
    {L"boolean PlotNullData", GENERAL(15)},
    kTransparency,
};

// An event list is text: the event name, a space and the message id that raises it, with a
// semicolon between entries. A class without such a string in the table adds no events of its own.
constexpr wchar_t kClicked[] = L"clicked kzm_clicked";
constexpr wchar_t kClicks[] = L"clicked kzm_clicked; doubleclicked kzm_doubleclicked";
// The pieces are joined by the compiler without anything between them, so each line but the last
// has to end in a semicolon and a space. Without them, the id at the end of one line would run
// into the event name that starts the next.
constexpr wchar_t kRavelinEvents[] =
    L"clicked kzm_clicked; itemchanged kzm_rvitemchanged; itemerror kzm_rvitemerror; "
    L"rowfocuschanged kzm_rowfocuschanged; dberror kzm_dberror; retrieveend kzm_retrieveend; "
    L"updatestart kzm_updatestart; updateend kzm_updateend";
// Both plain edits use this pair, and the edit mask relies on its parent for it. The rich text
// edit and the ink edit give their own strings because they do not list changed.
constexpr wchar_t kEditEvents[] = L"modified kzm_modified; changed kzm_changed";
// Scroll bars and track bars report movement in this way. The progress bars share the range rows
// but take kClicks instead, as the user cannot drag them.
constexpr wchar_t kMoved[] = L"moved kzm_moved";

} // namespace

// The result is a view of a table that is built on the first call and lasts until the program
// ends, so callers may keep it. Later calls return the same table.
std::span<const SystemClass> ControlClasses()
{
    // An entry holds the type, its lower-case name, the parent, the rows it adds, its events and
    // its functions; events and functions may be left off the end. The table is a local static and
    // not constexpr because some entries call functions such as RavelinFunctions(), which thus run
    // once, on first use. Parents from this table stand before their children, for example
    // StaticText before StaticHyperLink. An id can serve two event names: datechanged and
    // valuechanged both use kzm_valuechanged. The recognitionresult event has a parameter list in
    // place of an id.
    static const SystemClass classes[] = {
        {CommandButton, L"commandbutton", DragObject, kCommandButton, kClicked},
        {PictureButton, L"picturebutton", CommandButton, kPictureButton},
        {CheckBox, L"checkbox", DragObject, kCheckBox, kClicked},
        {RadioButton, L"radiobutton", DragObject, kRadioButton, kClicked},
        {GroupBox, L"groupbox", DragObject, kGroupBox},
        {StaticText, L"statictext", DragObject, kStaticText, kClicks},
        {StaticHyperLink, L"statichyperlink", StaticText, kUrl},
        {Picture, L"picture", DragObject, kPicture, kClicks},
        {PictureHyperLink, L"picturehyperlink", Picture, kUrl},
        {Animation, L"animation", DragObject, kAnimation, kClicks},
        {SingleLineEdit, L"singlelineedit", DragObject, kSingleLineEdit, kEditEvents},
        {MultiLineEdit, L"multilineedit", DragObject, kMultiLineEdit, kEditEvents},
        {EditMask, L"editmask", MultiLineEdit, kEditMask},
        {RichTextEdit, L"richtextedit", DragObject, kRichTextEdit, L"modified kzm_modified", RichTextFunctions()},
        {InkEdit, L"inkedit", DragObject, kInkEdit, L"modified kzm_modified; recognitionresult ( string recognized )"},
        {InkPicture, L"inkpicture", DragObject, kInkPicture, L"stroke kzm_stroke"},
        {MonthCalendar, L"monthcalendar", DragObject, kMonthCalendar, L"datechanged kzm_valuechanged"},
        {DatePicker, L"datepicker", DragObject, kDatePicker, L"valuechanged kzm_valuechanged"},
        {HScrollBar, L"hscrollbar", DragObject, kHScrollBarRows, kMoved},
        {VScrollBar, L"vscrollbar", DragObject, kVScrollBarRows, kMoved},
        {HProgressBar, L"hprogressbar", DragObject, kProgressBar, kClicks},
        {VProgressBar, L"vprogressbar", DragObject, kProgressBar, kClicks},
        {HTrackBar, L"htrackbar", DragObject, kTrackBar, kMoved},
        {VTrackBar, L"vtrackbar", DragObject, kTrackBar, kMoved},
        {OmControl, L"omcontrol", DragObject, kOmControl, kClicks},
        {OleControl, L"olecontrol", OmControl, kOleControl},
        {OleCustomControl, L"olecustomcontrol", OmControl, kOleCustomControl},
        {Ravelin, L"ravelin", DragObject, kRavelin, kRavelinEvents, RavelinFunctions()},
        {Graph, L"graph", DragObject, kGraph, kClicks, GraphFunctions()},
    };
    return classes;
}

} // namespace kz::vm
