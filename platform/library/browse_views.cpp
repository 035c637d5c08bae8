/*
 * Implements two child windows that browse files and libraries: a tree whose nodes ask for their
 * children on demand, and a list with file details. Both share a frame that keeps the shown item
 * and the file patterns, sizes the control and passes its notifications on to the derived class.
 * ShowItem and SetFilter store their argument and call Fill; the constructors do not, so a view
 * stays empty until one of them is called. Changes of selection and double clicks go through
 * Announce to the selection service of the service table.
 */
#include "kz/shell/message_boxes.h"
#include "kz/shell/targets.h"
#include "platform/library/browse_item.h"
#include "platform/library/lazy_tree.h"
#include "platform/library/texts.h"
#include "support/handles.h"
#include "support/list_view.h"
#include "support/path.h"
#include "support/winbase/window.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"KZBrowseView170";
// The id of the tree or list within the frame, by which WindowProc knows its notifications and
// GetDlgItem finds it.
constexpr int kControl = 1010;

// The frame around a view's control, and what it tells its table's selection service.
class BrowseView : public ComObject<IKZ_BrowseView>, public KZWnd {
public:
    HRESULT KZ_CALL ShowItem(IKZ_PropertySet* item) override
    {
        const auto shown = BrowseItem::From(item);
        // An item that names no existing place leaves the view as it was.
        if (!shown)
            return E_INVALIDARG;
        m_shown = *shown;
        Fill();
        return S_OK;
    }

    HRESULT KZ_CALL SetFilter(const wchar_t* patterns) override
    {
        // Copied, so the caller may free its text afterwards; it must not be null. If no item was
        // shown yet, m_shown is still the computer and the drives appear.
        m_patterns = patterns;
        Fill();
        return S_OK;
    }

    HRESULT KZ_CALL EnumSelection(IEnumUnknown** items) override
    {
        // A snapshot: the property sets are made here and do not follow later changes in the view.
        const auto list = MakeList();
        for (const BrowseItem* item : Selection())
            list->Add(item->ToPropertySet().Get());
        return list->Enumerate(items);
    }

    HRESULT KZ_CALL GetWindows(HWND* frame, HWND* control) override
    {
        *frame = m_window;
        return Answer(control, GetDlgItem(m_window, kControl));
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY && wParam == kControl)
            return OnNotify(lParam);
        // The frame is created with no size at all; whoever sizes it sizes the control along with
        // it.
        if (message == WM_SIZE)
            MoveTo(GetDlgItem(m_window, kControl), ClientRect(m_window));
        return KZWnd::WindowProc(message, wParam, lParam);
    }

protected:
    BrowseView(IKZ_ServiceTable* services, HWND parent) : m_services(services), m_images(services)
    {
        // The object lives by its COM reference count, so the end of the window must not delete
        // it.
        m_autoDelete = false;
        RegisterClass(kClassName, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
        Create(kClassName, nullptr, WS_CHILD | WS_VISIBLE, WS_EX_CONTROLPARENT, 0, 0, 0, 0, parent, 0, ThisModule());
    }

    virtual void Fill() = 0;
    // The pointers lead to items that the view owns and must not be kept across a Fill.
    virtual std::vector<const BrowseItem*> Selection() const = 0;
    virtual LRESULT OnNotify(LPARAM notification) = 0;

    void Announce(EventCode code) const
    {
        const std::vector<const BrowseItem*> selection = Selection();
        // Without a selection service nothing is sent. Of several selected items only the first
        // goes along, and with none selected the item is null.
        if (const auto events = FindService<ISelectionService>(m_services.Get()))
            Publish(*events.Get(), nullptr, code,
                    selection.empty() ? nullptr : selection.front()->ToPropertySet().Get());
    }

    ComPtr<IKZ_ServiceTable> m_services;
    Images m_images;
    BrowseItem m_shown;
    std::wstring m_patterns = L"*";
};

