/*
 * Lists the structures of one class group in a pane and turns clicks, drags and commands on the
 * selected row into requests to the structure view, the clipboard and the runtime. Constructor,
 * notifications and a query to the painter settle which class the view holds; each change of it
 * leads to a refill from the runtime, so the list itself keeps no state worth saving. Every row
 * carries its packed class handle, from which opening, dragging, copying and deleting start.
 * Opening and creating are left to the structure view, which has to be on show before it can
 * answer.
 */
#include "painters/structure/structure_list_view.h"

#include "kz/devservices/drag_drop.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shared/list_controls.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/painter.h"
#include "painters/scriptviews/context_menu.h"
#include "painters/structure/structure_resources.h"
#include "painters/surface/group_save.h"
#include "painters/surface/runtime_owners.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr CommandId kRowCommands[] = {cmd::OpenListedScript, cmd::Duplicate, cmd::Cut, cmd::Copy, cmd::Paste,
                                      cmd::DeleteStructure};
// Single selection lets SelectedRow stop at the first hit. The selection stays visible when the
// focus moves on, and the control sorts the rows by their text.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL
                             | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | LVS_NOCOLUMNHEADER;
// In characters, without the terminating null. RefreshRows cuts names to this length and RowName
// sizes its buffer by it, so the two must change together.
constexpr int kLongestName = 99;
// Pixels of this grey become transparent in the list's picture.
constexpr COLORREF kPictureMask = RGB(0xC0, 0xC0, 0xC0);

ScriptSelection StructureRequest(ClassHandle structure)
{
    return {.object = structure, .kind = SectionKind::Structure, .viewCode = view_code::Structure};
}

} // namespace

CKZWS_StructureListView::CKZWS_StructureListView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : CKZWS_View(services, pane, view_code::StructureList), m_host(services)
{
    Activate();
    TakeClass(m_host.MainObject());
    m_images = ImageList_Create(16, 16, ILC_MASK | ILC_COLOR24, 1, 1);
    if (const HBITMAP picture = LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(structure_res::ListPicture))) {
        // The image list copies the picture, so the bitmap can be deleted right after.
        ImageList_AddMasked(m_images, picture, kPictureMask);
        DeleteObject(picture);
    }
}

// Any class of a group will do: the one kept is the class that bears the group's own name. Given
// none, the view holds no class, and RefreshRows asks for one later.
void CKZWS_StructureListView::TakeClass(ClassHandle any)
{
    m_class = kNoClass;
    if (any)
        m_class = vm_ClassFind(m_host.Session(), any.group, vm_GroupGetName(m_host.Session(), any.group));
}

LRESULT CKZWS_StructureListView::OnCreate()
{
    CKZWS_View::OnCreate();
    SetCaption(text::StructureListCaption);
    return 0;
}

void CKZWS_StructureListView::OnDestroy()
{
    // The list would destroy the pictures once more with itself.
    if (m_list) {
        ListView_DeleteAllItems(m_list);
        ListView_SetImageList(m_list, nullptr, LVSIL_SMALL);
    }
    ImageList_Destroy(std::exchange(m_images, nullptr));
    CKZWS_View::OnDestroy();
}

// The list is made once the pane has room for it.
void CKZWS_StructureListView::OnSize()
{
    // A pane without area gets no list yet. Until the first real size m_list is null, which is why
    // the other methods test it.
    const RECT area = ClientRect(Window());
    if (IsRectEmpty(&area))
        return;
    if (m_list)
        return MoveTo(m_list, area);
    // A client area starts at 0, 0, so its right and bottom are the width and height.
    m_list = CreateWindowExW(0, kSharedListClass, L"", kListStyle, 0, 0, area.right, area.bottom, Window(), nullptr,
                             ThisModule(), nullptr);
    ListView_SetImageList(m_list, m_images, LVSIL_SMALL);
    const LVCOLUMNW column{.mask = LVCF_WIDTH, .cx = area.right};
    ListView_InsertColumn(m_list, 0, &column);
    // Without a class the refill waits for a notification, and nobody is asked for one here.
    if (m_class)
        RefreshRows();
}

