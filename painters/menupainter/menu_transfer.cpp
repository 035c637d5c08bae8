/*
 * Copies menu items by value into a MenuClip and makes new items from it. Paste gets the clip from
 * the clipboard; moving, copying by drag and replacing an item use a snapshot directly. In each
 * case Insert rebuilds the subtrees, so the results are new objects and pointers to the originals
 * do not lead to them. The operations that change the document run inside a BulkChange, which
 * makes them one undo step and tells the views when they begin and end.
 */
#include "painters/menupainter/menu_transfer.h"

#include "kz/devservices/undo.h"
#include "kz/library/entries.h"
#include "painters/designobjects/names.h"
#include "painters/menupainter/menu_clip_format.h"
#include "painters/surface/captions.h"
#include "support/clipboard.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

UINT RecordsFormat()
{
    // Windows gives the same number for the same name in each process, so registering it once per
    // process is enough.
    static const UINT format = RegisterClipboardFormatW(L"MENUCLIP170");
    return format;
}

UINT DetailsFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"MENUCLIPDETAILS170");
    return format;
}

// Set by a copy of this process, and cleared by the paste that takes it and by each new menu layout view: items that
// another process put on the clipboard are not offered.
bool g_copied = false;

// One undo step, during which the views do not repaint.
class BulkChange {
public:
    // The undo group is opened by the member list, before the views are told. At the end the
    // destructor's body runs before the members go, so the views hear of it while the group is
    // still open.
    BulkChange(CKZWS_MenuDocument& document, TextId description)
        : m_document(document), m_group(*document.Surface().undo, LoadText(description))
    {
        Announce(FALSE);
    }
    ~BulkChange() { Announce(TRUE); }

private:
    void Announce(BOOL ended) const { m_document.Publish(event::MenuBulkChange, &ended); }

    CKZWS_MenuDocument& m_document;
    UndoGroup m_group;
    WaitCursor m_wait;
};

bool IsBoolean(const ClipField& field)
{
    return field.type == ClipFieldType::Boolean || field.type == ClipFieldType::ShortBoolean;
}

// Takes the items with their whole subtrees. Each text field of the table gets an entry in `texts`
// and each other field one in `numbers`, even when empty or zero; ApplyRecord reads them with
// at(), which throws for a key that is absent.
MenuClip Snapshot(const CKZWS_MenuDocument& document, const MenuItems& items, bool keepNames)
{
    MenuClip clip;
    for (const CKZWS_MenuItemInfo* item : items) {
        MenuClipItem& copy = clip.emplace_back();
        copy.name = item->Name();
        copy.keepName = keepNames;
        copy.cascade = item->IsCascade();
        copy.texts[name::Text.Text()] = item->GetPropertyString(name::Text);
        for (const ClipField& field : MenuClipFields()) {
            const KZStringPtr property(field.property);
            if (field.type == ClipFieldType::Text)
                copy.texts[field.property] = item->GetPropertyString(property);
            else
                copy.numbers[field.property] =
                    IsBoolean(field) ? item->GetPropertyBool(property) : item->GetPropertyInt(property);
        }
        copy.events = SnapshotEvents(document.Session(), item->Class());
        copy.children = Snapshot(document, item->Children(), keepNames);
    }
    return clip;
}

void ApplyRecord(CKZWS_MenuDocument& document, const MenuClipItem& record, CKZWS_MenuItemInfo& item)
{
    // Undo takes the whole item away.
    const UndoSuspension partOfCreation(*document.Surface().undo);
    // Read before any property is set: it tells whether the new place has made the item part of
    // the shifted group. If so, a record that says 0 does not take it out again.
    const bool behindShifted = item.GetPropertyBool(name::ShiftToRight);
    item.SetPropertyText(name::Text, record.texts.at(name::Text.Text()));
    // The item keeps the look it had, and the defaults of its new place where the record has no text.
    for (const ClipField& field : MenuClipFields()) {
        const KZStringPtr property(field.property);
        if (behindShifted && NameEquals(property, name::ShiftToRight))
            continue;
        if (field.type == ClipFieldType::Text) {
            // An empty text leaves what the new item already has.
            if (const std::wstring& text = record.texts.at(field.property); !text.empty())
                item.SetPropertyText(property, text);
        } else if (IsBoolean(field))
            item.SetPropertyBool(property, record.numbers.at(field.property) != 0);
        else
            item.SetPropertyInt(property, record.numbers.at(field.property));
    }
    RestoreEvents(document.Session(), item.Class(), record.events);
}

