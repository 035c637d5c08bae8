#include "scripteditor/debugui/source_view.h"

#include "kz/devservices/application.h"
#include "kz/runtime/groups.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/quick_watch.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/view_factory.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/go_to_line_dialog.h"
#include "scripteditor/editor/runtime_lists.h"
#include "scripteditor/editor/script_text.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kNewer = -1;
constexpr int kOlder = 1;
constexpr int kMarkSize = 16;

// An event shows its source; a function, its text as the runtime displays it.
std::wstring ShownText(RuntimeSession* session, ClassHandle owner, ScriptIndex script)
{
    if (vm_ScriptGetKind(session, owner, script) == RoutineKind::Event)
        return BodyOfScript(session, owner, script);
    const HeapBlock<wchar_t> text(vm_ScriptGetFullText(session, owner, script));
    return std::wstring(ScriptBody(OrEmpty(text.get())));
}

} // namespace

ComPtr<PDView> MakeSourceView()
{
    return MakeCom<PDSourceView>();
}

int KZ_CALL PD_SourceNotify(int code, void* data, void* view)
{
    return static_cast<PDSourceView*>(view)->OnEditNotification(code, data);
}

PDSourceView::PDSourceView() : PDView(text::SourceCaption, menu::Source) {}

HWND PDSourceView::CreateControl()
{
    return EditControl::Create(m_window);
}

void PDSourceView::OnCreated()
{
    const EditControl edit = Edit();
    m_tip.emplace(Sheet(), edit);
    m_hook.Subclass(m_control);
    edit.Send(wed::SetReadOnly, TRUE);
    edit.SetTabSize(TabSizeSetting());
    edit.SendRecord(wed::SetNotifyTarget, wed::NotifyTarget{PD_SourceNotify, this});
    edit.Send(wed::SetMarginWidth, wed::kMarkerMarginWidth);
    ApplyColoring(edit, TextLanguage::Script);
    ApplyAppearance();
    if (Sheet().LastUsedSourceId() == 0)
        Sheet().SetLastUsedSourceId(Id());
    if (Sheet().IsWaiting() && Sheet().GetCurrentLocation().owner)
        Show({Sheet().GetCurrentLocation()});
}

void PDSourceView::ApplyAppearance()
{
    const LOGFONTW description = ReadEditorFont(false, false, SYSTEM_FIXED_FONT);
    UniqueFont font(CreateFontIndirectW(&description));
    Edit().Send(WM_SETFONT, AsParam(font.get()), TRUE);
    m_font = std::move(font);
    ApplyStoredColors(Edit(), false);
}

