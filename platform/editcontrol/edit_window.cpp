// The window procedure, painting and input of the control.
#include "platform/editcontrol/edit_window.h"

#include "platform/editcontrol/text_painter.h"
#include "support/handles.h"
#include "support/window.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kz::wed {

namespace {

// Window word 0 is reserved for a memory handle that the owner frees; it stays 0.
constexpr int kSelfWord = sizeof(LONG_PTR);
constexpr int kCaretWidth = 2;

using SharedWindow = std::shared_ptr<EditWindow>;

} // namespace

bool EditWindow::Register(HINSTANCE module)
{
    WNDCLASSW windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbWndExtra = kSelfWord + sizeof(LONG_PTR);
    windowClass.hInstance = module;
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassW(&windowClass) != 0;
}

LRESULT CALLBACK EditWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* holder = reinterpret_cast<SharedWindow*>(GetWindowLongPtrW(window, kSelfWord));
    if (message == WM_NCCREATE) {
        holder = new SharedWindow(std::make_shared<EditWindow>(window));
        SetWindowLongPtrW(window, kSelfWord, reinterpret_cast<LONG_PTR>(holder));
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, kSelfWord, 0);
        delete std::exchange(holder, nullptr);
    }
    if (!holder)
        return DefWindowProcW(window, message, wParam, lParam);

    // The owner may destroy the window from within a notification.
    const SharedWindow self = *holder;
    if (const Answer answer = self->OnQuery(message, wParam, lParam))
        return *answer;
    for (const auto handler : {&EditWindow::OnInput, &EditWindow::OnWindowMessage, &EditWindow::OnSelectionMessage,
                               &EditWindow::OnEditMessage, &EditWindow::OnSettingMessage}) {
        if (const Answer answer = ((*self).*handler)(message, wParam, lParam)) {
            self->Synchronize();
            return *answer;
        }
    }
    switch (message) {
    case WM_PAINT: self->Paint(); return 0;
    case WM_PRINTCLIENT: self->Draw(reinterpret_cast<HDC>(wParam), self->m_viewport.Client()); return 0;
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

EditWindow::Answer EditWindow::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: m_viewport.OnSize(); return 0;
    case WM_VSCROLL: m_viewport.OnScrollBar(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: m_viewport.OnScrollBar(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_SETFOCUS: CreateSystemCaret(); return 0;
    case WM_KILLFOCUS:
        if (std::exchange(m_ownsCaret, false))
            DestroyCaret();
        return 0;
    case WM_SETREDRAW: m_redraw = wParam; [[fallthrough]];
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: Invalidate(); return 0;
    case WM_SETFONT: SetFont(reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_SETTEXT: SetText(TextAt(lParam)); return TRUE;
    default: return std::nullopt;
    }
}

EditWindow::Answer EditWindow::OnInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN: RevealCaretIf(m_keyboard.OnKeyDown(static_cast<UINT>(wParam))); break;
    case WM_CHAR:
        if (wParam == VK_ESCAPE) {
            m_mouse.Cancel();
            m_model.ReattachCaret();
        }
        RevealCaretIf(m_keyboard.OnCharacter(static_cast<wchar_t>(wParam)));
        break;
    case WM_LBUTTONDOWN: m_mouse.OnButtonDown(PointFrom(lParam), wParam); break;
    case WM_LBUTTONDBLCLK: m_mouse.OnDoubleClick(PointFrom(lParam)); break;
    case WM_LBUTTONUP: m_mouse.OnButtonUp(PointFrom(lParam)); break;
    case WM_MOUSEMOVE:
        if (m_mouse.OnMove(PointFrom(lParam)))
            Notify(notify::BeginDrag);
        break;
    case WM_CAPTURECHANGED: m_mouse.Cancel(); break;
    case WM_MOUSEWHEEL: m_mouse.OnWheel(-GET_WHEEL_DELTA_WPARAM(wParam), wParam & MK_SHIFT); break;
    case WM_MOUSEHWHEEL: m_mouse.OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), true); break;
    case WM_TIMER:
        if (wParam == MouseInput::kScrollTimer)
            m_mouse.OnScrollTimer();
        else if (wParam == Viewport::kBarTimer)
            m_viewport.OnBarTimer();
        return 0;
    default: return std::nullopt;
    }
    m_rangeJustSelected.reset();
    return 0;
}

void EditWindow::Synchronize()
{
    const auto damage = m_model.TakeDamage();
    if (damage) {
        m_modified = true;
        // The lines of an undone step may be gone again.
        const int last = std::min(damage->lastLine, m_document.LineCount() - 1);
        const bool restChanged =
            m_colorizer.LinesChanged(std::min(damage->firstLine, last), last) || damage->linesMoved;
        InvalidateLines(damage->firstLine, restChanged ? INT_MAX : last);
    }
    InvalidateSelectionChange(m_model.Selection());
    if (m_redraw)
        m_viewport.UpdateScrollBars();
    if (m_ownsCaret) {
        const POINT point = m_viewport.PointOf(m_model.Caret());
        SetCaretPos(point.x < m_viewport.TextLeft() ? -kCaretWidth : point.x, point.y);
    }

    const bool caretMoved = std::exchange(m_reportedCaret, m_model.Caret()) != m_model.Caret();
    if (damage)
        Notify(notify::TextChanged);
    if (caretMoved)
        Notify(notify::CaretMoved);
}

void EditWindow::InvalidateLines(int first, int last)
{
    first = std::max(first, m_viewport.TopLine());
    last = std::min(last, m_viewport.TopLine() + m_viewport.LinesPerPage());
    if (first > last)
        return;
    const RECT bounds = m_viewport.BoundsOfLines(first, last);
    InvalidateRect(m_window, &bounds, FALSE);
}

void EditWindow::InvalidateSelectionChange(Span selection)
{
    const Span before = std::exchange(m_shownSelection, selection);
    if (before == selection)
        return;
    for (const Span& span : {before, selection}) {
        if (!span.Empty())
            InvalidateLines(span.start.line, span.end.line);
    }
}

void EditWindow::Notify(int code) const
{
    if (m_target.proc && IsWindow(m_window))
        m_target.proc(code, nullptr, m_target.context);
}

void EditWindow::Paint()
{
    const PaintDC screen(m_window);
    const RECT& area = screen.Area();
    if (!m_redraw || IsRectEmpty(&area))
        return;
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, Width(area), Height(area)));
    const UniqueDC buffer(CreateCompatibleDC(screen));
    const SelectedObject canvas(buffer.get(), bitmap.get());
    SetWindowOrgEx(buffer.get(), area.left, area.top, nullptr);
    Draw(buffer.get(), area);
    BitBlt(screen, area.left, area.top, Width(area), Height(area), buffer.get(), area.left, area.top, SRCCOPY);
}

void EditWindow::Draw(HDC dc, const RECT& area)
{
    TextPainter(dc, m_document, m_viewport, m_colorizer, m_model.Selection(), IsWindowEnabled(m_window))
        .Paint(area, m_target);
}

void EditWindow::CreateSystemCaret()
{
    m_ownsCaret = CreateCaret(m_window, nullptr, kCaretWidth, m_viewport.Metrics().LineHeight());
    ShowCaret(m_window);
}

void EditWindow::RevealCaretIf(bool wanted)
{
    if (wanted)
        m_viewport.Reveal(m_model.Caret());
}

void EditWindow::SetFont(HFONT font)
{
    m_givenFont = font;
    m_viewport.Metrics().SetFont(font);
    if (m_ownsCaret)
        CreateSystemCaret();
    Invalidate();
}

} // namespace kz::wed