void CKZWS_StructureListView::RefreshRows()
{
    SendMessageW(Window(), WM_SETREDRAW, FALSE, 0);
    // Runs on each return below, the early ones too; otherwise the view would stay frozen. Turning
    // redraw on does not paint what changed meanwhile, hence the explicit repaint.
    const ScopeExit redraw([this] {
        SendMessageW(Window(), WM_SETREDRAW, TRUE, 0);
        RedrawWindow(Window(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
    // Emptied before the class is looked for, so that a view without a class shows no stale rows.
    if (m_list)
        ListView_DeleteAllItems(m_list);
    if (!m_class) {
        // The function painter tells its class only once the function has one.
        ClassHandle current = kNoClass;
        if (!m_host.Function() || !Publish(event::GetCurrentClass, &current) || !current)
            return;
        // Kept even if there is no list yet; OnSize then fills the list when it makes it.
        TakeClass(current);
    }
    if (!m_list)
        return;
    int widest = 0;
    for (const NamedClass& structure : TakeList(m_host.Session(), [&](int* count) {
             return vm_GroupListClasses(m_host.Session(), m_class.group, objectkind::Structure, count);
         })) {
        std::wstring name = std::wstring(OrEmpty(structure.name)).substr(0, kLongestName);
        // The list sorts, so a row's index says nothing of the order in which the runtime named
        // the structures. The handle therefore travels in lParam, where RowClass finds it. The
        // image index is left at 0, the one picture loaded.
        const LVITEMW row{.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM,
                          .iItem = INT_MAX,
                          .pszText = name.data(),
                          .lParam = static_cast<LPARAM>(structure.handle.Pack())};
        ListView_InsertItem(m_list, &row);
        widest = std::max(widest, ListView_GetStringWidth(m_list, name.c_str()));
    }
    // The measured width is that of the text alone, and the picture needs 16 pixels beside it. A
    // widest name of 120 pixels gives a column of 144; an empty list gives 24.
    ListView_SetColumnWidth(m_list, 0, widest + 24);
}

// Each event handled here still goes on to the base class.
HRESULT CKZWS_StructureListView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case event::OpenScript:
        if (const auto& request = *static_cast<const ScriptSelection*>(data);
            m_holdsViewCommands && IsOwnCode(request.viewCode)) {
            *answer = TRUE;
            // Stored as it comes, without TakeClass: the refill uses only the group of m_class,
            // which is the same for any class in it.
            m_class = request.object;
            RefreshRows();
        }
        break;
    case event::ObjectOpened:
        // Only a view that holds no class yet takes one from here; a later object does not replace
        // it.
        if (!m_class) {
            m_class = static_cast<const ObjectOpenedRecord*>(data)->objectClass;
            RefreshRows();
        }
        break;
    case event::RefreshList:
        if (IsOwnCode(static_cast<const ListRefresh*>(data)->viewCode))
            RefreshRows();
        break;
    case event::AfterSave:
        if (const ClassHandle saved = static_cast<const SaveNotification*>(data)->classHandle) {
            m_class = saved;
            RefreshRows();
        }
        break;
    }
    return CKZWS_View::Notify(code, data, answer);
}

LRESULT CKZWS_StructureListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: OnSize(); return 0;
    case WM_SETFOCUS:
        Activate();
        // The view's window has nothing to type into, so the focus goes on to the list.
        if (m_list)
            ::SetFocus(m_list);
        break;
    case WM_NOTIFY:
        if (const auto* header = FromParam<NMHDR>(lParam); header->hwndFrom == m_list)
            return OnListNotification(header->code);
        break;
    }
    return CKZWS_View::WindowProc(message, wParam, lParam);
}

LRESULT CKZWS_StructureListView::OnListNotification(UINT code)
{
    switch (code) {
    case NM_CLICK: Activate(); return 1;
    case NM_RCLICK: ShowContextMenu(); return 0;
    case NM_DBLCLK: OpenSelected(false); return 0;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
        if (const int row = SelectedRow(); row >= 0) {
            ScriptSelection dragged = StructureRequest(RowClass(row));
            FindService<IDragDropService>(m_services.Get())
                ->BeginDrag(kDragStructure, &dragged, nullptr, DROPEFFECT_LINK, nullptr);
        }
        return 0;
    }
    return 0;
}

// -1 if there is no list or no selection; callers must test for it before they use the row.
int CKZWS_StructureListView::SelectedRow() const
{
    return m_list ? ListView_GetNextItem(m_list, -1, LVNI_SELECTED) : -1;
}

std::wstring CKZWS_StructureListView::RowName(int row) const
{
    wchar_t name[kLongestName + 1] = L"";
    ListView_GetItemText(m_list, row, 0, name, std::size(name));
    return name;
}

// Undoes the packing done in RefreshRows. The handle fills 32 bits, while lParam is wider in a
// 64-bit process.
ClassHandle CKZWS_StructureListView::RowClass(int row) const
{
    LVITEMW item{.mask = LVIF_PARAM, .iItem = row};
    ListView_GetItem(m_list, &item);
    return ClassHandle::Unpack(static_cast<std::uint32_t>(item.lParam));
}

void CKZWS_StructureListView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    for (const CommandId command : kRowCommands)
        list.AddEnabled(command, SelectedRow() >= 0);
}

void CKZWS_StructureListView::ShowContextMenu()
{
    const ContextMenu menu(structure_res::ListMenu);
    const bool selected = SelectedRow() >= 0;
    for (const CommandId command : {cmd::OpenListedScript, cmd::DeleteStructure, cmd::Duplicate, cmd::Cut, cmd::Copy})
        menu.Enable(command, selected);
    bool canPaste = false;
    // Opening fails while another window has the clipboard open, and Paste is then disabled.
    if (OpenClipboard(m_host.PainterWindow())) {
        canPaste = IsClipboardFormatAvailable(StructureListClipboardFormat());
        CloseClipboard();
    }
    menu.Enable(cmd::Paste, canPaste);
    menu.Track(Window());
}

