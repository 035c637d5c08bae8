#pragma once

#include "platform/editcontrol/edit_model.h"
#include "platform/editcontrol/viewport.h"

namespace kz::wed {

// Selects by characters, words and lines with the mouse, and notices the start of a drag.
class MouseInput {
public:
    static constexpr UINT_PTR kScrollTimer = 1;

    MouseInput(HWND window, EditModel& model, Viewport& viewport)
        : m_window(window), m_model(model), m_viewport(viewport)
    {
    }

    void OnButtonDown(POINT point, WPARAM keys);
    void OnDoubleClick(POINT point);
    // True when the user has begun to drag the selection.
    bool OnMove(POINT point);
    void OnButtonUp(POINT point);
    void OnScrollTimer();
    void OnWheel(int delta, bool horizontal);
    void Cancel();

    HCURSOR CursorAt(POINT point) const;

private:
    enum class Mode { Idle, Characters, Words, Lines, MayDrag };

    void Begin(Mode mode, POINT point);
    void ExtendTo(POINT point);
    Span UnitAt(POINT point) const;
    bool OverSelection(POINT point) const;
    bool Near(POINT point, int widthMetric, int heightMetric) const;

    HWND m_window;
    EditModel& m_model;
    Viewport& m_viewport;
    Mode m_mode = Mode::Idle;
    Span m_origin;
    POINT m_pressPoint{};
    POINT m_lastPoint{};
    std::optional<DWORD> m_doubleClickTime;
    int m_wheelRemainder = 0;
};

} // namespace kz::wed
