/*
 * Runs the Find and Replace dialogs over the edit control of a FindTarget. OnInit fills the boxes
 * from the stored history and options; a button then has ReadControls turn the boxes into m_texts
 * and m_flags, from which the searching methods work. Those two outlive the window, so FindNext
 * can repeat a search after the dialog has closed. Dismiss ends the window in whichever way Open
 * began it, and Close also tells the target. IsDebugger is asked throughout, since the debugger's
 * dialog differs in limits, position and looks.
 */
#include "scripteditor/editor/find_dialog.h"

#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "scripteditor/editor/resources.h"
#include "support/text.h"
#include "support/window.h"

#include <utility>

namespace kz {
namespace {

constexpr UINT kHelpTopic = 324;
// Out of 255, so about 69 percent opaque.
constexpr BYTE kInactiveAlpha = 175;
// The debugger's box takes no more; the editor takes what its box holds, and no more.
constexpr int kLongestDebuggerSearch = 128;
constexpr size_t kLongestEditorSearch = 127;

// One check box and the search flag it adds in either state; 0 adds nothing.
struct Option {
    int box;
    const wchar_t* name; // none: starts as initial, and is not kept
    bool initial;
    WPARAM flagWhenSet;
    WPARAM flagWhenClear;
};

// MatchCase works the other way round from the rest: the flag is IgnoreCase, so it is the clear
// box that adds it.
constexpr Option kOptions[] = {
    {find_text::MatchCase, L"FindCase", false, 0, wed::search::IgnoreCase},
    {find_text::RegularExpression, L"FindRegExp", false, wed::search::RegularExpression, 0},
    {find_text::Wrap, L"FindWrap", true, wed::search::Wrap, 0},
    {find_text::Backwards, L"FindBackwards", false, wed::search::Backwards, 0},
};

// All find dialogs open where the last one was left.
std::optional<POINT> g_lastPosition;

// A host that is itself a dialog would keep the keys from a modeless one.
bool HostIsDialog(const tagThis* context)
{
    // #32770 is the window class that Windows gives its dialog boxes.
    return context->InMode(mode::EclipseHosted)
           && WindowClassName(GetParent(GetParent(context->hwndFrame))) == L"#32770";
}

} // namespace

// The mode picks the dialog template. The target and the texts are held by reference and must
// outlive this object.
PEFindDialog::PEFindDialog(tagThis* context, FindTarget& target, FindMode mode, SearchTexts& texts)
    : KZDialog(context, ThisModule(), mode == FindMode::Find ? dialog::Find : dialog::Replace),
      m_target(target),
      m_mode(mode),
      m_texts(texts)
{
}

// Calling it again while the window exists just brings that window to the front, with its boxes as
// they are.
void PEFindDialog::Open()
{
    if (m_window) {
        SetActiveWindow(m_window);
        return;
    }
    ShowReady(m_context);
    const HWND edit = m_target.Control().Window();
    SetOwner(GetAncestor(edit ? edit : m_context->hwndFrame, GA_ROOT));
    // Decided anew at each opening and kept, because Dismiss must know later which kind of window
    // it is ending.
    m_modal = !m_target.IsDebugger() && HostIsDialog(m_context);
    if (m_modal) {
        DoModal();
        return;
    }
    Create();
    KZ_DlgAddHook(m_context, m_window);
}

// Ends the window without telling the target, which is why the destructor uses it. m_window is
// cleared first: messages sent while the window goes down then find DialogProc idle, and a nested
// call returns false instead of ending the window twice. A modal dialog needs EndDialog, since
// DestroyWindow would not end its message loop properly.
bool PEFindDialog::Dismiss()
{
    const HWND window = std::exchange(m_window, nullptr);
    if (!window)
        return false;
    KZ_DlgRemoveHook(m_context, window);
    if (m_modal)
        EndDialog(window, 0);
    else
        DestroyWindow(window);
    return true;
}

// The target hears of it once per window, and as the last step, when the window is already gone.
bool PEFindDialog::Close()
{
    if (!Dismiss())
        return false;
    m_target.OnFindDialogClosed();
    return true;
}

SearchHistory PEFindDialog::History(int combo) const
{
    return SearchHistory(m_context, Item(combo), combo == find_text::Search ? L"Search" : L"Replace");
}

INT_PTR PEFindDialog::DialogProc(UINT message, WPARAM wParam, LPARAM)
{
    // True before the window is attached and again once Dismiss has begun.
    if (!m_window)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG: OnInit(); return TRUE;
    case WM_MOVE: OnMove(); return TRUE;
    // Answers FALSE so that Windows still does its own work on activation, such as restoring the
    // focus to the control that had it.
    case WM_ACTIVATE: OnActivate(LOWORD(wParam) != WA_INACTIVE); return FALSE;
    case WM_CLOSE: Close(); return TRUE;
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
    default: return FALSE;
    }
}

