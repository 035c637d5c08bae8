#include "kz/devservices/drag_drop.h"
#include "kz/devservices/selection.h"
#include "kz/library/entries.h"
#include "kz/shell/docking.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "platform/library/dialog_ids.h"
#include "platform/library/tab_host.h"
#include "platform/library/texts.h"
#include "platform/library/tree_commands.h"
#include "platform/library/tree_source_control.h"
#include "support/path.h"
#include "support/winbase/window.h"
#include "support/window.h"

namespace kz {
namespace {

using Level = TreePlace::Level;

constexpr wchar_t kClassName[] = L"KZSystemTree170";
constexpr int kTabHost = 1000;
constexpr int kPage = 1001;
constexpr int kTree = 1002;

// The tree of the workspace, its targets, their libraries and the objects in them.
class SystemTree : public ComObject<IKZ_Subscriber>, public KZWnd {
public:
    explicit SystemTree(tagThis* root) : m_root(root), m_images(root->services) {}

    HRESULT Create(HWND parent)
    {
        RegisterClass(kClassName, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
        KZ_RETURN_IF_FAILED(
            KZWnd::Create(kClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, kPage, ThisModule()));
        // The window's reference.
        AddRef();
        m_tree.Create(m_window, kTree, TVS_INFOTIP, m_images.List());
        StartSourceControlMarks(m_window);
        UpdateFont();
        for (const GUID& id : {service::WorkspaceEvents, service::ShellEvents}) {
            if (const auto events = FindService<ISelectionService>(m_root->services, id))
                m_events.emplace_back(events)->Subscribe(this);
        }
        ShowWorkspace(true);
        return S_OK;
    }

    HRESULT KZ_CALL Notify(EventCode code, void*, LONG*) override
    {
        if (code == event::WorkspaceOpened || code == event::WorkspaceClosing)
            ShowWorkspace(code == event::WorkspaceOpened);
        else if (code == event::TargetListChanged)
            OnTargetListChanged();
        else
            RefreshSoon();
        return S_OK;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_SIZE: MoveTo(m_tree, ClientRect(m_window)); return 0;
        case WM_SETFOCUS: SetFocus(m_tree); return 0;
        case WM_NOTIFY: return wParam == kTree ? OnTreeNotify(lParam) : 0;
        case WM_CONTEXTMENU: OnContextMenu(PointFrom(lParam)); return 0;
        case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
        case WM_DESTROY: OnDestroy(); return 0;
        case msg::ProfileChanged: UpdateFont(); return 0;
        case msg::RecentChanged: RefreshSoon(); return 0;
        case kRefresh: Refresh(); return 0;
        case kCheckLibrary: CheckLibrary(FromParam<_TREEITEM>(lParam)); return 0;
        case kQueryItem: return DescribeItem(*FromParam<SccItemQuery>(lParam));
        case kRefreshMarks:
            MarkAgainSoonIf(MirrorSavedObjects(m_root->services));
            UpdateMarks();
            WatchSources(true);
            return 0;
        case kSccSourcesChanged:
            ForwardChangedSources(m_root->hwndFrame);
            MarkAgainSoonIf(true);
            return 0;
        case WM_TIMER:
            if (wParam != kMarksTimer)
                return KZWnd::WindowProc(message, wParam, lParam);
            KillTimer(m_window, kMarksTimer);
            UpdateMarks();
            return 0;
        case kSccCompileEntries: CompileImportedEntries(m_root); return 0;
        default: return KZWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    static constexpr UINT kRefresh = WM_APP;
    static constexpr UINT kCheckLibrary = WM_APP + 1;
    static constexpr UINT kQueryItem = kSccQueryItem;
    static constexpr UINT kRefreshMarks = kSccRefreshMarks;
    static constexpr UINT_PTR kMarksTimer = 1;

    void OnCommand(UINT command)
    {
        if (command == kSccSettingsCommand)
            ShowSourceControlSettings();
        else if (IsSourceControlCommand(command))
            RunSourceControlCommand(m_root, m_tree.Selection(), command);
        else
            RunTreeCommand(m_root, PlaceOf(m_tree.Selection()), command);
    }

    LRESULT DescribeItem(SccItemQuery& query) const
    {
        kz::DescribeItem(m_root->services, PlaceOf(query.item), query);
        return TRUE;
    }

    // The marks of every item that is shown, from one look at the working copy.
    void UpdateMarks()
    {
        std::vector<HTREEITEM> pending = {TreeView_GetRoot(m_tree)};
        while (!pending.empty()) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            for (; item; item = TreeView_GetNextSibling(m_tree, item)) {
                const int mark = SourceControlMark(m_root->services, PlaceOf(item));
                if (mark && !m_marks) {
                    // Made for the first mark: an item without one takes no room for its picture either way.
                    m_marks.reset(MakeMarkImages());
                    TreeView_SetImageList(m_tree, m_marks.get(), TVSIL_STATE);
                }
                TreeView_SetItemState(m_tree, item, INDEXTOSTATEIMAGEMASK(mark), TVIS_STATEIMAGEMASK);
                if (HTREEITEM child = TreeView_GetChild(m_tree, item))
                    pending.push_back(child);
            }
        }
    }

    void OnFinalMessage() override { Release(); }

    void OnDestroy()
    {
        WatchObjectSources(nullptr, {});
        for (const auto& events : m_events)
            events->Unsubscribe(this);
        TreeView_DeleteAllItems(m_tree);
    }

    // A copy of the display font, which the shell may delete at any time.
    void UpdateFont()
    {
        LOGFONTW wanted{};
        GetObjectW(KZ_UtilGetProfFont(m_root), sizeof wanted, &wanted);
        if (m_font && std::memcmp(&wanted, &m_fontDescription, sizeof wanted) == 0)
            return;
        m_fontDescription = wanted;
        UniqueFont font(CreateFontIndirectW(&wanted));
        SendMessageW(m_tree, WM_SETFONT, AsParam(font.get()), TRUE);
        m_font = std::move(font);
    }

    TreePlace PlaceOf(HTREEITEM item) const
    {
        const auto* node = static_cast<WorkspaceNode*>(m_tree.NodeOf(item));
        return node ? node->place : TreePlace();
    }

    void ShowWorkspace(bool open)
    {
        TreeView_DeleteAllItems(m_tree);
        m_tree.SetChildren(TVI_ROOT, WorkspaceNode::Roots(m_root->services, m_images, open));
        const HTREEITEM root = TreeView_GetRoot(m_tree);
        m_tree.Expand(root);
        const std::vector<HTREEITEM> targets = m_tree.ChildrenOf(root);
        m_targetCount = targets.size();
        for (HTREEITEM target : targets) {
            if (m_tree.NodeOf(target)->isBold)
                ExpandTarget(target);
        }
        // A project's first library is its application's.
        if (PlaceOf(root).level == Level::Project && !targets.empty())
            m_tree.Expand(targets.front());
        TreeView_SelectSetFirstVisible(m_tree, root);
        UpdateMarks();
        WatchSources(open);
    }

    // The object sources of the open workspace, which may come to the services after the tree showed it.
    void WatchSources(bool open) const
    {
        const auto workspace = open ? FindService<IKZ_Workspace>(m_root->services) : nullptr;
        WatchObjectSources(m_window, workspace ? FolderOf(PathOf(workspace.Get())) : std::wstring());
    }

    // Down to the objects of its first library.
    void ExpandTarget(HTREEITEM target)
    {
        m_tree.Expand(target);
        m_tree.Expand(TreeView_GetChild(m_tree, target));
    }

    // A new target opens, to show what the user has just made or added.
    void OnTargetListChanged()
    {
        Refresh();
        const HTREEITEM root = TreeView_GetRoot(m_tree);
        const std::vector<HTREEITEM> targets = m_tree.ChildrenOf(root);
        if (targets.size() > std::exchange(m_targetCount, targets.size())) {
            m_tree.Expand(root);
            ExpandTarget(targets.back());
        }
    }

    // One save is announced in several ways.
    void RefreshSoon()
    {
        if (!std::exchange(m_refreshPending, true))
            PostMessageW(m_window, kRefresh, 0, 0);
    }

    // The workspace is not registered while its painters are asked whether it may close.
    void Refresh()
    {
        m_refreshPending = false;
        const HTREEITEM root = TreeView_GetRoot(m_tree);
        if (FindService<IKZ_Workspace>(m_root->services))
            m_tree.SetChildren(root, m_tree.NodeOf(root)->Children());
        MarkAgainSoonIf(MirrorSavedObjects(m_root->services));
        UpdateMarks();
    }

    // A source file that was written now gets its mark once the working copy's status tells of the change.
    void MarkAgainSoonIf(bool written) const
    {
        if (written)
            SetTimer(m_window, kMarksTimer, kSccStatusSettleMs, nullptr);
    }

    LRESULT OnTreeNotify(LPARAM notification)
    {
        m_tree.OnNotify(notification);
        const auto& change = *FromParam<NMTREEVIEWW>(notification);
        switch (change.hdr.code) {
        case NM_SETFOCUS: RefreshSoon(); return 0;
        case NM_DBLCLK:
        case NM_RETURN: return OpenSelection();
        case TVN_KEYDOWN: OnKey(FromParam<NMTVKEYDOWN>(notification)->wVKey); return 0;
        case TVN_BEGINDRAGW: DragObject(PlaceOf(change.itemNew.hItem)); return 0;
        case TVN_GETINFOTIPW: OnInfoTip(*FromParam<NMTVGETINFOTIPW>(notification)); return 0;
        case TVN_ITEMEXPANDEDW: UpdateMarks(); return 0;
        case TVN_ITEMEXPANDINGW:
            if ((change.action & TVE_EXPAND) && !TreeView_GetChild(m_tree, change.itemNew.hItem))
                PostMessageW(m_window, kCheckLibrary, 0, AsParam(change.itemNew.hItem));
            return 0;
        default: return 0;
        }
    }

    // Posted, or the tree would take the focus back from the painter when it has finished with the click.
    bool OpenSelection() const
    {
        return PlaceOf(m_tree.Selection()).level == Level::Object
               && PostMessageW(m_window, WM_COMMAND, cmd::TreeEdit, 0);
    }

    void OnKey(WORD key) const
    {
        const Level level = PlaceOf(m_tree.Selection()).level;
        if (key == VK_DELETE && (level == Level::Object || level == Level::Target))
            PostMessageW(m_window, WM_COMMAND, level == Level::Object ? cmd::Delete : cmd::TreeRemoveTarget, 0);
    }

    void OnInfoTip(NMTVGETINFOTIPW& tip) const
    {
        const TreePlace place = PlaceOf(tip.hItem);
        CopyText(tip.pszText, tip.cchTextMax,
                 place.level == Level::Library ? place.object.library : place.object.comment);
    }

    // A library that opens to nothing may be empty, or may be missing or damaged.
    void CheckLibrary(HTREEITEM item) const
    {
        const TreePlace place = PlaceOf(item);
        if (place.level != Level::Library)
            return;
        if (const Library library(place.object.library, LibMode::Read); !library)
            ShowError(m_root, text::CannotReadLibrary, place.object.library, DescribeLibStatus(library.Status()));
    }

    void OnContextMenu(POINT point)
    {
        HTREEITEM item = m_tree.ItemAt(point);
        if (point.x == -1 && point.y == -1) {
            item = m_tree.Selection();
            RECT label{};
            TreeView_GetItemRect(m_tree, item, &label, TRUE);
            point = {label.left, label.bottom};
            ClientToScreen(m_tree, &point);
        }
        TreeView_SelectItem(m_tree, item ? item : TreeView_GetRoot(m_tree));

        const TreePlace place = PlaceOf(m_tree.Selection());
        const UniqueMenu menus(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(library_dialog::TreeMenus)));
        // The designer opens projects, not workspaces.
        constexpr int kNoProjectMenu = static_cast<int>(Level::Project) + 1;
        const int index = place.level == Level::NoWorkspace && m_root->InMode(mode::Designer)
                              ? kNoProjectMenu
                              : static_cast<int>(place.level);
        const HMENU menu = GetSubMenu(menus.get(), index);
        SetMenuDefaultItem(menu, cmd::TreeEdit, FALSE);
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            if (!IsTreeCommandEnabled(m_root, place, GetMenuItemID(menu, position)))
                EnableMenuItem(menu, position, MF_BYPOSITION | MF_GRAYED);
        }
        AppendSourceControlCommands(menu, place, m_root->services, m_tree.Selection());
        if (const CommandId command = ChooseFromPopupMenu(menu, point, m_window))
            PostMessageW(m_window, WM_COMMAND, command, 0);
    }

