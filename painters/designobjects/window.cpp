/*
 * Keeps the frame of a painted window consistent with its type. A changed property goes to the
 * base class first; if the user made the change, a new type, border or title bar then sets the
 * properties that depend on it, and at the end the property rows are enabled and the surface is
 * resized. ApplyStyle copies the finished settings from the record into the object's own fields
 * and kind bits. The table of window types drives the styles, the kind bits and the values that a
 * type change sets. The MDI client colour lives outside the class variables and has its own row
 * and undo item.
 */
#include "painters/designobjects/window.h"

#include "kz/runtime/classes.h"
#include "kz/shell/context.h"
#include "painters/designobjects/object_source.h"
#include "painters/designobjects/resources.h"
#include "painters/designobjects/value_undo.h"
#include "painters/surface/object_services.h"

namespace kz {
namespace {

constexpr wchar_t kMdiColorRow[] = L"MDIClientColor";

const PropertyRows::Names kScrollRows = {L"HScrollBar",     L"VScrollBar",   L"UnitsPerLine",
                                         L"UnitsPerColumn", L"LinesPerPage", L"ColumnsPerPage"};

// What choosing a window type sets; nothing leaves the property as it is.
struct TypeTraits {
    // Several rows share one bit, so the bit alone does not tell which type was chosen.
    DWORD kind;
    // Takes the place of WS_CHILD in ComposeStyles; 0 leaves an overlapped window.
    DWORD style;
    bool titleBar; // and the control menu
    bool minBox;
    bool maxBox; // and a frame that can be sized
    std::optional<bool> paletteWindow;
    std::optional<bool> contextHelp;
};

// By WindowType.
constexpr TypeTraits kTypes[] = {
    {kind_bit::MainWindow, 0, true, true, true, false, false},
    {kind_bit::ChildWindow, WS_CHILD, false, false, false, false, false},
    {kind_bit::PopupWindow, WS_POPUP, true, true, false, std::nullopt, false},
    {kind_bit::ResponseWindow, WS_POPUP, true, false, false, false, std::nullopt},
    {kind_bit::MdiFrame, 0, true, true, true, false, false},
    {kind_bit::MdiFrameWithHelp, 0, true, true, true, false, false},
    {kind_bit::MdiFrame, 0, true, true, true, false, false},
    {kind_bit::MdiFrameWithHelp, 0, true, true, true, false, false},
};

// The modulo keeps the index within the eight rows whatever the record holds: a value of 9 reads
// row 1, the child window, and not memory past the table.
const TypeTraits& TraitsOf(WindowType type)
{
    return kTypes[static_cast<size_t>(type) % std::size(kTypes)];
}

// Reaches a field two levels down: the toolbar within the window block, then the member within the
// toolbar.
template <auto Member>
constexpr auto ToolbarField = store::Field<&WindowBlock::toolbar, Member>;

constexpr FlagProperty kFlags[] = {
    {name::TitleBar, kStyleWord, style_bit::TitleBar, WS_CAPTION},
    {name::Border, kStyleWord, style_bit::Border, WS_BORDER},
    {name::ControlMenu, kStyleWord, style_bit::ControlMenu, WS_SYSMENU},
    {name::Resizable, kStyleWord, style_bit::Resizable, WS_THICKFRAME},
    {name::MaxBox, kStyleWord, style_bit::MaxBox, WS_MAXIMIZEBOX},
    {name::MinBox, kStyleWord, style_bit::MinBox, WS_MINIMIZEBOX},
    kHScrollBarFlag,
    kVScrollBarFlag,
    RightToLeftFlag(0, WS_EX_RIGHT),
};

constexpr PropertyRule kRules[] = {
    {name::Title, store::Field<&ControlSettings::text>},
    {name::MenuName, store::Field<&WindowBlock::menuName>},
    {name::Center, store::Field<&WindowBlock::center>},
    {name::WindowType, store::Field<&WindowBlock::windowType>},
    {name::WindowState, store::Field<&WindowBlock::windowState>},
    {name::ClientEdge, store::WindowExStyle<WS_EX_CLIENTEDGE>},
    {name::PaletteWindow, store::WindowExStyle<WS_EX_PALETTEWINDOW>},
    {name::ContextHelp, store::WindowExStyle<WS_EX_CONTEXTHELP>},
    {name::ToolbarVisible, ToolbarField<&WindowToolbar::visible>},
    {name::ToolbarAlignment, ToolbarField<&WindowToolbar::alignment>},
    {name::ToolbarX, ToolbarField<&WindowToolbar::x>},
    {name::ToolbarY, ToolbarField<&WindowToolbar::y>},
    {name::ToolbarWidth, ToolbarField<&WindowToolbar::width>},
    {name::ToolbarHeight, ToolbarField<&WindowToolbar::height>},
};

// A table of its own, so that SetDefaultProperties and ApplyWindowType can loop over just the
// scroll units and set them to zero.
constexpr auto kScrollRules = ScrollUnitRules<WindowBlock>();
constexpr ControlClass kScrollingClass{.rules = kScrollRules};

constexpr ControlClass kWindowClass{
    .base = &kScrollingClass,
    .presets = has::Input,
    .traits = trait::ToolbarFont,
    .style = WS_CLIPCHILDREN,
    .keptExStyle = WS_EX_CLIENTEDGE | WS_EX_PALETTEWINDOW | WS_EX_CONTEXTHELP,
    .flags = kFlags,
    .rules = kRules,
};

} // namespace

CDS_Window::CDS_Window(IKZ_ServiceTable* services)
    : CDS_Container(services, systype::Window, kWindowClass, kind_bit::MainWindow)
{
}

// Ignores the parent and creates nothing: the object takes the surface window as its own.
HRESULT CDS_Window::CreateControl(HWND)
{
    TakeSurfaceWindow();
    return S_OK;
}

HRESULT CDS_Window::DestroyControl()
{
    // The handle is only dropped. The window belongs to the surface, which goes on using it.
    m_pRecord->window = nullptr;
    return S_OK;
}

WindowStyles CDS_Window::ComposeStyles() const
{
    WindowStyles styles = CDS_Container::ComposeStyles();
    // A WS_CHILD from the base gives way to the style of the type: a child window gets it back,
    // popup and response windows get WS_POPUP, and the main and MDI types get neither.
    styles.style = (styles.style & ~WS_CHILD) | TraitsOf(Type()).style;
    SetBits(styles.style, WS_VISIBLE, HasStyle(style_bit::Visible));
    return styles;
}

// The previous settings are not needed, since this only refreshes copies. The record and the
// object's fields get the same styles, and both must be written together or they would disagree.
HRESULT CDS_Window::ApplyStyle(const ControlSettings&)
{
    const WindowStyles styles = ComposeStyles();
    m_wndStyle = m_pRecord->style = styles.style;
    m_wndExStyle = m_pRecord->exStyle = styles.exStyle;
    m_szTitle = m_pRecord->text.c_str();
    m_szMenuName = Block().menuName.c_str();
    m_scrollUnits = Block().scroll;
    m_toolbar = Block().toolbar;
    // Clears the bits of all types before setting one, because the old type is not known here.
    // Going from popup to response would otherwise leave both bits on, and the HasKind tests in
    // EnableRows would answer for both.
    for (const TypeTraits& type : kTypes)
        m_kind &= ~type.kind;
    m_kind |= TraitsOf(Type()).kind;
    SetBits(m_kind, kind_bit::Minimized, Block().windowState == WindowState::Minimized);
    SetBits(m_kind, kind_bit::Maximized, Block().windowState == WindowState::Maximized);
    return S_OK;
}

HRESULT CDS_Window::ReadStyle(ControlRecord* record)
{
    KZ_RETURN_IF_FAILED(CDS_Container::ReadStyle(record));
    // Builds on what the base has just read, so it has to come second; it is skipped when that
    // read fails.
    return ApplyStyle(*record);
}

HRESULT CDS_Window::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_Container::SetDefaultProperties());
    // Multiplies before dividing, as 13 / 24 alone is 0 in integers. A screen of 1920 by 1080
    // pixels gives a window of 1040 by 495.
    SetSizeInPixels(GetSystemMetrics(SM_CXSCREEN) * 13 / 24, GetSystemMetrics(SM_CYSCREEN) * 11 / 24);
    m_pRecord->frameAdjusted = true;
    SetIntProperty(name::BackColor, Surface().tools.Colors(ColorKind::Container).back);
    for (const InternedName on :
         {name::TitleBar, name::ControlMenu, name::MinBox, name::MaxBox, name::Center, name::Resizable, name::Border})
        SetBoolProperty(on, true);
    // A title that is already there is kept; only an empty one gets the placeholder text.
    SetStringProperty(name::Title, m_szTitle.empty() ? LoadText(text::UntitledWindow) : m_szTitle);
    SetStringProperty(name::Icon, L"AppIcon!");
    SetBoolProperty(name::HScrollBar, false);
    SetBoolProperty(name::VScrollBar, false);
    for (const PropertyRule& scrollUnit : kScrollRules)
        SetShortProperty(scrollUnit.property, 0);
    return S_OK;
}

