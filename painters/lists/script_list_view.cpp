#include "painters/lists/script_list_view.h"

#include "kz/devservices/drag_drop.h"
#include "kz/painters/exports.h"
#include "kz/runtime/scripts.h"
#include "kz/shared/list_controls.h"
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
#include "painters/surface/source_text.h"
#include "support/clipboard.h"

#include <algorithm>

namespace kz {
namespace {

constexpr size_t kMaxRowLength = 235;
constexpr int kColumnPadding = 24;
constexpr int kMarkSize = 13;

// The edit commands of both lists, as their states are given.
constexpr CommandId kCommands[] = {cmd::OpenListedScript, cmd::Duplicate, cmd::Cut, cmd::Copy, cmd::Paste,
                                   cmd::DeleteScript};

std::wstring ShownText(const std::wstring& text)
{
    return text.size() > kMaxRowLength ? text.substr(0, kMaxRowLength) + L"..." : text;
}

HIMAGELIST MakeMarkImages()
{
    constexpr int kMarks = static_cast<int>(CodeMark::None);
    const HIMAGELIST images = ImageList_Create(kMarkSize, kMarkSize, ILC_COLOR24 | ILC_MASK, kMarks, 1);
    for (int mark = 0; mark < kMarks; ++mark)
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
               : lstrcmpiW(OrEmpty(first->prototype), OrEmpty(second->prototype));
}

ScriptListView::ScriptListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const Kind& kind)
    : CKZWS_View(services, pane, kind.viewCode), m_host(services), m_class(m_host.MainObject()), m_kind(kind)
{
}

std::wstring ScriptListView::RowText(const Routine& routine)
{
    const std::wstring text = routine.PrototypeText();
    return text.find(L"returns") == std::wstring::npos ? text + L" returns " + kReturnedNothing : text;
}

CodeMark ScriptListView::MarkOf(bool codeHere, bool codeInAncestor)
{
    if (codeHere)
        return codeInAncestor ? CodeMark::HereAndAncestor : CodeMark::Here;
    return codeInAncestor ? CodeMark::AncestorOnly : CodeMark::None;
}

LRESULT ScriptListView::OnCreate()
{
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL
                             | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
    m_list = CreateWindowExW(0, kSharedListClass, L"", kStyle | m_kind.listStyle, 0, 0, 0, 0, Window(), nullptr,
                             ThisModule(), nullptr);
    const LVCOLUMNW column{LVCF_WIDTH};
    ListView_InsertColumn(m_list, 0, &column);
    ListView_SetImageList(m_list, MakeMarkImages(), LVSIL_SMALL);
    SetCaption(m_kind.caption);
    CKZWS_View::OnCreate();
    Activate();
    Fill();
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
    // A deleted control's class is no longer there to be listed.
    case event::ControlsChanged:
    case event::NonVisualObjectsChanged:
        if (const std::wstring name = ClassNameOf(session, m_class); name.empty() || IsDeletedName(name))
            ListClass(m_host.MainObject());
        break;
    }
    return CKZWS_View::Notify(code, data, answer);
}

void ScriptListView::ListClass(ClassHandle object)
{
    m_class = object;
    Fill();
}

// The rows come in the order of the setting "SortAlphabeticallyByText"; none is selected afterwards.
void ScriptListView::Fill()
{
    if (!m_list)
        return;
    const RedrawLock redraw(m_list);
    ListView_DeleteAllItems(m_list);
    m_rows = m_class ? ReadRows() : std::vector<ScriptRow>();
    for (ScriptRow& row : m_rows) {
        row.shown = ShownText(row.text);
        const BOOL noCode = row.mark == CodeMark::None;
        row.functionItem = {row.inherited, row.script, row.text.c_str(), noCode};
        row.eventItem = {row.inherited, row.script, noCode, row.shown.c_str()};
        LVITEMW item{.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM,
                     .iItem = INT_MAX,
                     .pszText = row.shown.data(),
                     .iImage = noCode ? I_IMAGENONE : static_cast<int>(row.mark),
                     .lParam = ItemOf(row)};
        ListView_InsertItem(m_list, &item);
    }
    FitColumn();
    ListView_SortItems(m_list, m_kind.compare, SettingInt(L"SortAlphabeticallyByText", list_order::ScriptedFirst));
}

