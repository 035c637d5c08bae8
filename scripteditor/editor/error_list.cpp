/*
 * Shows the compiler's messages in a list box inside a captioned child window and moves the
 * editor's caret to the line of the selected message. Judge decides from the compiler's messages
 * whether there is anything to show, and ShowCompileErrors then shows the pane, fills it and may
 * ask whether to ignore the warnings. Each row carries its line number as item data, which links
 * the list and the editor in both directions: GoToSelectedError goes from row to line, SelectLine
 * from line to row. The last line reached is kept in m_selectedLine, and m_visible records whether
 * the pane was asked to show.
 */
#include "kz/scripteditor/error_list.h"

#include "kz/compiler/compiler.h"
#include "kz/scripteditor/editor.h"
#include "kz/shell/message_boxes.h"
#include "scripteditor/editor/resources.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/winbase/window.h"
#include "support/window.h"

#include <windowsx.h>

#include <algorithm>

namespace kz {
namespace {

constexpr wchar_t kWindowClass[] = L"QNERR170";

// The pane that lists the messages of the last compile and leads the editor to their lines.
class CQN_Error final : public KZWnd, public ComObject<IQN_Error> {
public:
    CQN_Error(tagThis* context, IQN_Editor* editor, BYTE messageFlags, HWND parent, const wchar_t* caption);
    // The class goes with the last list; while another list's window stands, the system keeps it.
    ~CQN_Error() override
    {
        if (!IsWindow(m_window))
            UnregisterClassW(kWindowClass, ThisModule());
    }

    HRESULT KZ_CALL FocusList() override;
    HRESULT KZ_CALL ActivateList(BOOL active) override;
    HRESULT KZ_CALL HasMessagesToShow(BOOL prompt, BOOL* has) override;
    HRESULT KZ_CALL ShowCompileErrors(BOOL prompt, int* line, BOOL* ignored) override;
    HRESULT KZ_CALL LayoutList(int left, int top, int right, int bottom, int* height, int percent) override;
    HRESULT KZ_CALL ShowList(BOOL show) override;
    HRESULT KZ_CALL IsListVisible(BOOL* visible) override;
    HRESULT KZ_CALL SelectLine(int line) override;
    HRESULT KZ_CALL ClearList() override;

private:
    enum class Verdict { NothingToShow, Warnings, Errors };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window holds a reference to its object from attaching to its final message, so messages
    // that arrive while it is being destroyed still find the object alive.
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override { Release(); }

