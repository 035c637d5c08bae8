#pragma once

#include "kz/scripteditor/error_list.h"
#include "kz/scripteditor/navigation_bar.h"
#include "painters/scriptviews/view/pane_geometry.h"

#include <functional>
#include <optional>

namespace kz {

// Stacks the parts of a script view: drop-down lists, prototype pane, editor and error list. It draws and tracks the
// two buttons that show and hide the optional panes, and the splitters beside those.
class ScriptPanes {
public:
    struct Parts {
        HWND view = nullptr;
        IQN_Combo* bar = nullptr;
        HWND prototype = nullptr;
        IQN_Editor* editor = nullptr;
        std::function<void()> togglePrototype;
    };

    void Attach(Parts parts);
    void SetErrorList(IQN_Error* list) { m_errorList = list; }
    void Detach();

    // The result when the message was for the panes.
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void LayoutPanes();

    const PaneShare& Prototype() const { return m_prototype; }
    const PaneShare& Errors() const { return m_errors; }
    void SetShares(int prototypePercent, int errorPercent);
    void ShowPrototypePane(bool shown);
    void ShowErrorPane(bool shown);

private:
    enum class Hit { None, PrototypeButton, ErrorButton, PrototypeSplitter, ErrorSplitter };

    static bool IsSplitter(Hit hit) { return hit == Hit::PrototypeSplitter || hit == Hit::ErrorSplitter; }
    Hit HitTest(POINT point) const;
    void PaintPanes() const;
    void PaintButton(HDC dc, Hit button, RECT bounds, bool paneShown, UINT picture) const;
    void UpdateTip(Hit button, const RECT& bounds, TextId tip) const;
    bool OnSetCursor(HWND window) const;
    void OnButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnButtonUp(POINT point);
    void CancelDrag();
    void InvertDragBar() const;

    Parts m_parts;
    IQN_Error* m_errorList = nullptr;
    HWND m_tips = nullptr;
    PaneShare m_prototype;
    PaneShare m_errors;
    PaneGeometry m_geometry;
    int m_barHeight = 0;

    Hit m_pressed = Hit::None; // while the mouse is captured
    Hit m_hovered = Hit::None;
    int m_dragY = 0;
};

} // namespace kz
