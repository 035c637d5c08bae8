#include "painters/menupainter/menu_extra_props.h"

#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/designobjects/resources.h"
#include "painters/menupainter/menu_appearance.h"
#include "painters/menupainter/menu_names.h"
#include "painters/menupainter/menu_transfer.h"
#include "painters/surface/surface_resources.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

using Naming = CKZWS_MenuItemInfo::Naming;

// The Shortcut property is a virtual key and these bits.
constexpr int kKeyMask = 0xFF;
constexpr int kCtrlBit = 0x100;
constexpr int kAltBit = 0x200;
constexpr int kShiftBit = 0x400;

constexpr std::pair<const wchar_t*, TextId> kRowDefinitions[] = {
    {L"lockname", text::MenuLockNameRow},
    {L"name", text::NameRow},
    {L"textlabel", text::MenuTextRow},
    {L"shortcutkey", text::ShortcutKeyRow},
    {L"shortcutalt", text::ShortcutAltRow},
    {L"shortcutctrl", text::ShortcutCtrlRow},
    {L"shortcutshift", text::ShortcutShiftRow},
    {L"objecttype", text::ObjectTypeRow},
    {L"toolbaritembarindex", text::ToolbarBarIndexRow},
    {L"toolbaritemorder", text::ToolbarOrderRow},
};

constexpr wchar_t kCascadeChoice[] = L"MenuCascade";

std::wstring KeyName(int key)
{
    if (key >= VK_F1 && key <= VK_F12)
        return Format(L"F%d", key - VK_F1 + 1);
    if (key == VK_DELETE || key == VK_INSERT)
        return key == VK_DELETE ? L"Del" : L"Ins";
    return {static_cast<wchar_t>(key)};
}

std::wstring ShortcutSuffix(int code)
{
    if ((code & kKeyMask) == 0)
        return {};
    return std::wstring(L"\t") + (code & kCtrlBit ? L"Ctrl+" : L"") + (code & kAltBit ? L"Alt+" : L"")
           + (code & kShiftBit ? L"Shift+" : L"") + KeyName(code & kKeyMask);
}

} // namespace

CKZWS_MenuExtraProps::CKZWS_MenuExtraProps(CKZWS_MenuDocument& document)
    : CKZWS_ExtraProps(*document.Surface().events, *document.Surface().undo), m_document(document)
{
}

HRESULT CKZWS_MenuExtraProps::Notify(EventCode code, void* data, LONG*)
{
    if (code == event::BindExtraProperties)
        SetItem(*static_cast<PropertiesViewRecord*>(data));
    else if (code == event::MenuItemChanged)
        OnItemChanged(*static_cast<const MenuItemChange*>(data));
    else if (code == event::MenuItemRemoving && m_item && m_item->IsWithin(*static_cast<CKZWS_MenuItemInfo*>(data)))
        m_item = nullptr;
    return S_OK;
}

void CKZWS_MenuExtraProps::SetItem(PropertiesViewRecord& record)
{
    m_item = nullptr;
    if (!m_document.Root())
        return;
    CKZWS_MenuItemInfo& current = m_document.Current();
    if (record.ShowsSeveral())
        record.list->ShowGroup(L"Appearance", FALSE);
    if (record.ShowsSeveral() || record.objects[0] != &current.Type())
        return;

    Attach(record);
    const bool control = current.Control() != nullptr;
    for (int row = control ? kBarIndex : 0; row < (control ? kRowCount : kBarIndex); ++row) {
        const auto& [rowName, descriptor] = kRowDefinitions[row];
        if (FAILED(m_list->AddProperty(rowName, LoadText(descriptor).c_str(), m_rows[row].ReleaseAndGetAddressOf())))
            return;
    }
    m_item = &current;
    if (control) {
        current.Control()->AddExtraProperties(*m_list.Get(), false);
        return ShowControlValues();
    }
    ShowGroupsFor(current, *m_list.Get(), m_rows[kName].Get());
    ShowValues();
}

void CKZWS_MenuExtraProps::ShowControlValues()
{
    m_rows[kBarIndex]->SetText(std::to_wstring(m_item->GetPropertyInt(name::ToolbarItemBarIndex)).c_str());
    m_rows[kOrder]->SetText(std::to_wstring(m_item->GetPropertyInt(name::ToolbarItemOrder)).c_str());
}

void CKZWS_MenuExtraProps::SetControlPlace(InternedName property, Row row)
{
    const UndoGroup group(*m_undo.Get(), LoadText(text::UndoPropertyChange));
    m_item->SetPropertyText(property, TextOfRow(row));
}

