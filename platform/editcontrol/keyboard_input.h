#pragma once

#include "platform/editcontrol/edit_model.h"
#include "platform/editcontrol/viewport.h"

namespace kz::wed {

// Turns keys and characters into caret moves and edits.
class KeyboardInput {
public:
    KeyboardInput(HWND window, EditModel& model, Viewport& viewport)
        : m_window(window), m_model(model), m_viewport(viewport)
    {
    }

    void SetAutoIndent(bool on) { m_autoIndent = on; }
    void SetIndentSize(int columns) { m_indentSize = columns; }

    // Both answer whether the caret should be brought into view.
    bool OnKeyDown(UINT key);
    bool OnCharacter(wchar_t character);

private:
    struct Goal {
        Position from;
        int x;
    };

    bool OnShortcut(UINT key, bool control, bool shift);
    std::optional<Position> TargetOf(UINT key, bool control, bool shift);
    Position MoveVertically(int lines);
    Position LineStart() const;
    void Erase(Position to);
    void BreakLine();
    void Tab(bool shift);

    HWND m_window;
    EditModel& m_model;
    Viewport& m_viewport;
    bool m_autoIndent = false;
    int m_indentSize = 3;
    wchar_t m_highSurrogate = 0;
    std::optional<Goal> m_goal; // the x that a run of vertical moves keeps to
};

} // namespace kz::wed