void ScriptListView::FitColumn() const
{
    int widest = 0;
    for (const ScriptRow& row : m_rows)
        widest = std::max(widest, ListView_GetStringWidth(m_list, row.shown.c_str()));
    ListView_SetColumnWidth(m_list, 0, widest + kColumnPadding);
}

LRESULT ScriptListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: MoveTo(m_list, ClientRect(Window())); return 0;
    case WM_SETFOCUS:
        Activate();
        ::SetFocus(m_list);
        return 0;
    // The menu is that of the right click on the list.
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == m_list)
            return 0;
        break;
    case WM_NOTIFY:
        if (const auto* header = FromParam<NMHDR>(lParam); header->hwndFrom == m_list) {
            OnListNotification(*FromParam<NMHDR>(lParam));
            return 0;
        }
        break;
    }
    return CKZWS_View::WindowProc(message, wParam, lParam);
}

void ScriptListView::OnListNotification(NMHDR& header)
{
    switch (header.code) {
    case NM_SETFOCUS:
    case NM_CLICK: Activate(); break;
    case NM_DBLCLK:
        if (reinterpret_cast<const NMITEMACTIVATE&>(header).iItem >= 0)
            DoEditCommand(cmd::OpenListedScript);
        break;
    case NM_RCLICK: ShowContextMenu(); break;
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
        if (const ScriptRow* row = SelectedRow()) {
            ScriptSelection script = OpenRequest(*row);
            const ScriptIndex found = ScriptOfRow(*row);
            script.routine = found != kNoScript ? found : row->script;
            // A function's drag names it by the first word of its row.
            const std::wstring name = row->text.substr(0, row->text.find(L' '));
            if (IsFunction(m_kind.section))
                script.routineText = name.c_str();
            DWORD effect = DROPEFFECT_NONE;
            FindService<IDragDropService>(m_services.Get())
                ->BeginDrag(kDragScript, &script, nullptr, DROPEFFECT_LINK, &effect);
        }
        break;
    }
}

const ScriptRow* ScriptListView::SelectedRow() const
{
    LVITEMW item{.mask = LVIF_PARAM, .iItem = ListView_GetNextItem(m_list, -1, LVNI_SELECTED)};
    if (item.iItem < 0 || !ListView_GetItem(m_list, &item))
        return nullptr;
    const auto row = std::ranges::find_if(m_rows, [&](const ScriptRow& each) { return ItemOf(each) == item.lParam; });
    return row != m_rows.end() ? &*row : nullptr;
}

// An event's request says that the list chose it; a function's carries its whole prototype.
ScriptSelection ScriptListView::OpenRequest(const ScriptRow& row) const
{
    const bool function = IsFunction(m_kind.section);
    return {.object = m_class,
            .routine = row.script,
            .kind = m_kind.section,
            .routineText = function ? row.text.c_str() : nullptr,
            .viewCode = view_code::Script,
            .ownerCommand = m_location,
            .scriptKind = m_painterCode,
            .explicitRoutine = !function};
}

// Each command needs a selected row; Delete one of the listed class.
void ScriptListView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    const ScriptRow* row = SelectedRow();
    for (const CommandId command : kCommands)
        list.AddEnabled(command, row && (command != cmd::DeleteScript || !row->inherited));
}

void ScriptListView::ShowContextMenu()
{
    Activate();
    const ScriptRow* row = SelectedRow();
    const ContextMenu menu(m_kind.menu);
    for (const CommandId command : {cmd::OpenListedScript, cmd::Duplicate})
        menu.Enable(command, row != nullptr);
    for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::DeleteScript})
        menu.Enable(command, row && !row->inherited);
    menu.Enable(cmd::Paste, IsClipboardFormatAvailable(m_kind.clipboardFormat()));
    menu.Track(Window());
}

LRESULT ScriptListView::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (command == cmd::AddListedScript) {
        Add();
        return 0;
    }
    if (command == cmd::CloseViewPane)
        return m_pane->ClosePane();
    return DoEditCommand(command) ? 0 : CKZWS_View::OnCommand(command, control, notification);
}

