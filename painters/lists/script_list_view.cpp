#include "painters/lists/script_list_view.h"

#include "kz/devservices/drag_drop.h"
#include "kz/painters/exports.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/util.h"
#include "painters/framework/painter.h"
#include "painters/scriptviews/context_menu.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_definition.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/small_icons.h"
#include "painters/surface/group_save.h"
#include "support/clipboard.h"

#include <algorithm>

namespace kz {
namespace {

constexpr size_t kMaxRowLength = 235;
constexpr int kColumnPadding = 24;

constexpr CommandId kCommands[] = {cmd::OpenListedScript, cmd::Duplicate, cmd::Cut, cmd::Copy, cmd::Paste,
                                   cmd::DeleteScript,     cmd::Delete};

std::wstring ShownText(const ScriptRow& row)
{
    return row.text.size() > kMaxRowLength ? row.text.substr(0, kMaxRowLength) + L"..." : row.text;
}

HIMAGELIST MakeMarkImages()
{
    const HIMAGELIST images = ImageList_Create(kSmallIconSize, kSmallIconSize, ILC_COLOR32 | ILC_MASK, 0, 1);
    for (UINT mark = 0; mark < static_cast<UINT>(CodeMark::None); ++mark)
        ImageList_AddIcon(images, SmallIcon(icon::FirstScriptMark + mark));
    return images;
}

} // namespace

int CALLBACK KZWS_FunctionCompare(const ScriptListRow* first, const ScriptListRow* second, LPARAM order)
{
    if (order & list_order::InheritedLast && bool(first->inherited) != bool(second->inherited))
        return first->inherited ? 1 : -1;
    const int byCode = bool(first->noCode) - bool(second->noCode);
    return order & list_order::ScriptedFirst && byCode != 0
               ? byCode
               : CompareNoCase(OrEmpty(first->prototype), OrEmpty(second->prototype));
}

int CompareRows(const ScriptRow& first, const ScriptRow& second, int order)
{
    const auto listed = [](const ScriptRow& row) {
        return ScriptListRow{row.inherited, row.script, row.text.c_str(), row.mark == CodeMark::None};
    };
    const ScriptListRow left = listed(first);
    const ScriptListRow right = listed(second);
    return KZWS_FunctionCompare(&left, &right, order);
}

ScriptListView::ScriptListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const Kind& kind)
    : CKZWS_View(services, pane, kind.viewCode), m_host(services), m_class(m_host.MainObject()), m_kind(kind)
{
}

CodeMark ScriptListView::MarkOf(bool codeHere, bool codeInAncestor)
{
    if (codeHere)
        return codeInAncestor ? CodeMark::HereAndAncestor : CodeMark::Here;
    return codeInAncestor ? CodeMark::AncestorOnly : CodeMark::None;
}

LRESULT ScriptListView::OnCreate()
{
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS
                             | LVS_NOCOLUMNHEADER | LVS_OWNERDATA;
    m_list = CreateWindowExW(0, WC_LISTVIEWW, L"", kStyle, 0, 0, 0, 0, Window(), nullptr, ThisModule(), nullptr);
    const LVCOLUMNW column{LVCF_WIDTH};
    ListView_InsertColumn(m_list, 0, &column);
    ListView_SetImageList(m_list, MakeMarkImages(), LVSIL_SMALL);
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    SetCaption(m_kind.caption);
    CKZWS_View::OnCreate();
    Activate();
    return 0;
}

HRESULT ScriptListView::Notify(EventCode code, void* data, LONG* answer)
{
    RuntimeSession* session = m_host.Session();
    switch (code) {
    case event::RefreshListOf:
        if (const auto& refresh = *static_cast<ListRefresh*>(data);
            IsOwnCode(refresh.viewCode) && refresh.object == m_class)
            ListClass(m_class);
        break;
    case event::ListOrderChanged: ListClass(m_class); break;
    case event::ControlsChanged:
    case event::NonVisualObjectsChanged:
        if (const std::wstring name = ClassNameOf(session, m_class); name.empty() || IsDeletedName(name))
            ListClass(m_host.MainObject());
        break;
    case event::BeforeSave:
        m_nameDuringSave = vm_ClassGetParent(session, m_class) ? ClassNameOf(session, m_class) : L"";
        break;
    case event::AfterSave: {
        const ClassHandle main = static_cast<SaveNotification*>(data)->classHandle;
        ListClass(m_nameDuringSave.empty() ? main : vm_ClassFind(session, main.group, m_nameDuringSave.c_str()));
        break;
    }
    }
    return CKZWS_View::Notify(code, data, answer);
}