// Gives the last item that it inserted at the top level.
CKZWS_MenuItemInfo& Insert(CKZWS_MenuDocument& document, const MenuClip& clip, CKZWS_MenuItemInfo& anchor,
                           MenuPosition position)
{
    // Only the first item is placed relative to the anchor, each further one behind the one before
    // it. A and B put in front of X give A, B, X; put behind X they give X, A, B.
    CKZWS_MenuItemInfo* last = &anchor;
    for (const MenuClipItem& record : clip) {
        // A name is used only if the record allows it and it is valid; otherwise InsertItem gets
        // an empty one.
        const bool keepName =
            record.keepName && lib_IsValidName(document.Surface().context, record.name.c_str(), 0, TRUE);
        CKZWS_MenuItemInfo* item = document.InsertItem(*last, position, record.cascade, keepName ? record.name : L"");
        // A refusal ends this level. What has been inserted stays, and if nothing was, the anchor
        // itself is returned.
        if (!item)
            break;
        Insert(document, record.children, *item, MenuPosition::FirstChild);
        ApplyRecord(document, record, *item);
        last = item;
        position = MenuPosition::Behind;
    }
    return *last;
}

// The originals go first, so that the copies can have their names.
void Relocate(CKZWS_MenuDocument& document, const MenuItems& items, const MenuClip& clip, CKZWS_MenuItemInfo* target,
              MenuPosition position)
{
    // A target that is leaving hands over to the nearest item in front of it that stays.
    while (std::ranges::count(items, target) > 0) {
        // The position is worked out before the target is replaced, as both look at the same
        // Previous(). With siblings A, B, C, of which B and C leave, target C passes over B to A
        // and the place becomes behind A. If A leaves too, it becomes the first child of the
        // parent.
        position = target->Previous() ? MenuPosition::Behind : MenuPosition::FirstChild;
        target = target->Previous() ? target->Previous() : target->Parent();
    }
    // Empty for a copy, so that nothing is deleted and the loop above does not run.
    for (CKZWS_MenuItemInfo* item : items)
        document.DeleteItem(*item);
    document.SetCurrent(Insert(document, clip, *target, position));
}

} // namespace

bool HasMenuItemsToPaste()
{
    return g_copied;
}

void ForgetMenuCopy()
{
    // Called only to have the format registered by now; the number is not needed here.
    RecordsFormat();
    g_copied = false;
}

bool CopyToClipboard(CKZWS_MenuDocument& document, bool forCut)
{
    // Taken before the clipboard is opened: with nothing selected, neither its content nor
    // g_copied changes. Even for a cut nothing is deleted here.
    const MenuClip clip = Snapshot(document, document.SelectedItems(), forCut);
    if (clip.empty())
        return false;
    Clipboard clipboard(document.Surface().windows.painter);
    // True only if the clipboard could be emptied and took both formats; the first failure skips
    // the rest.
    g_copied = clipboard.Empty() && clipboard.Put(RecordsFormat(), EncodeMenuRecords(clip, document.Session()))
               && clipboard.Put(DetailsFormat(), EncodeMenuDetails(clip));
    return g_copied;
}

bool PasteFromClipboard(CKZWS_MenuDocument& document, MenuPosition position)
{
    std::optional<MenuClip> clip;
    {
        // The inner scope lets go of the clipboard before a message is shown or items are
        // inserted.
        Clipboard clipboard(document.Surface().windows.painter);
        const auto records = clipboard.Get(RecordsFormat());
        if (!records)
            return false;
        // From here on the copy counts as taken, even if it cannot be decoded. Data that fails to
        // decode is left on the clipboard.
        g_copied = false;
        clip = DecodeMenuClip(*records, clipboard.Get(DetailsFormat()).value_or(""), document.Session());
        if (clip)
            clipboard.Empty();
    }
    if (!clip) {
        Warn(document.Surface(), text::MenuClipboardDamaged);
        return true;
    }

    // Opened only after decoding, so that refused data leaves no undo step behind.
    const BulkChange change(document, text::UndoMenuItemAdd);
    document.Mark({});
    // A deleted item is no place to paste beside: the items go first under its parent, in their order.
    CKZWS_MenuItemInfo& current = document.Current();
    const bool deleted = current.Name().starts_with(L'\a') && current.Parent();
    document.SetCurrent(
        Insert(document, *clip, deleted ? *current.Parent() : current, deleted ? MenuPosition::FirstChild : position));
    return true;
}

