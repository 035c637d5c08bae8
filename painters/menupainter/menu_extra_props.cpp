/*
 * Adds rows to the property list for the current menu item or toolbar control, and carries values
 * both ways between those rows and the item. Events from the document arrive in Notify, which
 * binds rows to a new item, refreshes them or forgets an item that is being removed. Edits by the
 * user arrive in PropertyChanged, which writes to the item and then shows its values again. Both
 * directions depend on m_item, which is null whenever no single item is shown, and on m_rows,
 * where rows that do not apply are null.
 */
#include "painters/menupainter/menu_extra_props.h"

#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/designobjects/resources.h"
#include "painters/menupainter/menu_appearance.h"
#include "painters/menupainter/menu_names.h"
#include "painters/surface/surface_resources.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

using Naming = CKZWS_MenuItemInfo::Naming;

// The Shortcut property is a virtual key and these bits.
constexpr int kKeyMask = 0xFF;
// Ctrl+S is 0x153: the key 0x53 and the Ctrl bit 0x100.
constexpr int kCtrlBit = 0x100;
constexpr int kAltBit = 0x200;
constexpr int kShiftBit = 0x400;

// Indexed by Row, so the order must match that enumeration. The rows for toolbar controls come
// last, from kBarIndex on, and SetItem relies on that split.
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

// The longest kind text that a choice may have.
constexpr size_t kLongestObjectType = 79;
// The longest name that the Name row shows for an inherited item.
constexpr size_t kLongestInheritedName = 80;

std::wstring KeyName(int key)
{
    // F5 is 0x74 and VK_F1 is 0x70, so the number is 4 + 1.
    if (key >= VK_F1 && key <= VK_F12)
        return Format(L"F%d", key - VK_F1 + 1);
    if (key == VK_DELETE || key == VK_INSERT)
        return key == VK_DELETE ? L"Del" : L"Ins";
    // Any other key is shown as the character with the same code, which suits letters and digits.
    return {static_cast<wchar_t>(key)};
}

std::wstring ShortcutSuffix(int code)
{
    // Modifiers without a key make no shortcut, so nothing is appended even if their bits are set.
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
    else if (code == event::Modified)
        UpdateStates(); // undo may have changed a style of the menu
    else if (code == event::MenuItemRemoving && m_item && m_item->IsWithin(*static_cast<CKZWS_MenuItemInfo*>(data)))
        m_item = nullptr;
    return S_OK;
}

void CKZWS_MenuExtraProps::SetItem(PropertiesViewRecord& record)
{
    // Cleared first, so each early return leaves no item bound and PropertyChanged ignores the
    // rows.
    m_item = nullptr;
    if (!m_document.Root())
        return;
    CKZWS_MenuItemInfo& current = m_document.Current();
    if (record.ShowsSeveral())
        record.list->ShowGroup(L"Appearance", FALSE);
    // Rows are added only when the list shows exactly the current item's type object.
    if (record.ShowsSeveral() || record.objects[0] != &current.Type())
        return;

    Attach(record);
    const bool control = current.Control() != nullptr;
    for (int row = 0; row < kRowCount; ++row) {
        m_rows[row] = nullptr;
        // A menu item gets the rows before kBarIndex and a control gets those from it on. The
        // others stay null, which the row helpers accept.
        if (control != (row >= kBarIndex))
            continue;
        const auto& [rowName, descriptor] = kRowDefinitions[row];
        m_list->AddProperty(rowName, LoadText(descriptor).c_str(), m_rows[row].ReleaseAndGetAddressOf());
    }
    // Bound only once the rows exist, so a change reported while they are being added finds no
    // item and is ignored.
    m_item = &current;
    if (control)
        current.Control()->AddExtraProperties(*m_list.Get(), false);
    ShowGroupsFor(current, *m_list.Get(), m_rows[kName].Get());
    control ? ShowControlValues() : ShowValues();
}

void CKZWS_MenuExtraProps::ShowControlValues()
{
    SetRowText(kBarIndex, std::to_wstring(m_item->GetPropertyInt(name::ToolbarItemBarIndex)));
    SetRowText(kOrder, std::to_wstring(m_item->GetPropertyInt(name::ToolbarItemOrder)));
}

