/*
 * Describes the button-like controls as ControlClass tables and overrides only what the tables
 * cannot express. ApplyStyle copies the design flags into the type's own block of the control
 * record and then lets CDS_DragObject restyle the window. ComposeStyles adds the button type,
 * which depends on several settings at once, to the styles of the base class. Group boxes have a
 * fixed type and need the table alone.
 */
#include "painters/designobjects/buttons.h"

#include "kz/runtime/control_styles.h"
#include "support/handles.h"

namespace kz {
namespace {

constexpr FlagProperty kRightToLeft = RightToLeftFlag(BS_RIGHT, WS_EX_RTLREADING);

// Neither flag names a window style. They take effect through the block that ApplyStyle fills and
// PushButtonStyle reads.
constexpr FlagProperty kCommandButtonFlags[] = {
    {name::Cancel, kStyleWord, style_bit::Cancel},
    {name::Default, kStyleWord, style_bit::Default},
};

constexpr PropertyRule kCommandButtonRules[] = {{name::FlatStyle, store::Field<&ButtonBlock::flatStyle>}};

// A radio button has no third state, and so neither of the last two properties.
constexpr FlagProperty kCheckFlags[] = {
    {name::Automatic, kStyleWord, style_bit::Automatic},
    {name::Checked, kStyleWord, style_bit::Checked},
    {name::LeftText, kStyleWord, style_bit::LeftText, BS_LEFTTEXT},
    kRightToLeft,
    {name::ThreeState, kStateWord, state_bit::ThreeState},
    {name::ThirdState, kStateWord, state_bit::ThirdState},
};

// Shared by check boxes and radio buttons. It names no button style, because ComposeStyles chooses
// that by type id.
constexpr ControlClass kCheckClass{
    .presets = has::Text,
    .traits = trait::ToolbarLook | trait::FocusesSurface,
    .flags = kCheckFlags,
    .fade = Fade::Text,
    .dialogUnits = {50, 10},
    .colors = ColorKind::Label,
};

// BS_GROUPBOX is constant here, so no ComposeStyles override is needed. The flags are a span of
// length 1 over the single shared constant.
constexpr ControlClass kGroupBoxClass{
    .presets = has::Text,
    .traits = trait::ToolbarLook | trait::FocusesSurface,
    .style = BS_GROUPBOX,
    .flags = {&kRightToLeft, 1},
    .rebuild = Rebuild::OnNewStyle,
    .fade = Fade::Text,
    .dialogUnits = {60, 50},
    .colors = ColorKind::Label,
};

} // namespace

// This is also the default argument of the constructor, so a derived class can pass a table of its
// own.
const ControlClass CDS_CommandButton::kClass{
    .presets = has::Text,
    .traits = trait::ToolbarFont | trait::FocusesSurface,
    .flags = kCommandButtonFlags,
    .rules = kCommandButtonRules,
    .fade = Fade::Text,
    .dialogUnits = {50, 14},
};

CDS_CommandButton::CDS_CommandButton(IKZ_ServiceTable* services, TypeId type, const ControlClass& controlClass)
    : CDS_DragObject(services, type, controlClass)
{
}

WindowStyles CDS_CommandButton::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    // The result depends on the record's block, not on the design flags, so the block has to be
    // current.
    styles.style |= PushButtonStyle(m_typeId, m_pRecord->Block<ButtonBlock>());
    return styles;
}

HRESULT CDS_CommandButton::ApplyStyle(const ControlSettings& previous)
{
    // The block is filled before the base class is called, because ComposeStyles derives the
    // button style from it.
    auto& block = m_pRecord->Block<ButtonBlock>();
    block.cancel = HasStyle(style_bit::Cancel);
    block.isDefault = HasStyle(style_bit::Default);
    return CDS_DragObject::ApplyStyle(previous);
}

LRESULT CDS_CommandButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The button type is a number within the mask, not a set of bits, hence the comparison:
    // BS_DEFPUSHBUTTON (1) shares a bit with BS_OWNERDRAW (0xB).
    if (message != WM_PAINT || (m_pRecord->style & BS_TYPEMASK) != BS_OWNERDRAW)
        return CDS_DragObject::WindowProc(message, wParam, lParam);
    // An owner-drawn button is not faded.
    const ScopedValue opaque(m_pRecord->transparency, 0);
    // The base class paints while the transparency is held at 0.
    return CDS_DragObject::WindowProc(message, wParam, lParam);
}

WindowStyles CDS_CheckButton::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    // The type id lets one function serve both controls; the automatic and three-state flags
    // select the variant.
    styles.style |= CheckButtonStyle(m_typeId, HasStyle(style_bit::Automatic), HasState(state_bit::ThreeState));
    return styles;
}

HRESULT CDS_CheckButton::ApplyStyle(const ControlSettings& previous)
{
    const bool checked = HasStyle(style_bit::Checked);
    // Checked wins over the third state: with both flags set the block becomes {true, false}, and
    // with the third state alone {false, true}.
    m_pRecord->Block<CheckBlock>() = {checked, HasState(state_bit::ThirdState) && !checked};
    const HRESULT result = CDS_DragObject::ApplyStyle(previous);
    // The third state shows only once the style allows it.
    vm_ControlRefresh(Host(), m_pRecord);
    // The refresh does not change the answer, which is that of the base class.
    return result;
}

HRESULT CDS_CheckButton::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    // A new control starts with its text on the left when the current alignment is right. This
    // comes after the general defaults and is skipped when they fail.
    return SetBoolProperty(name::LeftText, CurrentAlignment() == Alignment::Right);
}

CDS_CheckBox::CDS_CheckBox(IKZ_ServiceTable* services) : CDS_CheckButton(services, systype::CheckBox, kCheckClass) {}

CDS_RadioButton::CDS_RadioButton(IKZ_ServiceTable* services)
    : CDS_CheckButton(services, systype::RadioButton, kCheckClass, 0)
{
}

CDS_GroupBox::CDS_GroupBox(IKZ_ServiceTable* services) : CDS_DragObject(services, systype::GroupBox, kGroupBoxClass) {}

} // namespace kz
