#include "painters/structure/structure_list_view.h"

#include "kz/devservices/drag_drop.h"
#include "kz/runtime/toolbar.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/painter.h"
#include "painters/scriptviews/context_menu.h"
#include "painters/structure/structure_resources.h"

namespace kz {
namespace {

constexpr CommandId kRowCommands[] = {cmd::OpenListedScript, cmd::Duplicate,      cmd::Cut, cmd::Copy,
                                      cmd::Delete,           cmd::DeleteStructure};

} // namespace

CKZWS_StructureListView::CKZWS_StructureListView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : CKZWS_View(services, pane, view_code::StructureList), m_host(services), m_structures(m_host)
{
    Activate();
}

LRESULT CKZWS_StructureListView::OnCreate()
{
    CKZWS_View::OnCreate();
    SetCaption(text::StructureListCaption);
    m_list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING
                                 | LVS_NOCOLUMNHEADER,
                             0, 0, 0, 0, Window(), nullptr, ThisModule(), nullptr);
    const LVCOLUMNW column{LVCF_WIDTH};
    ListView_InsertColumn(m_list, 0, &column);
    const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    ImageList_AddIcon(images, vm_PictureIcon(picture::Structure));
    ListView_SetImageList(m_list, images, LVSIL_SMALL);
    Fill();
    return 0;
}

void CKZWS_StructureListView::Fill() const
{
    ListView_DeleteAllItems(m_list);
    for (const NamedClass& structure : m_structures.List()) {
        const LVITEMW row{.mask = LVIF_TEXT | LVIF_IMAGE, .pszText = const_cast<wchar_t*>(structure.name)};
        ListView_InsertItem(m_list, &row);
    }
    ListView_SetColumnWidth(m_list, 0, LVSCW_AUTOSIZE);
}

HRESULT CKZWS_StructureListView::Notify(EventCode code, void* data, LONG* answer)
{
    if (code == event::ObjectOpened || code == event::AfterSave
        || (code == event::RefreshList && IsOwnCode(static_cast<const ListRefresh*>(data)->viewCode)))
        Fill();
    return CKZWS_View::Notify(code, data, answer);
}

LRESULT CKZWS_StructureListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: MoveTo(m_list, ClientRect(Window())); return 0;
    case WM_SETFOCUS: ::SetFocus(m_list); return 0;
    case WM_CONTEXTMENU: ShowContextMenu(); return 0;
    case WM_NOTIFY: OnListNotification(FromParam<NMHDR>(lParam)->code); return 0;
    default: return CKZWS_View::WindowProc(message, wParam, lParam);
    }
}

void CKZWS_StructureListView::OnListNotification(UINT code)
{
    if (code == NM_SETFOCUS) {
        Activate();
    } else if (code == NM_DBLCLK || code == NM_RETURN) {
        DoEditCommand(cmd::OpenListedScript);
    } else if (code == LVN_BEGINDRAG || code == LVN_BEGINRDRAG) {
        ScriptSelection dragged = Selected();
        FindService<IDragDropService>(m_services.Get())
            ->BeginDrag(kDragStructure, &dragged, nullptr, DROPEFFECT_LINK, nullptr);
    }
}

ScriptSelection CKZWS_StructureListView::Selected() const
{
    wchar_t structureName[MAX_PATH] = L"";
    ListView_GetItemText(m_list, ListView_GetNextItem(m_list, -1, LVNI_SELECTED), 0, structureName, MAX_PATH);
    return {
        .object = m_structures.Find(structureName), .kind = SectionKind::Structure, .viewCode = view_code::Structure};
}

void CKZWS_StructureListView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    for (const CommandId command : kRowCommands)
        list.AddEnabled(command, ListView_GetSelectedCount(m_list) > 0);
    list.AddEnabled(cmd::Paste, IsClipboardFormatAvailable(StructureListClipboardFormat()));
}

void CKZWS_StructureListView::ShowContextMenu()
{
    Activate();
    const ContextMenu menu(structure_res::ListMenu);
    KZWS_CommandStateList states;
    GetEditCommandStates(states);
    ApplyCommandStates(menu.Popup(), states);
    menu.Track(Window());
}

LRESULT CKZWS_StructureListView::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (DoEditCommand(command))
        return 0;
    if (command == cmd::InsertStructure) {
        const PaneRequest show{view_code::Structure, 0};
        PainterOf(m_services.Get())->BroadcastTo(view_code::Structure, event::ShowPane, &show);
        return 0;
    }
    if (command == cmd::CloseViewPane)
        return m_pane->ClosePane();
    return CKZWS_View::OnCommand(command, control, notification);
}

bool CKZWS_StructureListView::DoEditCommand(CommandId command)
{
    if (command == cmd::Paste) {
        if (const auto pasted = TakeStructureFromClipboard(m_host, text::StructureListCaption);
            pasted && !m_structures.Find(pasted->name))
            AskStructureView(event::CreateStructure, &*pasted);
        return true;
    }
    if (std::ranges::count(kRowCommands, command) == 0)
        return false;
    const ScriptSelection selected = Selected();
    if (!selected.object)
        return true;
    if (command == cmd::OpenListedScript || command == cmd::Duplicate) {
        AskStructureView(command == cmd::Duplicate ? event::DuplicateShown : event::OpenScript, &selected);
        return true;
    }
    const KZWS_StructureRecord structure = ReadStructure(m_host.Session(), selected.object);
    const bool safe = (command != cmd::Cut && command != cmd::Copy) || PutStructureOnClipboard(m_host, structure);
    if (safe && command != cmd::Copy) {
        m_host.RecordUndo(
            this, LoadText(text::UndoStructureDelete),
            [=, this] { AskStructureView(event::CreateStructure, &structure); }, [=, this] { Delete(structure); });
        Delete(structure);
    }
    return true;
}

void CKZWS_StructureListView::AskStructureView(EventCode code, const void* data) const
{
    PainterOf(m_services.Get())->BroadcastTo(view_code::Structure, code, data);
}

void CKZWS_StructureListView::Delete(const KZWS_StructureRecord& structure)
{
    const ScriptSelection deleted{
        .object = m_structures.Find(structure.name), .kind = SectionKind::Structure, .viewCode = view_code::Structure};
    m_structures.Delete(structure.name);
    Publish(event::ScriptDeleted, &deleted);
}

} // namespace kz
