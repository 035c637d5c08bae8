// The operations of the menu document on its items, and their undo item.

#include <ranges>

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/runtime/types.h"
#include "painters/menupainter/menu_appearance.h"
#include "painters/menupainter/menu_document.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/placement.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/selection.h"
#include "painters/surface/undo_base.h"
#include "support/profile.h"
#include "support/text.h"

namespace kz {

// Each replay takes an item out of the tree with its subtree, or puts it back. While it is out, its classes bear
// hidden names.
class CKZWS_MenuUndoItem : public CKZWS_Undo<> {
public:
    // A deletion record takes its item out here, so constructing one performs the deletion. An
    // insertion record leaves the tree alone, because InsertItem links the item afterwards. The
    // modified flag is read in the initializers, before either of these changes the document.
    CKZWS_MenuUndoItem(CKZWS_MenuDocument& document, CKZWS_MenuItemInfo& item, bool isInsertion)
        : CKZWS_Undo(isInsertion ? text::UndoMenuItemAdd : text::UndoMenuItemDelete),
          m_document(document),
          m_item(&item),
          m_wasModified(document.m_surface.document.Modified())
    {
        if (!isInsertion)
            TakeOut();
    }

    ~CKZWS_MenuUndoItem() override
    {
        // Names are parked only while the item is out of the tree. A record discarded in that
        // state drops the classes, the last parked first; a record whose item is in the tree has
        // nothing parked and drops none.
        for (const auto& [item, ownName] : m_parked | std::views::reverse)
            DropClass(m_document.m_surface, item->Class());
    }

    HRESULT KZ_CALL Undo() override
    {
        // Redo() works as a toggle, so the same call reverses the last replay. It also marks the
        // document modified, which is why the flag is corrected after it and not before.
        Redo();
        // Undoing the first edit of an unmodified document makes it unmodified again, unless an
        // item was renamed since the save: a rename has no undo record, so that change is still
        // there.
        m_document.m_surface.document.MarkModified(m_wasModified || m_document.m_renamedSinceSave);
        return S_OK;
    }

    HRESULT KZ_CALL Redo() override
    {
        // An empty m_parked means that the item is in the tree. The toggle therefore needs
        // Subtree() to yield at least one item whenever something is taken out.
        m_parked.empty() ? TakeOut() : PutBack();
        m_document.m_surface.document.MarkModified();
        return S_OK;
    }

private:
    void TakeOut()
    {
        // The index has to be read while the item still has its place among its siblings; Unlink
        // ends that.
        m_sourceIndex = m_item->SourceIndex();
        m_document.Unlink(*m_item.Get());
        // Hidden names free the own names in the group, so a new item can take one of them while
        // this one is out.
        for (CKZWS_MenuItemInfo* item : m_item->Subtree()) {
            m_parked.emplace_back(item, item->Name());
            item->Rename(NextHiddenName());
        }
    }

    // Names come back before Link publishes, so the views meet the item under its final name. If
    // "m_file" was deleted and a new item took that name, the restored one gets a generated name
    // such as "m_1". Emptying m_parked makes the next replay take the item out again.
    void PutBack()
    {
        // Another item may have been given the name meanwhile.
        for (const auto& [item, ownName] : std::exchange(m_parked, {}))
            item->Rename(m_document.IsNameUnique(ownName, item) ? ownName : m_document.MakeUniqueName());
        // This relies on the item still answering Parent() after it has left that parent.
        m_document.Link(*m_item.Get(), *m_item->Parent(), m_sourceIndex);
        m_document.SetCurrent(*m_item.Get());
    }

