#include "painters/structure/structure_view.h"

#include <ranges>

#include "kz/compiler/compiler.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/structure/structure_painter.h"
#include "painters/structure/structure_resources.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/label.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kNameFieldWidth = 200;

// Tab leads from the name to the first cell of the grid; Shift+Tab goes nowhere.
LRESULT CALLBACK NameFieldKeys(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // The common controls keep a subclass's record until it is removed, even past the window's end.
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(field, NameFieldKeys, 0);
    if ((message != WM_KEYDOWN && message != WM_KEYUP && message != WM_CHAR) || wParam != VK_TAB)
        return DefSubclassProc(field, message, wParam, lParam);
    if (message == WM_KEYDOWN && !IsKeyDown(VK_SHIFT))
        SendMessageW(GetParent(field), WM_COMMAND, cmd::NextPrototypeField, 0);
    return 0;
}

} // namespace

CKZWS_StructureView::CKZWS_StructureView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : ComExtension(services, pane, view_code::Structure),
      m_host(services),
      m_structures(m_host),
      m_nested(m_host.PainterWindow() != nullptr),
      m_font(KZ_UtilHelvFont(m_context, 13))
{
    Activate();
}

CKZWS_StructureView::~CKZWS_StructureView()
{
    DeleteObject(m_font);
}

// The frame is told that a structure has been opened.
HRESULT CKZWS_StructureView::Create(HWND parent)
{
    const HRESULT created =
        CreateViewWindow(parent, L"CKZWS_StructureView", COLOR_BTNFACE, 0, LoadIconW(nullptr, IDI_APPLICATION));
    if (SUCCEEDED(created) && m_context->hwndFrame)
        PostMessageW(m_context->hwndFrame, WM_COMMAND, cmd::OpenStructure, 0);
    return created;
}

LRESULT CKZWS_StructureView::OnCreate()
{
    CKZWS_View::OnCreate();
    {
        const WindowDC dc(Window());
        const SelectedObject font(dc, m_font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        m_unit = metrics.tmHeight;
        m_characterWidth = metrics.tmAveCharWidth;
    }
    m_grid.Create(Window());
    if (m_nested)
        CreateNameRow();
    else
        CreateNamespaceField();
    Layout();
    Show({});
    FindService<IDragDropService>(m_services.Get())->RegisterTarget(m_grid.Window(), this);
    return 0;
}

void CKZWS_StructureView::OnDestroy()
{
    m_busy = true;
    FindService<IDragDropService>(m_services.Get())->RevokeTarget(m_grid.Window());
    CKZWS_View::OnDestroy();
}

void CKZWS_StructureView::CreateNameRow()
{
    const std::wstring label = LoadText(text::StructureNameLabel);
    const int labelWidth = m_characterWidth * static_cast<int>(label.size()) + 5;
    m_nameLabel = CreateWindowExW(0, LabelClass(), label.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 5, labelWidth,
                                  m_unit, Window(), nullptr, ThisModule(), nullptr);
    m_nameField =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, labelWidth,
                        0, kNameFieldWidth, m_unit + 10, Window(), nullptr, ThisModule(), nullptr);
    for (const HWND control : {m_nameLabel, m_nameField})
        SendMessageW(control, WM_SETFONT, AsParam(m_font), FALSE);
    SetWindowSubclass(m_nameField, NameFieldKeys, 0, 0);
    m_nameRowHeight = m_unit + 10;
}

// A global structure's namespace section is kept in a field that is not shown, so that a save does not lose it.
void CKZWS_StructureView::CreateNamespaceField()
{
    m_namespaceLabel = CreateWindowExW(0, LabelClass(), LoadText(text::NamespaceLabel).c_str(), WS_CHILD | SS_NOPREFIX,
                                       0, 0, 0, 0, Window(), nullptr, ThisModule(), nullptr);
    m_namespaceField = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                                       WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0, 0,
                                       0, Window(), nullptr, ThisModule(), nullptr);
    for (const HWND control : {m_namespaceLabel, m_namespaceField})
        SendMessageW(control, WM_SETFONT, AsParam(m_font), FALSE);
}

// The grid of a nested structure stands below the name and ends with the view, so that its last rows and its scroll
// bar stay in sight; that of a global one leaves a margin at the foot.
void CKZWS_StructureView::Layout() const
{
    RECT area = ClientRect(Window());
    if (area.right < 1)
        return;
    if (m_nested)
        area.top = std::min<LONG>(m_nameRowHeight, area.bottom);
    else
        area.bottom = std::max<LONG>(area.bottom - 12, 0);
    m_grid.Place(area, m_unit);
}

