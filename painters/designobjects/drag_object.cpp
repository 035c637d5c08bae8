#include "painters/designobjects/drag_object.h"

#include "kz/devservices/cell_grid.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/control_styles.h"
#include "kz/shell/toolbars.h"
#include "painters/surface/object_services.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kGroupBoxRecordProperty[] = L"CTLDATA";
constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
constexpr int kPointsPerInch = 72;

using ControlFont = store::Font<&ControlSettings::font>;

void StoreUnderline(CDS_Object& object, IMT_VariableQuery& value)
{
    SurfaceContext& surface = object.Surface();
    const bool isLink = object.m_typeId == systype::StaticHyperLink;
    object.m_pRecord->font.lfUnderline = CDS_Object::GetFlag(value);
    (isLink ? surface.tools.hyperLinkUnderline : surface.tools.underline) = CDS_Object::GetFlag(value);
}

void StoreDragAuto(CDS_Object& object, IMT_VariableQuery& value)
{
    object.m_pRecord->dragAuto = CDS_Object::GetFlag(value);
    if (object.IsPaintedObject())
        SetBits(object.m_kind, kind_bit::DragAuto, object.m_pRecord->dragAuto);
}

void StoreBringToTop(CDS_Object& object, IMT_VariableQuery& value)
{
    object.m_pRecord->bringToTop = CDS_Object::GetFlag(value);
    SetBits(object.m_state, state_bit::BringToTop, object.m_pRecord->bringToTop);
}

// The control paints its whole face again, faded or not, so it is not erased first.
void StoreTransparency(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&ControlSettings::transparency>(object, value);
    if (const HWND window = object.ControlWindow())
        InvalidateRect(window, nullptr, FALSE);
}

constexpr PropertyRule kControlRules[] = {
    {name::TextSize, ControlFont::Number<&LOGFONTW::lfHeight>, Effect::Update, tool_flag::Font},
    {name::Weight, ControlFont::Number<&LOGFONTW::lfWeight>, Effect::Update, tool_flag::Font},
    {name::FontWeight, ControlFont::Number<&LOGFONTW::lfWeight>, Effect::Update, tool_flag::Font},
    {name::FontCharSet, ControlFont::Number<&LOGFONTW::lfCharSet>, Effect::Update, tool_flag::Font},
    {name::FontPitch, ControlFont::Pitch, Effect::Update, tool_flag::Font},
    {name::FontFamily, ControlFont::Family, Effect::Update, tool_flag::Font},
    {name::FaceName, ControlFont::Face, Effect::Update, tool_flag::Font},
    {name::Italic, ControlFont::Flag<&LOGFONTW::lfItalic>, Effect::Update, tool_flag::Font},
    {name::UnderLine, StoreUnderline, Effect::Update, tool_flag::Font},
    {name::TextColor, store::Field<&ControlSettings::textColor>, Effect::Update, tool_flag::Colors},
    {name::BackColor, store::Field<&ControlSettings::backColor>, Effect::Update, tool_flag::Colors},
    {name::Pointer, store::ObjectText<&CDS_Object::m_pszPointer>, Effect::None},
    {name::DragIcon, store::ObjectText<&CDS_Object::m_pszDragIcon>, Effect::None},
    {name::DragAuto, StoreDragAuto, Effect::None},
    {name::BringToTop, StoreBringToTop, Effect::None},
    {name::TabOrder, store::Field<&ControlSettings::tabOrder>, Effect::None},
    {name::GridRow, store::Field<&ControlSettings::gridRow>, Effect::None},
    {name::GridColumn, store::Field<&ControlSettings::gridColumn>, Effect::None},
    {name::Accelerator, store::Field<&ControlSettings::accelerator>},
    {name::BorderStyle, store::Field<&ControlSettings::borderStyle>, Effect::Restyle, tool_flag::Border},
    {name::Transparency, StoreTransparency, Effect::None},
};

constexpr CommandId kAlignTools[] = {cmd::TextLeft, cmd::TextCenter, cmd::TextRight};

bool LacksDoubleClicks(TypeId type)
{
    return type == systype::HProgressBar || type == systype::VProgressBar || type == systype::HTrackBar
           || type == systype::VTrackBar || type == systype::MonthCalendar || type == systype::DatePicker;
}

