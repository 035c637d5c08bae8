/*
 * Carries property changes of the objects drawn inside a data presentation control between the
 * properties view, the engine and the painter's undo list. OnChanging keeps the old value, then
 * OnValueChanged marks the parent, records the undo item and hands on to the base class; the
 * OnPropertyChanged overrides copy single values into the record or the object's own fields. Rows
 * without a variable go through Assign as statements on the parent's window, and RowEdit makes one
 * undo step of them from the whole source. Whatever reaches the engine starts from m_pParent, so
 * without a parent window it has no effect.
 */
#include "painters/designobjects/ravelin_inner.h"

#include "kz/painters/commands.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/units.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/ravelin_column.h"
#include "painters/designobjects/ravelin_control.h"
#include "painters/designobjects/ravelin_rules.h"
#include "painters/designobjects/value_undo.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/surface_context.h"
#include "painters/surface/undo_items.h"
#include "support/ravelin_text.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

bool Is(IKZ_String* property, std::wstring_view name)
{
    return EqualsNoCase(KZStringPtr(property).View(), name);
}

bool IsOneOf(IKZ_String* property, std::initializer_list<std::wstring_view> names)
{
    return std::ranges::any_of(names, [&](std::wstring_view name) { return Is(property, name); });
}

// Keeps the low eight bits, the size of the LOGFONTW fields it fills: 1 stays 1, while 256 would
// become 0.
BYTE Byte(IMT_VariableQuery& variable)
{
    return static_cast<BYTE>(CDS_Object::GetLong(variable));
}

// A null `object` is refused before anything is allocated. A failed allocation leaves null in
// *object and gives E_FAIL, so after success the pointer can be used.
template <class T>
HRESULT Make(IKZ_ServiceTable* services, CDS_RVObject** object, auto... arguments)
{
    if (!object)
        return E_POINTER;
    *object = new (std::nothrow) T(services, arguments...);
    return *object ? S_OK : E_FAIL;
}

} // namespace

HWND CDS_RVObject::ParentControl() const
{
    return m_pParent ? m_pParent->ControlWindow() : nullptr;
}

void CDS_RVObject::Modify(const std::wstring& statement) const
{
    if (const HWND control = ParentControl())
        rve_FreeString(rve_Modify(control, statement.c_str()));
}

std::wstring CDS_RVObject::Describe(std::wstring_view attribute) const
{
    const HWND control = ParentControl();
    if (!control)
        return {};
    // For an object named salary, the attribute color is asked for as "salary.color".
    return RavelinValue(control, m_szName + L"." + std::wstring(attribute));
}

bool CDS_RVObject::Assign(std::wstring_view attribute, std::wstring_view value)
{
    const HWND control = ParentControl();
    if (!control)
        return false;
    wchar_t* error = rve_Modify(control, rvrules::Assignment(m_szName, attribute, value).c_str());
    // A null answer means success and a text means refusal, so the outcome is read from the
    // pointer before the text is freed.
    const bool applied = !error;
    rve_FreeString(error);
    if (applied) {
        Surface().document.MarkModified();
        MarkParentChanged();
    }
    return applied;
}

// An empty m_before means that nothing will be recorded. It stays empty for a parent that is no
// CDS_Ravelin, for a change that the user did not make and for a row with a variable. Otherwise
// the source is taken here, so the guard must be constructed before the edit and destroyed after
// it.
CDS_RVObject::RowEdit::RowEdit(CDS_RVObject& object, IKZ_PropertyItem& item) : m_object(object)
{
    auto* control = dynamic_cast<CDS_Ravelin*>(object.m_pParent);
    KZStringPtr name;
    item.GetName(name.Out());
    if (!control || !object.IsUserEdit())
        return;
    ComPtr<IMT_VariableQuery> variable;
    if (object.m_pType && SUCCEEDED(object.m_pType->GetVariable(name, IID_PPV_ARGS(&variable))) && variable)
        return;
    m_before = control->ObjectSource();
}

CDS_RVObject::RowEdit::~RowEdit()
{
    auto* control = dynamic_cast<CDS_Ravelin*>(m_object.m_pParent);
    if (!control || m_before.empty())
        return;
    std::wstring after = control->ObjectSource();
    if (after.empty() || after == m_before)
        return;
    // The undo item calls this with either source. The downcast holds because the item is made for
    // `control`, which the dynamic_cast above has shown to be a CDS_Ravelin.
    const auto apply = [](CDS_Object& object, const std::wstring& source) {
        static_cast<CDS_Ravelin&>(object).RestoreObjectSource(source);
    };
    m_object.Undo().Add(MakeCom<CKZWS_UndoValue<std::wstring>>(*control, apply, m_before, std::move(after)).Get());
}

