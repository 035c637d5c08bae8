// The menu of a running window. It is the peer of every one of its items.
#pragma once

#include <deque>

#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/windowhost/styled_menu.h"
#include "support/handles.h"

namespace kz::vm {

class LiveMenu : public ObjectPeer, public std::enable_shared_from_this<LiveMenu> {
public:
    // As a menu bar, or as a menu that pops up.
    static std::shared_ptr<LiveMenu> Create(Object& root, Object* window, bool bar);

    void BeforeRead(Object&, int) override {}
    void AfterWrite(Object& item, int field) override;

    // Parts the items from the menu.
    void Detach();
    HMENU Handle() const { return m_menu.get(); }
    Object& Root() const { return *m_root; }
    // The window that shows the bar, to be drawn again after a change.
    void ShownIn(HWND window) { m_shownIn = window; }
    // Paints the bar beside its items in the menu's colour, which not every system does for the bar's own brush.
    void PaintBarGround(HWND window) const;

    void Click(UINT id);
    // Fires "selected" for the item of a WM_MENUSELECT, and gives its MicroHelp.
    std::wstring Select(WPARAM wParam, HMENU menu);
    // Clicks the enabled item that has the shortcut, if there is one.
    bool ClickShortcut(int shortcut);

private:
    void Build();
    void ShowBarGround();
    void AppendItems(HMENU menu, Object& parent);
    ObjectRef ItemOf(UINT id) const;

    ObjectRef m_root;
    Object* m_window = nullptr;
    HWND m_shownIn = nullptr;
    UniqueMenu m_menu;
    UniqueBrush m_barGround;             // of a bar in the contemporary style
    std::vector<ObjectRef> m_items;      // by id, from 1
    std::deque<StyledMenuItem> m_styled; // the menu holds their addresses
    bool m_isBar = false;
};

} // namespace kz::vm