    std::vector<CompilerMessage> ListedMessages() const;
    bool IsListed(MessageKind kind) const;
    Verdict Judge(bool prompt) const;
    void FillErrorList();
    void GoToSelectedError();
    int SendList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    tagThis* m_context;
    ComPtr<IQN_Editor> m_editor;
    BYTE m_messageFlags;
    std::wstring m_caption;
    HWND m_list = nullptr;
    // Written by GoToSelectedError and SelectLine; ShowCompileErrors reports it to its caller.
    int m_selectedLine = 0;
    bool m_visible = false;
};

CQN_Error::CQN_Error(tagThis* context, IQN_Editor* editor, BYTE messageFlags, HWND parent, const wchar_t* caption)
    : m_context(context), m_editor(editor), m_messageFlags(messageFlags), m_caption(OrEmpty(caption))
{
    RegisterClass(kWindowClass, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
    Create(kWindowClass, L"Errors", WS_CHILD | WS_CAPTION, WS_EX_TOOLWINDOW, 0, 0, 0, 0, parent, 0, ThisModule());
    m_list = CreateWindowExW(0, WC_LISTBOXW, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, 0,
                             0, 0, m_window, nullptr, ThisModule(), nullptr);
    // The system sends WM_NCACTIVATE to top-level windows, not to a child, so the caption's first
    // state has to be set by hand.
    ActivateList(TRUE);
}

LRESULT CQN_Error::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: MoveTo(m_list, ClientRect(m_window)); return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command for itself: a drag of the caption
        // arrives as 0xF012, which the mask turns into SC_MOVE, 0xF010. Swallowing it keeps the
        // pane where LayoutList put it.
        if ((wParam & 0xFFF0) == SC_MOVE)
            return 0;
        break;
    case WM_COMMAND:
        // A list box sends this for the user's own selection, not for LB_SETCURSEL. That is why
        // ShowCompileErrors calls GoToSelectedError itself, and why SelectLine can move the
        // selection without moving the caret.
        if (HIWORD(wParam) == LBN_SELCHANGE)
            GoToSelectedError();
        return 0;
    }
    return KZWnd::WindowProc(message, wParam, lParam);
}

int CQN_Error::SendList(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return static_cast<int>(SendMessageW(m_list, message, wParam, lParam));
}

// Errors and fatal errors are listed whatever the flags say; each other known kind needs its own
// flag.
bool CQN_Error::IsListed(MessageKind kind) const
{
    switch (kind) {
    case MessageKind::Information: return m_messageFlags & message_flag::Information;
    case MessageKind::Obsolete: return m_messageFlags & message_flag::Obsolete;
    case MessageKind::Warning: return m_messageFlags & message_flag::CompilerWarnings;
    case MessageKind::DatabaseWarning: return m_messageFlags & message_flag::DatabaseWarnings;
    case MessageKind::Error:
    case MessageKind::Fatal: return true;
    default: return false;
    }
}

// Keeps the compiler's order and returns copies; without a message collection the result is empty.
std::vector<CompilerMessage> CQN_Error::ListedMessages() const
{
    std::vector<CompilerMessage> listed;
    if (const CompilerMessages* messages = cmp_GetErrors(m_context->compiler))
        std::ranges::copy_if(*messages, std::back_inserter(listed),
                             [this](auto& message) { return IsListed(message.kind); });
    return listed;
}

// The scan ends at the first error, and the last message it looked at decides: one that is not listed leaves
// nothing to show, whatever came before it.
CQN_Error::Verdict CQN_Error::Judge(bool prompt) const
{
    const CompilerMessages* messages = cmp_GetErrors(m_context->compiler);
    if (!messages)
        return Verdict::NothingToShow;
    bool lastListed = false;
    bool error = false;
    bool information = false;
    bool obsolete = false;
    bool warning = false;
    for (const CompilerMessage& message : *messages) {
        // Overwritten on each pass, not accumulated: a listed warning followed by an information
        // message that is not listed ends with false. An empty collection leaves it false too.
        lastListed = IsListed(message.kind);
        information |= message.kind == MessageKind::Information;
        obsolete |= message.kind == MessageKind::Obsolete;
        warning |= message.kind == MessageKind::Warning || message.kind == MessageKind::DatabaseWarning;
        if ((error = message.IsError()))
            break;
    }
    if (!lastListed)
        return Verdict::NothingToShow;
    if (error)
        return Verdict::Errors;
    const uint32_t options = m_context->compiler->options;
    // With prompt, a listed last message is enough. Without it, a warning of either kind counts,
    // while obsolete and information messages count only if the compiler's options do not suppress
    // them.
    const bool shown = prompt || warning || (obsolete && !(options & compileroption::SuppressObsolete))
                       || (information && !(options & compileroption::SuppressInformation));
    return shown ? Verdict::Warnings : Verdict::NothingToShow;
}

// Uses the same verdict as ShowCompileErrors, so the two agree as long as the messages and prompt
// are the same.
HRESULT CQN_Error::HasMessagesToShow(BOOL prompt, BOOL* has)
{
    return Answer(has, Judge(prompt) != Verdict::NothingToShow);
}

HRESULT CQN_Error::ShowCompileErrors(BOOL prompt, int* line, BOOL* ignored)
{
    const Verdict verdict = Judge(prompt);
    bool ignore = false;
    // This comes before filling because it gives the list the editor's font, in which
    // FillErrorList measures the rows, and sets m_visible for the test below.
    ShowList(verdict != Verdict::NothingToShow);
    if (m_visible) {
        FillErrorList();
        // By now the rows hold their own text and line numbers, and the compiler's messages are
        // not read again below.
        cmp_CompileEnd(m_context->compiler);
        GoToSelectedError();
        // The question comes only for warnings and only with prompt; with an error in the list,
        // ignored stays FALSE. Yes hides the pane again, otherwise it stays open and a beep
        // sounds.
        ignore = verdict == Verdict::Warnings && prompt
                 && _KZ_UtilMsgBox(m_context, m_context->hwndFrame, m_caption.c_str(), MB_ICONQUESTION | MB_YESNO,
                                   ThisModule(), text::IgnoreWarnings)
                        == IDYES;
        if (ignore)
            ShowList(FALSE);
        else
            MessageBeep(MB_OK);
    }
    Answer(ignored, ignore);
    Answer(line, m_selectedLine);
    return S_OK;
}

void CQN_Error::FillErrorList()
{
    const RedrawLock redraw(m_list);
    const WindowDC screen(nullptr);
    // A fresh device context has the system font, so the list's font must be selected or the
    // measured widths would not fit the rows.
    const SelectedObject font(screen, GetWindowFont(m_list));
    ClearList();
    LONG widest = 0;
    for (const CompilerMessage& message : ListedMessages()) {
        const std::wstring_view whole = message.text;
        // Only the part before the first tab is shown, without leading blanks: two blanks, "bad
        // type", a tab and "x" become "bad type". Without a tab the whole text is taken, and a
        // text of blanks alone becomes an empty row.
        std::wstring text(whole.substr(0, whole.find(L'\t')));
        text.erase(0, std::min(text.find_first_not_of(L' '), text.size()));
        // The inner call runs first and returns the new row's index, to which the line number is
        // then attached.
        SendList(LB_SETITEMDATA, SendList(LB_ADDSTRING, 0, AsParam(text.c_str())), message.line);
        if (SIZE size; GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size))
            widest = std::max(widest, size.cx);
    }
    // A list box does not work out its text width itself; without this extent the horizontal
    // scroll bar would not appear for long messages.
    SendList(LB_SETHORIZONTALEXTENT, widest);
    SendList(LB_SETCURSEL, 0);
}