HRESULT CDS_Window::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    // On the surface the window always lies at the origin.
    if (NameIsAnyOf(property, {name::X, name::Y, name::Icon}))
        return S_OK;
    // Has to be read before the base stores the new value, or the comparison further down would
    // see the new type on both sides and the client class would never be updated.
    const bool wasMdiFrame = IsMdiFrame(Type());
    const HRESULT result = CDS_Container::OnPropertyChanged(variable, property);
    // A new size changes neither the type, the rows nor the frame, so the rest is skipped.
    if (NameIsAnyOf(property, {name::Width, name::Height}))
        return result;

    if (wasMdiFrame != IsMdiFrame(Type()))
        UpdateMdiClientClass();
    if (NameEquals(property, name::Border))
        Surface().tools.stale |= tool_flag::Border;
    // Only an edit by the user pulls other properties along. A change from elsewhere sets its own
    // value and leaves the dependent ones as they are.
    if (IsUserEdit()) {
        if (NameEquals(property, name::WindowType))
            ApplyWindowType();
        else if (NameEquals(property, name::Border))
            UpdateBorderProperties();
        else if (NameEquals(property, name::TitleBar))
            UpdateTitleBarProperties();
    }
    // Comes after the dependent properties have been set, so that the rows follow the final flags.
    EnableRows();
    // Outside the development environment only the theme switches decide over their tab colours.
    if (const auto kind = DockingRows::ThemeSwitchKind(property); kind && !Surface().context->InMode(mode::Ide))
        m_docking.EnableTabColors(*this, *kind, Type() >= WindowType::MdiDock);
    // Only the frame settings change the room that the surface takes.
    if (NameIsAnyOf(property, {name::TitleBar, name::MenuName, name::HScrollBar, name::VScrollBar, name::Resizable,
                               name::Border, name::WindowType, name::ClientEdge, name::PaletteWindow}))
        ResizeSurface();
    return result;
}

