/*
 * Describes the edit controls largely through tables: flags pair a property with a record bit and
 * a window style, rules store a property in the control's block, and a ControlClass ties them to
 * traits and a rebuild policy. Single-line and multi-line edits share kEditClass and the methods
 * of CDS_Edit. Ink and rich text edits derive from CDS_DragObject directly and keep their settings
 * in blocks of their own. A choice such as alignment goes from the property into a style word when
 * it is stored, and from there to the window in ComposeStyles.
 */
#include "painters/designobjects/edits.h"

#include "painters/surface/invalidate.h"
#include "painters/surface/style_tools.h"

namespace kz {
namespace {

constexpr unsigned kEditTraits = trait::Framed | trait::Accelerator | trait::RefusesFocus | trait::ToolbarLook;

struct StyleOfFlag {
    DWORD flag;
    DWORD style;
};

// The rows are tested independently, so two flags that exclude each other would both reach the
// window. Whoever stores the flags has to keep them exclusive, as TakeTextCase does for the two
// cases.
constexpr StyleOfFlag kChoiceStyles[] = {
    {style_bit::AlignCenter, ES_CENTER},
    {style_bit::AlignRight, ES_RIGHT},
    {style_bit::LowerCase, ES_LOWERCASE},
    {style_bit::UpperCase, ES_UPPERCASE},
};

// Writes both bits whatever the value: going from Lower to Upper clears the first and sets the
// second, and a value that is neither clears both.
void TakeTextCase(CDS_Object& object, TextCase textCase)
{
    SetBits(object.m_style, style_bit::LowerCase, textCase == TextCase::Lower);
    SetBits(object.m_style, style_bit::UpperCase, textCase == TextCase::Upper);
}

void StoreTextCase(CDS_Object& object, IMT_VariableQuery& value)
{
    TakeTextCase(object, static_cast<TextCase>(CDS_Object::GetShort(value)));
}

// The object takes the alignment before the surface is told, so the order of the two calls matters
// to whatever reads the object in the second one.
void StoreAlignment(CDS_Object& object, IMT_VariableQuery& value)
{
    CDS_DragObject::TakeAlignment(object, static_cast<Alignment>(CDS_Object::GetShort(value)));
    KZWS_UtilSetCurrentAlign(&object.Surface());
}

// HideSelection is a bit of the state word and names no window style, unlike AutoHScroll, which
// brings ES_AUTOHSCROLL.
constexpr FlagProperty kEditFlags[] = {
    {name::AutoHScroll, kStyleWord, style_bit::AutoHScroll, ES_AUTOHSCROLL},
    {name::HideSelection, kStateWord, state_bit::HideSelection},
};

constexpr PropertyRule kEditRules[] = {
    {name::TextCase, StoreTextCase},
    {name::Limit, store::Field<&EditBlock::limit>},
    {name::DisplayOnly, store::Field<&EditBlock::displayOnly>},
};

constexpr ControlClass kEditClass{.flags = kEditFlags, .rules = kEditRules};

// Right to left is expressed here by extended styles alone, hence the 0 for the ordinary style;
// the multi-line flags use ES_RIGHT and put the scroll bar on the left.
constexpr FlagProperty kSingleLineFlags[] = {
    {name::Password, kStyleWord, style_bit::Password, ES_PASSWORD},
    RightToLeftFlag(0, WS_EX_RTLREADING | WS_EX_RIGHT),
};

constexpr ControlClass kSingleLineClass{
    .base = &kEditClass,
    .presets = has::Text,
    .traits = kEditTraits | trait::RebuildsOnTop,
    .flags = kSingleLineFlags,
    .rebuild = Rebuild::OnNewStyle,
    .fade = Fade::Text,
    .dialogUnits = {50, 14},
    .colors = ColorKind::Input,
};

constexpr FlagProperty kMultiLineFlags[] = {
    kHScrollBarFlag,
    kVScrollBarFlag,
    {name::AutoVScroll, kStyleWord, style_bit::AutoVScroll, ES_AUTOVSCROLL},
    RightToLeftFlag(ES_RIGHT, WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR),
};

// The setting is held twice, in the block and as a state bit, and both are written together.
// ReadStyle derives the bit from the block again when a record is read.
void StoreIgnoreDefaultButton(CDS_Object& object, IMT_VariableQuery& value)
{
    object.m_pRecord->Block<EditBlock>().ignoreDefaultButton = CDS_Object::GetFlag(value);
    SetBits(object.m_state, state_bit::IgnoreDefaultButton, CDS_Object::GetFlag(value));
}

constexpr PropertyRule kMultiLineRules[] = {
    {name::Alignment, StoreAlignment},
    {name::TabStop, store::Field<&EditBlock::tabStops>, Effect::None},
    {name::IgnoreDefaultButton, StoreIgnoreDefaultButton},
};

// An ink edit has no part in kChoiceStyles, so its alignment is turned into ES_ bits at once and
// kept in the block's editStyle. Any alignment other than Center and Right clears both bits. The
// base's own alignment is updated as well, so that the two agree.
void StoreInkAlignment(CDS_Object& object, IMT_VariableQuery& value)
{
    const auto alignment = static_cast<Alignment>(CDS_Object::GetShort(value));
    DWORD& style = object.m_pRecord->Block<InkEditBlock>().editStyle;
    SetBits(style, ES_CENTER, alignment == Alignment::Center);
    SetBits(style, ES_RIGHT, alignment == Alignment::Right);
    CDS_DragObject::TakeAlignment(object, alignment);
}

// The scroll bars go into the same editStyle word as the alignment, each under its own bit.
constexpr PropertyRule kInkEditRules[] = {
    {name::Alignment, StoreInkAlignment},
    {name::HScrollBar, store::Bits<WS_HSCROLL, true, &InkEditBlock::editStyle>},
    {name::VScrollBar, store::Bits<WS_VSCROLL, true, &InkEditBlock::editStyle>},
};

constexpr ControlClass kInkEditClass{
    .presets = has::Input | style_bit::HasText,
    .traits = trait::Framed | trait::RefusesFocus | trait::ToolbarLook,
    .style = ES_MULTILINE | ES_AUTOVSCROLL,
    .rules = kInkEditRules,
};

// The colour is held in the record and in the rich text block. It is read into the record first
// and copied from there, so both hold the same value.
void StoreRichBackColor(CDS_Object& object, IMT_VariableQuery& value)
{
    ReadValue(value, object.m_pRecord->backColor);
    object.m_pRecord->Block<RichTextBlock>().backColor = object.m_pRecord->backColor;
}

constexpr FlagProperty kRichTextFlags[] = {{name::Resizable, kStyleWord, style_bit::Resizable}};

// Init_BackColor is the one rule with a function of its own, because its value goes to two places;
// the others each write a single field of the block.
constexpr PropertyRule kRichTextRules[] = {
    {name::Init_HScrollBar, store::Field<&RichTextBlock::hScrollBar>},
    {name::Init_VScrollBar, store::Field<&RichTextBlock::vScrollBar>},
    {name::Init_Modified, store::Field<&RichTextBlock::modified>},
    {name::Init_PicturesAsFrame, store::Field<&RichTextBlock::picturesAsFrame>},
    {name::Init_ReturnsVisible, store::Field<&RichTextBlock::returnsVisible>},
    {name::Init_SpacesVisible, store::Field<&RichTextBlock::spacesVisible>},
    {name::Init_TabsVisible, store::Field<&RichTextBlock::tabsVisible>},
    {name::Init_InputFieldBackColor, store::Field<&RichTextBlock::inputFieldBackColor>},
    {name::Init_InputFieldsVisible, store::Field<&RichTextBlock::inputFieldsVisible>},
    {name::Init_InputFieldNamesVisible, store::Field<&RichTextBlock::inputFieldNamesVisible>},
    {name::Init_RulerBar, store::Field<&RichTextBlock::rulerBar>},
    {name::Init_TabBar, store::Field<&RichTextBlock::tabBar>},
    {name::Init_ToolBar, store::Field<&RichTextBlock::toolBar>},
    {name::Init_HeaderFooter, store::Field<&RichTextBlock::headerFooter>},
    {name::Init_PopMenu, store::Field<&RichTextBlock::popMenu>},
    {name::Init_UndoDepth, store::Field<&RichTextBlock::undoDepth>},
    {name::Init_LeftMargin, store::Field<&RichTextBlock::leftMargin>},
    {name::Init_TopMargin, store::Field<&RichTextBlock::topMargin>},
    {name::Init_RightMargin, store::Field<&RichTextBlock::rightMargin>},
    {name::Init_BottomMargin, store::Field<&RichTextBlock::bottomMargin>},
    {name::Init_DocumentName, store::Field<&RichTextBlock::documentName>},
    {name::Init_DisplayOnly, store::Field<&RichTextBlock::displayOnly>},
    {name::Init_BackColor, StoreRichBackColor, Effect::Restyle, tool_flag::Colors},
};

constexpr ControlClass kRichTextClass{
    .presets = has::Font,
    .traits = kEditTraits | trait::RebuildsOnTop,
    .style = ES_MULTILINE,
    .flags = kRichTextFlags,
    .rules = kRichTextRules,
    .rebuild = Rebuild::OnNewStyle,
    .dialogUnits = {50, 14},
};

} // namespace

// Rebuilds the object's bits from what is stored: alignment and text case come from the
// properties, the default button setting from the block of the record. The base then reads the
// rest.
HRESULT CDS_Edit::ReadStyle(ControlRecord* record)
{
    ReadAlignment(static_cast<Alignment>(IntProperty(name::Alignment)));
    TakeTextCase(*this, static_cast<TextCase>(IntProperty(name::TextCase)));
    SetBits(m_state, state_bit::IgnoreDefaultButton, record->Block<EditBlock>().ignoreDefaultButton);
    return CDS_DragObject::ReadStyle(record);
}

WindowStyles CDS_Edit::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    // Styles are added here and not removed, so a class that has to drop one, as the edit mask
    // does, must do so after this call.
    for (const StyleOfFlag& row : kChoiceStyles)
        styles.style |= HasStyle(row.flag) ? row.style : 0;
    return styles;
}