LRESULT CKZWS_StructureView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: Layout(); break;
    case WM_VSCROLL: return SendMessageW(m_grid.Window(), message, wParam, lParam);
    // The grid is made hidden and shows once the view is painted.
    case WM_PAINT: {
        if (!IsWindowVisible(m_grid.Window()))
            ShowWindow(m_grid.Window(), SW_SHOWNORMAL);
        else
            UpdateWindow(m_grid.Window());
        PAINTSTRUCT paint;
        BeginPaint(Window(), &paint);
        EndPaint(Window(), &paint);
        break;
    }
    case WM_SETFOCUS: {
        const ScopedValue quiet(m_busy, true);
        Activate();
        ::SetFocus(m_grid.Window());
        if (m_nested && m_nameField)
            ::SetFocus(m_nameField);
        else
            m_grid.GoTo(m_grid.EntryRow(), MemberGrid::kName);
        break;
    }
    }
    return CKZWS_View::WindowProc(message, wParam, lParam);
}

// While the view closes its messages are alerts; a close that fails ends that.
HRESULT CKZWS_StructureView::Commit()
{
    if (!m_nested) {
        m_host.Explain(text::StructureViewStays);
        return E_FAIL;
    }
    m_closing = true;
    m_closing = MayLeave();
    return m_closing ? S_OK : E_FAIL;
}

void CKZWS_StructureView::Tell(TextId message) const
{
    ShowStatus(m_context, m_closing ? micro::Alert : micro::Highlighted, message);
}

HRESULT CKZWS_StructureView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case event::OpenScript:
    case event::ShowPane:
    case event::DuplicateShown:
    case event::CreateStructure: *answer = m_holdsViewCommands && OnRequest(code, data); return S_OK;
    case event::SelectionQuery: {
        auto& query = *static_cast<SelectionQueryRecord*>(data);
        query.selected = HasSelection(false);
        query.lastAction = static_cast<int32_t>(m_lastAction);
        query.reserved = 0;
        return S_OK;
    }
    case event::ScriptWanted:
        if (const auto& wanted = *static_cast<const ScriptSelection*>(data);
            IsOwnCode(wanted.viewCode) && wanted.object
            && wanted.object == (m_nested ? m_structures.Find(m_state.className) : m_globalClass)) {
            ActivateAndNotify();
            ::SetFocus(m_grid.Window());
            m_host.Explain(text::StructureShownElsewhere);
            *answer = TRUE;
        }
        return S_OK;
    case event::ScriptDeleted:
        if (m_nested && !m_state.className.empty() && !m_structures.Find(m_state.className))
            Show({});
        break;
    case event::BeforeSave:
        if (!(m_nested ? MayLeave() : CompileGlobal(*static_cast<const StructureSaveRecord*>(data))))
            *answer = E_FAIL;
        return S_OK;
    case event::AfterSave:
        if (!m_nested) {
            m_state.name = static_cast<const StructureSaveRecord*>(data)->name;
            m_globalClass = static_cast<const StructureSaveRecord*>(data)->classHandle;
        }
        ShowName();
        if (m_nested)
            AnnounceSavedStructures();
        break;
    // A nested structure that cannot be committed keeps the panes as they are; no question is asked.
    case event::BeforeLayoutChange:
        AcceptTyping();
        if (!m_nested) {
            // In the structure painter a stored structure with changes is saved first.
            CKZWS_StructPainter* painter = PainterOf<CKZWS_StructPainter>(m_services.Get());
            *answer = painter && !painter->SaveInPlace(CKZWS_StructPainter::Saving::IfChanged);
        } else {
            *answer = !Check(m_state.name, Telling::Fully) || !CommitNested(Telling::Fully);
        }
        return S_OK;
    case event::BeforeUndo: AcceptTyping(); break;
    case event::CommitPendingEdits: ApplyPendingEdits(); break;
    case event::ViewActivated:
        if (m_holdsEditCommands)
            LeaveGrid();
        break;
    }
    return CKZWS_View::Notify(code, data, answer);
}