LRESULT CKZWS_StructureListView::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (DoEditCommand(command))
        return 0;
    if (command == cmd::InsertStructure) {
        ShowStructureView();
        return 0;
    }
    if (command == cmd::CloseViewPane)
        return m_pane->ClosePane();
    return CKZWS_View::OnCommand(command, control, notification);
}

// True means the command belongs to this view, even if no row was selected and nothing happened;
// OnCommand then passes it no further.
bool CKZWS_StructureListView::DoEditCommand(CommandId command)
{
    switch (command) {
    case cmd::OpenListedScript: OpenSelected(false); break;
    case cmd::Duplicate: OpenSelected(true); break;
    case cmd::Cut: Delete(true); break;
    case cmd::DeleteStructure: Delete(false); break;
    case cmd::Copy:
        if (const int row = SelectedRow(); row >= 0)
            PutStructureOnClipboard(m_host, ReadStructure(m_host.Session(), RowClass(row)));
        break;
    case cmd::Paste: Paste(); break;
    default: return false;
    }
    return true;
}

// An answer of 0 means that no view took the event. The structure view is then shown and the same
// event sent again, so data must stay valid for both.
LONG CKZWS_StructureListView::AskStructureView(EventCode code, const void* data)
{
    if (const LONG answer = Publish(code, data))
        return answer;
    if (const auto views = FindService<IViewService>(m_services.Get()))
        views->ShowView(view_code::Structure, ViewPlacement::Bottom, nullptr);
    return Publish(code, data);
}

void CKZWS_StructureListView::ShowStructureView()
{
    const PaneRequest show{view_code::Structure, 0};
    AskStructureView(event::ShowPane, &show);
}

void CKZWS_StructureListView::OpenSelected(bool duplicate)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const ScriptSelection request = StructureRequest(RowClass(row));
    AskStructureView(event::OpenScript, &request);
    if (duplicate)
        Publish(event::DuplicateShown, view_code::Structure);
}

// A structure that is gone from the group already is not deleted again; the list shows what is left.
void CKZWS_StructureListView::Delete(bool toClipboard)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Name and handle are read first, while the row still exists.
    const std::wstring name = RowName(row);
    const ClassHandle structure = RowClass(row);
    const auto listed = TakeList(m_host.Session(), [&](int* count) {
        return vm_GroupListClasses(m_host.Session(), structure.group, objectkind::Structure, count);
    });
    if (std::ranges::any_of(listed, [&](const NamedClass& other) { return EqualsNoCase(OrEmpty(other.name), name); })) {
        // Read before the class is deleted: both the clipboard and the undo step need the contents
        // afterwards.
        const KZWS_StructureRecord record = ReadStructure(m_host.Session(), structure);
        // A structure that is not on the clipboard after all is not cut: it would be lost.
        if (toClipboard && !PutStructureOnClipboard(m_host, record))
            return;
        m_host.RecordUndo(
            this, LoadText(text::UndoStructureDelete),
            [=, this] {
                // The structure view does the creating, so it must be there before the event is
                // sent.
                ShowStructureView();
                Publish(event::CreateStructure, StructureBlock(record).data());
            },
            [=, this] {
                // Redo searches by name, since the row captured at the first deletion may have
                // moved and undo has created the structure anew. Delete works on the selection, so
                // the row found is selected first.
                for (int other = 0, count = m_list ? ListView_GetItemCount(m_list) : 0; other < count; ++other) {
                    if (EqualsNoCase(RowName(other), record.name)) {
                        ListView_SetItemState(m_list, other, LVIS_SELECTED | LVIS_FOCUSED,
                                              LVIS_SELECTED | LVIS_FOCUSED);
                        return Delete(false);
                    }
                }
            });
        vm_ClassDelete(m_host.Session(), structure);
        ListView_DeleteItem(m_list, row);
    }
    RefreshRows();
    const ScriptSelection deleted = StructureRequest(structure);
    m_host.Publish(event::ScriptDeleted, &deleted);
    Publish(event::Modified);
}

void CKZWS_StructureListView::Paste()
{
    const auto pasted = TakeStructureFromClipboard(m_host, Window(), text::StructureListCaption);
    if (!pasted)
        return;
    // Names are compared without regard to case: with "POINT" listed, pasting "Point" does
    // nothing.
    for (int row = 0, count = m_list ? ListView_GetItemCount(m_list) : 0; row < count; ++row) {
        if (EqualsNoCase(RowName(row), pasted->name))
            return;
    }
    ShowStructureView();
    // The temporary block lives until Publish returns, so a receiver may read it only during the
    // call.
    Publish(event::CreateStructure, StructureBlock(*pasted).data());
}

} // namespace kz