void DeleteItems(CKZWS_MenuDocument& document)
{
    const MenuItems items = document.SelectedItems();
    // Set only for a multi-selection. After a single deletion nothing here chooses the current
    // item.
    CKZWS_MenuItemInfo* parent = document.Marked().empty() || items.empty() ? nullptr : items.front()->Parent();
    const BulkChange change(document, text::UndoMenuItemDelete);
    for (CKZWS_MenuItemInfo* item : items) {
        if (!item->IsInherited())
            document.DeleteItem(*item);
    }
    // After several siblings the first of the others becomes current, or else their parent.
    if (parent) {
        // Inherited items of the selection are still among the children, so the search has to pass
        // over them by comparing with the list. The deleted ones are only compared as pointers.
        const MenuItems children = parent->Children();
        const auto stays = std::ranges::find_if(
            children, [&](CKZWS_MenuItemInfo* child) { return std::ranges::count(items, child) == 0; });
        document.SetCurrent(stays == children.end() ? *parent : **stays);
    }
}

// Works out which item would follow the new one and judges by that. No follower means the end of
// the level, which is open; so is a place before an item that is not inherited.
bool CanInsertAt(const CKZWS_MenuItemInfo& anchor, MenuPosition position)
{
    if (anchor.Control())
        return false;
    const bool asChild = position == MenuPosition::FirstChild || anchor.IsRoot();
    const CKZWS_MenuItemInfo* next = asChild ? (anchor.HasChildren() ? anchor.Children().front() : nullptr)
                                     : position == MenuPosition::Behind ? anchor.Next()
                                                                        : &anchor;
    if (!next || !next->IsInherited())
        return true;
    const CKZWS_MenuItemInfo* previous = next->Previous();
    // With the inherited items File, not shifted, and Help, shifted, the place between them is
    // open. The place before File is not, because nothing precedes it.
    return previous && next->GetPropertyBool(name::ShiftToRight) && !previous->GetPropertyBool(name::ShiftToRight);
}

bool CanMoveOrCopy(const CKZWS_MenuDocument& document, const CKZWS_MenuItemInfo& target, MenuPosition position,
                   bool copy)
{
    const MenuItems items = document.SelectedItems();
    // A copy may go into its own original, since it is made from a snapshot, and inherited items
    // may be copied. A move deletes the originals, so it can have neither.
    return !items.empty() && CanInsertAt(target, position)
           && (copy || std::ranges::none_of(items, [&](const CKZWS_MenuItemInfo* item) {
                   return item->IsInherited() || target.IsWithin(*item);
               }));
}

void MoveOrCopyItems(CKZWS_MenuDocument& document, CKZWS_MenuItemInfo& target, MenuPosition position, bool copy)
{
    if (!CanMoveOrCopy(document, target, position, copy))
        return;
    // The selection must be read before Mark({}) clears the multi-selection.
    const MenuItems items = document.SelectedItems();
    const BulkChange change(document, copy ? text::UndoMenuItemCopy : text::UndoMenuItemMove);
    document.Mark({});
    // The snapshot is an argument and thus complete before Relocate deletes anything. Names are
    // kept for a move only; with a copy the originals still have them.
    Relocate(document, copy ? MenuItems() : items, Snapshot(document, items, !copy), &target, position);
}

bool ReplaceCurrentItem(CKZWS_MenuDocument& document)
{
    CKZWS_MenuItemInfo& item = document.Current();
    if (item.IsRoot() || item.Control() || item.IsInherited())
        return false;
    // Only the item itself changed its kind, not the others of a multi-selection; the user's clipboard stays.
    const BulkChange change(document, text::UndoMenuItemMove);
    document.Mark({});
    // Taken while the item still has the kind text that the user chose; ResetKindText comes after
    // it.
    const MenuClip clip = Snapshot(document, {&item}, true);
    // Undo brings back the item as it was.
    item.ResetKindText();
    // The item is its own target and is leaving, so Relocate hands over to the sibling in front of
    // it, or else to the parent. Of A, B, C, a replaced B lands behind A again.
    Relocate(document, {&item}, clip, &item, MenuPosition::Behind);
    return true;
}

} // namespace kz
