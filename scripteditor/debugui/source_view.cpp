/*
 * Shows one routine at a time in a read-only edit control, with stops and the current line drawn
 * in its margin. Notes from the sheet, menu commands and drops lead to ShowRoutine, which saves
 * the caret's line in the old history entry, frees the marks, sets caption and text and takes up
 * the next entry. Callers place the caret and the current line marker after it, since it drops the
 * old marker. Stops, history and the stopped location belong to the sheet and are shared with its
 * other views. Lines count from 1 here and from 0 in the edit control.
 */
#include "scripteditor/debugui/source_view.h"

#include "kz/devservices/application.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/quick_watch.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/view_factory.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/go_to_line_dialog.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/text.h"
#include "support/window.h"

#include <map>

namespace kz {
namespace {

// The steps that GoThroughHistory and IsEnabled hand to the history's Neighbour: forward is -1,
// back is 1.
constexpr int kNewer = -1;
constexpr int kOlder = 1;
constexpr int kMarkSize = 16;
// Either of these ends a header or statement, whichever comes first in the text.
constexpr std::wstring_view kStatementEnds = L";\n";

} // namespace

// With an inherited header, "event open;call super::open;x = 1\r\nend event" first loses "\r\nend
// event", then "event open;", then "call super::open;", and "x = 1" is left. The result points
// into `text`, so the caller must keep that alive while using it.
std::wstring_view SourceViewText(std::wstring_view text, bool isEvent, bool inheritedHeader)
{
    // The end line goes with the line break before it: "\r\nend event" has its line break five characters before
    // the last blank. A text whose lines end in a bare line feed keeps its last character.
    const size_t blank = text.rfind(L' ');
    // Without a blank there can be no end line, and the text counts as empty.
    if (blank == std::wstring_view::npos)
        return {};
    size_t end = blank >= 5 ? blank - 5 : 0;
    if (blank >= 4 && text[blank - 4] == L'\n' && (blank < 5 || text[blank - 5] != L'\r'))
        end = blank - 4;
    text = text.substr(0, end);

    const size_t header = text.find_first_of(kStatementEnds);
    if (header == std::wstring_view::npos)
        return {};
    text.remove_prefix(header + 1);
    if (isEvent && inheritedHeader) {
        // The second cut needs a ";" before the next line feed. In "event open;\r\nx = 1;" the
        // line feed comes first, so the user's own statement stays.
        if (const size_t next = text.find_first_of(kStatementEnds);
            next != std::wstring_view::npos && text[next] == L';')
            text.remove_prefix(next + 1);
    }
    return text;
}

ComPtr<PDView> MakeSourceView()
{
    return MakeCom<PDSourceView>();
}

// The edit control calls this with the pointer given to SetNotifyTarget. It must have been passed
// as a PDSourceView, because the cast from void* adjusts nothing. The result is 1 for a
// notification that was dealt with, otherwise 0.
int KZ_CALL PD_SourceNotify(int code, void* data, void* view)
{
    return static_cast<PDSourceView*>(view)->OnEditNotification(code, data);
}

PDSourceView::PDSourceView() : PDView(text::SourceCaption, menu::Source) {}

HRESULT PDSourceView::QueryInterface(REFIID id, void** object)
{
    // The answer carries a reference that the caller must release. A null `object` goes on to the
    // base class.
    if (object && id == __uuidof(IDragDropService)) {
        *object = Identity();
        AddRef();
        return S_OK;
    }
    return PDView::QueryInterface(id, object);
}

HWND PDSourceView::CreateControl()
{
    return EditControl::Create(m_window);
}

void PDSourceView::OnCreated()
{
    const EditControl edit = Edit();
    // The tip has to exist before the hook is set, because the hook's WindowProc uses it for each
    // message without testing it.
    m_tip.emplace(Sheet(), edit);
    m_hook.Subclass(m_control);
    edit.Send(wed::SetReadOnly, TRUE);
    edit.SetTabSize(TabSizeSetting());
    edit.SendRecord(wed::SetNotifyTarget, wed::NotifyTarget{PD_SourceNotify, this});
    edit.Send(wed::SetMarginWidth, wed::kMarkerMarginWidth);
    ApplyColoring(edit, TextLanguage::Script);
    ApplyAppearance();
    // An id of 0 means that no view has the role yet, so the first source view created takes it
    // and will follow the stops.
    if (Sheet().LastUsedSourceId() == 0)
        Sheet().SetLastUsedSourceId(Id());
    // A view opened while the debugger is waiting starts at the stopped line instead of empty.
    if (const SourceLocation& here = Sheet().GetCurrentLocation(); Sheet().IsWaiting() && here.owner) {
        ShowRoutine({here});
        PutCaret(here.line);
    }
}

void PDSourceView::ApplyAppearance()
{
    const LOGFONTW description = ReadEditorFont(false, false, SYSTEM_FIXED_FONT);
    // The control gets the new font before the move into m_font frees the old one, so it doesn't
    // hold a deleted font in between.
    UniqueFont font(CreateFontIndirectW(&description));
    Edit().Send(WM_SETFONT, AsParam(font.get()), TRUE);
    m_font = std::move(font);
    ApplyStoredColors(Edit(), false);
}

LRESULT PDSourceView::EditHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tip sees each message first; one that it answers reaches neither the cases below nor the
    // edit control.
    if (const auto answer = m_view.m_tip->OnMessage(message, wParam, lParam))
        return *answer;
    switch (message) {
    case WM_SETFOCUS: m_view.OnFocus(); break;
    case WM_LBUTTONDBLCLK: m_view.ToggleStop(); return 0;
    // The press is swallowed so that the edit control can't change the selection; all the work is
    // done on release, in OnRightClick.
    case WM_RBUTTONDOWN: return 0;
    case WM_RBUTTONUP: m_view.OnRightClick(lParam); return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

bool PDSourceView::IsCurrentSource() const
{
    return Sheet().CurrentSourceView() == this;
}

// Each entry counts how many views show it, split into the current source view and the others. The
// arguments are differences, and the sheet is told after each change. A view without an entry
// counts nothing.
void PDSourceView::CountShowing(int byCurrent, int byOthers) const
{
    if (!m_visit)
        return;
    m_visit->shownByCurrent += byCurrent;
    m_visit->shownByOthers += byOthers;
    Sheet().SourceHistoryChanged(m_visit);
}

// Moves one showing from one count to the other, so their sum stays the same: +1 and -1 on
// becoming current, -1 and +1 on ceasing to be. The caret's line is stored first, so the sheet
// hears of the change with the line up to date.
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
    // The old view gives up its showing before this one takes the role; calling this for the view
    // that is already current must not count twice.
    if (previous)
        previous->MoveShowing(false);
    MoveShowing(true);
}

void PDSourceView::OnDestroying()
{
    if (m_visit) {
        m_visit->line = Caret().line;
        const int current = IsCurrentSource() ? 1 : 0;
        // Takes back the one showing this view had: (-1, 0) if it is the current source view, (0,
        // -1) if not. The edit control must still exist here, for the caret and for FreeMarks.
        CountShowing(-current, current - 1);
        m_visit.reset();
    }
    FreeMarks();
}

// The order matters. The caret is read and the marks are freed while the old text is still in the
// control, and m_shown is set before SetText, because the stop marks are chosen by comparing stops
// with it. If the routine is already shown in the same target, marks, marker and history stay as
// they are.
void PDSourceView::ShowRoutine(const ScriptToShow& script)
{
    SourceLocation location = script.location;
    // A location without a target is taken to be in the view's own.
    if (!location.context)
        location.context = Context();
    if (location.context == Context() && location.IsInSameScript(m_shown))
        return;
    // Every view, this one too, works in the shown target from now on.
    Sheet().NotifyViews(note::ContextChanged, location.context);

    const int current = IsCurrentSource() ? 1 : 0;
    if (m_visit) {
        m_visit->line = Caret().line;
        CountShowing(-current, current - 1);
    }
    FreeMarks();
    m_shown = {location.owner, location.script, 0, location.context};
    if (Sheet().IsWaiting())
        Sheet().RefreshMenus();
    SetCaption();
    SetText();

    m_visit = script.entry;
    if (m_visit)
        CountShowing(current, 1 - current);
    else
        m_visit = Sheet().AddSourceHistory({location.owner, location.script, 1, location.context}, current != 0);
    // A step along the ancestors keeps the way back; any other routine starts a new way.
    if (!m_descendants.empty() && m_descendants.back().owner != location.owner
        && m_descendants.back().script != location.script)
        m_descendants.clear();
}

// An event of control cb_ok in window w_main gets its prototype followed by "for cb_ok of w_main".
// An event of the window itself, whose class has the group's name, gets just "for w_main". A
// global function shows its prototype alone.
void PDSourceView::SetCaption()
{
    RuntimeSession* session = Context()->session;
    const auto [owner, script, line, context] = m_shown;
    const std::wstring prototype = PrototypeText(session, owner, script);
    const TypeId type = vm_ClassGetType(session, owner);
    const wchar_t* group = OrEmpty(vm_GroupGetName(session, owner.group));
    const wchar_t* name = OrEmpty(vm_ClassGetName(session, owner));
    wchar_t caption[kCaptionSize];
    if (vm_ScriptGetKind(session, owner, script) == RoutineKind::Event) {
        if (type != objectkind::Application && lstrcmpW(name, group) != 0)
            PD_FormatString(caption, kCaptionSize, L"%s for %s of %s", prototype.c_str(), name, group);
        else
            PD_FormatString(caption, kCaptionSize, L"%s for %s", prototype.c_str(), group);
    } else if (type == objectkind::Function) {
        PD_FormatString(caption, kCaptionSize, L"%s", prototype.c_str());
    } else {
        PD_FormatString(caption, kCaptionSize, L"%s for %s", prototype.c_str(), group);
    }
    Pane().SetCaption(caption);
    // Kept because ShowStop uses it as the sheet's title.
    m_caption = caption;
}

// Redrawing is off while text and marks change, so the routine doesn't appear without its stops;
// it must be turned on again before the final repaint.
void PDSourceView::SetText()
{
    RuntimeSession* session = Context()->session;
    const auto [owner, script, line, context] = m_shown;
    SendMessageW(m_control, WM_SETREDRAW, FALSE, 0);
    m_inheritedHeader = vm_ClassIsInherited(session, owner) || vm_ClassIsInheritedControl(session, owner);
    const bool isEvent = vm_ScriptGetKind(session, owner, script) == RoutineKind::Event;
    // Function text is held in a block that is freed on return, while an event's source is only
    // borrowed. The edit control is given the text before that happens.
    const HeapBlock<wchar_t> functionText(isEvent ? nullptr : vm_ScriptGetFullText(session, owner, script));
    const wchar_t* text = isEvent ? vm_ScriptGetSource(session, owner, script) : functionText.get();
    Edit().SendText(WM_SETTEXT, std::wstring(SourceViewText(OrEmpty(text), isEvent, m_inheritedHeader)));
    UpdateStopMarks();
    SendMessageW(m_control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_control, nullptr, TRUE);
}

void PDSourceView::PutCaret(int line) const
{
    if (line > 0)
        Edit().SetCaret(line - 1, 0);
}

void PDSourceView::Present()
{
    Pane().ShowPane();
    // A dialog that has asked for the script keeps the focus while it is up.
    if (IsWindowEnabled(GetAncestor(m_window, GA_ROOT)))
        SetFocus();
}

// True just for the line where the waiting debugger stands, so the current line marker isn't put
// on some other line that the user asked to see.
bool PDSourceView::IsStopLocation(const SourceLocation& location) const
{
    const SourceLocation& here = Sheet().GetCurrentLocation();
    return Sheet().IsWaiting() && here.owner && here.IsInSameScript(location) && here.line == location.line;
}

void PDSourceView::OnNote(EventCode code, const void* data)
{
    switch (code) {
    case note::AppearanceChanged: ApplyAppearance(); return;
    case note::HistoryCleared: m_visit.reset(); return;
    case note::ShowLocation:
        // One source view answers a request to show a place; the others keep their routine.
        if (IsCurrentSource()) {
            const auto& script = *static_cast<const ScriptToShow*>(data);
            ShowRoutine(script);
            if (IsStopLocation(script.location))
                SetMarker(script.location.line);
            PutCaret(script.location.line);
            Present();
        }
        return;
    case note::LocationChanged:
        // Stops go to the view with the last used role, which need not be the current source view.
        if (Sheet().LastUsedSourceId() == Id())
            ShowStop();
        return;
    case note::Resumed:
        // While the application runs, the sheet is named after it; the title is set only when it changes.
        if (const AppRecord* application = Context()->appRecord)
            Sheet().SetTitle(application->library);
        m_tip->Hide();
        return;
    case note::RunEnded: m_tip->Hide(); return;
    default:
        if (IsStopNote(code) && Counts(*static_cast<const PD_StopRecord*>(data)))
            UpdateStopMarks();
    }
}

// Another source view keeps what the user chose to see there.
void PDSourceView::ShowStop()
{
    if (const SourceLocation& here = Sheet().GetCurrentLocation(); here.owner) {
        ShowRoutine({here});
        SetMarker(here.line);
        PutCaret(here.line);
    }
    // Set even if the routine was already shown, because the title was changed to the
    // application's library when the run resumed.
    Sheet().SetTitle(m_caption);
}

HRESULT PDSourceView::Commit()
{
    // With the way back dropped, "Descendant Script" is disabled, and the caption stays empty
    // until SetCaption runs again.
    m_descendants.clear();
    m_caption.clear();
    m_caption.shrink_to_fit();
    return S_OK;
}

// Any source view says that there is one, and each answers for its roles; the others are answered only by the active
// view, when it is the source.
LONG PDSourceView::OnAsk(EventCode code)
{
    switch (code) {
    case note::HasSourceView: return 1;
    // This question also changes state: the view that answers takes the role.
    case note::ClaimLastSource: Sheet().SetLastUsedSourceId(Id()); return Id();
    case note::WhichLastSource: return Sheet().LastUsedSourceId() == Id() ? Id() : 0;
    case note::WhichCurrentSource: return IsCurrentSource() ? Id() : 0;
    default: break;
    }
    if (Sheet().ActiveView() != this)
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

// The target is compared too, so a stop on the same script in another target gets no mark here.
// Variable stops are left out before their class and script are looked at.
bool PDSourceView::Counts(const PD_StopRecord& stop) const
{
    return !stop.IsVariableStop() && stop.classHandle == m_shown.owner && stop.script == m_shown.script
           && stop.context == Context();
}

PD_StopRecord* PDSourceView::StopAt(int line) const
{
    for (PD_StopRecord* stop : Sheet().Stops().All()) {
        if (stop->line == line && Counts(*stop))
            return stop;
    }
    return nullptr;
}

PDLineMarks* PDSourceView::MarksOf(int line) const
{
    return line > 0 ? static_cast<PDLineMarks*>(Edit().LineData(line - 1)) : nullptr;
}

// The line must be 1 or more. The control keeps a bare pointer and m_marks owns the record; each
// is allocated on its own, so its address holds when the vector grows.
PDLineMarks& PDSourceView::MakeMarks(int line)
{
    if (PDLineMarks* marks = MarksOf(line))
        return *marks;
    PDLineMarks& marks = *m_marks.emplace_back(std::make_unique<PDLineMarks>());
    Edit().SetLineData(line - 1, &marks);
    return marks;
}

// The control's pointers are cleared before the records are destroyed, so a repaint in between
// can't reach a freed one.
void PDSourceView::FreeMarks()
{
    for (int line = 0; line < Edit().LineCount(); ++line) {
        if (Edit().LineData(line))
            Edit().SetLineData(line, nullptr);
    }
    m_marks.clear();
    m_markerLine = 0;
}

// A stop that the engine moved leaves its old line with nothing to say that it went, so every line is taken from the
// stops as they are now.
void PDSourceView::UpdateStopMarks()
{
    // The first stop at each line, as the commands find it.
    std::map<int, const PD_StopRecord*> stops;
    for (const PD_StopRecord* stop : Sheet().Stops().All()) {
        if (Counts(*stop))
            stops.emplace(stop->line, stop);
    }
    const int lines = Edit().LineCount();
    for (int line = 1; line <= lines; ++line) {
        const auto found = stops.find(line);
        const PD_StopRecord* stop = found != stops.end() ? found->second : nullptr;
        // Records are made just for lines with a stop. A line that lost its stop keeps its record
        // with the breakpoint cleared, since it may also carry the current line marker.
        PDLineMarks* marks = stop ? &MakeMarks(line) : MarksOf(line);
        if (!marks)
            continue;
        marks->breakpoint = stop ? 1 : 0;
        marks->enabled = stop && stop->enabled ? 1 : 0;
        if (stop)
            marks->valid = stop->state == PD_StopRecord::Bound ? 1 : 0;
        Edit().SetLineData(line - 1, marks);
    }
    const RECT margin{0, 0, wed::kMarkerMarginWidth, ClientRect(m_control).bottom};
    InvalidateRect(m_control, &margin, FALSE);
}

void PDSourceView::SetMarker(int line)
{
    if (PDLineMarks* previous = MarksOf(m_markerLine)) {
        previous->currentLine = 0;
        Edit().SetLineData(m_markerLine - 1, previous);
    }
    m_markerLine = 0;
    if (line <= 0 || line > Edit().LineCount())
        return;
    PDLineMarks& marks = MakeMarks(line);
    marks.currentLine = 1;
    Edit().SetLineData(line - 1, &marks);
    m_markerLine = line;
    const RECT margin{0, 0, wed::kMarkerMarginWidth, ClientRect(m_control).bottom};
    InvalidateRect(m_control, &margin, FALSE);
}

void PDSourceView::DrawMarks(const wed::MarkerRequest& request) const
{
    const auto* marks = static_cast<const PDLineMarks*>(request.lineData);
    if (!marks)
        return;
    const auto draw = [&](MarkImage image) {
        ImageList_Draw(Sheet().Images().margin.get(), static_cast<int>(image), request.dc, request.bounds.left,
                       request.bounds.top + (Height(request.bounds) - kMarkSize) / 2, ILD_TRANSPARENT);
    };
    if (marks->breakpoint) {
        // A stop that isn't bound is drawn as invalid only when there is a launch record, and that
        // comes before being disabled. Without a launch record, just enabled or disabled shows.
        draw(Sheet().HasLaunchRecord() && !marks->valid ? MarkImage::InvalidStop
             : marks->enabled                           ? MarkImage::Stop
                                                        : MarkImage::DisabledStop);
    }
    // Drawn second, so it lies over a stop on the same line. Frame 0 has its own image and all
    // other frames share one.
    if (marks->currentLine)
        draw(Sheet().GetFrameIndex() == 0 ? MarkImage::CurrentLine : MarkImage::OuterFrame);
}

void PDSourceView::OnRightClick(LPARAM point)
{
    const EditControl::Selection selection = Edit().GetSelection();
    POINT onScreen = PointFrom(point);
    ClientToScreen(m_control, &onScreen);
    // The click moves the caret to the line under the mouse, because the menu's commands work at
    // the caret. An existing selection is put back afterwards, so that it can still be copied.
    Edit().Click(point);
    if (!selection.Empty())
        Edit().SelectAndShow(selection);
    ShowContextMenu(onScreen);
}

// The mark tells whether to remove or add. Marks aren't changed here; UpdateStopMarks does that
// when the stop's note arrives. A beep tells that no script is shown or that the engine refused
// the stop.
void PDSourceView::ToggleStop() const
{
    const auto [owner, script, line, context] = Caret();
    IQN_Breaks& stops = Sheet().Stops().List();
    if (const PDLineMarks* marks = MarksOf(line); marks && marks->breakpoint)
        stops.RemoveStopAt(owner, script, line);
    else if (!owner || FAILED(stops.AddStop(owner, script, line, TRUE, 0, nullptr, 0, Context(), TRUE)))
        MessageBeep(MB_OK);
}

// The engine lets go of the stop while it is switched, and every sheet hears of it from this view.
void PDSourceView::SwitchStop()
{
    PD_StopRecord* stop = StopAt(Caret().line);
    if (!stop)
        return;
    Sheet().Stops().Change(*stop, [stop] { stop->enabled = !stop->enabled; });
    // Built after the switch, so it reports the new state: a stop that was enabled is announced as
    // Disabled.
    const StopChange change{m_window, stop, stop->enabled ? StopChange::Enabled : StopChange::Disabled};
    KZ_SheetQueryEx(Context(), msg::StopsChanged, 0, AsParam(&change));
}

void PDSourceView::GoThroughHistory(int direction)
{
    const HistoryEntry entry = Sheet().History().Neighbour(m_visit, direction);
    if (!entry)
        return;
    // Passing the entry itself keeps ShowRoutine from adding a new one, so moving through the
    // history doesn't lengthen it.
    ShowRoutine({*entry, entry});
    PutCaret(entry->line);
    if (const SourceLocation& here = Sheet().GetCurrentLocation(); Sheet().IsWaiting() && here.IsInSameScript(*entry))
        SetMarker(here.line);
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
    // Pushed before ShowRoutine, which compares the new location with the last entry: the
    // ancestor's routine has the same script, so the way back is kept.
    m_descendants.push_back(left);
    ShowRoutine({{AncestorToShow(), left.script, left.line, left.context}});
    PutCaret(left.line);
    if (m_visit)
        Sheet().SourceHistoryChanged(m_visit);
}

// Needs at least one entry, which IsEnabled checks. The entry is removed after ShowRoutine, which
// has to find it there to keep the rest of the way.
void PDSourceView::ShowDescendant()
{
    const SourceLocation location = m_descendants.back();
    ShowRoutine({location});
    PutCaret(location.line);
    m_descendants.pop_back();
    if (m_visit)
        Sheet().SourceHistoryChanged(m_visit);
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
    // ShowAncestor doesn't test for kNoClass, so it relies on this check.
    case cmd::AncestorScript: return !AncestorToShow().IsNone();
    case cmd::DescendantScript: return !m_descendants.empty();
    // Enabled on each line, even where no stop can be set; ToggleStop beeps there.
    case cmd::ToggleStopAtCaret: return true;
    case cmd::SwitchStopAtCaret: return StopAt(Caret().line) != nullptr;
    default: return PDView::IsEnabled(command);
    }
}

void PDSourceView::PrepareMenu(HMENU menu) const
{
    const PD_StopRecord* stop = StopAt(Caret().line);
    SetMenuItemText(menu, cmd::ToggleStopAtCaret, stop ? text::ClearBreakpointItem : text::InsertBreakpointItem);
    // Without a stop the item keeps its text, and IsEnabled disables it.
    if (stop)
        SetMenuItemText(menu, cmd::SwitchStopAtCaret,
                        stop->enabled ? text::DisableBreakpointItem : text::EnableBreakpointItem);
}

void PDSourceView::RunCommand(CommandId command)
{
    switch (command) {
    case cmd::CurrentLocation: {
        const SourceLocation& here = Sheet().GetCurrentLocation();
        // The view's own target is passed instead of the location's, so this command doesn't
        // switch targets.
        ShowRoutine({{here.owner, here.script, here.line, Context()}});
        PutCaret(here.line);
        SetMarker(here.line);
        break;
    }
    case cmd::HistoryForward: GoThroughHistory(kNewer); break;
    case cmd::HistoryBack: GoThroughHistory(kOlder); break;
    case cmd::AncestorScript: ShowAncestor(); break;
    case cmd::DescendantScript: ShowDescendant(); break;
    case cmd::GoToSourceLine: GoToLine(); break;
    case cmd::ToggleStopAtCaret: ToggleStop(); break;
    case cmd::SwitchStopAtCaret: SwitchStop(); break;
    default: PDView::RunCommand(command);
    }
}

DWORD PDSourceView::EffectOfDrop(DragKind kind, const void* data, DWORD, DWORD) const
{
    // A variable stop has no script line to show, so it is refused.
    const bool located = kind == drag::Stop && !static_cast<const PD_StopRecord*>(data)->IsVariableStop();
    return located || kind == drag::Script || kind == drag::Frame ? DROPEFFECT_LINK : DROPEFFECT_NONE;
}

void PDSourceView::OnDrop(DragKind kind, const void* data, DWORD)
{
    if (kind == drag::Frame) {
        Sheet().ShowFrame(static_cast<const FrameDrag*>(data)->index);
        return;
    }
    // What is neither a frame nor a script is read as a stop, so this must accept no kinds beyond
    // those that EffectOfDrop allows.
    const ScriptToShow script = kind == drag::Script ? *static_cast<const ScriptToShow*>(data) : [data] {
        const auto* stop = static_cast<const PD_StopRecord*>(data);
        return ScriptToShow{{stop->classHandle, stop->script, stop->line, stop->context}};
    }();
    ShowRoutine(script);
    PutCaret(script.location.line);
    Present();
}

} // namespace kz
