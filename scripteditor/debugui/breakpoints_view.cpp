/*
 * Lists the stops in a debugger view and lets the user switch, remove, edit and open them. Refresh
 * fills the list from all stops, while OnNote brings single rows up to date. Commands, clicks and
 * drops do not touch the rows themselves: they change the stops through Stops() or open the
 * dialog, and the notes that report a change redraw what is shown. The rows lead back to the
 * records, so the selected stop is looked up afresh for each action.
 */
#include "kz/shared/list_controls.h"
#include "scripteditor/debugui/breakpoints_dialog.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/stop_list.h"
#include "scripteditor/debugui/variable_text.h"
#include "scripteditor/debugui/view_factory.h"

namespace kz {
namespace {

// All stops, a row each. A variable dropped here becomes a stop on its change.
class PDBreakpointsView final : public PDView {
public:
    PDBreakpointsView() : PDView(text::BreakpointsCaption, menu::Breakpoints) {}

    HRESULT KZ_CALL Refresh() override;

private:
    HWND CreateControl() override;
    void OnCreated() override { Refresh(); }
    void OnNote(EventCode code, const void* data) override;
    std::optional<LRESULT> OnControlNotify(const NMHDR& header) override;
    void RunCommand(CommandId command) override;
    bool IsEnabled(CommandId command) const override;
    void PrepareMenu(HMENU menu) const override;
    DWORD EffectOfDrop(DragKind kind, const void* data, DWORD keys, DWORD allowed) const override;
    void OnDrop(DragKind kind, const void* data, DWORD effect) override;