    void DragObject(const TreePlace& place) const
    {
        const auto dragDrop = FindService<IDragDropService>(m_root->services, kShellDragDropService);
        if (place.level != Level::Object || !dragDrop)
            return;
        const LibraryObject& object = place.object;
        const KZStringPtr address(FormatUrl(
            {{L"service", L"kzl"}, {L"path", object.library}, {L"object", object.name}, {L"type", object.kind->name}}));
        const KZStringPtr name(object.name);
        LibraryEntryDrag data{address, name};
        DWORD effect = DROPEFFECT_NONE;
        dragDrop->BeginDrag(drag::LibraryEntry, &data, nullptr, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
    }

    tagThis* m_root;
    Images m_images;
    LazyTree m_tree;
    std::vector<ComPtr<ISelectionService>> m_events;
    UniqueFont m_font;
    UniqueImageList m_marks;
    LOGFONTW m_fontDescription{};
    size_t m_targetCount = 0;
    bool m_refreshPending = false;
};

// The docked sheet's painter. Its work window holds the tab control, which the shell labels, and that holds the tree.
LRESULT CALLBACK PainterProc(HWND work, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND host = GetDlgItem(work, kTabHost);
    if (host && message == WM_SIZE)
        MoveTo(host, ClientRect(work));
    else if (host && (message == msg::ProfileChanged || message == msg::RecentChanged || message == WM_SETFOCUS))
        SendDlgItemMessageW(host, kPage, message, wParam, lParam);
    // The shell's tabs over the host switch its pages.
    else if (host && message == WM_NOTIFY && FromParam<NMHDR>(lParam)->hwndFrom == host)
        return SendMessageW(host, WM_NOTIFY, wParam, lParam);
    // The dock manager hides the pane; nothing closes it.
    return message == WM_CLOSE;
}

HWND CreateSystemTree(tagThis* root)
{
    const tagSheetCreate request{.procedure = PainterProc, .instance = ThisModule()};
    HWND work = KZ_SheetCreateDock(root, &request);
    if (!work)
        return nullptr;
    // The tree has an edge of its own.
    SetWindowLongW(work, GWL_EXSTYLE, GetWindowLongW(work, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    HWND host = CreateWindowExW(0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_FOCUSNEVER, 0,
                                0, 0, 0, work, FromParam<HMENU__>(INT_PTR{kTabHost}), ThisModule(), nullptr);
    AttachTabHost(host);
    const auto tree = MakeCom<SystemTree>(root);
    return SUCCEEDED(tree->Create(host)) ? tree->Window() : nullptr;
}

} // namespace

HWND PL_Create(HWND, int argument, BOOL, tagLibEntry* record, tagThis* context)
{
    EntryPtr entry = OwnEntry(context, record);
    // Only the dock manager asks for the tree without an entry.
    if (argument == Number(PainterCommand::SystemTree) && !entry)
        return CreateSystemTree(RootContext(context));

    // The painter of its own is not part of this system; the tree stands in for it.
    entry.reset();
    ShowMessage(context, context->hwndFrame, MB_ICONINFORMATION, text::LibraryPainterAbsent);
    HWND pane = nullptr;
    const auto dock = FindService<IKZ_Dock>(context->services);
    if (dock && SUCCEEDED(dock->SetVisible(dock::SystemTree, TRUE))
        && SUCCEEDED(dock->GetDockedWindow(dock::SystemTree, &pane)))
        SetFocus(KZ_GetSheet(pane)->workWindow);
    return pane;
}

} // namespace kz
