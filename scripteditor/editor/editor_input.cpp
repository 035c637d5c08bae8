// What the editor tells its host about the user's input and the control's notifications.
#include "kz/shared/service_table.h"
#include "kz/shell/context.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "scripteditor/editor/editor.h"
#include "support/dispatch_call.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// Setting, killing and recognising the timer must use the same number; ticks with other numbers go
// on to the control.
constexpr UINT_PTR kTrackingTimer = 17;

void* HostWordOf(void* lineRecord)
{
    // The host sees only the value it attached to a line, not the control's record around it. No
    // record gives null.
    return lineRecord ? static_cast<QN_LineData*>(lineRecord)->data2 : nullptr;
}

} // namespace

LRESULT CQN_Editor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A case that breaks lets the control handle the message as well; a case that returns keeps
    // the message from it, unless the handler passes it on itself.
    switch (message) {
    case WM_SETFOCUS: Tell(&IQN_EditorCB::OnSetFocus); break;
    case WM_KILLFOCUS:
        StopTracking();
        Tell(&IQN_EditorCB::OnKillFocus);
        TellBeforeEdit(message, wParam);
        break;
    case WM_GETDLGCODE:
        // Asking for all keys stops a surrounding dialog from taking Enter, Tab and the arrows for
        // its own navigation.
        if (m_context->InMode(mode::EclipseHosted))
            return KZWnd::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
        break;
    // Ctrl+Y goes with the control's own Ctrl+Z, and Escape closes what the host has popped up.
    case msg::ClaimKey: return wParam == VK_ESCAPE || (wParam == 'Y' && IsKeyDown(VK_CONTROL));
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP: return OnKeyUp(wParam, lParam);
    case WM_CHAR: return OnCharacter(wParam, lParam);
    case WM_TIMER:
        if (wParam != kTrackingTimer)
            break;
        OnTrackingTick();
        return 0;
    case WM_MOUSEMOVE:
        // Each mouse movement starts the wait afresh, so the tick comes only once the mouse has
        // rested for the full interval. Movement alone does not start a timer that is not running.
        if (m_timerRunning)
            RestartTracking();
        break;
    case WM_LBUTTONDOWN:
        StopTracking();
        TellBeforeEdit(message, wParam);
        break;
    // The control does not see the press; all the work is done when the button is released.
    case WM_RBUTTONDOWN: return 0;
    case WM_RBUTTONUP: OnRightButtonUp(wParam, lParam); return 0;
    case WM_DESTROY:
        m_findDialog.reset();
        m_replaceDialog.reset();
        break;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

void CQN_Editor::OnFinalMessage()
{
    // A host holds the editor and is held as its callback; without a window nothing more is to be told.
    m_callback = nullptr;
    m_userDataCallback = nullptr;
    // This may destroy the editor, so no member may be touched after it.
    Release();
}

LRESULT CQN_Editor::OnKeyDown(WPARAM key, LPARAM details)
{
    // These must be taken before the host or the control acts on the key. The code below, OnKeyUp
    // and OnCharacter compare against them to find out whether lines have changed.
    m_lineAtKeyDown = Control().CaretLine();
    m_lineCountAtKeyDown = Control().LineCount();
    if (HostHandlesKey(WM_KEYDOWN, key))
        return 0;
    StopTracking();
    if (!m_callback)
        return KZWnd::WindowProc(WM_KEYDOWN, key, details);
    TellBeforeEdit(WM_KEYDOWN, key);

    // Only the keys that may join, split or take away lines are watched; the others go to the control as they are.
    const bool clipboardKey = IsKeyDown(VK_CONTROL) && (key == 'V' || key == 'X');
    if (!clipboardKey && key != VK_RETURN && key != VK_BACK && key != VK_DELETE)
        return KZWnd::WindowProc(WM_KEYDOWN, key, details);
    // A result other than 0 goes back as it is, without a report about lines.
    if (const LRESULT result = KZWnd::WindowProc(WM_KEYDOWN, key, details))
        return result;
    // Enter is always reported. For the other keys the count or the caret's line must differ:
    // Backspace at the start of a line takes 10 lines to 9 and is reported, while one inside a
    // line is not.
    if (key == VK_RETURN || Control().LineCount() != m_lineCountAtKeyDown || Control().CaretLine() != m_lineAtKeyDown)
        Tell(&IQN_EditorCB::OnLinesChanged);
    return 0;
}

LRESULT CQN_Editor::OnKeyUp(WPARAM key, LPARAM details)
{
    if (key == 'Z' && IsKeyDown(VK_CONTROL)) {
        Tell(&IQN_EditorCB::OnUndoKey);
        // The comparison is with the line at the key press, so an undo that leaves the caret on
        // its line is not reported as a change of lines.
        if (Control().CaretLine() != m_lineAtKeyDown)
            Tell(&IQN_EditorCB::OnLinesChanged);
    }
    return HostHandlesKey(WM_KEYUP, key) ? 0 : KZWnd::WindowProc(WM_KEYUP, key, details);
}

LRESULT CQN_Editor::OnCharacter(WPARAM character, LPARAM details)
{
    if (HostHandlesKey(WM_CHAR, character))
        return 0;
    // Escape changes no text, so the host gets no notice of an edit for it.
    if (character == VK_ESCAPE || !m_callback)
        return KZWnd::WindowProc(WM_CHAR, character, details);
    TellBeforeEdit(WM_CHAR, character);
    // Only a character typed over a selection can take lines away; Enter has told the host at its key press.
    if (!Control().HasSelection())
        return KZWnd::WindowProc(WM_CHAR, character, details);
    if (Control().LineCount() != m_lineCountAtKeyDown)
        Tell(&IQN_EditorCB::OnLinesChanged);
    if (const LRESULT result = KZWnd::WindowProc(WM_CHAR, character, details))
        return result;
    // A character typed over a selection that spans three lines takes 10 lines to 8, and the host
    // hears of it here.
    if (Control().LineCount() != m_lineCountAtKeyDown)
        Tell(&IQN_EditorCB::OnLinesChanged);
    return 0;
}

void CQN_Editor::OnRightButtonUp(WPARAM keys, LPARAM point)
{
    // The click below moves the caret and would lose the selection. It is remembered here and put
    // back before the host opens its menu, so that the menu can act on it. An empty one is not
    // restored, and the caret stays where the user clicked.
    const EditControl::Selection selection = Control().GetSelection();
    m_incoming.reset();
    Send(WM_CHAR, VK_ESCAPE);
    Control().Click(point, keys);
    if (!selection.Empty())
        Control().SelectAndShow(selection);
    Tell(&IQN_EditorCB::OnContextMenu);
}

bool CQN_Editor::HostHandlesKey(UINT message, WPARAM key)
{
    // It starts as FALSE, so a call that fails or leaves it alone lets the key go on to the
    // control.
    BOOL handled = FALSE;
    return SUCCEEDED(Tell(&IQN_EditorCB::PreTranslateKey, message, key, &handled)) && handled;
}

void CQN_Editor::TellBeforeEdit(UINT message, WPARAM wParam)
{
    Tell(&IQN_EditorCB::OnBeforeEdit, message, wParam, Control().HasSelection());
}

int KZ_CALL PE_EditNotify(int code, void* data, void* editor)
{
    // The control knows the editor only as an untyped pointer, which must be a CQN_Editor, as the
    // cast does not check it.
    return static_cast<CQN_Editor*>(editor)->OnNotification(code, data);
}

int CQN_Editor::OnNotification(int code, void* data)
{
    switch (code) {
    case wed::notify::TextChanged:
        SetModified(TRUE);
        // The line now holding the caret becomes the one being edited; a mere caret movement
        // passes -1 because it edits nothing.
        TellLineLeft(Control().CaretLine());
        return TRUE;
    case wed::notify::CaretMoved:
        TellLineLeft(-1);
        ReportCaret();
        return TRUE;
    case wed::notify::DrawMarker: {
        const auto* request = static_cast<const wed::MarkerRequest*>(data);
        Tell(&IQN_EditorCB::OnDrawLineMarker, static_cast<QN_LineData*>(request->lineData), request->dc,
             &request->bounds);
        return TRUE;
    }
    case wed::notify::BeginDrag: DragSelectionOut(); return TRUE;
    default: return ForwardUserData(code, static_cast<const wed::UserDataNotice*>(data));
    }
}

void CQN_Editor::TellLineLeft(int nextEditedLine)
{
    if (!m_userDataCallback || Control().CaretLine() == m_lastEditedLine)
        return;
    if (const int left = std::exchange(m_lastEditedLine, nextEditedLine); left >= 0)
        m_userDataCallback->OnLineLeft(left);
}

int CQN_Editor::ForwardUserData(int code, const wed::UserDataNotice* notice)
{
    if (!m_userDataCallback)
        return FALSE;
    // This notification may come without a notice, so it is handled before the test below, which
    // turns away a missing notice and unknown codes.
    if (code == wed::notify::DataDiscarded)
        return SUCCEEDED(m_userDataCallback->OnDataDiscarded(notice ? notice->first : nullptr));
    if (!notice
        || (code != wed::notify::LineSplit && code != wed::notify::LineCopied && code != wed::notify::LinesJoined))
        return FALSE;

    void* first = HostWordOf(notice->first);
    void* second = HostWordOf(notice->second);
    if (code == wed::notify::LineSplit)
        return SUCCEEDED(m_userDataCallback->OnLineSplit(notice->value, &first, &second));
    if (code == wed::notify::LineCopied)
        return SUCCEEDED(m_userDataCallback->OnLineCopied(notice->value, &first, &second));
    // The third record is looked at only for a join, where it stands for the resulting line.
    void* joined = HostWordOf(notice->third);
    return SUCCEEDED(m_userDataCallback->OnLinesJoined(notice->value, first, second, &joined));
}

void CQN_Editor::ReportCaret()
{
    const Caret caret{Control().CaretLine(), Control().CaretColumn()};
    // Nobody to report to: the text and the host's own status bar stay as they are.
    if (m_callback) {
        // A plug-out host has a status bar of its own, in the document window that holds the sheet; it counts
        // from 0.
        if (m_context->InMode(mode::PlugOut)) {
            ComPtr<IUnknown> document;
            // A host without this service is passed over in silence; the caret line is still
            // reported below.
            if (SUCCEEDED(m_context->services->Query(service::HostDocumentWindow, document.GetAddressOf())))
                CallByName(
                    document.Get(), L"SetStatusLineCol",
                    {LongArgument(static_cast<LONG>(caret.line)), LongArgument(static_cast<LONG>(caret.column))});
        } else {
            // The control counts from 0 and the user from 1: the first line and fifth column of a
            // changed text read "* 0001:0005 ".
            const std::wstring text =
                Format(L"%s %04ld:%04ld ", m_modified ? L"*" : L" ", caret.line + 1, caret.column + 1);
            Tell(&IQN_EditorCB::SetMicroHelp, text.c_str());
        }
        Tell(&IQN_EditorCB::OnCaretLine, caret.line + 1);
    }
    // With tracking off, the stored position is not updated; SetTracking sets it afresh. The timer
    // restarts only if line or column has really changed, as this method also runs when the caret
    // has not moved.
    if (m_tracking && std::exchange(m_reportedCaret, caret) != caret)
        RestartTracking();
}

HRESULT CQN_Editor::SetTracking(BOOL on)
{
    StopTracking();
    m_tracking = on;
    // Taking the current position as already reported keeps the timer from starting until the
    // caret moves.
    m_reportedCaret = {Control().CaretLine(), Control().CaretColumn()};
    return S_OK;
}

HRESULT CQN_Editor::SetTrackingInterval(UINT milliseconds)
{
    // A timer already running keeps its old interval; the new one applies from the next restart.
    m_trackingInterval = milliseconds;
    return S_OK;
}

void CQN_Editor::StopTracking()
{
    // The flag is cleared in the same step, so calling this twice does no harm.
    if (std::exchange(m_timerRunning, false))
        KillTimer(m_window, kTrackingTimer);
}

void CQN_Editor::RestartTracking()
{
    StopTracking();
    // Tracking runs only while the editor has the focus. SetTimer returns 0 on failure, which
    // leaves the flag false.
    if (m_window && GetFocus() == m_window)
        m_timerRunning = SetTimer(m_window, kTrackingTimer, m_trackingInterval, nullptr);
}

void CQN_Editor::OnTrackingTick()
{
    for (const int button : {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON}) {
        // A negative value means the button is down at this moment. The timer goes on running, so
        // the host is told at a later tick, once all three buttons are up.
        if (GetAsyncKeyState(button) < 0)
            return;
    }
    Tell(&IQN_EditorCB::OnTrackingTimer);
}

} // namespace kz