// Expects the kind bits to be those of the new type already, since the menu and scroll steps test
// them. Choosing a popup, for example, turns on the title bar, control menu, minimize box and
// border, turns off the maximize box, sizing and context help, and leaves the palette setting
// alone because its trait is empty.
void CDS_Window::ApplyWindowType()
{
    const TypeTraits& type = TraitsOf(Type());
    SetBoolProperty(name::TitleBar, type.titleBar);
    SetBoolProperty(name::ControlMenu, type.titleBar);
    SetBoolProperty(name::MinBox, type.minBox);
    SetBoolProperty(name::MaxBox, type.maxBox);
    SetBoolProperty(name::Resizable, type.maxBox);
    SetBoolProperty(name::Border, true);
    if (type.paletteWindow)
        SetBoolProperty(name::PaletteWindow, *type.paletteWindow);
    if (type.contextHelp)
        SetBoolProperty(name::ContextHelp, *type.contextHelp);
    if (HasKind(kind_bit::ChildWindow | kind_bit::ResponseWindow))
        SetStringProperty(name::MenuName, L"");
    // EnableRows turns the scroll rows off for a response window, so a value left behind here
    // could no longer be changed there.
    if (HasKind(kind_bit::ResponseWindow)) {
        SetBoolProperty(name::HScrollBar, false);
        SetBoolProperty(name::VScrollBar, false);
        for (const PropertyRule& scrollUnit : kScrollRules)
            SetShortProperty(scrollUnit.property, 0);
    }
}

// Creates the client class when the type has become an MDI frame and the group has none. When the
// type has stopped being one, the class is deleted only if it really is an MDI client and is not
// inherited: another class may bear the name, and an inherited one belongs to the ancestor.
void CDS_Window::UpdateMdiClientClass()
{
    const ClassHandle client = vm_ClassFind(m_pSession, m_groupId, kMdiClientName);
    if (IsMdiFrame(Type()) && !client)
        vm_ClassCreate(m_pSession, m_groupId, kMdiClientName, systype::MdiClient, m_hClass.index);
    else if (!IsMdiFrame(Type()) && vm_ClassGetType(m_pSession, client) == systype::MdiClient
             && !vm_ClassIsInherited(m_pSession, client))
        vm_ClassDelete(m_pSession, client);
}

// Without a border both sizing and the title bar go. A response window loses sizing even when it
// has a border.
void CDS_Window::UpdateBorderProperties()
{
    const bool border = HasStyle(style_bit::Border);
    if (!border || HasKind(kind_bit::ResponseWindow))
        SetBoolProperty(name::Resizable, false);
    if (!border)
        SetBoolProperty(name::TitleBar, false);
}

// With a title bar, a response window loses only the minimize and maximize boxes, and any other
// type loses only context help. Without one, the title text, control menu, both boxes and context
// help all go.
void CDS_Window::UpdateTitleBarProperties()
{
    const bool titleBar = HasStyle(style_bit::TitleBar);
    const bool response = HasKind(kind_bit::ResponseWindow);
    if (!titleBar) {
        SetStringProperty(name::Title, L"");
        SetBoolProperty(name::ControlMenu, false);
    }
    if (!titleBar || response) {
        SetBoolProperty(name::MinBox, false);
        SetBoolProperty(name::MaxBox, false);
    }
    if (!titleBar || !response)
        SetBoolProperty(name::ContextHelp, false);
}

