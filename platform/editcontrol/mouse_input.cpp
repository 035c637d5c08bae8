/*
 * Turns mouse messages into selections, caret moves and scrolling. A press enters a mode through
 * Begin, which captures the mouse and, unless a drag may follow, selects the unit under the
 * pointer. Moves and timer ticks then stretch the selection from that unit, and Cancel returns to
 * idle. A press on selected text leaves the selection alone until the pointer moves far enough for
 * a drag or the button comes up.
 */
#include "platform/editcontrol/mouse_input.h"

#include "platform/editcontrol/text_motion.h"

#include <utility>

namespace kz::wed {

namespace {

constexpr UINT kScrollInterval = 50;

} // namespace

void MouseInput::OnButtonDown(POINT point, WPARAM keys)
{
    // The exchange makes a double click count for the next press only. The test has to come before
    // Begin, which overwrites the press point that Near compares with. Unsigned subtraction keeps
    // the elapsed time right when the tick count wraps.
    const auto doubleClickTime = std::exchange(m_doubleClickTime, std::nullopt);
    // Clicks that a program sends to place the caret have no button down, and are never a third click.
    const bool tripleClick = doubleClickTime && (keys & MK_LBUTTON)
                             && GetTickCount() - *doubleClickTime < GetDoubleClickTime()
                             && Near(point, SM_CXDOUBLECLK, SM_CYDOUBLECLK);
    SetFocus(m_window);
    if (keys & MK_SHIFT) {
        // Read before Begin, whose Select replaces the selection. An empty origin at the old
        // anchor makes ExtendTo select from there to the point.
        const Position anchor = m_model.Anchor();
        Begin(Mode::Characters, point);
        m_origin = {anchor, anchor};
        ExtendTo(point);
    } else if (tripleClick || (point.x >= 0 && point.x < m_viewport.MarginWidth())) {
        Begin(Mode::Lines, point);
    } else {
        Begin(OverSelection(point) ? Mode::MayDrag : Mode::Characters, point);
    }
}

void MouseInput::OnDoubleClick(POINT point)
{
    m_doubleClickTime = GetTickCount();
    Begin(Mode::Words, point);
}

void MouseInput::Begin(Mode mode, POINT point)
{
    SetCapture(m_window);
    // Set before UnitAt, which chooses the unit by mode.
    m_mode = mode;
    m_pressPoint = m_lastPoint = point;
    if (mode == Mode::MayDrag)
        return;
    m_origin = UnitAt(point);
    m_model.Select(m_origin);
    SetTimer(m_window, kScrollTimer, kScrollInterval, nullptr);
}

bool MouseInput::OnMove(POINT point)
{
    m_lastPoint = point;
    if (m_mode == Mode::MayDrag) {
        if (Near(point, SM_CXDRAG, SM_CYDRAG))
            return false;
        Cancel();
        return true;
    }
    if (m_mode != Mode::Idle)
        ExtendTo(point);
    return false;
}

void MouseInput::OnButtonUp(POINT point)
{
    if (m_mode == Mode::MayDrag)
        m_model.MoveCaret(m_viewport.NearestPosition(point));
    Cancel();
}

void MouseInput::OnScrollTimer()
{
    const RECT client = m_viewport.Client();
    if (m_mode == Mode::Idle || PtInRect(&client, m_lastPoint))
        return;
    ExtendTo(m_lastPoint);
    m_viewport.Reveal(m_model.Caret());
}

void MouseInput::OnWheel(int delta, bool horizontal)
{
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The remainder keeps fractions of a step for finely graded wheels: at 3 lines, a delta of 30
    // adds 90 and scrolls nothing; a second one makes 180, which scrolls one step and leaves 60.
    m_wheelRemainder += delta * (lines == WHEEL_PAGESCROLL ? m_viewport.LinesPerPage() : static_cast<int>(lines));
    const int steps = m_wheelRemainder / WHEEL_DELTA;
    m_wheelRemainder %= WHEEL_DELTA;
    m_viewport.ScrollBy(horizontal ? 0 : steps, horizontal ? steps : 0);
}

void MouseInput::Cancel()
{
    // Idle is set first because ReleaseCapture sends WM_CAPTURECHANGED before it returns; a nested
    // call then ends here.
    if (std::exchange(m_mode, Mode::Idle) == Mode::Idle)
        return;
    KillTimer(m_window, kScrollTimer);
    if (GetCapture() == m_window)
        ReleaseCapture();
}

HCURSOR MouseInput::CursorAt(POINT point) const
{
    const bool arrow = point.x < m_viewport.MarginWidth() || OverSelection(point);
    return LoadCursorW(nullptr, arrow ? IDC_ARROW : IDC_IBEAM);
}

void MouseInput::ExtendTo(POINT point)
{
    // Keeps the first unit selected whichever way the pointer goes. With a word at columns 4 to 7
    // as origin, a unit starting at 0 selects from 7 back to 0, and one ending at 12 selects from
    // 4 to 12.
    const Span unit = UnitAt(point);
    if (unit.start < m_origin.start)
        m_model.Select(m_origin.end, unit.start);
    else
        m_model.Select(m_origin.start, std::max(unit.end, m_origin.end));
}

Span MouseInput::UnitAt(POINT point) const
{
    const Position position = m_viewport.NearestPosition(point);
    switch (m_mode) {
    case Mode::Words: return WordAround(m_model.Document(), position);
    case Mode::Lines: return WholeLine(m_model.Document(), position.line);
    default: return {position, position};
    }
}

bool MouseInput::OverSelection(POINT point) const
{
    const Span selection = m_model.Selection();
    Position position;
    return m_viewport.CharacterAt(point, position) && position >= selection.start && position < selection.end;
}

bool MouseInput::Near(POINT point, int widthMetric, int heightMetric) const
{
    return std::abs(point.x - m_pressPoint.x) <= GetSystemMetrics(widthMetric)
           && std::abs(point.y - m_pressPoint.y) <= GetSystemMetrics(heightMetric);
}

} // namespace kz::wed