void CQN_Error::GoToSelectedError()
{
    const int index = SendList(LB_GETCURSEL);
    // With an empty list or no selection, both the caret and m_selectedLine stay as they are.
    if (index == LB_ERR)
        return;
    m_selectedLine = SendList(LB_GETITEMDATA, index);
    m_editor->SetCaretPosition(m_selectedLine, 0);
}

HRESULT CQN_Error::FocusList()
{
    SetFocus(m_list);
    return S_OK;
}

HRESULT CQN_Error::ActivateList(BOOL active)
{
    SendMessageW(m_window, WM_NCACTIVATE, active, 0);
    return S_OK;
}

HRESULT CQN_Error::LayoutList(int left, int top, int right, int bottom, int* height, int percent)
{
    // With top 0, bottom 400 and 25 percent, the pane takes the lowest 100 pixels, from 300 to
    // 400. A hidden pane is moved as well, but reports height 0 so that the caller gives it no
    // room.
    const int share = (bottom - top) * percent / 100;
    if (m_visible)
        ShowWindow(m_window, SW_SHOWNA);
    MoveTo(m_window, {left, bottom - share, right, bottom});
    return Answer(height, m_visible ? share : 0);
}

HRESULT CQN_Error::ShowList(BOOL show)
{
    // The font is fetched at each showing, so the list follows a change of the editor's font.
    // SW_SHOWNA below leaves the activation where it is.
    if (HFONT font = nullptr; show && SUCCEEDED(m_editor->GetFont(&font)))
        SetWindowFont(m_list, font, TRUE);
    m_visible = show;
    ShowWindow(m_window, show ? SW_SHOWNA : SW_HIDE);
    return S_OK;
}

HRESULT CQN_Error::IsListVisible(BOOL* visible)
{
    return Answer(visible, m_visible);
}

HRESULT CQN_Error::SelectLine(int line)
{
    // A hidden pane keeps its old line. A repeated line changes nothing, so when several messages
    // share one line, the row the user picked is not replaced by the first of them.
    if (!m_visible || std::exchange(m_selectedLine, line) == line)
        return S_OK;
    const int count = SendList(LB_GETCOUNT);
    int index = 0;
    while (index < count && SendList(LB_GETITEMDATA, index) != line)
        ++index;
    // The first row with this line wins; -1 clears the selection when no message belongs to the
    // line.
    SendList(LB_SETCURSEL, index < count ? index : -1);
    return S_OK;
}

HRESULT CQN_Error::ClearList()
{
    SendList(LB_RESETCONTENT);
    return S_OK;
}

} // namespace

// The message flags are fixed for the life of the list; other flags need a new one.
HRESULT CreateQNErrorService(tagThis* context, IQN_Editor* editor, BYTE messageFlags, HWND parent,
                             const wchar_t* caption, IQN_Error** list)
{
    return CreateCom<CQN_Error>(list, context, editor, messageFlags, parent, caption);
}

} // namespace kz