// Works each row out anew from the type and two flags, so it can be called after any change. For a
// main window with border and title bar, the Border and TitleBar rows are off, as that type always
// has both, while Title, MinBox and Resizable can be edited.
void CDS_Window::EnableRows() const
{
    const bool response = HasKind(kind_bit::ResponseWindow);
    const bool childOrPopup = HasKind(kind_bit::ChildWindow | kind_bit::PopupWindow);
    const bool border = HasStyle(style_bit::Border);
    const bool titleBar = HasStyle(style_bit::TitleBar);
    m_rows.Enable(kMdiColorRow, IsMdiFrame(Type()));
    m_rows.Enable(L"MenuName", !HasKind(kind_bit::ChildWindow) && !response);
    m_rows.Enable(L"Border", childOrPopup);
    m_rows.Enable(L"PaletteWindow", HasKind(kind_bit::PopupWindow));
    m_rows.Enable(kScrollRows, !response);
    m_rows.Enable(L"TitleBar", (childOrPopup || response) && border);
    m_rows.Enable(L"Resizable", border && !response);
    m_rows.Enable({L"Title", L"ControlMenu"}, titleBar);
    m_rows.Enable({L"MinBox", L"MaxBox"}, titleBar && !response);
    m_rows.Enable(L"ContextHelp", titleBar && response);
    if (Surface().context->InMode(mode::Ide))
        m_docking.Enable(*this, Type() >= WindowType::MdiDock);
}

void CDS_Window::ResizeSurface() const
{
    if (!OwnsSurfaceWindow())
        return;
    Surface().windows.InvalidateLayout();
    // The size is often the same as before. SWP_FRAMECHANGED makes Windows work out the client
    // area again even then, which a new border or scroll bar needs.
    SetWindowPos(m_pRecord->window, nullptr, 0, 0, m_pRecord->width, m_pRecord->height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CDS_Window::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_Container::AddExtraProperties(list, several);
    if (Surface().painterKind != PainterKind::Form) {
        m_rows.Add(list, kMdiColorRow, text::MdiColorRow);
        // No class variable feeds this row, so it is filled by hand from the member.
        m_rows.SetInt(kMdiColorRow, m_mdiColor);
    }
    m_rows.Find(list, {L"MenuName", L"Border", L"TitleBar", L"ControlMenu", L"Resizable", L"Title", L"MinBox",
                       L"MaxBox", L"ContextHelp", L"PaletteWindow"});
    m_rows.Find(list, kScrollRows);
    m_docking.Add(list);
    // Each variant shows one docking kind and state at a time: the rows of the others have the same labels.
    if (Surface().context->InMode(mode::Ide))
        m_docking.ShowChosen(list);
    // Has to come last, since it can only enable rows that have been added or found above.
    EnableRows();
}

void CDS_Window::OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several)
{
    CDS_Container::OnExtraPropertyChanged(list, item, several);
    if (m_docking.IsSelector(item))
        m_docking.ShowChosen(list);
    // Empty for a change in any other row, and then nothing is recorded or set.
    if (const auto chosen = m_rows.Is(item, kMdiColorRow) ? m_rows.Int(kMdiColorRow) : std::nullopt) {
        // Captures nothing, so that it converts to the function pointer the undo item takes. It
        // passes true because undo and redo must also bring the row up to date; a direct edit
        // passes false, as the row shows the value already.
        const auto apply = [](CDS_Object& window, const RuntimeColor& value) {
            CDS_WindowSetMDIClientColor(window, value, true);
        };
        // Has to come before the new colour is set, while m_mdiColor still holds the old one.
        Undo().Add(MakeCom<CKZWS_UndoMDIColor>(*this, apply, m_mdiColor, *chosen).Get());
        SetMdiClientColor(*chosen, false);
    }
}

void CDS_Window::SetMdiClientColor(RuntimeColor value, bool updateView)
{
    m_mdiColor = value;
    if (updateView)
        m_rows.SetInt(kMdiColorRow, value);
    // Undo and redo pass through here too, so they also mark the document as modified.
    Surface().document.MarkModified();
}

// The cast is not checked: the object has to be a CDS_Window, as it is for the undo items made
// above.
void CDS_WindowSetMDIClientColor(CDS_Object& window, RuntimeColor value, bool updateView)
{
    static_cast<CDS_Window&>(window).SetMdiClientColor(value, updateView);
}

} // namespace kz
