#include "painters/framework/control_list_view.h"

#include "kz/devservices/images.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/context.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/control_menu.h"
#include "painters/framework/framework_resources.h"
#include "painters/scriptviews/script_selection.h"
#include "painters/surface/object_services.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"
#include "support/window.h"

#include <unordered_set>

namespace kz {
namespace {

// A command changes many controls, and a click many rows: the view catches up once, afterwards.
constexpr UINT kFillMessage = WM_APP + 1;
constexpr UINT kSelectMessage = WM_APP + 2;

constexpr int kColumnWidth = 150;

// A control shows the picture of the tool that places it.
constexpr std::pair<TypeId, UINT> kPictures[] = {
    {systype::Window, picture::Window},
    {systype::Ravelin, cmd::ToolRavelin},
    {systype::Picture, cmd::ToolPicture},
    {systype::StaticText, cmd::ToolStaticText},
    {systype::CheckBox, cmd::ToolCheckBox},
    {systype::CommandButton, cmd::ToolCommandButton},
    {systype::DropDownListBox, cmd::ToolDropDownListBox},
    {systype::DropDownPictureListBox, cmd::ToolDropDownPictureListBox},
    {systype::Graph, cmd::ToolGraph},
    {systype::GroupBox, cmd::ToolGroupBox},
    {systype::HProgressBar, cmd::ToolHProgressBar},
    {systype::HScrollBar, cmd::ToolHScrollBar},
    {systype::HTrackBar, cmd::ToolHTrackBar},
    {systype::Line, cmd::ToolLine},
    {systype::ListBox, cmd::ToolListBox},
    {systype::PictureListBox, cmd::ToolPictureListBox},
    {systype::ListView, cmd::ToolListView},
    {systype::MultiLineEdit, cmd::ToolMultiLineEdit},
    {systype::Oval, cmd::ToolOval},
    {systype::OleControl, cmd::ToolOle},
    {systype::OleCustomControl, cmd::ToolOle},
    {systype::RadioButton, cmd::ToolRadioButton},
    {systype::Rectangle, cmd::ToolRectangle},
    {systype::RichTextEdit, cmd::ToolRichTextEdit},
    {systype::RoundRectangle, cmd::ToolRoundRectangle},
    {systype::SingleLineEdit, cmd::ToolSingleLineEdit},
    {systype::StaticHyperLink, cmd::ToolStaticHyperLink},
    {systype::Tab, cmd::ToolTab},
    {systype::TreeView, cmd::ToolTreeView},
    {systype::VProgressBar, cmd::ToolVProgressBar},
    {systype::VScrollBar, cmd::ToolVScrollBar},
    {systype::VTrackBar, cmd::ToolVTrackBar},
    {systype::EditMask, cmd::ToolEditMask},
    {systype::PictureButton, cmd::ToolPictureButton},
    {systype::PictureHyperLink, cmd::ToolPictureHyperLink},
    {systype::MonthCalendar, cmd::ToolMonthCalendar},
    {systype::Animation, cmd::ToolAnimation},
    {systype::InkEdit, cmd::ToolInkEdit},
    {systype::InkPicture, cmd::ToolInkPicture},
    {systype::DatePicker, cmd::ToolDatePicker},
};

UINT PictureOf(TypeId type)
{
    const auto* row = std::ranges::find(kPictures, type, &std::pair<TypeId, UINT>::first);
    return row == std::end(kPictures) ? picture::UserObject : row->second;
}

// A new object goes by a letter and a number until it is saved.
bool IsTemporaryName(std::wstring_view name)
{
    return name.empty()
           || (name.size() > 1 && std::wstring_view(L"muw").find(name[0]) != name.npos
               && name.find_first_not_of(L"0123456789", 1) == name.npos);
}

std::wstring RowText(const CDS_Object& object)
{
    if (!object.IsPaintedObject())
        return object.m_szName;
    return IsTemporaryName(object.m_szName) ? LoadText(text::UntitledObject)
                                            : OrEmpty(vm_ClassGetFullName(object.m_pSession, object.m_hClass));
}

bool SortsBefore(const CDS_Object* left, const CDS_Object* right)
{
    return left->m_typeId != right->m_typeId ? left->m_typeId < right->m_typeId
                                             : CompareNoCase(left->m_szName, right->m_szName) < 0;
}

} // namespace

CKZWS_ControlListView::CKZWS_ControlListView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : CKZWS_LayoutView(services, pane, view_code::ControlList)
{
    Activate();
}

HRESULT CKZWS_ControlListView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case event::ControlsChanged:
    case event::AfterSave:
    case event::AfterLayoutChange: RequestFill(); return S_OK;
    case event::SelectionChanged: SyncSelection(); return S_OK;
    default: return CKZWS_LayoutView::Notify(code, data, answer);
    }
}