bool ScriptListView::DoEditCommand(CommandId command)
{
    if (!std::ranges::count(kCommands, command))
        return false;
    if (!SelectedRow() && command != cmd::Paste)
        return true;
    switch (command) {
    case cmd::OpenListedScript: Open(false); break;
    case cmd::Duplicate: Open(true); break;
    case cmd::Copy: Copy(); break;
    case cmd::Paste: Paste(); break;
    case cmd::Cut:
        if (Copy())
            Delete(true);
        break;
    case cmd::DeleteScript: Delete(true); break;
    }
    return true;
}

// Unanswered, the script pane is shown and the request made again: by this view, or else with no sender.
LONG ScriptListView::AskScriptView(EventCode code, const void* data, bool repeatedBySelf)
{
    if (const LONG answer = Publish(code, data))
        return answer;
    if (const auto views = FindService<IViewService>(m_services.Get()))
        views->ShowView(view_code::Script, ViewPlacement::Bottom, nullptr);
    return repeatedBySelf ? Publish(code, data) : m_host.Publish(code, data);
}

// A duplicate is the row's script opened, copied by the prototype view and started as a new one.
void ScriptListView::Open(bool duplicate)
{
    const ScriptRow* row = SelectedRow();
    if (!row)
        return;
    const ScriptSelection request = OpenRequest(*row);
    if (duplicate) {
        const PaneRequest prepare{view_code::Prototype, 0};
        AskScriptView(event::ShowPane, &prepare, true);
    }
    AskScriptView(event::OpenScript, &request);
    if (!duplicate)
        return;
    AskScriptView(event::DuplicateShown, view_code::Prototype, true);
    const NewScriptRequest start{m_kind.newScript, static_cast<std::int32_t>(m_painterCode), m_location, FALSE};
    AskScriptView(event::NewScript, &start);
}

void ScriptListView::Add()
{
    const PaneRequest prepare{view_code::Prototype, m_kind.addPane};
    Publish(event::ShowPane, &prepare);
    const NewScriptRequest start{m_kind.newScript, static_cast<std::int32_t>(m_painterCode), m_location, TRUE};
    AskScriptView(event::NewScript, &start);
    Publish(event::ShowPane, &prepare);
    Fill();
}

bool ScriptListView::Copy()
{
    const ScriptIndex script = SelectedRow()->script;
    // What is being typed into the script belongs to the copy.
    const ScriptCommitRequest commit{m_class, script};
    if (Publish(event::CommitScript, &commit) < 0)
        return false;
    const ScriptDefinition definition = ScriptDefinition::Read(m_host.Session(), m_class, script);
    Clipboard clipboard(m_host.PainterWindow());
    return clipboard.Empty() && clipboard.Put(m_kind.clipboardFormat(), definition.ToBytes());
}

// The scripts that the other list of the class shows: deleting an event may change the functions and the reverse.
std::vector<ScriptIndex> ScriptListView::OtherListScripts() const
{
    if (m_kind.section == SectionKind::Event)
        return FunctionsOf(m_host.Session(), m_class);
    std::vector<ScriptIndex> events;
    for (const EventEntry& entry : EventsOf(m_host.Session(), m_class))
        events.push_back(entry.script);
    return events;
}

void ScriptListView::Delete(bool recordUndo)
{
    const ScriptRow* row = SelectedRow();
    const ScriptIndex script = row ? ScriptOfRow(*row) : kNoScript;
    if (script == kNoScript)
        return;
    ScriptDefinition definition = ScriptDefinition::Read(m_host.Session(), m_class, script);
    Publish(event::GetTypedBody, &definition);
    if (recordUndo)
        RecordUndo(definition, false);
    Remove(definition, script);
}