CDS_SingleLineEdit::CDS_SingleLineEdit(IKZ_ServiceTable* services)
    : CDS_Edit(services, systype::SingleLineEdit, kSingleLineClass)
{
}

// A public static member, because it is the default argument of the constructor and the base of
// the edit mask's class. That constexpr class takes just its address, which is a constant even
// though the object is defined here.
const ControlClass CDS_MultiLineEdit::kClass{
    .base = &kEditClass,
    .presets = has::Text,
    .traits = kEditTraits,
    .style = ES_MULTILINE,
    .flags = kMultiLineFlags,
    .rules = kMultiLineRules,
    .rebuild = Rebuild::OnNewStyle,
    .fade = Fade::OverBrush,
    .dialogUnits = {60, 50},
    .colors = ColorKind::Input,
};

CDS_MultiLineEdit::CDS_MultiLineEdit(IKZ_ServiceTable* services, TypeId type, const ControlClass& controlClass)
    : CDS_Edit(services, type, controlClass)
{
}

CDS_InkEditControl::CDS_InkEditControl(IKZ_ServiceTable* services)
    : CDS_DragObject(services, systype::InkEdit, kInkEditClass)
{
}

WindowStyles CDS_InkEditControl::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    // The word already holds ES_ and WS_ bits, so it goes in whole, without a table.
    styles.style |= m_pRecord->Block<InkEditBlock>().editStyle;
    return styles;
}