void CKZWS_MenuExtraProps::OnItemChanged(const MenuItemChange& change)
{
    // A name is not taken back by undo, so it does not follow one either.
    if (NameEquals(change.property, name::Text) && IsRecording(*m_undo.Get()))
        FollowText(m_document, *change.item);
    if (change.item == m_item)
        m_item->Control() ? ShowControlValues() : ShowValues();
}

void CKZWS_MenuExtraProps::ShowValues()
{
    RefreshName();
    m_rows[kLabel]->SetText(m_item->GetDisplayText().c_str());

    const int code = m_item->GetPropertyInt(name::Shortcut);
    m_rows[kKey]->SetInt(code & kKeyMask);
    m_rows[kAlt]->SetBool((code & kAltBit) != 0);
    m_rows[kCtrl]->SetBool((code & kCtrlBit) != 0);
    m_rows[kShift]->SetBool((code & kShiftBit) != 0);
    for (const Row row : {kKey, kAlt, kCtrl, kShift})
        m_rows[row]->Enable(!m_item->HasChildren());

    m_rows[kObjectType]->SetText(m_item->IsCascade() ? kCascadeChoice : L"Menu");
    m_rows[kObjectType]->Enable(!m_item->IsInherited());
    UpdatePropertyStates(*m_item, *m_list.Get());
}

void CKZWS_MenuExtraProps::RefreshName()
{
    const bool inherited = m_item->IsInherited() && !m_item->IsRoot();
    const bool locked = m_item->naming == Naming::Locked;
    m_rows[kName]->SetText((inherited ? m_document.AncestorName() + L"::" + m_item->Name() : m_item->Name()).c_str());
    m_rows[kName]->Enable(!locked);
    m_rows[kLockName]->SetBool(locked);
    m_rows[kLockName]->Enable(!inherited);
}

std::wstring CKZWS_MenuExtraProps::TextOfRow(Row row) const
{
    KZStringPtr value;
    m_rows[row]->GetText(value.Out());
    return value.ToString();
}

bool CKZWS_MenuExtraProps::IsTicked(Row row) const
{
    BOOL ticked = FALSE;
    m_rows[row]->GetBool(&ticked);
    return ticked;
}

void CKZWS_MenuExtraProps::SetShortcut()
{
    int32_t code = 0;
    m_rows[kKey]->GetInt(&code);
    code |= (IsTicked(kCtrl) ? kCtrlBit : 0) | (IsTicked(kAlt) ? kAltBit : 0) | (IsTicked(kShift) ? kShiftBit : 0);

    const UndoGroup group(*m_undo.Get(), LoadText(text::UndoPropertyChange));
    m_item->SetPropertyInt(name::Shortcut, code);
    m_item->SetPropertyText(name::Text, m_item->GetDisplayText() + ShortcutSuffix(code));
}

// A class cannot change its ancestor, so the item is replaced by a copy of the other kind.
void CKZWS_MenuExtraProps::ChangeObjectType(bool cascade)
{
    if (cascade != m_item->IsCascade())
        ReplaceByOtherKind(m_document, *m_item);
}

HRESULT CKZWS_MenuExtraProps::PropertyChanged(IKZ_PropertyItem* row)
{
    if (!m_item)
        return S_OK;
    switch (std::ranges::find(m_rows, row, &ComPtr<IKZ_PropertyItem>::Get) - m_rows.begin()) {
    case kLockName: m_item->naming = IsTicked(kLockName) ? Naming::Locked : Naming::Unlocked; break;
    case kName: SetItemName(m_document, *m_item, TextOfRow(kName)); break;
    case kLabel: m_item->SetDisplayText(TextOfRow(kLabel)); break;
    case kKey:
    case kAlt:
    case kCtrl:
    case kShift: SetShortcut(); break;
    case kObjectType: ChangeObjectType(EqualsNoCase(TextOfRow(kObjectType), kCascadeChoice)); break;
    case kBarIndex: SetControlPlace(name::ToolbarItemBarIndex, kBarIndex); break;
    case kOrder: SetControlPlace(name::ToolbarItemOrder, kOrder); break;
    }
    if (m_item && m_item->Control())
        m_item->Control()->OnExtraPropertyChanged(*m_list.Get(), *row, false);
    if (m_item)
        m_item->Control() ? ShowControlValues() : ShowValues();
    return S_OK;
}

} // namespace kz