void ScriptListView::ListClass(ClassHandle object)
{
    if (std::exchange(m_class, object) != object)
        ListView_SetItemState(m_list, -1, 0, LVIS_SELECTED);
    m_stale = true;
    if (IsPaneShown(*m_pane.Get()) || m_holdsEditCommands)
        Refresh();
}

HRESULT ScriptListView::Refresh()
{
    if (m_list && std::exchange(m_stale, false))
        Fill();
    return S_OK;
}

void ScriptListView::Fill()
{
    const ScriptIndex selected = SelectedScript().routine;
    const int order = SettingInt(L"SortAlphabeticallyByText", list_order::ScriptedFirst);
    m_rows = m_class ? ReadRows() : std::vector<ScriptRow>();
    std::ranges::sort(m_rows, [order](const ScriptRow& first, const ScriptRow& second) {
        return CompareRows(first, second, order) < 0;
    });

    ListView_SetItemState(m_list, -1, 0, LVIS_SELECTED);
    ListView_SetItemCount(m_list, m_rows.size());
    if (const auto row = std::ranges::find(m_rows, selected, &ScriptRow::script); row != m_rows.end())
        ListView_SetItemState(m_list, row - m_rows.begin(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    FitColumn();
    InvalidateRect(m_list, nullptr, TRUE);
}

void ScriptListView::FitColumn() const
{
    int widest = 0;
    for (const ScriptRow& row : m_rows)
        widest = std::max(widest, ListView_GetStringWidth(m_list, ShownText(row).c_str()));
    ListView_SetColumnWidth(m_list, 0, widest + kSmallIconSize + kColumnPadding);
}

LRESULT ScriptListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        MoveTo(m_list, ClientRect(Window()));
        if (IsPaneShown(*m_pane.Get()))
            Refresh();
        return 0;
    case WM_SETFOCUS: ::SetFocus(m_list); return 0;
    case WM_CONTEXTMENU: ShowContextMenu(); return 0;
    case WM_NOTIFY: OnListNotification(*FromParam<NMHDR>(lParam)); return 0;
    default: return CKZWS_View::WindowProc(message, wParam, lParam);
    }
}

void ScriptListView::OnListNotification(NMHDR& header)
{
    switch (header.code) {
    case LVN_GETDISPINFOW: DescribeRow(reinterpret_cast<NMLVDISPINFOW&>(header).item); break;
    case NM_SETFOCUS:
    case NM_CLICK:
        Refresh();
        Activate();
        break;
    case NM_DBLCLK:
    case NM_RETURN: DoEditCommand(cmd::OpenListedScript); break;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
        if (const ScriptRow* row = SelectedRow()) {
            const ScriptIndex found = ScriptOfRow(*row);
            ScriptSelection script = m_host.Select(m_kind.section, m_class, found != kNoScript ? found : row->script);
            DWORD effect = DROPEFFECT_NONE;
            FindService<IDragDropService>(m_services.Get())
                ->BeginDrag(kDragScript, &script, nullptr, DROPEFFECT_LINK, &effect);
        }
        break;
    }
}

void ScriptListView::DescribeRow(LVITEMW& item) const
{
    if (item.iItem < 0 || item.iItem >= std::ssize(m_rows))
        return;
    const ScriptRow& row = m_rows[item.iItem];
    if (item.mask & LVIF_TEXT)
        CopyText(item.pszText, item.cchTextMax, ShownText(row));
    item.iImage = row.mark == CodeMark::None ? I_IMAGENONE : static_cast<int>(row.mark);
}

const ScriptRow* ScriptListView::SelectedRow() const
{
    const int index = ListView_GetNextItem(m_list, -1, LVNI_SELECTED);
    return index >= 0 && index < std::ssize(m_rows) ? &m_rows[index] : nullptr;
}

ScriptSelection ScriptListView::SelectedScript() const
{
    const ScriptRow* row = SelectedRow();
    return m_host.Select(m_kind.section, m_class, row ? row->script : kNoScript);
}