class BrowseTree : public BrowseView {
public:
    BrowseTree(IKZ_ServiceTable* services, HWND parent, bool applications)
        : BrowseView(services, parent), m_applications(applications)
    {
        m_tree.Create(m_window, kControl, TVS_LINESATROOT | TVS_DISABLEDRAGDROP, m_images.List());
    }

    // Done here and not in the base class, so that OnNotify and the tree still exist for whatever
    // the control sends while it is destroyed.
    ~BrowseTree() override { DestroyWindow(m_window); }

    HRESULT KZ_CALL Select(IKZ_String* url, BOOL expand) override
    {
        const auto wanted = BrowseItem::FromUrl(TextOf(url));
        // Walks down one level at a time. For "C:\src\a.kzl" it takes the drive, then the folder,
        // then the file. It fails when no child leads on, for instance because the filter hides
        // the file; the branches opened until then stay open.
        for (HTREEITEM item = wanted ? ChildTowards(TVI_ROOT, *wanted) : nullptr; item;
             item = ChildTowards(item, *wanted)) {
            const BrowseItem& reached = *ItemOf(item);
            // The type has to agree as well, since an application has the same path as its
            // library.
            const bool arrived = reached.type == wanted->type && EqualsNoCase(reached.path, wanted->path);
            // Items on the way are expanded in any case, because the next ChildTowards needs their
            // children in the tree. The item reached is expanded on request.
            if (!arrived || expand)
                m_tree.Expand(item);
            if (arrived)
                return TreeView_SelectItem(m_tree, item) ? S_OK : E_FAIL;
        }
        return E_FAIL;
    }

    HRESULT KZ_CALL NewFolder() override { return E_NOTIMPL; }

private:
    struct Node : TreeNode {
        Node(const BrowseTree& view, BrowseItem item) : view(view), item(std::move(item)) {}
        // Goes back to the view, so the patterns in force at the time of the call decide what is
        // listed.
        List Children() override { return view.NodesIn(item); }

        // The nodes belong to the tree, which is a member of the view, so the reference holds as
        // long as they do.
        const BrowseTree& view;
        BrowseItem item;
    };

    TreeNode::List NodesIn(const BrowseItem& parent) const
    {
        TreeNode::List nodes;
        for (const BrowseItem& item : parent.Children(m_patterns)) {
            TreeNode& node = *nodes.emplace_back(std::make_unique<Node>(*this, item));
            node.key = node.label = item.label;
            node.image = item.ImageIn(m_images);
            // A library can be opened only where applications are wanted. Otherwise it is a leaf,
            // and a double click on it counts as activation.
            node.isBranch = item.IsFolder() || (m_applications && item.type == BrowseItem::Type::Library);
        }
        return nodes;
    }

    const BrowseItem* ItemOf(HTREEITEM item) const
    {
        // The cast holds because the nodes come from NodesIn, both at the root and below it, and
        // that makes nothing but Node objects.
        const auto* node = static_cast<Node*>(m_tree.NodeOf(item));
        return node ? &node->item : nullptr;
    }

    HTREEITEM ChildTowards(HTREEITEM parent, const BrowseItem& wanted) const
    {
        for (HTREEITEM child : m_tree.ChildrenOf(parent)) {
            if (ItemOf(child)->LeadsTo(wanted))
                return child;
        }
        return nullptr;
    }

    // The shown item has no node of its own; its children form the top level.
    void Fill() override { m_tree.SetChildren(TVI_ROOT, NodesIn(m_shown)); }

    std::vector<const BrowseItem*> Selection() const override
    {
        const BrowseItem* item = ItemOf(m_tree.Selection());
        return item ? std::vector{item} : std::vector<const BrowseItem*>();
    }

    LRESULT OnNotify(LPARAM notification) override
    {
        // The tree sees the notification first, and the view then looks at the code for its own
        // events.
        m_tree.OnNotify(notification);
        const UINT code = FromParam<NMHDR>(notification)->code;
        if (code == TVN_SELCHANGEDW)
            Announce(event::BrowseSelectionChanged);
        else if (const TreeNode* node = code == NM_DBLCLK ? m_tree.NodeOf(m_tree.Selection()) : nullptr;
                 node && !node->isBranch)
            Announce(event::BrowseItemActivated);
        return 0;
    }