// False when the request is for another kind of view.
bool CKZWS_StructureView::OnRequest(EventCode code, const void* data)
{
    const auto* selection = static_cast<const ScriptSelection*>(data);
    const void* viewCode = code == event::ShowPane         ? static_cast<const PaneRequest*>(data)->viewCode
                           : code == event::DuplicateShown ? data
                                                           : selection->viewCode;
    if (code != event::CreateStructure && !IsOwnCode(viewCode))
        return false;
    if (code == event::OpenScript && Publish(event::ScriptWanted, data))
        return true;
    // A structure that cannot be compiled stays shown instead of another; it is not given up unasked for a new one.
    if (code == event::OpenScript ? !CommitShown() : !MayLeave())
        return true;
    switch (code) {
    case event::OpenScript: ShowStructure(selection->object); break;
    case event::ShowPane:
        Show({});
        m_globalClass = kNoClass;
        break;
    case event::DuplicateShown:
        StartUntitled(
            ReadStructure(m_host.Session(), m_nested ? m_structures.Find(m_state.className) : m_globalClass).rows);
        break;
    default: Declare(StructureFromBlock(data));
    }
    ActivateAndNotify();
    return true;
}

void CKZWS_StructureView::Show(const State& state)
{
    const ScopedValue filling(m_busy, true);
    m_grid.Show(state.content);
    m_state = {state.name, m_grid.Read(), state.className};
    m_uncommitted = false;
    ShowName();
}

void CKZWS_StructureView::ShowName() const
{
    if (m_nameField && WindowText(m_nameField) != m_state.name)
        SetWindowTextW(m_nameField, m_state.name.c_str());
    m_pane->SetCaption((m_state.name.empty() ? LoadText(text::UntitledStructure) : m_state.name).c_str());
}

void CKZWS_StructureView::ShowStructure(ClassHandle structure)
{
    const KZWS_StructureRecord record = ReadStructure(m_host.Session(), structure);
    Show({record.name, {record.rows}, m_nested ? record.name : L""});
    if (!m_nested)
        m_globalClass = structure;
    if (m_namespaceField) {
        const std::wstring content =
            NamespaceContent(OrEmpty(vm_GroupGetNamespaceText(m_host.Session(), structure.group)));
        SetWindowTextW(m_namespaceField, content.c_str());
    }
    ShowReady(m_context);
}

void CKZWS_StructureView::StartUntitled(StructureRows rows)
{
    Show({L"", {std::move(rows)}});
    m_uncommitted = true;
    m_host.Explain(text::StructureNeedsName);
    Publish(event::Modified);
}

void CKZWS_StructureView::Declare(const KZWS_StructureRecord& structure)
{
    Show({structure.name, {structure.rows}});
    m_uncommitted = true;
    CommitNested(Telling::Fully);
}

void CKZWS_StructureView::Record(TextId description, Recording recording,
                                 const std::optional<MemberGrid::Content>& undone)
{
    // A view that is edited again was not closed after all: another pane may have kept the panes as they were.
    m_closing = false;
    State before = m_state;
    m_state.content = m_grid.Read();
    // A name retyped in other letter case names the same structure, which keeps its name.
    if (const std::wstring typed(m_nested ? Trim(WindowText(m_nameField)) : L"");
        m_nested && !EqualsNoCase(typed, m_state.name))
        m_state.name = typed;
    if (m_state == before && recording == Recording::IfChanged)
        return;
    if (undone)
        before.content = *undone;
    ShowName();
    m_uncommitted = m_nested;
    // A structure that has its class already is compiled once the grid is left, or before another is shown, or the
    // object saved; a new one, or a new name, at once.
    if (m_nested && (m_state.className.empty() || description == text::UndoStructureName))
        CommitNested(Telling::InStatusBar);
    else if (Check(m_state.name, Telling::InStatusBar))
        ShowReady(m_context);
    m_host.RecordUndo(
        this, LoadText(description), [=, this, after = m_state] { Replay(after, before); },
        [=, this, after = m_state] { Replay(before, after); });
    Publish(event::Modified);
}

// The view may show another structure by now, so the step says which class it is about.
void CKZWS_StructureView::Replay(const State& from, const State& to)
{
    // A cell that changes back leaves the current cell and the selected rows where they are.
    const bool oneCell = from.content.rows.size() == to.content.rows.size()
                         && std::ranges::count_if(std::views::iota(size_t{0}, to.content.rows.size()), [&](size_t row) {
                                return from.content.rows[row] != to.content.rows[row];
                            }) <= 1;
    const int row = m_grid.CurrentRow();
    const auto column = static_cast<MemberGrid::Column>(SendMessageW(m_grid.Window(), rvm::GetColumn, 0, 0));
    const std::vector<int> selected = m_grid.SelectedRows();
    Show({m_nested ? to.name : m_state.name, to.content, from.className});
    if (oneCell && row > 0 && column > 0) {
        const ScopedValue filling(m_busy, true);
        m_grid.GoTo(row, column);
        for (const int chosen : selected)
            m_grid.Select(chosen);
    }
    if (m_nested && to.className.empty())
        m_structures.Delete(std::exchange(m_state.className, {}));
    m_uncommitted = m_nested;
    if (m_nested)
        CommitNested(Telling::InStatusBar);
    m_pane->ShowPane();
    Publish(event::Modified);
}