bool ScriptListView::IsEnabled(CommandId command) const
{
    const ScriptRow* row = SelectedRow();
    switch (command) {
    case cmd::Paste: return IsClipboardFormatAvailable(m_kind.clipboardFormat());
    case cmd::Cut:
    case cmd::Delete:
    case cmd::DeleteScript: return row && !row->inherited;
    default: return row != nullptr;
    }
}

void ScriptListView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    for (const CommandId command : kCommands)
        list.AddEnabled(command, IsEnabled(command));
}

void ScriptListView::ShowContextMenu()
{
    Activate();
    const ContextMenu menu(m_kind.menu);
    for (const CommandId command : kCommands)
        menu.Enable(command, IsEnabled(command));
    menu.Enable(cmd::Copy, IsEnabled(cmd::Cut));
    menu.Track(Window());
}

LRESULT ScriptListView::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (command == cmd::AddListedScript) {
        const ScriptSelection added = m_host.Select(m_kind.section, m_class);
        return AskScriptView(event::NewScript, &added);
    }
    if (command == cmd::CloseViewPane)
        return m_pane->ClosePane();
    return DoEditCommand(command) ? 0 : CKZWS_View::OnCommand(command, control, notification);
}

bool ScriptListView::DoEditCommand(CommandId command)
{
    if (!std::ranges::count(kCommands, command))
        return false;
    const ScriptSelection script = SelectedScript();
    switch (IsEnabled(command) ? command : 0) {
    case cmd::OpenListedScript: AskScriptView(event::OpenScript, &script); break;
    case cmd::Duplicate: Duplicate(); break;
    case cmd::Copy: Copy(); break;
    case cmd::Paste: Paste(); break;
    case cmd::Cut:
        if (Copy())
            Delete();
        break;
    case cmd::Delete:
    case cmd::DeleteScript: Delete(); break;
    }
    return true;
}

LONG ScriptListView::AskScriptView(EventCode code, const void* data)
{
    return PainterOf(m_services.Get())->BroadcastTo(view_code::Script, code, data);
}

void ScriptListView::Duplicate()
{
    ScriptSelection script = SelectedScript();
    AskScriptView(event::OpenScript, &script);
    script.viewCode = view_code::Prototype;
    Publish(event::DuplicateShown, &script);
}

bool ScriptListView::Copy()
{
    // What is being typed into the script belongs to the copy.
    const ScriptCommitRequest commit{m_class, SelectedScript().routine};
    if (Publish(event::CommitScript, &commit) < 0)
        return false;
    const ScriptDefinition definition = ScriptDefinition::Read(m_host.Session(), m_class, SelectedScript().routine);
    Clipboard clipboard(m_host.PainterWindow());
    return clipboard.Empty() && clipboard.Put(m_kind.clipboardFormat(), definition.ToBytes());
}

void ScriptListView::Delete()
{
    const ScriptRow* row = SelectedRow();
    const ScriptIndex script = row ? ScriptOfRow(*row) : kNoScript;
    if (script == kNoScript)
        return;
    ScriptDefinition definition = ScriptDefinition::Read(m_host.Session(), m_class, script);
    Publish(event::GetTypedBody, &definition);
    RecordUndo(definition, false);
    definition.Remove(m_host);
}

void ScriptListView::Paste()
{
    const std::string bytes = Clipboard(m_host.PainterWindow()).Get(m_kind.clipboardFormat()).value_or("");
    if (!bytes.empty() && !ScriptDefinition::IsFromThisProcess(bytes)) {
        _KZ_UtilMsgBox(m_context, m_host.PainterWindow(), LoadText(m_kind.caption).c_str(), MB_ICONEXCLAMATION,
                       ThisModule(), text::ObjectsFromOtherProcess);
        return;
    }
    std::optional<ScriptDefinition> definition = ScriptDefinition::FromBytes(bytes);
    if (!definition)
        return;
    definition->object = m_class;
    if (definition->Find(m_host.Session()) == kNoScript && AskScriptView(event::CreateScript, &*definition) > 0)
        RecordUndo(*definition, true);
}

void ScriptListView::RecordUndo(const ScriptDefinition& definition, bool created)
{
    const std::function<void()> create = [=, this] { AskScriptView(event::CreateScript, &definition); };
    const std::function<void()> remove = [=, this] { definition.Remove(m_host); };
    m_host.RecordUndo(this, LoadText(created ? m_kind.undoCreate : m_kind.undoDelete), created ? remove : create,
                      created ? create : remove);
}

} // namespace kz