void CDS_RVObject::MarkParentChanged() const
{
    if (auto* control = dynamic_cast<CDS_Ravelin*>(m_pParent))
        control->MarkObjectChanged();
}

HRESULT CDS_RVObject::DestroyControl()
{
    Modify(L"destroy " + m_szName);
    MarkParentChanged();
    return S_OK;
}

// Has to run before the value changes: OnValueChanged finds the new value in the variable and
// takes the old one from here. A null variable is kept as an empty text.
HRESULT CDS_RVObject::OnChanging(IMT_VariableQuery* variable)
{
    m_valueBefore = variable ? GetText(*variable) : L"";
    return CDS_Object::OnChanging(variable);
}

// The object's properties live in the control's object, so the change is recorded here for undo.
HRESULT CDS_RVObject::OnValueChanged(IMT_VariableQuery* variable)
{
    // While callbacks are muted, a change is neither recorded nor marked on the parent, and the
    // base class does not hear of it.
    if (s_muteCallbacks)
        return S_OK;
    MarkParentChanged();
    const auto modify = QueryAs<IMT_VariableModify>(variable);
    // A value put back by undo or redo arrives with recording off; without this test it would add
    // another undo item for itself.
    if (modify && IsRecording(Undo()))
        Undo().Add(KZWS_UndoPropertyCreate(m_pServices.Get(), modify.Get(), KZStringPtr(m_valueBefore),
                                           KZStringPtr(GetText(*variable)))
                       .Get());
    else if (Surface().selection.ContainsInner(*this))
        // Undone or redone while the object is shown: its rows show the value again.
        PostMessageW(Surface().windows.painter, WM_COMMAND, cmd::SelectionSettled, 0);
    return CDS_Object::OnValueChanged(variable);
}

// The record has the geometry in pixels, the properties in units.
HRESULT CDS_RVObject::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    // ApplyGeometry uses the record without a check of its own and relies on this one.
    if (!m_pRecord)
        return S_OK;
    ControlRecord& record = *m_pRecord;
    // lfPitchAndFamily packs two properties into one byte, so each branch below replaces its own
    // bits and keeps the rest. With 0x22 in it, a pitch of 1 gives 0x21 and a family of 1 gives
    // 0x12.
    LOGFONTW& font = record.font;
    if (Is(property, L"TabSequence"))
        record.tabOrder = GetShort(variable);
    else if (Is(property, L"font.height"))
        font.lfHeight = GetLong(variable);
    else if (Is(property, L"font.weight"))
        font.lfWeight = GetLong(variable);
    else if (Is(property, L"font.charset"))
        font.lfCharSet = Byte(variable);
    else if (Is(property, L"font.italic"))
        font.lfItalic = Byte(variable);
    else if (Is(property, L"font.underline"))
        font.lfUnderline = Byte(variable);
    else if (Is(property, L"font.strikethrough"))
        font.lfStrikeOut = Byte(variable);
    else if (Is(property, L"font.pitch"))
        font.lfPitchAndFamily = static_cast<BYTE>((font.lfPitchAndFamily & ~0x3) | (GetLong(variable) & 0x3));
    else if (Is(property, L"font.family"))
        font.lfPitchAndFamily = static_cast<BYTE>((font.lfPitchAndFamily & 0x0F) | ((GetLong(variable) & 0xF) << 4));
    else if (Is(property, L"font.face"))
        CopyText(font.lfFaceName, GetText(variable));
    else if (Is(property, L"height.autosize"))
        Surface().tools.stale |= tool_flag::AutoSize;
    else if (IsOneOf(property, {L"X", L"BeginX", L"X1", L"Y", L"BeginY", L"Y1", L"Width", L"EndX", L"X2", L"Height",
                                L"EndY", L"Y2"}))
        ApplyGeometry(variable, property);
    return S_OK;
}

// Where the object was and where it now lies are painted again.
void CDS_RVObject::ApplyGeometry(IMT_VariableQuery& variable, IKZ_String* property)
{
    ControlRecord& record = *m_pRecord;
    // The conversion constant sets the direction, here from units to pixels.
    const auto pixels = [&](UnitConversion conversion) { return vm_PixelsToUnits(GetShort(variable), conversion); };
    // This call must come before the record is altered, or the area that the object leaves would
    // not be painted again.
    KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
    // A line's end point shares the fields of a size: EndX goes into record.width as a position,
    // not as a distance from BeginX.
    if (IsOneOf(property, {L"X", L"BeginX", L"X1"}))
        record.x = pixels(UnitConversion::XToPixels);
    else if (IsOneOf(property, {L"Y", L"BeginY", L"Y1"}))
        record.y = pixels(UnitConversion::YToPixels);
    else if (IsOneOf(property, {L"Width", L"EndX", L"X2"}))
        record.width = pixels(UnitConversion::XToPixels);
    else
        record.height = pixels(UnitConversion::YToPixels);
    KZWS_ObjectInvalidate(Surface(), *this, repaint::Erase);
}