void CKZWS_StructureView::AcceptTyping()
{
    m_grid.AcceptText();
    ApplyNameEdit();
}

// A name that will not do, or whose bearer is not to be replaced, gives way to the old one.
void CKZWS_StructureView::ApplyNameEdit()
{
    const std::wstring typed(m_nested && !m_busy ? Trim(WindowText(m_nameField)) : m_state.name);
    if (EqualsNoCase(typed, m_state.name))
        return;
    const ScopedValue asking(m_busy, true);
    const TextId fault = m_structures.FaultOfName(typed);
    if (fault)
        m_host.Explain(fault);
    if (fault
        || (!EqualsNoCase(typed, m_state.className) && m_structures.Find(typed)
            && !Confirm(text::ReplaceStructure, typed)))
        ShowName();
    else
        Record(text::UndoStructureName);
}

// Reading the members spells out the short forms of their types in the grid too.
bool CKZWS_StructureView::Check(const std::wstring& structureName, Telling telling)
{
    for (int row = 1; KZWS_StructureRow & member : m_state.content.rows) {
        if (std::wstring type = ExpandTypeName(member.type); type != member.type) {
            rve_SetItem(m_grid.Window(), row, MemberGrid::kType, type.c_str());
            member.type = std::move(type);
        }
        ++row;
    }
    const auto fault = ValidateRows({structureName, m_state.content.rows});
    // While the structure has no name yet, its members are not found fault with; the name is asked for first.
    if (fault && structureName.empty())
        return false;
    if (fault)
        Tell(fault->message);
    // A full check ends in the row that it finds fault with, or else in the entry row.
    if (telling == Telling::Fully && (!fault || fault->row)) {
        const ScopedValue moving(m_busy, true);
        m_grid.GoTo(fault ? fault->row : m_grid.EntryRow(), MemberGrid::kName);
    }
    return !fault;
}

// The class of the old name goes only when the new one stands.
bool CKZWS_StructureView::CommitNested(Telling telling)
{
    if (m_state.name.empty() && std::ranges::all_of(m_state.content.rows, &KZWS_StructureRow::IsBlank))
        m_uncommitted = false;
    if (!m_uncommitted)
        return true;
    // The function painter is asked for the class that its structures are declared in (the host reads the same class
    // from the painter's function). Without one nothing can be committed, and that is no success.
    if (m_host.Function()) {
        ClassHandle function = kNoClass;
        if (!Publish(event::GetCurrentClass, &function) || !function)
            return false;
    }
    if (!Check(m_state.name, telling))
        return false;
    if (const TextId fault = m_structures.FaultOfName(m_state.name)) {
        Tell(fault);
        return false;
    }

    const WaitCursor wait;
    ShowStatus(m_context, micro::Plain, text::SavingStructure);
    const ScopeExit endCompile([this] { cmp_CompileEnd(m_context->compiler); });
    if (!m_structures.Store({m_state.name, m_state.content.rows})) {
        KZ_UtilCompError(m_context, m_grid.Window());
        return false;
    }
    // Structures are found whatever the letter case, so a name that differs only in it is the class just compiled.
    if (const std::wstring oldName = std::exchange(m_state.className, m_state.name);
        !EqualsNoCase(oldName, m_state.name))
        m_structures.Delete(oldName);
    m_uncommitted = false;
    ShowReady(m_context);
    return true;
}

// The painter has made the group and the class; the view gives them the declaration and compiles the group.
bool CKZWS_StructureView::CompileGlobal(const StructureSaveRecord& save)
{
    AcceptTyping();
    if (!Check(OrEmpty(save.name), Telling::Fully) || !CompileNamespace(save))
        return false;
    // The structure is declared under the part of its name after the namespace, which a member's type may be.
    const std::wstring structureName(DeclaredName(OrEmpty(save.name)));
    if (std::ranges::any_of(m_state.content.rows, [&](const KZWS_StructureRow& member) {
            return !member.IsBlank() && EqualsNoCase(member.type, structureName);
        })) {
        Tell(text::StructureNamedAsType);
        cmp_CompileEnd(m_context->compiler);
        return false;
    }
    vm_GroupSetSource(m_host.Session(), save.classHandle,
                      WriteDeclaration({structureName, m_state.content.rows}, true).c_str());
    if (!cmp_CompileGroup(m_context->compiler, save.classHandle.group)) {
        KZ_UtilCompError(m_context, m_grid.Window());
        cmp_CompileEnd(m_context->compiler);
        return false;
    }
    return true;
}