    LiveStops& Stops() const { return Sheet().Stops(); }
    // May give null when no stop belongs to the row, so the users of StopAt and Selected have to
    // allow for it.
    PD_StopRecord* StopAt(int row) const { return StopList(m_control).StopAt(row); }
    PD_StopRecord* Selected() const { return StopAt(StopList(m_control).Selection()); }
    void Switch(PD_StopRecord* stop) const;
};

HWND PDBreakpointsView::CreateControl()
{
    // The images belong to the sheet. LVS_SHAREIMAGELISTS keeps the control from destroying them
    // together with itself. Single selection matches Selected(), which knows one stop only.
    const HWND list = CreateCommonControl(kSharedListClass, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS
                                                                | LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS);
    StopList(list).Prepare(Sheet().Images().marks.get());
    return list;
}

HRESULT PDBreakpointsView::Refresh()
{
    // A refresh may come before the control exists; OnCreated then fills the list.
    if (m_control)
        StopList(m_control).Show(Context()->session, Stops().All());
    return S_OK;
}

void PDBreakpointsView::OnNote(EventCode code, const void* data)
{
    // Empties the rows only; the stops themselves stay. This stands before the filter below
    // because it is no note about a stop.
    if (m_control && code == note::DeleteAllItems)
        ListView_DeleteAllItems(m_control);
    // Must come before the cast: only for stop notes is `data` known to be a record.
    if (!m_control || !IsStopNote(code))
        return;
    const StopList list(m_control);
    const auto& stop = *static_cast<const PD_StopRecord*>(data);
    switch (code) {
    case note::StopAdded: list.ShowStop(Context()->session, stop, true); break;
    case note::StopRemoved:
    // A duplicate loses its row just as a removed stop does.
    case note::StopDuplicate: list.RemoveStop(stop); break;
    case note::StopEnabled: list.ShowStop(Context()->session, stop, true); break;
    // The engine may have put it on another line, which its row names.
    case note::StopBound:
    case note::StopChanged: list.ShowStop(Context()->session, stop, false); break;
    default: break;
    }
}

void PDBreakpointsView::Switch(PD_StopRecord* stop) const
{
    // A stop that still waits for its variable cannot be switched. IsEnabled applies the same test
    // to the command, so a click on the image and the menu agree.
    if (stop && !IsStopWaitingForVariable(*stop))
        Stops().SetEnabled(*stop, !stop->enabled);
}

std::optional<LRESULT> PDBreakpointsView::OnControlNotify(const NMHDR& header)
{
    // Switch ignores null, so a click that hits no stop needs no test here. The double click posts
    // its command instead of running it, so that the dialog opens after the list has finished its
    // notification.
    if (header.code == NM_CLICK)
        Switch(StopAt(StopList(m_control).RowOfClickedImage(header)));
    else if (header.code == NM_DBLCLK && Selected())
        PostMessageW(m_window, WM_COMMAND, cmd::Breakpoints, 0);
    else if (header.code == LVN_BEGINDRAG && Selected())
        StartDrag(drag::Stop, Selected(), DROPEFFECT_LINK);
    return std::nullopt;
}

bool PDBreakpointsView::IsEnabled(CommandId command) const
{
    const PD_StopRecord* stop = Selected();
    switch (command) {
    case cmd::SwitchStop: return stop && !IsStopWaitingForVariable(*stop);
    case cmd::ClearItem: return stop != nullptr;
    // A variable stop has no line in a script to open.
    case cmd::OpenSource: return stop && !stop->IsVariableStop();
    case cmd::EnableAllStops:
    case cmd::DisableAllStops:
    case cmd::ClearAllItems: return !Stops().IsEmpty();
    default: return PDView::IsEnabled(command);
    }
}

void PDBreakpointsView::PrepareMenu(HMENU menu) const
{
    // Changes the item only for an enabled stop; otherwise the text that the menu came with stays.
    if (const PD_StopRecord* stop = Selected(); stop && stop->enabled)
        SetMenuItemText(menu, cmd::SwitchStop, text::DisableBreakpointItem);
}

void PDBreakpointsView::RunCommand(CommandId command)
{
    PD_StopRecord* stop = Selected();
    switch (command) {
    case cmd::SwitchStop: Switch(stop); break;
    case cmd::ClearItem: Stops().List().RemoveStop(stop); break;
    case cmd::ClearAllItems: Stops().RemoveAllStops(); break;
    // Works without a selection too: the dialog takes null and starts on its first page.
    case cmd::Breakpoints: ShowBreakpointsDialog(Sheet(), stop); break;
    // Reads the stop without a test, so it counts on IsEnabled, which allows the command only for
    // a selected line stop.
    case cmd::OpenSource: Sheet().ShowScript({{stop->classHandle, stop->script, stop->line, stop->context}}); break;
    case cmd::EnableAllStops:
    case cmd::DisableAllStops:
        // Walks a copy of the list, so the loop stays valid even if switching a stop changes the
        // original.
        for (PD_StopRecord* each : std::vector(Stops().All()))
            Stops().SetEnabled(*each, command == cmd::EnableAllStops);
        break;
    default: PDView::RunCommand(command);
    }
}

DWORD PDBreakpointsView::EffectOfDrop(DragKind kind, const void* data, DWORD, DWORD) const
{
    // The kind is tested first because `data` is a tree node only for a dragged variable. Anything
    // else, or a variable that cannot be watched, is refused.
    return kind == drag::Variable && IsWatchable(static_cast<const PDTreeNode*>(data)->variable) ? DROPEFFECT_LINK
                                                                                                 : DROPEFFECT_NONE;
}

// Takes `data` as a tree node without looking at the kind, since EffectOfDrop offers an effect for
// variables alone.
void PDBreakpointsView::OnDrop(DragKind, const void* data, DWORD)
{
    const auto& node = *static_cast<const PDTreeNode*>(data);
    // The new record is not asked for, hence the null. The scope is stored along with the full
    // expression, as the expression alone does not tell where to look the variable up.
    Stops().List().AddVariableStop(TRUE, LookupScope(node), FullExpression(node).c_str(), nullptr, 0, Context());
}

} // namespace

ComPtr<PDView> MakeBreakpointsView()
{
    return MakeCom<PDBreakpointsView>();
}

} // namespace kz
