/*
 * Mirrors the sheet's source history in a flat tree, one item per visit. The tree is filled once
 * on creation and then follows the sheet's notes, which add, repaint or remove items. An item
 * holds a plain pointer to its visit and does not own it, so it has to go when the visit leaves
 * the history. Double click, Return and the menu command all end in OpenEntry, which hands the
 * visit to the sheet.
 */
#include "scripteditor/breakpoints/source_mapping.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/view.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// The scripts visited so far, newest first, marked where a source view shows them now. Each item stands for its
// entry of the sheet's history, which the sheet tells of every change.
class PDSourceHistoryView final : public PDView {
public:
    PDSourceHistoryView() : PDView(text::SourceHistoryCaption, menu::SourceHistory) {}

private:
    // A double click opens the selected entry wherever it lands, also where the tree has no item to tell of it.
    class TreeHook final : public KZWnd {
    public:
        // The hook is a member of the view, so it must not delete itself when its window goes
        // away.
        explicit TreeHook(PDSourceHistoryView& view) : m_view(view) { m_autoDelete = false; }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // A double click that opened something stops here and does not reach the tree. Without
            // a selection it is passed on as usual.
            if (message == WM_LBUTTONDBLCLK && m_view.OpenEntry(m_view.SelectedEntry()))
                return 0;
            return KZWnd::WindowProc(message, wParam, lParam);
        }

    private:
        PDSourceHistoryView& m_view;
    };

    HWND CreateControl() override { return CreateTree(Sheet().Images().frames.get(), false); }

    void OnCreated() override
    {
        m_hook.Subclass(m_control);
        const auto& entries = Sheet().History().Entries();
        // Runs from oldest to newest, because Insert puts each item at the top; the newest thus
        // ends up first.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            Insert(**entry);
    }

    void OnNote(EventCode code, const void* data) override
    {
        // Compared by address, not by content, since the same script can occur in several visits.
        // The note for a cleared history does not use it.
        const auto* entry = static_cast<const HistoryVisit*>(data);
        switch (code) {
        case note::HistoryAdded: Insert(*entry); break;
        case note::HistoryChanged:
            if (const HTREEITEM item = ItemOf(*entry)) {
                TVITEMW change{.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE, .hItem = item};
                // Both pictures are set, or the item would change its look when selected.
                change.iImage = change.iSelectedImage = ImageOf(*entry);
                TreeView_SetItem(m_control, &change);
            }
            break;
        case note::HistoryDropped:
            if (const HTREEITEM item = ItemOf(*entry))
                TreeView_DeleteItem(m_control, item);
            break;
        case note::HistoryCleared: TreeView_DeleteAllItems(m_control); break;
        }
    }

    static int ImageOf(const HistoryVisit& entry)
    {
        // The current source view takes precedence when others show the visit too.
        if (entry.shownByCurrent != 0)
            return static_cast<int>(FrameImage::ShownHere);
        return entry.shownByOthers != 0 ? static_cast<int>(FrameImage::ShownElsewhere) : I_IMAGENONE;
    }

    void Insert(const HistoryVisit& entry) const
    {
        const std::wstring name = RoutineString(Context()->session, entry.owner, entry.script);
        TVINSERTSTRUCTW insert{TVI_ROOT, TVI_FIRST};
        // The tree copies the text on insertion, so the local string may go out of scope
        // afterwards. The visit is stored as a bare pointer.
        insert.item = {.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                       .pszText = const_cast<wchar_t*>(name.c_str()),
                       .iImage = ImageOf(entry),
                       .iSelectedImage = ImageOf(entry),
                       .lParam = AsParam(&entry)};
        TreeView_InsertItem(m_control, &insert);
    }

    HTREEITEM ItemOf(const HistoryVisit& entry) const
    {
        // A walk along the top level is enough, as no item has children.
        for (HTREEITEM item = TreeView_GetRoot(m_control); item; item = TreeView_GetNextSibling(m_control, item)) {
            if (EntryOf(item) == &entry)
                return item;
        }
        return nullptr;
    }

    HistoryVisit* EntryOf(HTREEITEM item) const
    {
        TVITEMW request{.mask = TVIF_PARAM, .hItem = item};
        // Without an item, such as when nothing is selected, the result is null, which callers
        // take as nothing to open.
        return item && TreeView_GetItem(m_control, &request) ? FromParam<HistoryVisit>(request.lParam) : nullptr;
    }

    HistoryVisit* SelectedEntry() const { return EntryOf(TreeView_GetSelection(m_control)); }

    // A visit is shown where its caret was left.
    bool OpenEntry(HistoryVisit* entry) const
    {
        if (!entry)
            return false;
        // Passes the location along with a shared reference to this very visit, so the visit can
        // outlive its place in the history. shared_from_this relies on visits being created
        // through shared_ptr, as SourceHistory::Add does.
        Sheet().ShowScript({*entry, entry->shared_from_this()});
        return true;
    }

    std::optional<LRESULT> OnControlNotify(const NMHDR& header) override
    {
        switch (header.code) {
        case TVN_BEGINDRAGW:
        case TVN_BEGINRDRAGW:
            // Uses the dragged item from the notification, which need not be the selected one.
            if (HistoryVisit* entry =
                    FromParam<HistoryVisit>(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.lParam))
                StartScriptDrag({*entry, entry->shared_from_this()});
            break;
        case TVN_SELCHANGEDW: Sheet().RefreshMenus(); break;
        case NM_RCLICK:
            // A tree control does not select on a right click by itself. Without this the menu
            // would act on the earlier selection; a click on empty space clears it.
            TreeView_SelectItem(m_control, HitTestAtCursor(m_control).hItem);
            ShowContextMenu(PointFrom(GetMessagePos()));
            return TRUE;
        // True becomes a nonzero result, which tells the tree that the key has been dealt with.
        case NM_RETURN: return OpenEntry(SelectedEntry());
        }
        return std::nullopt;
    }

    bool IsEnabled(CommandId command) const override
    {
        switch (command) {
        case cmd::ClearItem: return TreeView_GetCount(m_control) != 0;
        case cmd::OpenSource: return SelectedEntry() != nullptr;
        default: return PDView::IsEnabled(command);
        }
    }

    void RunCommand(CommandId command) override
    {
        // Goes through the sheet, not straight to the tree; the items disappear when the note of
        // the cleared history comes back to OnNote.
        if (command == cmd::ClearItem)
            Sheet().ClearSourceHistory();
        else if (command == cmd::OpenSource)
            OpenEntry(SelectedEntry());
        else
            PDView::RunCommand(command);
    }

    TreeHook m_hook{*this};
};

} // namespace

ComPtr<PDView> MakeSourceHistoryView()
{
    return MakeCom<PDSourceHistoryView>();
}

} // namespace kz