LRESULT PDSourceView::EditHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const auto answer = m_view.m_tip->OnMessage(message, wParam, lParam))
        return *answer;
    switch (message) {
    case WM_SETFOCUS: m_view.OnFocus(); break;
    case WM_LBUTTONDBLCLK: m_view.ToggleStop(); return 0;
    case WM_RBUTTONDOWN: return 0;
    case WM_RBUTTONUP: m_view.OnRightClick(lParam); return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

std::wstring PDSourceView::Caption() const
{
    RuntimeSession* session = Context()->session;
    const std::wstring prototype = PrototypeText(session, m_shown.owner, m_shown.script);
    if (IsGlobalFunction(session, m_shown.owner))
        return prototype;
    const std::wstring control = ControlName(session, m_shown.owner);
    return prototype + L" for " + (control.empty() ? L"" : control + L" of ")
           + OrEmpty(vm_GroupGetName(session, m_shown.owner.group));
}

bool PDSourceView::IsCurrentSource() const
{
    return Sheet().CurrentSourceView() == this;
}

void PDSourceView::CountShowing(int byCurrent, int byOthers) const
{
    if (!m_visit)
        return;
    m_visit->shownByCurrent += byCurrent;
    m_visit->shownByOthers += byOthers;
    Sheet().SourceHistoryChanged(m_visit);
}

void PDSourceView::MoveShowing(bool toCurrent) const
{
    if (!m_visit)
        return;
    m_visit->line = Caret().line;
    CountShowing(toCurrent ? 1 : -1, toCurrent ? -1 : 1);
}

void PDSourceView::OnBecomingCurrent()
{
    PDSourceView* previous = Sheet().CurrentSourceView();
    if (previous == this)
        return;
    if (previous)
        previous->MoveShowing(false);
    MoveShowing(true);
}

void PDSourceView::OnDestroying()
{
    if (!m_visit)
        return;
    m_visit->line = Caret().line;
    const int current = IsCurrentSource() ? 1 : 0;
    CountShowing(-current, current - 1);
    m_visit.reset();
}

void PDSourceView::Show(const ScriptToShow& script)
{
    if (m_visit)
        m_visit->line = Caret().line;
    const bool otherScript = !script.location.IsInSameScript(m_shown);
    if (otherScript || (script.entry && script.entry != m_visit)) {
        const int current = IsCurrentSource() ? 1 : 0;
        CountShowing(-current, current - 1);
        if (otherScript)
            Load(script.location);
        m_visit = script.entry;
        if (m_visit)
            CountShowing(current, 1 - current);
        else
            m_visit = Sheet().AddSourceHistory(script.location, current != 0);
    }

    if (script.location.line > 0)
        Edit().SetCaret(script.location.line - 1, 0);
    Pane().ShowPane();
    // A dialog that has asked for the script keeps the focus while it is up.
    if (IsWindowEnabled(GetAncestor(m_window, GA_ROOT)))
        SetFocus();
}

void PDSourceView::Load(const SourceLocation& location)
{
    // Another class's other routine is no step along the ancestors.
    if (!m_descendants.empty() && m_descendants.back().owner != location.owner
        && m_descendants.back().script != location.script)
        m_descendants.clear();
    m_shown = location;
    Edit().SendText(WM_SETTEXT, ShownText(Context()->session, location.owner, location.script));
    Pane().SetCaption(Caption().c_str());
    Sheet().RefreshMenus();
}

void PDSourceView::OnNote(EventCode code, const void* data)
{
    switch (code) {
    case note::AppearanceChanged: ApplyAppearance(); return;
    case note::HistoryCleared: m_visit.reset(); return;
    case note::ShowLocation:
        if (IsCurrentSource())
            Show(*static_cast<const ScriptToShow*>(data));
        return;
    case note::LocationChanged:
        if (Sheet().LastUsedSourceId() == Id())
            ShowStop();
        break;
    case note::Resumed:
        // While the application runs, the sheet is named after it; the title is set only when it changes.
        Sheet().SetTitle(Context()->appRecord->name);
        m_tip->Hide();
        break;
    case note::RunEnded: m_tip->Hide(); break;
    default:
        // The marks are drawn from the stop list.
        if (!IsStopNote(code))
            return;
    }
    const RECT margin{0, 0, wed::kMarkerMarginWidth, ClientRect(m_control).bottom};
    InvalidateRect(m_control, &margin, FALSE);
}

// Another source view keeps what the user chose to see there.
void PDSourceView::ShowStop()
{
    if (Sheet().GetCurrentLocation().owner)
        Show({Sheet().GetCurrentLocation()});
    Sheet().SetTitle(Caption());
}

HRESULT PDSourceView::Commit()
{
    m_descendants.clear();
    return S_OK;
}

// Any source view says that there is one, and each answers for its roles; the others are answered only by the active
// view, when it is the source.
LONG PDSourceView::OnAsk(EventCode code)
{
    switch (code) {
    case note::HasSourceView: return 1;
    case note::ClaimLastSource: Sheet().SetLastUsedSourceId(Id()); return Id();
    case note::WhichLastSource: return Sheet().LastUsedSourceId() == Id() ? Id() : 0;
    case note::WhichCurrentSource: return IsCurrentSource() ? Id() : 0;
    default: break;
    }
    if (Sheet().Views().front() != this)
        return 0;
    switch (code) {
    case note::QuickWatch: ShowQuickWatch(Sheet(), Edit().TextAtCaret()); return 1;
    case note::CanCopy: return Edit().HasSelection() ? 1 : 0;
    case note::Copy: Edit().Send(WM_COPY); return 1;
    default: return 0;
    }
}

bool PDSourceView::OnEditNotification(int code, const void* data)
{
    if (code == wed::notify::DrawMarker) {
        DrawMarks(*static_cast<const wed::MarkerRequest*>(data));
    } else if (code == wed::notify::CaretMoved) {
        Sheet().SetMicroBarText(Format(L" %04ld:%04ld ", Caret().line, Edit().CaretColumn() + 1));
    }
    return code == wed::notify::DrawMarker || code == wed::notify::CaretMoved;
}

void PDSourceView::DrawMarks(const wed::MarkerRequest& request) const
{
    const auto draw = [&](MarkImage image) {
        ImageList_Draw(Sheet().Images().margin.get(), static_cast<int>(image), request.dc, request.bounds.left,
                       request.bounds.top + (Height(request.bounds) - kMarkSize) / 2, ILD_TRANSPARENT);
    };
    const SourceLocation here{m_shown.owner, m_shown.script, request.line + 1};
    if (const PD_StopRecord* stop = Sheet().Stops().At(here))
        draw(ImageOf(*stop));
    const SourceLocation& current = Sheet().GetCurrentLocation();
    if (Sheet().IsWaiting() && current.IsInSameScript(here) && current.line == here.line)
        draw(Sheet().GetFrameIndex() == 0 ? MarkImage::CurrentLine : MarkImage::OuterFrame);
}

void PDSourceView::OnRightClick(LPARAM point)
{
    const EditControl::Selection selection = Edit().GetSelection();
    POINT onScreen = PointFrom(point);
    ClientToScreen(m_control, &onScreen);
    Edit().Click(point);
    if (!selection.Empty())
        Edit().SelectAndShow(selection);
    ShowContextMenu(onScreen);
}

void PDSourceView::ToggleStop() const
{
    const auto [owner, script, line] = Caret();
    IQN_Breaks& stops = Sheet().Stops().List();
    if (Sheet().Stops().At(Caret()))
        stops.RemoveStopAt(owner, script, line);
    else if (!owner || FAILED(stops.AddStop(owner, script, line, TRUE, 0, nullptr, 0, Context(), TRUE)))
        MessageBeep(MB_OK);
}

void PDSourceView::GoThroughHistory(int direction)
{
    const HistoryEntry entry = Sheet().History().Neighbour(m_visit, direction);
    Show({*entry, entry});
}

// The direct ancestor, once any ancestor up the chain has the routine: one that only inherits it is passed through.
ClassHandle PDSourceView::AncestorToShow() const
{
    RuntimeSession* session = Context()->session;
    const auto ancestors = UserAncestors(session, m_shown.owner);
    const bool scripted = std::ranges::any_of(
        ancestors, [&](ClassHandle ancestor) { return vm_ClassHasScript(session, ancestor, m_shown.script); });
    return scripted ? ancestors.front() : kNoClass;
}

void PDSourceView::ShowAncestor()
{
    const SourceLocation left = Caret();
    m_descendants.push_back(left);
    Show({{AncestorToShow(), left.script, left.line}});
}

void PDSourceView::ShowDescendant()
{
    const SourceLocation location = m_descendants.back();
    m_descendants.pop_back();
    Show({location});
}

void PDSourceView::GoToLine()
{
    if (const int line =
            static_cast<int>(PEGoToLineDialog(Context(), Edit(), PEGoToLineDialog::BelowFirstLine::Close).DoModal());
        line > 0) {
        Edit().SelectLine(line - 1);
        SetFocus();
    }
}

bool PDSourceView::IsEnabled(CommandId command) const
{
    switch (command) {
    case cmd::CurrentLocation: return Sheet().IsWaiting() && Sheet().GetCurrentLocation().owner;
    case cmd::HistoryForward: return Sheet().History().Neighbour(m_visit, kNewer) != nullptr;
    case cmd::HistoryBack: return Sheet().History().Neighbour(m_visit, kOlder) != nullptr;
    case cmd::AncestorScript: return !AncestorToShow().IsNone();
    case cmd::DescendantScript: return !m_descendants.empty();
    case cmd::ToggleStopAtCaret: return !m_shown.owner.IsNone();
    case cmd::SwitchStopAtCaret: return Sheet().Stops().At(Caret()) != nullptr;
    default: return PDView::IsEnabled(command);
    }
}

void PDSourceView::PrepareMenu(HMENU menu) const
{
    const PD_StopRecord* stop = Sheet().Stops().At(Caret());
    SetMenuItemText(menu, cmd::ToggleStopAtCaret, stop ? text::ClearBreakpointItem : text::InsertBreakpointItem);
    SetMenuItemText(menu, cmd::SwitchStopAtCaret,
                    stop && stop->enabled ? text::DisableBreakpointItem : text::EnableBreakpointItem);
}

void PDSourceView::RunCommand(CommandId command)
{
    switch (command) {
    case cmd::CurrentLocation: Show({Sheet().GetCurrentLocation()}); break;
    case cmd::HistoryForward: GoThroughHistory(kNewer); break;
    case cmd::HistoryBack: GoThroughHistory(kOlder); break;
    case cmd::AncestorScript: ShowAncestor(); break;
    case cmd::DescendantScript: ShowDescendant(); break;
    case cmd::GoToSourceLine: GoToLine(); break;
    case cmd::ToggleStopAtCaret: ToggleStop(); break;
    case cmd::SwitchStopAtCaret: {
        PD_StopRecord& stop = *Sheet().Stops().At(Caret());
        Sheet().Stops().SetEnabled(stop, !stop.enabled);
        break;
    }
    default: PDView::RunCommand(command);
    }
}

DWORD PDSourceView::EffectOfDrop(DragKind kind, const void* data, DWORD, DWORD) const
{
    const bool located = kind == drag::Stop && !static_cast<const PD_StopRecord*>(data)->IsVariableStop();
    return located || kind == drag::Script || kind == drag::Frame ? DROPEFFECT_LINK : DROPEFFECT_NONE;
}

void PDSourceView::OnDrop(DragKind kind, const void* data, DWORD)
{
    SetFocus();
    if (kind == drag::Frame) {
        Sheet().ShowFrame(static_cast<const FrameDrag*>(data)->index);
    } else if (kind == drag::Script) {
        Show(*static_cast<const ScriptToShow*>(data));
    } else {
        const auto* stop = static_cast<const PD_StopRecord*>(data);
        TakeContext(stop->context);
        Show({{stop->classHandle, stop->script, stop->line}});
    }
}

} // namespace kz