    CKZWS_MenuDocument& m_document;
    // Holds the item while it is out of the tree, when its parent no longer does.
    ComPtr<CKZWS_MenuItemInfo> m_item;
    bool m_wasModified;
    // The place in the parent's source order at the last removal, for PutBack.
    size_t m_sourceIndex = 0;
    std::vector<std::pair<CKZWS_MenuItemInfo*, std::wstring>> m_parked;
};

namespace {

// An own item cannot come before an inherited one in the Item array.
size_t SourceIndexFor(const CKZWS_MenuItemInfo& parent, const CKZWS_MenuItemInfo* previous)
{
    // With three inherited children, an item without a predecessor gets index 3, and so does one
    // placed behind the inherited child at index 1, since 2 is raised to 3. Behind an own item at
    // index 4 it gets 5.
    const size_t inherited =
        std::ranges::count_if(parent.SourceOrder(), [](const auto& child) { return child->IsInherited(); });
    return std::max(previous ? previous->SourceIndex() + 1 : 0, inherited);
}

// An item that opens a menu has no shortcut, picture or check mark.
void BecomeParent(CKZWS_MenuItemInfo& item)
{
    item.SetPropertyInt(name::Shortcut, 0);
    // The Text property also carries the shortcut behind a tab, so the bare display text has to
    // replace it once the shortcut is cleared.
    item.SetPropertyText(name::Text, item.GetDisplayText());
    item.SetPropertyText(name::MenuImage, L"");
    item.SetPropertyBool(name::Checked, false);
}

} // namespace

void CKZWS_MenuDocument::LoadPrefix()
{
    const std::wstring chosen = ToLower(ReadProfileText(kMenuSection, L"Prefix"));
    const auto isAllowed = [](wchar_t character) { return iswalnum(character) || wcschr(L"_$%#", character); };
    // The first character must be a letter from a to z, which the lowering above allows for: "M_"
    // is taken as "m_", while "1x" or an empty entry falls back to the default.
    const bool usable =
        !chosen.empty() && chosen[0] >= L'a' && chosen[0] <= L'z' && std::ranges::all_of(chosen, isAllowed);
    m_prefix = usable ? chosen : L"m_";
}

bool CKZWS_MenuDocument::IsNameUnique(const std::wstring& itemName, const CKZWS_MenuItemInfo* asking) const
{
    // The class of the asking item does not count as a rival, so an item may keep its own name. A
    // null asker, as for a new item, makes every bearer a rival.
    const ClassHandle bearer = vm_ClassFind(Session(), m_group, itemName.c_str());
    if (bearer && (!asking || bearer != asking->Class()))
        return false;
    // The loop steps to the ancestor before it compares, so the menu's own class is left to the
    // group lookup above.
    for (ClassHandle ancestor = m_root->Class(); (ancestor = vm_ClassGetAncestor(Session(), ancestor));) {
        if (EqualsNoCase(OrEmpty(vm_ClassGetName(Session(), ancestor)), itemName))
            return false;
    }
    return true;
}

// The prefix and the next number that no item nor ancestor has, nor a menu object or an entry of the library. The
// search gives up after a thousand names that the library holds, with the last one it came to.
std::wstring CKZWS_MenuDocument::MakeUniqueName() const
{
    constexpr size_t kLongestName = 31;
    constexpr int kRounds = 1000;
    int number = 0;
    // The number is captured by reference, so each call counts on from the last one and never
    // offers a candidate twice.
    const auto next = [&] {
        std::wstring candidate;
        do {
            // With a prefix of 31 characters and the number 12, the first 29 characters stay and
            // "12" follows.
            const std::wstring digits = std::to_wstring(++number);
            // A long prefix gives way to the number, which keeps each candidate new.
            candidate = m_prefix.substr(0, kLongestName - std::min(digits.size(), kLongestName)) + digits;
        } while (!IsNameUnique(candidate, nullptr));
        return candidate;
    };
    int count = 0;
    const wchar_t** listed = vm_LibraryListObjects(Session(), objectkind::Menu, &count, m_library.c_str());
    // The names are copied before the runtime's list is freed. A null list gives no names,
    // whatever the count says.
    const std::vector<std::wstring> menus(listed, listed + (listed ? count : 0));
    vm_MemFree(Session(), listed);
    std::wstring candidate = next();
    for (int round = 0; round < kRounds; ++round) {
        const bool held = std::ranges::find(menus, candidate) != menus.end()
                          || vm_LibraryFindEntry(Session(), m_library.c_str(), (candidate + L".men").c_str()) == 0;
        if (!held)
            break;
        // Even the candidate left after the last round has passed IsNameUnique; only the library
        // has not been asked about it.
        candidate = next();
    }
    return candidate;
}

void CKZWS_MenuDocument::RenameItem(CKZWS_MenuItemInfo& item, const std::wstring& itemName)
{
    // An unchanged name or a refused one ends here, without events and without marking a rename.
    if (itemName == item.Name() || !item.Rename(itemName))
        return;
    m_renamedSinceSave = true;
    Publish(event::Modified);
    Publish(event::ControlsChanged);
}

CKZWS_MenuItemInfo* CKZWS_MenuDocument::InsertItem(CKZWS_MenuItemInfo& anchor, MenuPosition position, bool cascade,
                                                   const std::wstring& wantedName)
{
    // The root has no siblings, so each position relative to it means its first child.
    const bool asChild = position == MenuPosition::FirstChild || anchor.IsRoot();
    CKZWS_MenuItemInfo& parent = asChild ? anchor : *anchor.Parent();
    // With siblings A and B, behind A and in front of B both give A; in front of A gives null,
    // which puts the item first.
    const CKZWS_MenuItemInfo* previous = asChild                            ? nullptr
                                         : position == MenuPosition::Behind ? &anchor
                                                                            : anchor.Previous();

    const TypeId kind = cascade ? systype::MenuCascade : systype::Menu;
    // A wanted name that is taken is replaced by a generated one without an error, so callers must
    // read the name from the item.
    const std::wstring itemName =
        !wantedName.empty() && IsNameUnique(wantedName, nullptr) ? wantedName : MakeUniqueName();
    const ClassHandle handle = vm_ClassCreate(Session(), m_group, itemName.c_str(), kind, parent.Class().index);
    const auto item = MakeCom<CKZWS_MenuItemInfo>(*this);
    if (!item->BindToClass(handle, CreateInstance(Session(), SystemClassHandle(kind)).get()))
        return nullptr;
    {
        // These values belong to the new item's creation. They get no undo records, and m_quiet
        // keeps OnItemChanged from announcing an item that is not in the tree yet.
        const UndoSuspension partOfCreation(*m_surface.undo);
        const ScopedValue quiet(m_quiet, true);
        CopyAppearance(parent, {{item.Get()}});
        item->SetPropertyBool(name::ShiftToRight, previous && previous->GetPropertyBool(name::ShiftToRight));
    }

    const UndoGroup group(*m_surface.undo, LoadText(text::UndoMenuItemAdd));
    // The record notes the modified flag when it is made, so it has to precede BecomeParent and
    // Link, which change the document.
    m_surface.undo->Add(MakeCom<CKZWS_MenuUndoItem>(*this, *item.Get(), true).Get());
    // Asked before Link, while HasChildren() can still tell that this is the parent's first child.
    if (!parent.IsRoot() && !parent.HasChildren())
        BecomeParent(parent);
    Link(*item.Get(), parent, SourceIndexFor(parent, previous));
    return item.Get();
}

// One record per item, children first and the last first, so that undoing them in turn puts each back in its place.
void CKZWS_MenuDocument::DeleteItem(CKZWS_MenuItemInfo& item)
{
    const ScopedValue deleting(m_deleting, true);
    // A copy, because each deletion below changes the parent's source order.
    const std::vector<ComPtr<CKZWS_MenuItemInfo>> children = item.SourceOrder();
    for (const auto& child : children | std::views::reverse)
        DeleteItem(*child.Get());
    m_surface.undo->Add(MakeCom<CKZWS_MenuUndoItem>(*this, item, false).Get());
}

CKZWS_MenuItemInfo* CKZWS_MenuDocument::ItemOfControl(const CDS_Object& control) const
{
    const auto item = std::ranges::find_if(m_controls, [&](const auto& each) { return each->Control() == &control; });
    return item == m_controls.end() ? nullptr : item->Get();
}

void CKZWS_MenuDocument::SyncControlItems()
{
    // Modified is published only if an item came or went, so calls that find nothing new do not
    // count as edits.
    if (FollowControlList())
        Publish(event::Modified);
}

bool CKZWS_MenuDocument::FollowControlList()
{
    if (!m_root || !m_surface.document.Main())
        return false;
    const CKZWS_ChildIterator controls(m_surface, m_surface.document.Main());
    const auto isGone = [&](const ComPtr<CKZWS_MenuItemInfo>& item) {
        return std::ranges::find(controls, item->Control()) == controls.end();
    };
    // Collected first, so that m_controls is not changed while it is searched, and held by ComPtr,
    // so that each item outlives its removal from the list.
    std::vector<ComPtr<CKZWS_MenuItemInfo>> gone;
    std::ranges::copy_if(m_controls, std::back_inserter(gone), isGone);
    for (const auto& item : gone) {
        // m_current is a plain pointer and must move off the item before the item can be released.
        if (&Current() == item.Get())
            SetCurrent(*Root());
        Publish(event::MenuItemRemoving, item.Get());
        std::erase(m_controls, item);
    }

    std::vector<ComPtr<CKZWS_MenuItemInfo>> items;
    MenuItems added;
    // The list is rebuilt in the order of the control list. Known controls keep their item
    // objects, so pointers to them stay valid; a control that cannot be bound gets no item.
    for (CDS_Object* control : controls) {
        if (CKZWS_MenuItemInfo* item = ItemOfControl(*control)) {
            items.emplace_back(item);
        } else if (const auto made = MakeCom<CKZWS_MenuItemInfo>(*this); made->BindToControl(*control)) {
            items.push_back(made);
            added.push_back(made.Get());
        }
    }
    m_controls = std::move(items);
    // Published after m_controls is replaced, so a view that asks for the items finds the new ones
    // in place.
    for (CKZWS_MenuItemInfo* item : added)
        Publish(event::MenuItemInserted, item);
    return !gone.empty() || !added.empty();
}

void CKZWS_MenuDocument::LoadControlItems()
{
    // The instance that the items were read from.
    const UniqueInstance instance = std::move(m_instance);
    // The move emptied m_instance, so a second call stops here. The local owner releases the
    // instance when the function returns.
    if (!instance)
        return;
    {
        const UndoSuspension unrecorded(*m_surface.undo);
        const ScopedValue quiet(m_quiet, true);
        const ClassHandle source = vm_ObjectGetClass(Session(), instance.get());
        KZWS_CreateControlObjects(m_surface, *m_surface.document.Main(), instance.get(),
                                  m_fromAncestor ? source.group : kNoGroup);
    }
    // Called directly and not through SyncControlItems, so that loading does not publish Modified.
    FollowControlList();
}

CKZWS_MenuItemInfo* CKZWS_MenuDocument::InsertControlItem(CommandId tool, HWND parentWindow, POINT point)
{
    const ClassHandle ancestor = m_surface.document.Main() ? KZWS_ToolClass(m_surface, tool) : kNoClass;
    if (!ancestor)
        return nullptr;
    CDS_Object* control = nullptr;
    {
        const UndoGroup group(*m_surface.undo, LoadText(text::UndoMenuItemAdd));
        control = KZWS_SurfacePlaceClass(m_surface, ancestor, *m_surface.document.Main(), parentWindow, point);
    }
    // The menu's views show the current item; the surface's selection would only put handles on the controls.
    KZWS_SelectionClear(m_surface);
    // This makes the item of the placed control, so it must come before the lookup below.
    SyncControlItems();
    CKZWS_MenuItemInfo* item = control ? ItemOfControl(*control) : nullptr;
    if (item)
        SetCurrent(*item);
    return item;
}

void CKZWS_MenuDocument::Link(CKZWS_MenuItemInfo& item, CKZWS_MenuItemInfo& parent, size_t sourceIndex)
{
    // Adopted before the events go out, so listeners find the item at its place.
    parent.Adopt(&item, sourceIndex);
    Publish(event::MenuItemInserted, &item);
    Publish(event::Modified);
    Publish(event::ControlsChanged);
}

void CKZWS_MenuDocument::Unlink(CKZWS_MenuItemInfo& item)
{
    // The marked items may include the one that leaves, and they are plain pointers.
    Mark({});
    // Any other removal, as an undone insertion, leaves the item in front of it current.
    if (Current().IsWithin(item)) {
        // When B leaves A, B, C, a deletion makes C current and an undone insertion makes A
        // current. Without a neighbour on that side the other one is used, and without any the
        // parent. Neighbours can only be asked for before LeaveParent.
        CKZWS_MenuItemInfo* first = m_deleting ? item.Next() : item.Previous();
        CKZWS_MenuItemInfo* second = m_deleting ? item.Previous() : item.Next();
        SetCurrent(first ? *first : second ? *second : *item.Parent());
    }
    // Announced while the item is still in the tree, so listeners can test what lies within it.
    Publish(event::MenuItemRemoving, &item);
    item.LeaveParent();
    Publish(event::Modified);
    Publish(event::ControlsChanged);
}

void CKZWS_MenuDocument::SetCurrent(CKZWS_MenuItemInfo& item)
{
    // Stored before publishing, so listeners that ask for Current() get the new item. Setting the
    // same item again is silent.
    if (std::exchange(m_current, &item) != &item)
        Publish(event::CurrentMenuItem, &item);
}

void CKZWS_MenuDocument::Mark(MenuItems siblings)
{
    if (siblings == m_marked)
        return;
    m_marked = std::move(siblings);
    Publish(event::MenuItemsMarked);
}

MenuItems CKZWS_MenuDocument::SelectedItems() const
{
    if (m_marked.empty())
        return Current().IsRoot() ? MenuItems() : MenuItems{&Current()};
    // Marked siblings share a parent, so the first one leads to all of them. Marks C, A among A,
    // B, C come back as A, C.
    MenuItems items = m_marked.front()->Parent()->Children();
    std::erase_if(items, [&](CKZWS_MenuItemInfo* item) { return !Contains(m_marked, item); });
    return items;
}

void CKZWS_MenuDocument::ShareAppearance()
{
    // The items' copies follow the menu's through undo and redo too, so they need no history of their own.
    const UndoSuspension unrecorded(*m_surface.undo);
    const ScopedValue quiet(m_quiet, true);
    CopyAppearance(*Root(), m_root->Subtree());
}

void CKZWS_MenuDocument::OnItemChanged(CKZWS_MenuItemInfo& item, IKZ_String* property)
{
    // Without this, each value that ShareAppearance copies would come back here as a change of its
    // own.
    if (m_quiet)
        return;
    if (item.IsRoot() && IsSharedAppearance(property)) {
        // The items are brought up to date before the events, so views that redraw on them read
        // the new appearance.
        ShareAppearance();
        if (NameEquals(property, name::MenuStyle))
            Publish(event::MenuStyleChanged);
        Publish(event::MenuAppearanceChanged);
    }
    // The change lives on the stack, so a listener must use it during the call and not keep the
    // pointer.
    const MenuItemChange change{&item, property};
    Publish(event::MenuItemChanged, &change);
}

} // namespace kz