HRESULT CKZWS_ControlListView::Refresh()
{
    if (m_stale)
        Fill();
    return S_OK;
}

LRESULT CKZWS_ControlListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: MoveTo(m_list, ClientRect(Window())); break;
    case WM_SETFOCUS: ::SetFocus(m_list); break;
    case WM_NOTIFY: OnListNotify(*FromParam<NMHDR>(lParam)); return 0;
    case WM_CONTEXTMENU: ShowContextMenu(PointFrom(lParam)); return 0;
    case WM_MENUSELECT: SendMessageW(m_context->hwndFrame, message, wParam, lParam); break;
    case kSelectMessage: SelectOnSurface(); return 0;
    case kFillMessage: return IsPaneShown(*m_pane.Get()) ? Refresh() : 0;
    }
    return CKZWS_LayoutView::WindowProc(message, wParam, lParam);
}

LRESULT CKZWS_ControlListView::OnCreate()
{
    CKZWS_LayoutView::OnCreate();
    m_pane->SetCaption(LoadText(text::ControlListCaption).c_str());
    m_list = CreateWindowExW(0, WC_LISTVIEWW, nullptr,
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, 0, 0, 0, 0,
                             Window(), nullptr, ThisModule(), nullptr);
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    for (int index = 0; const TextId title : {text::ControlColumn, text::AncestorColumn}) {
        std::wstring caption = LoadText(title);
        const LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = kColumnWidth, .pszText = caption.data()};
        ListView_InsertColumn(m_list, index++, &column);
    }
    HIMAGELIST pictures = nullptr;
    if (const auto images = FindService<IKZ_ImageListService>(m_services.Get()))
        images->GetSmallImageList(&pictures);
    ListView_SetImageList(m_list, pictures, LVSIL_SMALL);
    PostMessageW(Window(), kFillMessage, 0, 0);
    return 0;
}

void CKZWS_ControlListView::OnDestroy()
{
    m_syncing = true;
    ListView_DeleteAllItems(m_list);
    CKZWS_LayoutView::OnDestroy();
}

void CKZWS_ControlListView::OnListNotify(const NMHDR& header)
{
    if (header.hwndFrom != m_list)
        return;
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    switch (header.code) {
    case NM_SETFOCUS: Activate(); break;
    case NM_CLICK: SelectOnSurface(); break;
    case NM_DBLCLK:
    case NM_RETURN: OpenScript(); break;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG: DragScript(); break;
    case LVN_COLUMNCLICK:
        m_sorted = !m_sorted;
        Fill();
        break;
    case LVN_ITEMCHANGED:
        if (!m_syncing && (change.uNewState ^ change.uOldState) & LVIS_SELECTED
            && !std::exchange(m_selectionPending, true))
            PostMessageW(Window(), kSelectMessage, 0, 0);
        break;
    }
}

// The rows go at once, since their objects may be about to.
void CKZWS_ControlListView::RequestFill()
{
    if (std::exchange(m_stale, true))
        return;
    const ScopedValue syncing(m_syncing, true);
    ListView_DeleteAllItems(m_list);
    PostMessageW(Window(), kFillMessage, 0, 0);
}

// The control list has each control after its children, and the painted object last.
void CKZWS_ControlListView::Fill()
{
    ObjectList objects = m_surface.controlList;
    std::erase_if(objects, [](const CDS_Object* object) {
        return !object->m_pRecord || !(object->HasState(state_bit::InPaintedGroup) || object->IsPaintedObject());
    });
    if (m_sorted)
        std::ranges::stable_sort(objects, SortsBefore);

    const RedrawLock redraw(m_list);
    const ScopedValue syncing(m_syncing, true);
    ListView_DeleteAllItems(m_list);
    for (CDS_Object* object : objects)
        AppendRow(*object);
    m_stale = false;
    SyncSelection();
}