// Inside the control the record's two colours swap their sense: the control's background word holds the text
// colour, as the style bar's colour buttons read it.
bool CDS_RVObject::OnTextProperty(IMT_VariableQuery& variable, IKZ_String* property)
{
    // The answer is true even without a record, because the property has been dealt with and the
    // caller should not pass it on.
    if (Is(property, L"color")) {
        if (m_pRecord)
            m_pRecord->backColor = static_cast<RuntimeColor>(GetLong(variable));
        return true;
    }
    if (Is(property, L"background.color")) {
        if (m_pRecord)
            m_pRecord->textColor = static_cast<RuntimeColor>(GetLong(variable));
        return true;
    }
    if (Is(property, L"Alignment")) {
        // Both bits are cleared first, so that a change from 2 to 1 does not leave centre set
        // beside right. Any value other than 1 or 2, such as 0, ends with neither bit.
        m_style &= ~(style_bit::AlignRight | style_bit::AlignCenter);
        const int alignment = GetLong(variable);
        m_style |= alignment == 1 ? style_bit::AlignRight : alignment == 2 ? style_bit::AlignCenter : 0;
        return true;
    }
    return false;
}

// The colours stay in the object's own fields, not in the record. A line has m_filled false, so
// its background.color goes on to the base class, which has no branch for it.
HRESULT CDS_RVShape::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (Is(property, L"pen.color")) {
        m_penColor = static_cast<RuntimeColor>(GetLong(variable));
        return S_OK;
    }
    if (m_filled && Is(property, L"background.color")) {
        m_fillColor = static_cast<RuntimeColor>(GetLong(variable));
        return S_OK;
    }
    return CDS_RVObject::OnPropertyChanged(variable, property);
}

// Colours and alignment are tried first; what is neither one of those nor Text goes to the base
// class for position, size and font.
HRESULT CDS_RVStaticText::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (OnTextProperty(variable, property))
        return S_OK;
    if (!Is(property, L"Text"))
        return CDS_RVObject::OnPropertyChanged(variable, property);
    const std::wstring text = GetText(variable);
    if (m_pRecord)
        m_pRecord->text = text.c_str();
    SurfaceContext& surface = Surface();
    // The toolbar's edit field follows the text only while it is enabled; the record has the new
    // text either way.
    if (KZ_ToolBarEditIsEnabled(surface.context, surface.windows.sheet))
        KZ_ToolBarSetEdit(surface.context, surface.windows.sheet, text.c_str(), TRUE);
    return S_OK;
}

// Kinds with properties of their own get a class that handles them, and the others share
// CDS_RVObject. An unknown kind returns before *object is written, so the caller's pointer keeps
// its earlier value.
HRESULT CDS_CreateRVObject(InnerKind kind, IKZ_ServiceTable* services, CDS_RVObject** object)
{
    HRESULT result = E_FAIL;
    switch (kind) {
    case InnerKind::Column: result = Make<CDS_RVColumn>(services, object); break;
    case InnerKind::Compute: result = Make<CDS_RVCompute>(services, object); break;
    case InnerKind::Line: result = Make<CDS_RVShape>(services, object, false); break;
    case InnerKind::Oval:
    case InnerKind::Rectangle:
    case InnerKind::RoundRectangle: result = Make<CDS_RVShape>(services, object, true); break;
    case InnerKind::StaticText: result = Make<CDS_RVStaticText>(services, object); break;
    case InnerKind::Picture:
    case InnerKind::Blob:
    case InnerKind::Graph:
    case InnerKind::CrossTab:
    case InnerKind::Report:
    case InnerKind::OleObject:
    case InnerKind::CommandButton:
    case InnerKind::GroupBox: result = Make<CDS_RVObject>(services, object); break;
    default: return E_FAIL;
    }
    // The constructors are not given the kind, so it is set here, and only after success: a failed
    // Make leaves no object to write to.
    if (SUCCEEDED(result))
        (*object)->m_innerKind = kind;
    return result;
}

} // namespace kz