// The room that a control needs beside its text, in half characters; nothing for one that does not grow with it.
std::optional<int> TextMargin(TypeId type)
{
    switch (type) {
    case systype::StaticText:
    case systype::StaticHyperLink: return 1;
    case systype::CommandButton: return 4;
    case systype::CheckBox:
    case systype::GroupBox:
    case systype::RadioButton: return 6;
    default: return std::nullopt;
    }
}

struct TextSize {
    TEXTMETRICW metrics{};
    SIZE extent{};
};

TextSize MeasureText(HWND window, LOGFONTW description, std::wstring_view sample)
{
    const WindowDC dc(window);
    description.lfHeight = -MulDiv(std::abs(description.lfHeight), GetDeviceCaps(dc, LOGPIXELSY), kPointsPerInch);
    const UniqueFont font(CreateFontIndirectW(&description));
    const SelectedObject selected(dc, font.get());
    TextSize size;
    GetTextMetricsW(dc, &size.metrics);
    GetTextExtentPoint32W(dc, sample.data(), static_cast<int>(sample.size()), &size.extent);
    return size;
}

template <class Visit>
void ForEachFlag(const ControlClass& controlClass, Visit visit)
{
    for (const ControlClass* level = &controlClass; level; level = level->base)
        std::ranges::for_each(level->flags, visit);
}

} // namespace

CDS_DragObject::CDS_DragObject(IKZ_ServiceTable* services, TypeId type, const ControlClass& controlClass, DWORD kind)
    : CDS_WindowObject(services, type, kind), m_class(controlClass)
{
}

HRESULT CDS_DragObject::CreateControl(HWND parent)
{
    if (m_pRecord->window)
        return E_FAIL;
    StoreStyles(*m_pRecord);
    if (!vm_ControlCreate(Host(), m_pRecord, parent))
        return E_FAIL;
    if (HasState(state_bit::BringToTop))
        SetWindowPos(m_pRecord->window, HWND_TOP, 0, 0, 0, 0, kKeepPlace);
    SubclassNewWindow();
    return S_OK;
}

void CDS_DragObject::SubclassNewWindow()
{
    const HWND window = m_pRecord->window;
    PlaceInGrid();
    if (LacksDoubleClicks(m_typeId))
        SetClassLongPtrW(window, GCL_STYLE, GetClassLongPtrW(window, GCL_STYLE) | CS_DBLCLKS);
    if (m_typeId == systype::GroupBox)
        SetPropW(window, kGroupBoxRecordProperty, m_pRecord);
    KZWS_ObjectSubClass(&Surface(), this);
}

void CDS_DragObject::PlaceInGrid()
{
    const HWND surfaceWindow = Surface().windows.surface;
    if (!Surface().grid.cells || GetParent(m_pRecord->window) != surfaceWindow)
        return;
    int row = m_pRecord->gridRow - 1;
    int column = m_pRecord->gridColumn - 1;
    if ((row < 0 || column < 0) && uis_GridCellFromPoint(surfaceWindow, {m_pRecord->x, m_pRecord->y}, &row, &column)) {
        SetShortProperty(name::GridRow, row + 1);
        SetShortProperty(name::GridColumn, column + 1);
    }
    uis_GridPlaceControl(surfaceWindow, m_pRecord->window, row, column);
}

HRESULT CDS_DragObject::DestroyControl()
{
    const HWND window = m_pRecord->window;
    if (!window)
        return E_FAIL;
    if (Surface().grid.cells)
        uis_GridRemoveControl(Surface().windows.surface, window);
    RemovePropW(window, kGroupBoxRecordProperty);
    Unsubclass();
    vm_ControlReleaseWindow(m_pRecord);
    DestroyWindow(window);
    return S_OK;
}

void CDS_DragObject::RebuildControl()
{
    const HWND old = m_pRecord->window;
    if (!old)
        return;
    const HWND parent = GetParent(old);
    const HWND above = HasTrait(trait::RebuildsOnTop) ? HWND_TOP : GetWindow(old, GW_HWNDPREV);
    CDS_DragObject::DestroyControl();
    if (!vm_ControlCreate(Host(), m_pRecord, parent))
        return;
    SetWindowPos(m_pRecord->window, above, 0, 0, 0, 0, kKeepPlace);
    SubclassNewWindow();
}