    bool m_applications;
    LazyTree m_tree;
};

std::wstring TimeText(const FILETIME& time)
{
    // Zeroed, so the result is empty if nothing gets written.
    wchar_t text[MAX_PATH] = {};
    DWORD flags = FDTF_SHORTDATE | FDTF_SHORTTIME | FDTF_NOAUTOREADINGORDER;
    SHFormatDateTimeW(&time, &flags, text, MAX_PATH);
    return text;
}

std::wstring AttributeLetters(DWORD attributes)
{
    constexpr std::pair<DWORD, wchar_t> kLetters[] = {{FILE_ATTRIBUTE_READONLY, L'R'},
                                                      {FILE_ATTRIBUTE_HIDDEN, L'H'},
                                                      {FILE_ATTRIBUTE_SYSTEM, L'S'},
                                                      {FILE_ATTRIBUTE_ARCHIVE, L'A'}};
    std::wstring letters;
    // The letters follow the order of the table: a read-only file with the archive bit gives "RA".
    for (const auto& [attribute, letter] : kLetters) {
        if (attributes & attribute)
            letters += letter;
    }
    return letters;
}

// Row i shows item i.
class BrowseList : public BrowseView {
public:
    BrowseList(IKZ_ServiceTable* services, HWND parent) : BrowseView(services, parent)
    {
        // LVS_SHAREIMAGELISTS leaves the image list to m_images; the control would otherwise
        // destroy it along with itself.
        constexpr DWORD kStyle =
            LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_EDITLABELS | LVS_NOSORTHEADER;
        m_list = ListView(CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, nullptr,
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | kStyle, 0, 0, 0, 0, m_window,
                                          FromParam<HMENU__>(INT_PTR{kControl}), ThisModule(), nullptr));
        SendMessageW(m_list, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
        ListView_SetImageList(m_list, m_images.List(), LVSIL_SMALL);
        // ShowDetails relies on this order when it fills columns 1 to 4.
        for (const TextId title :
             {text::NameColumn, text::SizeColumn, text::TypeColumn, text::ModifiedColumn, text::AttributesColumn})
            m_list.AddColumn(LoadText(title), 0);
    }

    // As in the tree, the window has to go while OnNotify and m_items still exist.
    ~BrowseList() override { DestroyWindow(m_window); }

    HRESULT KZ_CALL Select(IKZ_String* url, BOOL) override
    {
        const auto wanted = BrowseItem::FromUrl(TextOf(url));
        return wanted && SelectPath(wanted->path) ? S_OK : E_FAIL;
    }

    HRESULT KZ_CALL NewFolder() override
    {
        // The computer has no path, and no folder can be made among the drives.
        if (m_shown.path.empty())
            return E_FAIL;
        const std::wstring first = JoinPath(m_shown.path, LoadText(text::NewFolderName));
        std::wstring path = first;
        // If the plain name and the one with "(2)" are taken, the new folder gets "(3)".
        for (int number = 2; PathFileExistsW(path.c_str()); ++number)
            path = Format(L"%s (%d)", first, number);
        if (!CreateDirectoryW(path.c_str(), nullptr)) {
            // Read at once, before another call can change the last error.
            const HRESULT result = LastErrorResult();
            ShowMessage(ContextOf(m_services.Get()), m_window, MB_ICONERROR, text::FileNotWritten, path,
                        ErrorText(result));
            return result;
        }
        // Filling sorts the new folder in among the others, so its row has to be looked up by
        // path. The list needs the focus before a label can be edited.
        Fill();
        SelectPath(path);
        SetFocus(m_list);
        ListView_EditLabel(m_list, m_list.Selected());
        return S_OK;
    }

private:
    void Fill() override
    {
        const RedrawLock redraw(m_list);
        // The rows go before m_items changes, and new ones come once it is complete. Selection and
        // OnNotify look up items by row number, so a row must not stand without its item.
        ListView_DeleteAllItems(m_list);
        m_items = m_shown.Children(m_patterns);
        for (const BrowseItem& item : m_items) {
            const int row = m_list.AddRow(item.label, item.ImageIn(m_images));
            // A drive carries no file data, so its other columns stay blank.
            if (item.type != BrowseItem::Type::Drive)
                ShowDetails(row, item.file);
        }
    }

