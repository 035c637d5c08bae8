// The bases of the visual classes; windows, user objects, tabs, menus and drawing objects.
#include "kz/runtime/system_types.h"
#include "platform/runtime/system/property_rows.h"
#include "platform/runtime/windowhost/system_functions.h"

namespace kz::vm {
namespace {

using namespace systype;

constexpr SystemProperty kGraphicObject[] = {
    {L"string __ProxyName"},
    {L"string Tag", GENERAL(5)},
    {L"boolean Visible = true", GENERAL(10)},
};

constexpr auto kDragObject =
    Rows({{L"integer GridRow"}, {L"integer GridColumn"}, {L"integer Transparency"}}, kGeometryRows,
         {
             {L"integer TabOrder", OTHER(5)},
             {L"string DragIcon", OTHER(11) AS_ICON},
             {L"boolean DragAuto", OTHER(12)},
             {L"boolean BringToTop"},
             {L"string GlintTipText"},
         });

#define DOCKING(order, label) IN_GROUP("Docking", order) "\tLabel=" label

#define TAB_STATE_ROWS(prefix)                                                                                         \
    {L"long " prefix "TabBackColor = " BUTTON_FACE, DOCKING(210, "Tab Color") AS_COLOR},                               \
        {L"long " prefix "TabGradientBackColor = " BUTTON_FACE, DOCKING(211, "Tab Gradient") AS_COLOR},                \
    {                                                                                                                  \
        L"long " prefix "TabTextColor = " WINDOW_TEXT, DOCKING(212, "Tab Text") AS_COLOR                               \
    }

#define TABBED_ROWS(prefix)                                                                                            \
    {L"long " prefix "TabsAreaColor = " BUTTON_FACE, DOCKING(101, "Tabs Area") AS_COLOR},                              \
        {L"long " prefix "TabsAreaGradientColor = " BUTTON_FACE, DOCKING(102, "Tabs Area Gradient") AS_COLOR},         \
        {L"boolean " prefix "TabsAreaGradientVert", DOCKING(103, "Vertical Gradient")},                                \
        {L"TabShape " prefix "TabShape", DOCKING(200, "Tab Shape")},                                                   \
        {L"boolean " prefix "TabCloseButton", DOCKING(201, "Close Button")},                                           \
        {L"boolean " prefix "TabIcon", DOCKING(202, "Icon")},                                                          \
        {L"boolean " prefix "TabScroll", DOCKING(203, "Scroll")},                                                      \
        {L"boolean " prefix "TabColorsUseTheme = true", DOCKING(204, "Use Theme Colors")},                             \
        TAB_STATE_ROWS(prefix "Active"), TAB_STATE_ROWS(prefix "Inactive"), TAB_STATE_ROWS(prefix "Mouseover")

#define TITLE_BAR_ROWS(prefix)                                                                                         \
    {L"long " prefix "Color = " HIGHLIGHT, DOCKING(401, "Title Bar") AS_COLOR},                                        \
        {L"long " prefix "GradientColor = " HIGHLIGHT, DOCKING(402, "Title Gradient") AS_COLOR},                       \
        {L"boolean " prefix "GradientVert", DOCKING(403, "Vertical Title Gradient")},                                  \
    {                                                                                                                  \
        L"long " prefix "TextColor = " HIGHLIGHT_TEXT, DOCKING(404, "Title Text") AS_COLOR                             \
    }

constexpr auto kWindow = Rows({{L"boolean Center", GENERAL(30)}}, kGridRows, kGeometryRows,
                              {
                                  kEnabled,
                                  {L"boolean TitleBar", GENERAL(12)},
                                  {L"string Title", GENERAL(2) "\tMax=259"},
                                  {L"string MenuName", GENERAL(6)},
                                  {L"menu MenuID"},
                                  {L"boolean ControlMenu", GENERAL(13)},
                                  {L"boolean MinBox", GENERAL(15)},
                                  {L"boolean MaxBox", GENERAL(14)},
                              },
                              kScrollBarRows,
                              {
                                  {L"boolean Resizable", GENERAL(31)},
                                  kBorder,
                                  {L"WindowType WindowType = Main!", GENERAL(50)},
                                  {L"WindowState WindowState = Normal!", GENERAL(51)},
                                  {L"windowobject Control[]"},
                                  kFaceColor,
                                  {L"string Icon", GENERAL(58) AS_ICON},
                                  kPointer,
                              },
                              kScrollUnitRows,
                              {
                                  {L"boolean BringToTop"},
                                  {L"boolean ClientEdge", GENERAL(16)},
                                  {L"boolean PaletteWindow", GENERAL(17)},
                                  {L"boolean ContextHelp", GENERAL(18)},
                                  kRightToLeft,
                                  {L"boolean ToolbarVisible = true", IN_GROUP("Toolbar", 1)},
                                  {L"ToolbarAlignment ToolbarAlignment = AtTop!", IN_GROUP("Toolbar", 2)},
                                  {L"integer ToolbarX", IN_GROUP("Toolbar", 3)},
                                  {L"integer ToolbarY", IN_GROUP("Toolbar", 4)},
                                  {L"integer ToolbarWidth", IN_GROUP("Toolbar", 5)},
                                  {L"integer ToolbarHeight", IN_GROUP("Toolbar", 6)},
                                  TABBED_ROWS("TabbedDocument"),
                                  TABBED_ROWS("TabbedWindow"),
                                  TITLE_BAR_ROWS("TitleBarActive"),
                                  TITLE_BAR_ROWS("TitleBarInactive"),
                              });

constexpr SystemProperty kMdiClient[] = {{L"long BackColor = " APP_WORKSPACE}};

constexpr auto kUserObject = Rows({kEnabled}, kScrollBarRows,
                                  {
                                      kNoBorder,
                                      {L"UserObjectType ObjectType = CustomVisual!"},
                                      {L"windowobject Control[]"},
                                      kFaceColor,
                                      kPointer,
                                      {L"string ClassName", GENERAL(21)},
                                      {L"string LibraryName", GENERAL(20) "\tStyle=File\tFilter=Libraries|*.dll"},
                                      kText,
                                      {L"long Style", GENERAL(22)},
                                  },
                                  kScrollUnitRows,
                                  {
                                      kBoxStyle,
                                      {L"long TabTextColor = " WINDOW_TEXT, IN_GROUP("TabPage", 2) AS_COLOR},
                                      {L"long TabBackColor = " BUTTON_FACE, IN_GROUP("TabPage", 3) AS_COLOR},
                                      {L"string PictureName", IN_GROUP("TabPage", 4) AS_PICTURE},
                                      {L"long PictureMaskColor = " SEE_THROUGH, IN_GROUP("TabPage", 5) AS_COLOR},
                                      {L"string GlintTipText", IN_GROUP("TabPage", 6)},
                                  },
                                  kGridRows);

constexpr auto kTab = Rows({kEnabled, {L"userobject Control[]"}}, kFontRows,
                           {
                               kPointer,
                               kFaceColor,
                               {L"boolean FixedWidth", GENERAL(20)},
                               {L"boolean Multiline", GENERAL(21)},
                               {L"boolean RaggedRight", GENERAL(22)},
                               {L"boolean FocusOnButtonDown", GENERAL(23)},
                               {L"boolean GlintTips", GENERAL(24)},
                               {L"boolean ShowText = true", GENERAL(25)},
                               {L"boolean ShowPicture = true", GENERAL(26)},
                               {L"boolean BoldSelectedText", GENERAL(27)},
                               {L"boolean PerpendicularText", GENERAL(28)},
                               {L"boolean PictureOnRight", GENERAL(29)},
                               {L"boolean CreateOnDemand", GENERAL(30)},
                               {L"TabPosition TabPosition = OnTop!", GENERAL(45)},
                               {L"Alignment Alignment = Left!", GENERAL(46)},
                               {L"integer SelectedTab = 1", GENERAL(47)},
                           });

#define TOOLBAR(order) IN_GROUP("Toolbar", order)
#define APPEARANCE(order) IN_GROUP("Appearance", order)

// The menu painter offers the text and the shortcut in rows of its own.
constexpr SystemProperty kMenu[] = {
    {L"string Text"},
    kEnabled,
    {L"boolean Checked", GENERAL(12)},
    {L"systemwrite window ParentWindow"},
    {L"integer Shortcut"},
    {L"menu Item[]"},
    {L"boolean Default", GENERAL(13)},
    {L"string MicroHelp", GENERAL(6)},
    {L"boolean ToolbarItemVisible = true", TOOLBAR(5)},
    {L"string ToolbarItemName", TOOLBAR(2) AS_PICTURE},
    {L"string ToolbarItemDownName", TOOLBAR(3) AS_PICTURE},
    {L"string ToolbarItemText", TOOLBAR(1)},
    {L"integer ToolbarItemBarIndex = 1", TOOLBAR(9)},
    {L"integer ToolbarItemOrder", TOOLBAR(8)},
    {L"integer ToolbarItemSpace", TOOLBAR(7)},
    {L"boolean ToolbarItemDown", TOOLBAR(6)},
    {L"boolean ShiftToRight", GENERAL(14)},
    {L"string MenuImage", GENERAL(20) AS_PICTURE},
    {L"boolean MenuAnimation", GENERAL(21)},
    {L"string MenuTitleText", GENERAL(22)},
    {L"boolean ToolbarAnimation", TOOLBAR(10)},
    {L"MenuStyle MenuStyle = PlainMenu!", APPEARANCE(1)},
    {L"long MenuTextColor", APPEARANCE(2) AS_COLOR},
    {L"long MenuBackColor", APPEARANCE(3) AS_COLOR},
    {L"long MenuHighlightColor", APPEARANCE(4) AS_COLOR},
    {L"string FaceName", APPEARANCE(5) "\tStyle=FontName"},
    {L"integer TextSize", APPEARANCE(6)},
    {L"integer Weight", APPEARANCE(7) AS_BOLD},
    {L"FontCharSet FontCharSet = DefaultCharSet!", APPEARANCE(8)},
    {L"FontPitch FontPitch = Default!", APPEARANCE(9)},
    {L"FontFamily FontFamily = AnyFont!", APPEARANCE(10)},
    {L"boolean Italic", APPEARANCE(11)},
    {L"boolean UnderLine", APPEARANCE(12)},
    {L"long TitleBackColor", APPEARANCE(13) AS_COLOR},
    {L"long BitmapBackColor", APPEARANCE(14) AS_COLOR},
    {L"boolean MenuTitles", APPEARANCE(15)},
    {L"boolean MenuBitmaps", APPEARANCE(16)},
    {L"boolean TitleGradient", APPEARANCE(17)},
    {L"boolean BitmapGradient", APPEARANCE(18)},
    {L"ToolbarStyle ToolbarStyle = PlainToolbar!", APPEARANCE(20)},
    {L"long ToolbarTextColor", APPEARANCE(21) AS_COLOR},
    {L"long ToolbarBackColor", APPEARANCE(22) AS_COLOR},
    {L"long ToolbarHighlightColor", APPEARANCE(23) AS_COLOR},
    {L"boolean ToolbarGradient", APPEARANCE(24)},
    // The controls that the menu's toolbars show.
    {L"windowobject Control[]"},
};

// Where a control of a menu stands on the menu's toolbars. The menu painter offers them in rows of its own.
constexpr SystemProperty kWindowObject[] = {
    {L"integer ToolbarItemBarIndex = 1"},
    {L"integer ToolbarItemOrder"},
};

constexpr SystemProperty kDrawObject[] = {
    {L"long LineColor = " WINDOW_TEXT, GENERAL(20) AS_COLOR},
    {L"LineStyle LineStyle = Continuous!", GENERAL(21)},
    {L"integer LineThickness = 4", GENERAL(22)},
};

constexpr SystemProperty kLine[] = {
    {L"integer BeginX", OTHER(1)},
    {L"integer BeginY", OTHER(2)},
    {L"integer EndX", OTHER(3)},
    {L"integer EndY", OTHER(4)},
};

constexpr SystemProperty kFillRows[] = {
    {L"long FillColor = " WINDOW_BACK, GENERAL(23) AS_COLOR},
    {L"FillPattern FillPattern = Solid!", GENERAL(24)},
};
constexpr auto kShape = Rows(kFillRows, kGeometryRows);
constexpr auto kRoundRectangle =
    Rows(kFillRows, kGeometryRows, {{L"integer CornerHeight", GENERAL(25)}, {L"integer CornerWidth", GENERAL(26)}});

constexpr wchar_t kWindowEvents[] =
    L"open kzm_open; close kzm_close; closequery kzm_closequery; activate kzm_activate; deactivate kzm_deactivate;"
    L" clicked kzm_clicked; doubleclicked kzm_doubleclicked; dragdrop kzm_dragdrop; key kzm_keydown;"
    L" mousedown kzm_lbuttondown; mousemove kzm_mousemove; mouseup kzm_lbuttonup; rbuttondown kzm_rbuttondown;"
    L" resize kzm_size; timer kzm_timer";

} // namespace

std::span<const SystemClass> WindowClasses()
{
    static const SystemClass classes[] = {
        {GraphicObject, L"graphicobject", RootObject, kGraphicObject, L"", GraphicObjectFunctions()},
        {Window, L"window", GraphicObject, kWindow, kWindowEvents, WindowFunctions()},
        {Menu, L"menu", GraphicObject, kMenu, L"clicked ( ); selected ( )", MenuFunctions()},
        {MenuCascade, L"menucascade", Menu},
        {WindowObject, L"windowobject", GraphicObject, kWindowObject,
         L"constructor kzm_constructor; destructor kzm_destructor"},
        {MdiClient, L"mdiclient", WindowObject, kMdiClient},
        {DragObject, L"dragobject", WindowObject, kDragObject,
         L"dragdrop kzm_dragdrop; getfocus kzm_setfocus; losefocus kzm_killfocus; rbuttondown kzm_rbuttondown",
         ControlFunctions()},
        {UserObject, L"userobject", DragObject, kUserObject},
        {Tab, L"tab", DragObject, kTab, L"selectionchanged kzm_tabselchange"},
        {DrawObject, L"drawobject", WindowObject, kDrawObject},
        {Line, L"line", DrawObject, kLine},
        {Oval, L"oval", DrawObject, kShape},
        {systype::Rectangle, L"rectangle", DrawObject, kShape},
        {RoundRectangle, L"roundrectangle", DrawObject, kRoundRectangle},
    };
    return classes;
}

} // namespace kz::vm