WindowStyles CDS_DragObject::ComposeStyles() const
{
    WindowStyles styles{WS_CHILD | WS_CLIPSIBLINGS | m_class.style | (m_pRecord->style & m_class.keptStyle),
                        m_pRecord->exStyle & m_class.keptExStyle};
    SetBits(styles.style, WS_VISIBLE, IsShown() || IsPaintedObject());
    SetBits(styles.style, WS_DISABLED, HasStyle(style_bit::HasEnabled) && !HasStyle(style_bit::Enabled));
    ForEachFlag(m_class, [&](const FlagProperty& row) {
        if (this->*row.word & row.flag) {
            styles.style |= row.style;
            styles.exStyle |= row.exStyle;
        }
    });
    return styles;
}

bool CDS_DragObject::StoreStyles(const ControlSettings& previous)
{
    WindowStyles styles = ComposeStyles();
    if (!DrawsOwnBorder(m_typeId)) {
        styles.style = shr_BorderAdjustStyle(styles.style, m_pRecord->borderStyle);
        styles.exStyle = shr_BorderAdjustExStyle(styles.exStyle, m_pRecord->borderStyle);
    }
    // A window is shown and hidden without being restyled.
    const bool changed = ((styles.style ^ previous.style) & ~WS_VISIBLE) || styles.exStyle != previous.exStyle;
    m_pRecord->style = styles.style;
    m_pRecord->exStyle = styles.exStyle;
    return changed;
}

HRESULT CDS_DragObject::ApplyStyle(const ControlSettings& previous)
{
    const bool restyled = StoreStyles(previous) || previous.borderStyle != m_pRecord->borderStyle;
    if (!m_pRecord->window)
        return S_OK;
    if (m_class.rebuild == Rebuild::Always || (m_class.rebuild == Rebuild::OnNewStyle && restyled)) {
        RebuildControl();
        return S_OK;
    }
    if (restyled)
        ApplyStylesInPlace();
    if (previous.block != m_pRecord->block)
        vm_ControlRefresh(Host(), m_pRecord);
    vm_ControlUpdate(Host(), m_pRecord);
    return S_OK;
}

void CDS_DragObject::ApplyStylesInPlace()
{
    const HWND window = m_pRecord->window;
    const DWORD shown = GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongW(window, GWL_STYLE, (m_pRecord->style & ~WS_VISIBLE) | shown);
    SetWindowLongW(window, GWL_EXSTYLE, m_pRecord->exStyle);
    if (DrawsOwnBorder(m_typeId))
        SendMessageW(window, BM_SETSTYLE, LOWORD(m_pRecord->style), TRUE);
    shr_BorderApplyWindow(window, m_pRecord->borderStyle);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kKeepPlace | SWP_NOZORDER | SWP_FRAMECHANGED);
}

HRESULT CDS_DragObject::ReadStyle(ControlRecord* record)
{
    m_style |= m_class.presets;
    KZ_RETURN_IF_FAILED(CDS_WindowObject::ReadStyle(record));
    ForEachFlag(m_class,
                [&](const FlagProperty& row) { SetBits(this->*row.word, row.flag, BoolProperty(row.property)); });
    return S_OK;
}

HRESULT CDS_DragObject::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_WindowObject::SetDefaultProperties());
    if (HasTrait(trait::ToolbarFont))
        KZWS_ObjectInitFonts(&Surface(), this, m_pRecord, 0);
    if (HasTrait(trait::ToolbarBorder))
        KZWS_ObjectDefaultBorder(&Surface(), this);
    if (m_class.dialogUnits.cx > 0) {
        const SIZE size = DialogUnitsToSize(m_class.dialogUnits);
        SetShortProperty(name::Height, size.cy);
        SetShortProperty(name::Width, size.cx);
    }
    if (m_class.colors) {
        const ToolColors colors = Surface().tools.Colors(*m_class.colors);
        SetIntProperty(name::BackColor, colors.back);
        SetIntProperty(name::TextColor, colors.text);
    }
    return S_OK;
}

SIZE CDS_DragObject::DialogUnitsToSize(SIZE dialogUnits) const
{
    const TEXTMETRICW metrics = MeasureText(Surface().windows.sheet, m_pRecord->font, L"").metrics;
    const int width = (dialogUnits.cx * (metrics.tmAveCharWidth + 1) + 2) / 4;
    const int height = (dialogUnits.cy * metrics.tmHeight + 4) / 8;
    return {vm_PixelsToUnits(width, UnitConversion::XToUnits), vm_PixelsToUnits(height, UnitConversion::YToUnits)};
}