    void ShowDetails(int row, const FolderItem& file) const
    {
        // The extension comes with its dot, which the substr below cuts off: ".txt" ends up as
        // "TXT". Without an extension the offset is 0, as substr(1) of an empty text would throw.
        const std::wstring extension = ToUpper(ExtensionOf(file.name));
        // Rounded up to whole kilobytes: 1 byte shows as 1 KB, 1025 bytes as 2 KB and an empty
        // file as 0 KB.
        const std::wstring details[] = {file.isFolder ? L"" : std::to_wstring((file.size + 1023) / 1024) + L" KB",
                                        file.isFolder
                                            ? LoadText(text::FolderType)
                                            : FormatText(text::FileType, extension.substr(!extension.empty())),
                                        TimeText(file.modified), AttributeLetters(file.attributes)};
        // Column 0 already holds the label from AddRow.
        for (int column = 1; const std::wstring& detail : details)
            m_list.SetText(row, column++, detail);
    }

    bool SelectPath(const std::wstring& path) const
    {
        const auto found =
            std::ranges::find_if(m_items, [&](const BrowseItem& item) { return EqualsNoCase(item.path, path); });
        m_list.Select(static_cast<int>(found - m_items.begin()));
        return found != m_items.end();
    }

    std::vector<const BrowseItem*> Selection() const override
    {
        std::vector<const BrowseItem*> selection;
        for (const int row : m_list.SelectedRows())
            selection.push_back(&m_items.at(row));
        return selection;
    }

    LRESULT OnNotify(LPARAM notification) override
    {
        // This binds a reference without reading anything. The item is read just for the two label
        // codes below, whose notifications do carry this structure.
        const LVITEMW& edited = FromParam<NMLVDISPINFOW>(notification)->item;
        switch (FromParam<NMHDR>(notification)->code) {
        // The control sends this for each row that changes, so one click can announce the
        // selection more than once.
        case LVN_ITEMCHANGED: Announce(event::BrowseSelectionChanged); return 0;
        case NM_DBLCLK: Announce(event::BrowseItemActivated); return 0;
        // Only folders can be renamed here.
        case LVN_BEGINLABELEDITW: return m_items.at(edited.iItem).type != BrowseItem::Type::Folder;
        // The text is null when the user cancels. A true answer makes the control keep the new
        // label, a false one restores the old.
        case LVN_ENDLABELEDITW: return edited.pszText && Rename(m_items.at(edited.iItem), edited.pszText);
        default: return 0;
        }
    }

    bool Rename(BrowseItem& folder, const std::wstring& name) const
    {
        const std::wstring path = JoinPath(m_shown.path, name);
        // Refuses a name with a backslash: "sub\x" has the file name "x", and the move would put
        // the folder somewhere else.
        if (FileNameOf(path) != name || !MoveFileW(folder.path.c_str(), path.c_str())) {
            MessageBeep(MB_ICONERROR);
            return false;
        }
        // The item is updated in place because the list is not filled again; SelectPath and the
        // next rename go by this path. The row keeps its position even if the new name sorts
        // elsewhere.
        folder.path = path;
        folder.label = name;
        return true;
    }

    ListView m_list;
    std::vector<BrowseItem> m_items;
};

} // namespace

HRESULT lib_CreateBrowseView(IKZ_ServiceTable* services, HWND parent, BOOL applications, IKZ_BrowseView** view)
{
    return CreateCom<BrowseTree>(view, services, parent, applications != FALSE);
}

// Makes the list, not a variant of the tree that lib_CreateBrowseView makes.
HRESULT lib_CreateBrowseViewEx(IKZ_ServiceTable* services, HWND parent, IKZ_BrowseView** view)
{
    return CreateCom<BrowseList>(view, services, parent);
}

} // namespace kz