// A control's font has the names of the menu's, and is its own: only menu items follow the menu's styles.
void CKZWS_MenuExtraProps::UpdateStates() const
{
    if (m_item && !m_item->Control())
        UpdatePropertyStates(*m_item, *m_list.Get());
}

void CKZWS_MenuExtraProps::SetControlPlace(InternedName property, Row row)
{
    // No value means that the row is absent or could not be read; the property then keeps what it
    // has.
    const std::optional<std::wstring> value = TextOfRow(row);
    if (!value)
        return;
    const UndoGroup group(*m_undo.Get(), LoadText(text::UndoPropertyChange));
    m_item->SetPropertyText(property, *value);
}

void CKZWS_MenuExtraProps::OnItemChanged(const MenuItemChange& change)
{
    // A name is not taken back by undo, so it does not follow one either.
    if (NameEquals(change.property, name::Text) && IsRecording(*m_undo.Get()))
        FollowText(m_document, *change.item);
    // A change from any source, the rows included, rewrites the rows from the item, so they show
    // what it really holds.
    if (m_item && change.item == m_item) {
        m_item->Control() ? ShowControlValues() : ShowValues();
        Publish(*m_events.Get(), this, event::ControlsChanged);
    } else {
        UpdateStates(); // the item's copy of the menu's appearance may have changed with it
    }
}

void CKZWS_MenuExtraProps::ShowValues()
{
    RefreshName();
    // The display text leaves out the shortcut that the Text property carries behind its tab.
    SetRowText(kLabel, m_item->GetDisplayText());

    const int code = m_item->GetPropertyInt(name::Shortcut);
    if (m_rows[kKey])
        m_rows[kKey]->SetInt(code & kKeyMask);
    SetRowBool(kAlt, (code & kAltBit) != 0);
    SetRowBool(kCtrl, (code & kCtrlBit) != 0);
    SetRowBool(kShift, (code & kShiftBit) != 0);
    // An item with children opens a menu and has no shortcut, so its shortcut rows are disabled.
    for (const Row row : {kKey, kAlt, kCtrl, kShift})
        EnableRow(row, !m_item->HasChildren());

    // An inherited item is of its ancestor's kind.
    if (m_item->IsInherited())
        EnableRow(kObjectType, false);
    else
        SetRowText(kObjectType, m_item->KindText());
    UpdateStates();
}

// An inherited item keeps the name that its ancestor gave it.
void CKZWS_MenuExtraProps::RefreshName()
{
    if (m_item->IsInherited()) {
        // Shown as the ancestor's name, two colons and the item's name, cut to the longest length;
        // the item itself keeps its full name.
        SetRowText(kName, (m_document.AncestorName() + L"::" + m_item->Name()).substr(0, kLongestInheritedName));
        SetRowBool(kLockName, true);
        EnableRow(kName, false);
        EnableRow(kLockName, false);
        return;
    }
    const bool locked = m_item->naming == Naming::Locked;
    SetRowText(kName, m_item->Name());
    SetRowBool(kLockName, locked);
    // The name can be typed only while it is unlocked.
    EnableRow(kName, !locked);
}

void CKZWS_MenuExtraProps::SetRowText(Row row, const std::wstring& value) const
{
    if (m_rows[row])
        m_rows[row]->SetText(value.c_str());
}

void CKZWS_MenuExtraProps::SetRowBool(Row row, bool value) const
{
    if (m_rows[row])
        m_rows[row]->SetBool(value);
}

void CKZWS_MenuExtraProps::EnableRow(Row row, bool enable) const
{
    if (m_rows[row])
        m_rows[row]->Enable(enable);
}

std::optional<std::wstring> CKZWS_MenuExtraProps::TextOfRow(Row row) const
{
    KZStringPtr value;
    // A missing row and a failed read both give nullopt, which callers can tell from a text that
    // the user emptied.
    if (!m_rows[row] || FAILED(m_rows[row]->GetText(value.Out())))
        return std::nullopt;
    return value.ToString();
}