CDS_RichTextEdit::CDS_RichTextEdit(IKZ_ServiceTable* services)
    : CDS_DragObject(services, systype::RichTextEdit, kRichTextClass)
{
}

void CDS_RichTextEdit::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    CDS_DragObject::AddExtraProperties(list, several);
    // The rules still store these four properties; they are merely kept out of the view.
    HideRows(list, {L"Init_ReturnsVisible", L"Init_SpacesVisible", L"Init_UndoDepth", L"Init_Modified"});
}

// Its settings count only when the window is made.
HRESULT CDS_RichTextEdit::ApplyStyle(const ControlSettings& previous)
{
    // An unchanged block means that the difference lies in the common settings, which the base can
    // apply to the existing window.
    if (previous.block == m_pRecord->block)
        return CDS_DragObject::ApplyStyle(previous);
    // The styles are stored before the window is made again, and the repaint comes last, when the
    // new window is there.
    StoreStyles(previous);
    RebuildControl();
    KZWS_ObjectInvalidate(Surface(), *this, repaint::Now);
    return S_OK;
}

HRESULT CDS_RichTextEdit::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    // Set as a property and not as a field, so that its rule can put the colour in the record and
    // the block alike.
    return SetIntProperty(name::Init_BackColor, Surface().tools.Colors(ColorKind::Input).back);
}

} // namespace kz