void PEFindDialog::OnInit()
{
    const bool debugger = m_target.IsDebugger();
    m_target.Control().Send(wed::BeginSearch);
    if (debugger)
        SendItem(find_text::Search, CB_LIMITTEXT, kLongestDebuggerSearch);
    History(find_text::Search).Load();
    if (m_mode == FindMode::Replace)
        History(find_text::Replacement).Load();
    for (const Option& option : kOptions) {
        // The debugger's Backwards box is neither read from the settings here nor written to them
        // in ReadControls. The two conditions must stay alike, or the debugger would change the
        // editor's choice.
        const bool stored = option.name && !(debugger && option.box == find_text::Backwards);
        SetChecked(option.box,
                   stored ? KZ_UtilGetRegInt(m_context, kSearchKey, option.name, option.initial) : option.initial);
        // Case is asked before there is a text to search.
        EnableItem(option.box, m_target.Control().Window() != nullptr || option.box == find_text::MatchCase);
    }
    // Has to follow the loading of the history, which may already have put a text into the box.
    EnableButtons(!ItemText(find_text::Search).empty());

    // Empty for the debugger, and for the editor until a dialog has first been moved; both cases
    // end in centring.
    const auto position = debugger ? std::nullopt : g_lastPosition;
    if (debugger)
        m_target.Control().Send(wed::SetSearchStart);
    if (position)
        SetWindowPos(m_window, nullptr, position->x, position->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        KZ_UtilDlgBoxCenter(m_context, m_window);
}

// The debugger's dialog has a place of its own, in the middle, and leaves the editor's dialogs theirs.
void PEFindDialog::OnMove() const
{
    if (m_target.IsDebugger())
        return;
    // Screen coordinates, as SetWindowPos expects them for a window that is not a child.
    const RECT bounds = ScreenRect(m_window);
    g_lastPosition = POINT{bounds.left, bounds.top};
}

// The editor's inactive dialog lets the text show through; the debugger's stays as it is.
void PEFindDialog::OnActivate(bool active) const
{
    if (m_target.IsDebugger())
        return;
    const LONG style = GetWindowLongW(m_window, GWL_EXSTYLE);
    // The layered style must be on before SetLayeredWindowAttributes can work. Once it is taken
    // off, the window and its children need the full redraw below.
    SetWindowLongW(m_window, GWL_EXSTYLE, active ? style & ~WS_EX_LAYERED : style | WS_EX_LAYERED);
    if (!active)
        SetLayeredWindowAttributes(m_window, 0, kInactiveAlpha, LWA_ALPHA);
    RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

bool PEFindDialog::OnCommand(int id, int code)
{
    switch (id) {
    case find_text::Search:
        // At CBN_SELCHANGE the edit part still holds the old text, so the selection itself is
        // taken as proof that there is one.
        if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)
            EnableButtons(code == CBN_SELCHANGE || !ItemText(find_text::Search).empty());
        return true;
    case find_text::SelectionOnly: EnableButtons(!ItemText(find_text::Search).empty()); return true;
    case find_text::FindNext:
    case find_text::Replace:
        ReadControls();
        // A search that finds nothing closes the dialog; after a match it stays open for the next
        // press.
        if (!(id == find_text::FindNext ? FindNext() : ReplaceAndFindNext()))
            SaveAndClose();
        return true;
    case find_text::ReplaceAll:
        ReadControls();
        ReplaceAll();
        [[fallthrough]];
    case IDCANCEL: SaveAndClose(); return true;
    case button::Help: return KZ_HelpForDialogEx(m_context, kHelpTopic);
    default: return false;
    }
}

// Within a selection the matches cannot be stepped through, as each match found would itself
// become the selection; ReplaceAll alone remains.
void PEFindDialog::EnableButtons(bool hasText) const
{
    const bool singly = hasText && !IsChecked(find_text::SelectionOnly);
    EnableItem(find_text::FindNext, singly);
    EnableItem(find_text::Replace, singly);
    EnableItem(find_text::ReplaceAll, hasText);
}

// Must run before a search started from the dialog, since the searching methods look at m_texts
// and m_flags and not at the boxes.
void PEFindDialog::ReadControls()
{
    const bool debugger = m_target.IsDebugger();
    const size_t longest = debugger ? kLongestDebuggerSearch : kLongestEditorSearch;
    const std::wstring search = History(find_text::Search).TakeText(longest, !debugger);
    // Stores the new text and compares it with the old one. If "cat" is selected as the last match
    // and the user now types "dog", the match is forgotten, so Replace looks for "dog" first
    // instead of overwriting "cat".
    if (std::exchange(m_texts.search, search) != search)
        m_lastMatch.reset();
    if (m_mode == FindMode::Replace)
        m_texts.replacement = History(find_text::Replacement).TakeText(longest, !debugger);
    m_flags = IsChecked(find_text::SelectionOnly) ? wed::search::InSelection | wed::search::Backwards : 0;
    // Flags are only added here. With just Wrap ticked the result is IgnoreCase and Wrap, the same
    // as the initial value of m_flags.
    for (const Option& option : kOptions) {
        const bool set = IsChecked(option.box);
        m_flags |= set ? option.flagWhenSet : option.flagWhenClear;
        if (option.name && !(debugger && option.box == find_text::Backwards))
            KZ_UtilPutRegStr(m_context, kSearchKey, option.name, set ? L"1" : L"0");
    }
}

// Needs no window: it works from the kept texts and flags. Any answer but 1 from the control
// counts as not found.
bool PEFindDialog::FindNext()
{
    ShowReady(m_context);
    const EditControl control = m_target.Control();
    // The debugger has nothing searched for an empty text.
    const bool searched = !(m_target.IsDebugger() && m_texts.search.empty());
    if (!searched || control.SendText(wed::Find, m_texts.search, m_flags) != 1) {
        ShowStatus(m_context, micro::Plain, text::CannotFindText, m_texts.search);
        return false;
    }
    // Lets ReplaceAndFindNext tell a match from something the user selected since.
    m_lastMatch = control.GetSelection();
    return true;
}

bool PEFindDialog::ReplaceAndFindNext()
{
    const EditControl control = m_target.Control();
    if (const EditControl::Selection selection = control.GetSelection(); selection != m_lastMatch) {
        // What the user has selected may be a match itself.
        const int from = m_flags & wed::search::Backwards ? selection.end : selection.start;
        // Starts from the edge where the search enters the selection. With 4 to 7 selected, a
        // forward search starts at 4 and can find that very text; from 7 it would skip it.
        // Backwards it starts at 7.
        control.Select({from, from});
        if (!FindNext())
            return false;
    }
    // Reached only with a match selected, either the last one or one found just above. The result
    // is that of the next search, so replacing the final match also answers false.
    control.SendText(wed::ReplaceMatch, m_texts.replacement, m_flags);
    return FindNext();
}

void PEFindDialog::ReplaceAll()
{
    const EditControl control = m_target.Control();
    // Wrap is dropped from the call, as the cases below choose the starting point instead: the
    // selection, the whole text from position 0 going forward, or, without Wrap, the present
    // position in the chosen direction.
    WPARAM flags = m_flags & ~wed::search::Wrap;
    if (flags & wed::search::InSelection) {
        control.Send(wed::SetSearchStart, control.GetSelection().start);
    } else if (m_flags & wed::search::Wrap) {
        flags &= ~wed::search::Backwards;
        control.Select({0, 0});
    }
    const int count = control.SendRecord(wed::ReplaceAll,
                                         wed::Replacement{m_texts.search.c_str(), m_texts.replacement.c_str()}, flags);
    const int end = control.GetSelection().end;
    control.SelectAndShow({end, end});
    // The selection has just been collapsed, so a later FindNext must not be confined to it.
    // Backwards goes too, because ReadControls adds it along with InSelection.
    if (m_flags & wed::search::InSelection)
        m_flags &= ~(wed::search::InSelection | wed::search::Backwards);
    ShowStatus(m_context, micro::Plain, text::ItemsReplaced, count);
}

void PEFindDialog::SaveAndClose()
{
    History(find_text::Search).Save();
    if (m_mode == FindMode::Replace)
        History(find_text::Replacement).Save();
    // Read while the window still exists. The text is taken even on Cancel, so the next FindNext
    // looks for what the box last showed.
    m_texts.search = ItemText(find_text::Search);
    Close();
}

} // namespace kz