HRESULT CDS_DragObject::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (OnClassPropertyChanged(variable, property))
        return S_OK;
    if (HasTrait(trait::Framed)) {
        if (NameEquals(property, name::Border)) {
            OnBorderChanged(GetFlag(variable));
            return S_OK;
        }
        if (NameEquals(property, name::BorderStyle) && !HasStyle(style_bit::Border))
            return S_OK;
    }
    if (NameEquals(property, name::Text)) {
        OnTextChanged(variable);
        return S_OK;
    }
    if (!ApplyRule(kControlRules, variable, property))
        return CDS_WindowObject::OnPropertyChanged(variable, property);
    if (NameEquals(property, name::Accelerator))
        m_accelerator.Refresh();
    return S_OK;
}

bool CDS_DragObject::OnClassPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    for (const ControlClass* level = &m_class; level; level = level->base) {
        if (ApplyRule(level->rules, variable, property))
            return true;
        for (const FlagProperty& row : level->flags) {
            if (NameEquals(property, row.property)) {
                Restyle([&] { SetBits(this->*row.word, row.flag, GetFlag(variable)); });
                return true;
            }
        }
    }
    return false;
}

void CDS_DragObject::OnBorderChanged(bool border)
{
    Restyle([&] {
        SetBits(m_style, style_bit::Border, border);
        m_pRecord->borderStyle = border ? IntProperty(name::BorderStyle) : border::None;
    });
    Surface().tools.stale |= tool_flag::Border;
}

void CDS_DragObject::OnTextChanged(IMT_VariableQuery& variable)
{
    const std::wstring newText = GetText(variable);
    m_pRecord->text = newText.c_str();
    if (!m_pRecord->window)
        return;
    SetWindowTextW(m_pRecord->window, newText.c_str());
    // Buttons paint their whole face; what shows through an external visual's children must be erased.
    const bool paintsWholeFace = m_typeId == systype::CheckBox || m_typeId == systype::CommandButton
                                 || m_typeId == systype::RadioButton || m_typeId == systype::PictureButton;
    const bool erase = !paintsWholeFace || Surface().document.Main()->HasKind(kind_bit::ExternalVisual);
    InvalidateRect(m_pRecord->window, nullptr, erase);
    if (IsUserEdit() && !Surface().document.Main()->HasKind(kind_bit::StandardVisual))
        WidenToText();
    if (KZ_ToolBarEditIsEnabled(Surface().context, Surface().windows.painter))
        KZ_ToolBarSetEdit(Surface().context, Surface().windows.painter, newText.c_str(), TRUE);
}

void CDS_DragObject::WidenToText()
{
    const auto margin = TextMargin(m_typeId);
    if (!margin)
        return;
    const TextSize size = MeasureText(m_pRecord->window, m_pRecord->font, m_pRecord->text.c_str());
    const int needed = size.extent.cx + size.metrics.tmAveCharWidth * *margin / 2;
    if (m_pRecord->width < needed)
        SetShortProperty(name::Width, std::min<int>(vm_PixelsToUnits(needed, UnitConversion::XToUnits), SHRT_MAX));
}

void CDS_DragObject::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_WindowObject::AddExtraProperties(list, several);
    if (HasTrait(trait::Accelerator))
        m_accelerator.Add(*this, list, several);
}

void CDS_DragObject::OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several)
{
    CDS_WindowObject::OnExtraPropertyChanged(list, item, several);
    m_accelerator.OnChanged(item);
}

void CDS_DragObject::ReadAlignment(Alignment alignment)
{
    SetBits(m_style, style_bit::AlignCenter, alignment == Alignment::Center);
    SetBits(m_style, style_bit::AlignRight, alignment == Alignment::Right);
}

void CDS_DragObject::TakeAlignment(CDS_Object& object, Alignment alignment)
{
    static_cast<CDS_DragObject&>(object).ReadAlignment(alignment);
    const auto index = static_cast<size_t>(alignment);
    object.Surface().tools.align = index < std::size(kAlignTools) ? kAlignTools[index] : cmd::TextLeft;
    object.Surface().tools.stale |= tool_flag::Alignment;
}

Alignment CDS_DragObject::CurrentAlignment(Alignment whenNone) const
{
    const auto* tool = std::ranges::find(kAlignTools, Surface().tools.align);
    return tool == std::end(kAlignTools) ? whenNone : static_cast<Alignment>(tool - kAlignTools);
}

} // namespace kz
