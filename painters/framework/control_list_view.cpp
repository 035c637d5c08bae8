#include "painters/framework/control_list_view.h"

#include "kz/painters/surface.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/context.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/control_menu.h"
#include "painters/framework/framework_resources.h"
#include "painters/surface/object_services.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"
#include "support/window.h"

#include <unordered_set>

namespace kz {
namespace {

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

// A name that a new object goes by until it is saved shows as untitled; the painted object shows its class.
std::wstring RowText(const CDS_Object& object)
{
    if (IsTemporaryName(object.m_szName.c_str()))
        return LoadText(text::UntitledObject);
    return object.IsPaintedObject() ? OrEmpty(vm_ClassGetFullName(object.m_pSession, object.m_hClass))
                                    : object.m_szName;
}

bool SortsBefore(const CDS_Object* left, const CDS_Object* right)
{
    return left->m_typeId != right->m_typeId ? left->m_typeId < right->m_typeId
                                             : CompareNoCase(left->m_szName, right->m_szName) < 0;
}

} // namespace

UINT ControlPictureOf(TypeId type)
{
    const auto* row = std::ranges::find(kPictures, type, &std::pair<TypeId, UINT>::first);
    return row == std::end(kPictures) ? picture::UserObject : row->second;
}

CKZWS_ControlListView::CKZWS_ControlListView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : ObjectListPane(services, pane, view_code::ControlList)
{
    Activate();
}

HRESULT CKZWS_ControlListView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case event::ControlsChanged: Fill(); return S_OK;
    case event::AfterSave:
    case event::AfterLayoutChange:
        Fill();
        SyncSelection();
        return S_OK;
    case event::SelectionChanged:
        if (!m_selecting)
            SyncSelection();
        return S_OK;
    default: return CKZWS_LayoutView::Notify(code, data, answer);
    }
}

LRESULT CKZWS_ControlListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The frame sets the states and the look of the context menu's items, and shows their help; the items that
    // depend on the kind of control keep the states that the row's object gives them.
    case WM_INITMENU:
    case WM_MENUSELECT: SendMessageW(m_context->hwndFrame, message, wParam, lParam); break;
    case WM_INITMENUPOPUP:
        SendMessageW(m_context->hwndFrame, message, wParam, lParam);
        if (m_menuObject)
            EnableControlListItems(reinterpret_cast<HMENU>(wParam), *m_menuObject);
        break;
    case WM_NOTIFY:
        if (const NMHDR& header = *FromParam<NMHDR>(lParam); header.hwndFrom == m_list.Window()) {
            OnListNotify(header);
            return CKZWS_LayoutView::WindowProc(message, wParam, lParam);
        }
        break;
    // The list's menu is that of the right click on a row.
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == m_list.Window())
            return 0;
        break;
    }
    return ObjectListPane::WindowProc(message, wParam, lParam);
}

void CKZWS_ControlListView::OnListNotify(const NMHDR& header)
{
    switch (header.code) {
    case NM_CLICK: TakeSelectionFromRows(); break;
    case NM_DBLCLK: OpenScript(); break;
    case NM_RCLICK: {
        POINT cursor{};
        GetCursorPos(&cursor);
        ShowContextMenu(cursor);
        break;
    }
    case NM_SETFOCUS: Activate(); break;
    case LVN_COLUMNCLICK:
        m_sorted = !m_sorted;
        Fill();
        SyncSelection();
        break;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG: DragRow(header); break;
    }
}

LRESULT CKZWS_ControlListView::OnCreate()
{
    CKZWS_LayoutView::OnCreate();
    SetCaption(text::ControlListCaption);
    m_list.Create(Window(), m_services.Get());
    Fill();
    SyncSelection();
    return 0;
}

// The control list has each control after its children, and the painted object last.
void CKZWS_ControlListView::Fill()
{
    m_rows = m_surface.document.Snapshot();
    std::erase_if(m_rows, [](const CDS_Object* object) {
        return !object->m_pRecord || !(object->HasState(state_bit::InPaintedGroup) || object->IsPaintedObject());
    });
    if (m_sorted)
        std::ranges::stable_sort(m_rows, SortsBefore);

    RuntimeSession* session = m_context->session;
    const RedrawLock redraw(m_list.Window());
    m_list.Clear();
    for (const CDS_Object* object : m_rows) {
        m_list.Append(RowText(*object),
                      OrEmpty(vm_ClassGetFullName(session, vm_ClassGetAncestor(session, object->m_hClass))),
                      ControlPictureOf(object->m_typeId));
    }
}

ObjectList CKZWS_ControlListView::SelectedRows() const
{
    ObjectList objects;
    for (const size_t row : m_list.SelectedRows()) {
        if (m_surface.document.Contains(m_rows[row]))
            objects.push_back(m_rows[row]);
    }
    return objects;
}

// The surface's selection becomes that of the rows; the list, which shows it already, does not follow the surface
// meanwhile.
void CKZWS_ControlListView::TakeSelectionFromRows()
{
    const ObjectList objects = SelectedRows();
    if (objects.empty())
        return;
    const ScopedValue selecting(m_selecting, true);
    KZWS_SelectionClear(m_surface);
    for (CDS_Object* object : objects)
        KZWS_SelectObject(&m_surface, object, true);
}

// With nothing selected, the painted object's row is.
void CKZWS_ControlListView::SyncSelection()
{
    std::unordered_set<const CDS_Object*> selected(m_surface.selection.Objects().begin(),
                                                   m_surface.selection.Objects().end());
    if (selected.empty())
        selected.insert(m_surface.document.Main());
    std::vector<bool> marks;
    for (const CDS_Object* object : m_rows)
        marks.push_back(selected.contains(object));
    m_list.Select(marks);
}

void CKZWS_ControlListView::OpenScript()
{
    if (const ObjectList objects = SelectedRows(); !objects.empty())
        KZWS_ScriptInvoke(&m_surface, &objects.front()->m_hClass);
}

// The drag takes the scripts of the row that it starts on.
ClassHandle CKZWS_ControlListView::ClassToDrag(int row) const
{
    if (row < 0 || row >= std::ssize(m_rows) || !m_surface.document.Contains(m_rows[row]))
        return kNoClass;
    return m_rows[row]->m_hClass;
}

void CKZWS_ControlListView::ShowContextMenu(POINT point)
{
    const ObjectList objects = SelectedRows();
    if (objects.empty())
        return;
    const UniqueMenu menu = LoadControlListMenu(m_surface, *objects.front());
    const ScopedValue shown(m_menuObject, objects.front());
    ShowPopupMenu(GetSubMenu(menu.get(), 0), point, Window());
}

} // namespace kz
