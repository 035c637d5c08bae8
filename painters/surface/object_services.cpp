/*
 * Does the work on one design object that needs the surface's state: giving a control its first
 * font and border, putting its window into design mode, recolouring the background, working out a
 * window style and bringing up scripts. Fonts and borders flow from the toolbar choices in
 * surface.tools into the object's properties. Script requests become a ScriptSelection published
 * to the views, except outside the Ide mode, where a button's action is set instead.
 * KZWS_ObjectSubClass needs the control's window to exist already and does nothing without it.
 */
#include "painters/surface/object_services.h"

#include "kz/devservices/view.h"
#include "kz/formpainter/editing.h"
#include "kz/painters/events.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/window_host.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/ole_site.h"
#include "painters/scriptviews/script_selection.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/style_tools.h"
#include "support/handles.h"
#include "support/services.h"

namespace kz {
namespace {

// Turns style numbers into a set with one bit for each, so that 2 and 5 give 4 | 32 = 36. A number
// must lie between 0 and 31, as a wider shift is undefined.
constexpr unsigned Styles(std::initializer_list<int> styles)
{
    unsigned set = 0;
    for (const int style : styles)
        set |= 1U << style;
    return set;
}

enum BorderProperties : unsigned { kBorderStyle = 1, kBorder = 2, kResizable = 4 };

// Which remembered border a new control takes, which styles it can have, and the properties that express them.
struct BorderRule {
    std::vector<TypeId> kinds;
    BorderGroup group;
    unsigned allowed;
    // Taken when the remembered border is not among the allowed ones, so it has to be one of them
    // itself.
    int fallback;
    unsigned properties;
};

// Gives a pointer into a static table, or null for a type without a border choice, such as
// CommandButton. A type stands in one row, so the order of the rows does not matter; a type added
// to two rows would get the first.
const BorderRule* FindBorderRule(TypeId kind)
{
    using namespace systype;
    constexpr unsigned k3D = Styles({border::Lowered, border::Raised});
    constexpr unsigned kFramed = k3D | Styles({border::ShadowBox, border::Box});
    constexpr unsigned kUsual = kFramed | Styles({border::None});
    constexpr unsigned kSizable = Styles({border::None, border::Box, border::Resizable});
    static const BorderRule kRules[] = {
        {{UserObject}, BorderGroup::Container, kUsual, border::None, kBorderStyle | kBorder},
        {{systype::Window}, BorderGroup::Container, kSizable, border::None, kBorder | kResizable},
        {{Ravelin, RichTextEdit},
         BorderGroup::Input,
         kUsual | kSizable,
         border::Lowered,
         kBorderStyle | kBorder | kResizable},
        {{Picture, StaticText, StaticHyperLink, PictureHyperLink, Animation, InkPicture},
         BorderGroup::Label,
         kUsual,
         border::None,
         kBorderStyle | kBorder},
        {{CheckBox, RadioButton}, BorderGroup::Input, k3D, border::Lowered, kBorderStyle},
        {{Graph, ListBox, PictureListBox, ListView, MultiLineEdit, OleControl, OleCustomControl, SingleLineEdit,
          TreeView, EditMask, MonthCalendar, InkEdit, DatePicker},
         BorderGroup::Input,
         kUsual,
         border::Lowered,
         kBorderStyle | kBorder},
        {{DropDownListBox, DropDownPictureListBox},
         BorderGroup::Input,
         kFramed,
         border::Lowered,
         kBorderStyle | kBorder},
        {{GroupBox}, BorderGroup::Input, k3D | Styles({border::Box}), border::Lowered, kBorderStyle},
    };
    const auto found =
        std::ranges::find_if(kRules, [kind](const BorderRule& rule) { return Contains(rule.kinds, kind); });
    return found == std::end(kRules) ? nullptr : found;
}

// Runs before the noSubclass test in KZWS_ObjectSubClass, so a container gets its notifications,
// its site and design mode even when its window is left alone.
void PrepareOleContainer(ControlRecord& record)
{
    vm_OleSetNotify(record.ole, KZWS_SubOLENotify);
    vm_OleSetSite(record.ole, MakeCom<KZROIControlSite_DT>(record).Get());
    vm_OleSetDesignMode(record.ole, true);
}

// The windows that make up these controls would take the mouse away from the surface.
void DisableInnerWindows(const ControlRecord& record)
{
    constexpr TypeId kComposite[] = {systype::Ravelin,         systype::DataStore,
                                     systype::DropDownListBox, systype::DropDownPictureListBox,
                                     systype::RichTextEdit,    systype::EditMask};
    if (!Contains(kComposite, record.kind))
        return;
    // Visits the direct children. Windows passes mouse input over a disabled child on to its
    // parent, here the control's own window, which KZWS_ObjectSubClass has just subclassed.
    for (HWND inner = GetWindow(record.window, GW_CHILD); inner; inner = GetWindow(inner, GW_HWNDNEXT))
        EnableWindow(inner, FALSE);
}

ScriptKind ScriptKindOf(const SurfaceContext& surface)
{
    switch (surface.painterKind) {
    case PainterKind::UserObject: return ScriptKind::UserObject;
    case PainterKind::Application: return ScriptKind::Application;
    case PainterKind::Menu: return ScriptKind::Menu;
    // Any other painter kind, the form painter included, counts as a window.
    default: return ScriptKind::Window;
    }
}

} // namespace

// Height comes before width here, whereas vm_CalcWindowFrameSize takes width first. Both are int
// pointers, so the compiler would not notice a swap.
void KZWS_GetMainObjectSize(const CDS_Object* painted, int* heightOut, int* widthOut)
{
    const CDS_Object& window = *painted;
    int& height = *heightOut;
    int& width = *widthOut;
    vm_CalcWindowFrameSize(window.m_wndStyle, window.m_wndExStyle, &width, &height, !window.m_szMenuName.empty(),
                           FrameSizing::RemoveFrame);
}

void KZWS_ObjectControlDelete(SurfaceContext* handle, CDS_Object* control, bool closeGroup)
{
    SurfaceContext& surface = *handle;
    CDS_Object& object = *control;
    // The field is emptied before vm_GroupClose runs, so a second call finds kNoGroup and does not
    // close the group twice. Without closeGroup the field keeps its id.
    if (closeGroup && object.m_ancestorGroup != kNoGroup)
        vm_GroupClose(SessionOf(surface), std::exchange(object.m_ancestorGroup, kNoGroup));
    if (CDS_Object* twin = std::exchange(object.m_pAncestorObject, nullptr))
        twin->Release();
    // Has to come last: if this was the final reference, the object and its fields are gone
    // afterwards.
    object.Release();
}

void KZWS_ObjectInitFonts(SurfaceContext* handle, CDS_Object* control, ControlRecord* record, LPARAM)
{
    SurfaceContext& surface = *handle;
    CDS_Object& object = *control;
    // The record's present font is what the toolbar call is given to change. Underline is then
    // taken from the tools, where hyperlinks have a setting apart from other text.
    LOGFONTW font = record->font;
    KZ_ToolBarGetFont(surface.context, surface.windows.painter, &font);
    font.lfUnderline =
        object.m_typeId == systype::StaticHyperLink ? surface.tools.hyperLinkUnderline : surface.tools.underline;
    record->font = font;

    // Stored with its sign: in a LOGFONTW a negative height measures the characters, a positive
    // one the whole cell.
    object.SetShortProperty(name::TextSize, font.lfHeight);
    object.SetShortProperty(object.m_typeId == systype::DatePicker ? name::FontWeight : name::Weight, font.lfWeight);
    object.SetShortProperty(name::FontCharSet, font.lfCharSet);
    // One byte holds the pitch in its two lowest bits and the family in its upper four. For
    // VARIABLE_PITCH | FF_SWISS, which is 0x22, the pitch property gets 2 and the family property
    // gets 2.
    object.SetShortProperty(name::FontPitch, font.lfPitchAndFamily & (FIXED_PITCH | VARIABLE_PITCH));
    object.SetShortProperty(name::FontFamily, font.lfPitchAndFamily >> 4);
    object.SetStringProperty(name::FaceName, font.lfFaceName);
    object.SetBoolProperty(name::Italic, font.lfItalic);
    object.SetBoolProperty(name::UnderLine, font.lfUnderline);
}

void KZWS_ObjectDefaultBorder(SurfaceContext* handle, CDS_Object* control)
{
    SurfaceContext& surface = *handle;
    CDS_Object& object = *control;
    const BorderRule* rule = FindBorderRule(object.m_typeId);
    if (!rule)
        return;
    // The border remembered for the group may not suit this type. A Picture offered Resizable
    // falls back to None, which is written as BorderStyle Box with Border false.
    const int remembered = surface.tools.BorderTool(rule->group);
    const int style = rule->allowed & Styles({remembered}) ? remembered : rule->fallback;
    // None and Resizable are written as Box, and the other two properties tell them apart. A
    // RichTextEdit with Resizable gets Box, Border true and Resizable true.
    if (rule->properties & kBorderStyle)
        object.SetShortProperty(name::BorderStyle,
                                style == border::None || style == border::Resizable ? border::Box : style);
    if (rule->properties & kBorder)
        object.SetBoolProperty(name::Border, style != border::None);
    if (rule->properties & kResizable)
        object.SetBoolProperty(name::Resizable, style == border::Resizable);
}

void KZWS_ObjectSubClass(SurfaceContext*, CDS_Object* control)
{
    CDS_Object& object = *control;
    const HWND window = object.ControlWindow();
    if (!window)
        return;
    ControlRecord& record = *object.m_pRecord;
    if (record.ole)
        PrepareOleContainer(record);
    if (record.noSubclass)
        return;

    shr_WindowSetDesignMode(window, true, record.borderStyle);
    // An earlier subclassing is taken off first, so that this can run again for an object whose
    // window is already subclassed or has been replaced.
    object.Unsubclass();
    object.Subclass(window);
    if (record.kind == systype::UserObject)
        shr_WindowDesignContainer(window);
    DisableInnerWindows(record);
    InvalidateRect(window, nullptr, TRUE);
}

void KZWS_SurfaceSetBackColor(SurfaceContext* handle, DWORD color)
{
    SurfaceContext& surface = *handle;
    CDS_Object* painted = surface.document.Main();
    if (!painted || painted->m_backColor == color)
        return;
    painted->m_backColor = color;
    // The new brush is in the field before the old one is deleted, so m_hbrBack does not name a
    // deleted brush in between.
    DeleteObject(std::exchange(painted->m_hbrBack, CreateSolidBrush(vm_ColorToRGB(color))));

    if (surface.windows.surface)
        RedrawWindow(surface.windows.surface, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The message is posted, not sent, so the controls handle it after this call has returned. The
    // painted object is left out because its colour was set above.
    for (const CDS_Object* object : surface.document.Controls()) {
        if (object != painted && object->ControlWindow())
            PostMessageW(object->ControlWindow(), msg::BackgroundChanged, 0, 0);
    }
    // New containers follow the painted object's colour, while the text colour remembered for them
    // stays as it was.
    KZWS_SurfaceSetToolColors(surface, ColorKind::Container, {color, surface.tools.Colors(ColorKind::Container).text});
}

DWORD KZWS_SetRVStyle(const SurfaceContext*, const CDS_Object* control)
{
    const CDS_Object& object = *control;
    using Mapping = std::pair<DWORD, DWORD>;
    // WS_CAPTION contains WS_BORDER, so a title bar brings a border even when the Border bit is
    // off.
    constexpr Mapping kFromStyle[] = {
        {style_bit::TitleBar, WS_CAPTION},    {style_bit::Border, WS_BORDER},
        {style_bit::ControlMenu, WS_SYSMENU}, {style_bit::Resizable, WS_THICKFRAME},
        {style_bit::HScrollBar, WS_HSCROLL},  {style_bit::VScrollBar, WS_VSCROLL},
        {style_bit::MaxBox, WS_MAXIMIZEBOX},  {style_bit::MinBox, WS_MINIMIZEBOX},
    };
    // These values lie in the low word of the style, which Windows leaves to the window class, so
    // they cannot clash with the WS_ bits above.
    constexpr Mapping kFromState[] = {
        {state_bit::SplitScroll, 0x1}, {state_bit::LiveScroll, 0x2}, {state_bit::RightToLeft, 0x800}};

    // The Enabled bit works in reverse, since Windows has a style for disabled windows. An enabled
    // object with just HScrollBar and LiveScroll ends as 0x46000000 | 0x00100000 | 0x2 =
    // 0x46100002.
    DWORD style =
        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (object.HasStyle(style_bit::Enabled) ? 0 : WS_DISABLED);
    for (const auto& [bit, windowStyle] : kFromStyle)
        style |= object.HasStyle(bit) ? windowStyle : 0;
    for (const auto& [bit, windowStyle] : kFromState)
        style |= object.HasState(bit) ? windowStyle : 0;
    return style;
}

bool KZWS_ScriptFollow(SurfaceContext& surface, ClassHandle handle)
{
    const ScriptSelection script{
        .object = handle, .viewCode = view_code::Script, .scriptKind = ScriptKindOf(surface), .inPlace = true};
    // Publishes once and stops there, unlike KZWS_ScriptInvoke, which shows a view and publishes
    // again when no view answers.
    return PublishToViews(surface, event::OpenScript, &script) != 0;
}

// Outside the development environment a form's button has no script to show; it has an action.
void OpenButtonAction(SurfaceContext& surface)
{
    CDS_Object* current = surface.selection.Current();
    // PF_FormRVSetAction is handed just the surface, so a sole selected object is made current for
    // the length of the call. With several selected and none current, nothing happens.
    const bool taken = !current && surface.selection.Count() == 1;
    if (taken)
        surface.selection.SetCurrent(current = surface.selection.First());
    const bool isButton =
        current && (current->m_typeId == systype::CommandButton || current->m_typeId == systype::PictureButton);
    if (isButton && current->m_hClass)
        PF_FormRVSetAction(&surface);
    // Puts back the state without a current object; one that was current beforehand is left so.
    if (taken)
        surface.selection.SetCurrent(nullptr);
}

void KZWS_ScriptInvoke(SurfaceContext* painter, const ClassHandle* scriptClass)
{
    // Copied before anything is published, because the pointer may lead into a design object, as
    // it does from KZWS_ObjectOpenScript.
    const ClassHandle handle = *scriptClass;
    SurfaceContext& surface = *painter;
    if (!surface.context->InMode(mode::Ide))
        return OpenButtonAction(surface);
    const WaitCursor wait;
    const ScriptSelection script{.object = handle, .viewCode = view_code::Script, .scriptKind = ScriptKindOf(surface)};
    // A nonzero answer means that an open view took the script, so no other view is brought up.
    if (PublishToViews(surface, event::OpenScript, &script))
        return;
    if (const auto views = FindService<IViewService>(surface.services))
        views->ShowView(view_code::Script, ViewPlacement::Bottom, nullptr);
    // Repeated for the script view that was just shown, which was not there to receive the first
    // one.
    PublishToViews(surface, event::OpenScript, &script);
}

void KZWS_ObjectOpenScript(SurfaceContext& surface, CDS_Object* object)
{
    // A null object clears the current one, and the fallback found below is not made current.
    // Outside the Ide mode OpenButtonAction then looks at the selection itself.
    surface.selection.SetCurrent(object);
    if (!object)
        object = surface.selection.FirstOr(surface.document.Main());
    if (object)
        KZWS_ScriptInvoke(&surface, &object->m_hClass);
    else
        MessageBeep(MB_OK);
    KZ_ToolBarReset(surface.context, surface.windows.painter);
}

} // namespace kz
