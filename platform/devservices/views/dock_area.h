#pragma once

#include "platform/devservices/views/pane_tree.h"

namespace kz {

class DockArea;

// What the user's gestures on a dock area ask of the view service. Each may destroy the area.
class DockOwner {
public:
    virtual void CloseIfCommitted(ViewPane& pane) = 0;
    virtual void DragPane(ViewPane& pane, POINT start) = 0;
    virtual void ShowPaneMenu(ViewPane& pane, POINT point) = 0;
    virtual void OnAreaDestroyed(DockArea& area) = 0;

protected:
    ~DockOwner() = default;
};

// A window full of panes: the sheet's client area, or a floating frame. It draws the captions, tabs and
// splitters and follows the mouse over them. It deletes itself with its window.
class DockArea : public KZWnd {
public:
    static DockArea* CreateDocked(DockOwner& owner, HWND host);
    static DockArea* CreateFloating(DockOwner& owner, HWND host, RECT bounds);

    PaneTree& Tree() { return m_tree; }
    // Brings the windows in line with the tree.
    void Arrange();
    void Reveal(const ViewPane& pane);
    void ToggleMaximized(const ViewPane& pane);
    bool HasMaximizedPane() const { return m_maximized != nullptr; }
    PaneNode* StackAt(POINT point) const;

private:
    explicit DockArea(DockOwner& owner);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    bool OnSetCursor() const;
    void OnButtonDown(POINT point);
    void OnDoubleClick(POINT point);
    void OnContextMenu(POINT screenPoint);
    void OnClose();
    void DragSplitter(Splitter splitter);
    const Splitter* SplitterAt(POINT point) const;
    ViewPane* PaneAt(POINT point) const;
    std::vector<PaneNode*> VisibleStacks() const;

    DockOwner& m_owner;
    PaneTree m_tree;
    std::vector<Splitter> m_splitters;
    const ViewPane* m_maximized = nullptr; // its stack fills the area
};

} // namespace kz