// Takes the script out of the class and tells the views: the script views that it is gone (the event's name to the
// prototype view too), the painter that the object changed, and the lists of the class that show what changed.
void ScriptListView::Remove(const ScriptDefinition& definition, ScriptIndex script)
{
    const std::vector<ScriptIndex> others = OtherListScripts();
    if (!vm_ScriptDelete(m_host.Session(), m_class, script))
        return;
    const bool event = m_kind.section == SectionKind::Event;
    ScriptSelection deleted{.object = m_class,
                            .routine = script,
                            .kind = m_kind.section,
                            .routineText =
                                event ? definition.prototype.name.c_str() : definition.prototypeLine.c_str()};
    for (const wchar_t* code : {view_code::Prototype, view_code::Script}) {
        deleted.viewCode = code;
        if (event || code == view_code::Script)
            m_host.Publish(event::ScriptDeleted, &deleted);
    }
    Publish(event::Modified);
    if (OtherListScripts() != others) {
        const ListRefresh refresh{event ? view_code::FunctionList : view_code::EventList, m_class};
        Publish(event::RefreshListOf, &refresh);
    }
    Fill();
    const ListRefresh refresh{m_kind.viewCode, m_class};
    Publish(event::RefreshListOf, &refresh);
}

void ScriptListView::Paste()
{
    const std::string bytes = Clipboard(m_host.PainterWindow()).Get(m_kind.clipboardFormat()).value_or("");
    if (!bytes.empty() && !ScriptDefinition::IsFromThisProcess(bytes)) {
        _KZ_UtilMsgBox(m_context, m_host.PainterWindow(), LoadText(m_kind.caption).c_str(), MB_ICONEXCLAMATION,
                       ThisModule(), text::ObjectsFromOtherProcess);
        return;
    }
    const std::optional<ScriptDefinition> pasted = ScriptDefinition::FromBytes(bytes);
    if (!pasted)
        return;
    // The record names the class that the script came from; the copy is made in the listed one.
    std::optional<ScriptDefinition> definition = pasted;
    definition->object = m_class;
    // An event is there already when one has the same prototype; a function is looked for by its prototype anyway.
    const auto samePrototype = [&](const EventEntry& entry) {
        return EqualsNoCase(Routine(m_host.Session(), m_class, entry.script).PrototypeLine(),
                            definition->prototypeLine);
    };
    const bool exists = definition->isFunction
                            ? definition->Find(m_host.Session()) != kNoScript
                            : std::ranges::any_of(EventsOf(m_host.Session(), m_class), samePrototype);
    if (exists)
        return;
    Add();
    const ScriptDefinitionMessage message(
        m_host.Session(), *pasted, pasted->isFunction ? definition_kind::PastedFunction : definition_kind::Event, true);
    const bool created = Publish(event::CreateScript, message.Record()) > 0;
    if (definition->isFunction) {
        const PaneRequest prepare{view_code::Prototype, m_kind.addPane};
        Publish(event::ShowPane, &prepare);
    }
    if (created)
        RecordUndo(*definition, true);
}

// The script is made again as a paste makes it, and deleted again as its row is deleted.
void ScriptListView::RecordUndo(const ScriptDefinition& definition, bool created)
{
    const std::function<void()> create = [=, this] {
        Add();
        const ScriptDefinitionMessage message(
            m_host.Session(), definition,
            definition.isFunction ? definition_kind::RemadeFunction : definition_kind::Event, false);
        Publish(event::CreateScript, message.Record());
    };
    const std::function<void()> remove = [=, this] {
        if (SelectRowOf(definition))
            Delete(false);
    };
    m_host.RecordUndo(this, LoadText(created ? m_kind.undoCreate : m_kind.undoDelete), created ? remove : create,
                      created ? create : remove);
}

// An event's row by its name; a function's by its whole prototype, as overloads share their names.
bool ScriptListView::SelectRowOf(const ScriptDefinition& definition)
{
    const ScriptIndex script = definition.Find(m_host.Session());
    for (int item = 0, count = ListView_GetItemCount(m_list); item < count; ++item) {
        LVITEMW each{.mask = LVIF_PARAM, .iItem = item};
        ListView_GetItem(m_list, &each);
        const auto row = std::ranges::find_if(m_rows, [&](const ScriptRow& r) { return ItemOf(r) == each.lParam; });
        if (script != kNoScript && row != m_rows.end() && row->script == script) {
            ListView_SetItemState(m_list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return true;
        }
    }
    return false;
}

} // namespace kz