bool CKZWS_MenuExtraProps::IsTicked(Row row) const
{
    // Starts as FALSE, so a missing row reads as not ticked.
    BOOL ticked = FALSE;
    if (m_rows[row])
        m_rows[row]->GetBool(&ticked);
    return ticked;
}

// The item's shortcut with the part that the row shows replaced.
int CKZWS_MenuExtraProps::ChangedShortcut(Row row) const
{
    const int code = m_item->GetPropertyInt(name::Shortcut);
    if (row == kKey) {
        int32_t key = 0;
        m_rows[kKey]->GetInt(&key);
        // Choosing F5 for 0x153 keeps the Ctrl bit and gives 0x174.
        return (code & ~kKeyMask) | (key & kKeyMask);
    }
    const int bit = row == kAlt ? kAltBit : row == kCtrl ? kCtrlBit : kShiftBit;
    // Unticking Ctrl turns 0x153 into 0x53, and ticking Shift turns it into 0x553; the key and the
    // other modifiers stay.
    return IsTicked(row) ? code | bit : code & ~bit;
}

// The modifiers stay when the key goes, so that choosing another key brings them back.
void CKZWS_MenuExtraProps::SetShortcut(int code)
{
    // Text and Shortcut change as one undo step, so that undo cannot leave a text that names
    // another shortcut. The code is worked out before either write, so rows refreshed in between
    // do not affect it.
    const UndoGroup group(*m_undo.Get(), LoadText(text::UndoPropertyChange));
    m_item->SetPropertyText(name::Text, m_item->GetDisplayText() + ShortcutSuffix(code));
    m_item->SetPropertyInt(name::Shortcut, code);
}

// The item takes the kind that the row names, and a view makes it again of that kind.
void CKZWS_MenuExtraProps::SetObjectType()
{
    const std::wstring kind = TextOfRow(kObjectType).value_or(L"").substr(0, kLongestObjectType);
    // The same kind in other letter case counts as no change, which spares the item from being
    // made again.
    if (EqualsNoCase(kind, m_item->KindText()))
        return;
    m_item->SetKindText(kind);
    Publish(*m_events.Get(), this, event::MenuObjectTypeChanged);
}

HRESULT CKZWS_MenuExtraProps::PropertyChanged(IKZ_PropertyItem* row)
{
    if (!m_item || !row)
        return S_OK;
    // The row's position in m_rows is its Row value. A row that is not found gives the array's
    // size, which falls to the default case.
    switch (const auto changed =
                static_cast<Row>(std::ranges::find(m_rows, row, &ComPtr<IKZ_PropertyItem>::Get) - m_rows.begin())) {
    case kLockName:
        // An inherited item's naming state is left alone, as its name is not its own to change.
        if (!m_item->IsInherited())
            m_item->naming = IsTicked(kLockName) ? Naming::Locked : Naming::Unlocked;
        break;
    case kName:
        SetItemName(m_document, *m_item, TextOfRow(kName).value_or(L""));
        Publish(*m_events.Get(), this, event::Modified);
        Publish(*m_events.Get(), this, event::ControlsChanged);
        break;
    case kLabel: m_item->SetDisplayText(TextOfRow(kLabel).value_or(L"")); break;
    case kKey:
    case kAlt:
    case kCtrl:
    case kShift: SetShortcut(ChangedShortcut(changed)); break;
    case kObjectType: SetObjectType(); break;
    case kBarIndex: SetControlPlace(name::ToolbarItemBarIndex, kBarIndex); break;
    case kOrder: SetControlPlace(name::ToolbarItemOrder, kOrder); break;
    default: break;
    }
    // The item is tested again because the events published above may have led to its removal, and
    // Notify then clears m_item.
    if (m_item && m_item->Control())
        m_item->Control()->OnExtraPropertyChanged(*m_list.Get(), *row, false);
    // Shows the values as the item took them, so an entry that was refused or altered does not
    // stay in its row.
    if (m_item)
        m_item->Control() ? ShowControlValues() : ShowValues();
    return S_OK;
}

} // namespace kz