void CKZWS_ControlListView::AppendRow(CDS_Object& object)
{
    RuntimeSession* session = m_context->session;
    std::wstring name = RowText(object);
    std::wstring ancestor = OrEmpty(vm_ClassGetFullName(session, vm_ClassGetAncestor(session, object.m_hClass)));
    LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, .iItem = INT_MAX, .pszText = name.data()};
    item.lParam = AsParam(&object);
    if (const auto pictures = FindService<IKZ_PictureService>(m_services.Get()))
        pictures->GetImageIndex(PictureOf(object.m_typeId), &item.iImage);
    const int row = ListView_InsertItem(m_list, &item);
    ListView_SetItemText(m_list, row, 1, ancestor.data());
}

ObjectList CKZWS_ControlListView::SelectedRows() const
{
    ObjectList objects;
    for (int row = -1; (row = ListView_GetNextItem(m_list, row, LVNI_SELECTED)) >= 0;) {
        if (std::ranges::count(m_surface.controlList, ObjectOfRow(row)))
            objects.push_back(ObjectOfRow(row));
    }
    return objects;
}

CDS_Object* CKZWS_ControlListView::ObjectOfRow(int row) const
{
    LVITEMW item{.mask = LVIF_PARAM, .iItem = row};
    ListView_GetItem(m_list, &item);
    return FromParam<CDS_Object>(item.lParam);
}

void CKZWS_ControlListView::SelectOnSurface()
{
    m_selectionPending = false;
    ObjectList objects = SelectedRows();
    if (objects.empty())
        return;
    std::erase(objects, m_surface.mainObject);
    if (!std::ranges::is_permutation(objects, m_surface.selection))
        ReplaceSelection(m_surface, objects);
}

// Rows that are right already are left alone, so that the list's own focus and anchor stay where the user put them.
void CKZWS_ControlListView::SyncSelection()
{
    if (m_stale || m_selectionPending)
        return;
    std::unordered_set<const CDS_Object*> selected(m_surface.selection.begin(), m_surface.selection.end());
    if (selected.empty())
        selected.insert(m_surface.mainObject);
    const ScopedValue syncing(m_syncing, true);
    for (int row = 0, count = ListView_GetItemCount(m_list); row < count; ++row) {
        const bool select = selected.contains(ObjectOfRow(row));
        if (select == (ListView_GetItemState(m_list, row, LVIS_SELECTED) != 0))
            continue;
        constexpr UINT kMarks = LVIS_SELECTED | LVIS_FOCUSED;
        ListView_SetItemState(m_list, row, select ? kMarks : 0, kMarks);
    }
    ListView_EnsureVisible(m_list, ListView_GetNextItem(m_list, -1, LVNI_FOCUSED), FALSE);
}

void CKZWS_ControlListView::OpenScript()
{
    if (const ObjectList objects = SelectedRows(); !objects.empty())
        KZWS_ScriptInvoke(m_surface, objects.front()->m_hClass);
}

void CKZWS_ControlListView::DragScript()
{
    const ObjectList objects = SelectedRows();
    if (objects.empty())
        return;
    ScriptSelection request;
    request.object = objects.front()->m_hClass;
    request.viewCode = view_code::Script;
    request.scriptKind = ScriptKind::Window;
    FindService<IDragDropService>(m_services.Get())
        ->BeginDrag(kDragScript, &request, nullptr, DROPEFFECT_LINK, nullptr);
}

void CKZWS_ControlListView::ShowContextMenu(POINT point)
{
    SelectOnSurface();
    const ObjectList objects = SelectedRows();
    if (objects.empty())
        return;
    // From the keyboard the menu opens at the focused row.
    if (point.x == -1 && point.y == -1) {
        ListView_GetItemPosition(m_list, ListView_GetNextItem(m_list, -1, LVNI_FOCUSED), &point);
        ClientToScreen(m_list, &point);
    }
    const UniqueMenu menu = LoadControlListMenu(m_surface, *objects.front());
    ShowPopupMenu(GetSubMenu(menu.get(), 0), point, Window());
}

} // namespace kz