bool CKZWS_StructureView::CompileNamespace(const StructureSaveRecord& save) const
{
    const std::wstring content(Trim(WindowText(m_namespaceField)));
    if (content.empty()) {
        vm_GroupSetNamespaceSource(m_host.Session(), save.classHandle.group, nullptr);
        return true;
    }
    const std::wstring section = NamespaceSection(content);
    if (!cmp_CompileScript(m_context->compiler, save.classHandle, section.c_str())) {
        KZ_UtilCompError(m_context, m_grid.Window());
        cmp_CompileEnd(m_context->compiler);
        return false;
    }
    vm_GroupSetNamespaceSource(m_host.Session(), save.classHandle.group, section.c_str());
    return true;
}

// Told once the keyboard has gone elsewhere, when no question can be in the way.
void CKZWS_StructureView::LeaveGrid() const
{
    if (m_nested && m_uncommitted && !m_closing)
        PostMessageW(Window(), WM_COMMAND, MAKEWPARAM(0, kGridLeft), AsParam(m_grid.Window()));
}

bool CKZWS_StructureView::CommitShown()
{
    AcceptTyping();
    return !m_nested || CommitNested(Telling::Fully);
}

// Members that are not valid keep the view; a structure without a name, or one that does not compile, may be given
// up.
bool CKZWS_StructureView::MayLeave()
{
    AcceptTyping();
    if (!m_nested || (m_state.name.empty() && std::ranges::all_of(m_state.content.rows, &KZWS_StructureRow::IsBlank)))
        return true;
    if (m_state.name.empty())
        ShowStatus(m_context, micro::Alert, text::StructureNeedsName);
    else if (m_uncommitted && !Check(m_state.name, Telling::Fully))
        return false;
    else if (CommitNested(Telling::Fully))
        return true;
    if (!Confirm(text::DiscardAndClose))
        return false;
    if (const ClassHandle compiled = m_structures.Find(m_state.className))
        ShowStructure(compiled);
    else
        Show({});
    return true;
}

// What is typed goes into the structure: a nested one with its class is committed, and in the structure painter a
// stored structure is saved where it is.
void CKZWS_StructureView::ApplyPendingEdits()
{
    AcceptTyping();
    if (!m_nested) {
        if (CKZWS_StructPainter* painter = PainterOf<CKZWS_StructPainter>(m_services.Get()))
            painter->SaveInPlace(CKZWS_StructPainter::Saving::Always);
        return;
    }
    if (!m_state.className.empty() && m_uncommitted && Check(m_state.name, Telling::Fully))
        CommitNested(Telling::Fully);
}

// The list shows the structures as the saved object has them.
void CKZWS_StructureView::AnnounceSavedStructures()
{
    const ListRefresh refresh{view_code::StructureList};
    Publish(event::RefreshList, &refresh);
}

bool CKZWS_StructureView::Confirm(TextId question, const std::wstring& argument) const
{
    return _KZ_UtilMsgBox(m_context, Window(), LoadText(text::StructureCaption).c_str(),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, ThisModule(), question, argument.c_str())
           == IDYES;
}

HRESULT CKZWS_StructureView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                       DWORD* effect)
{
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

// A structure is copied, or moved while Shift is held; other drags are refused.
HRESULT CKZWS_StructureView::DragOver(DragKind kind, void*, DWORD keys, int, int, DWORD allowed, DWORD* effect)
{
    if (kind != kDragStructure)
        return Answer(effect, DWORD{DROPEFFECT_NONE});
    if (keys & MK_SHIFT && allowed & DROPEFFECT_MOVE)
        return Answer(effect, DWORD{DROPEFFECT_MOVE});
    if (allowed & DROPEFFECT_COPY)
        return Answer(effect, DWORD{DROPEFFECT_COPY});
    return Answer(effect, allowed & DROPEFFECT_MOVE ? DWORD{DROPEFFECT_MOVE} : allowed & DROPEFFECT_LINK);
}

HRESULT CKZWS_StructureView::Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    if (kind != kDragStructure)
        return Answer(effect, DWORD{DROPEFFECT_NONE});
    Activate();
    if (CommitShown())
        ShowStructure(static_cast<const ScriptSelection*>(data)->object);
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

} // namespace kz
