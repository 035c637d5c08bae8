// The toolbars of a running window's menu, as the menu painter shows them: a button for each item that names a
// picture and one for each of the menu's controls, on the runtime's window toolbars. They stand on a strip along the
// side of the window that its toolbar settings name, or float in a window of their own.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "kz/runtime/window_toolbars.h"
#include "platform/runtime/windowhost/live_control.h"

namespace kz::vm {

class MenuToolbars : NonCopyable {
public:
    // The window shows a button's micro-help while the pointer is over it.
    MenuToolbars(WindowHost& host, HWND window, std::function<void(const std::wstring&)> showHelp);
    ~MenuToolbars();

    // The menu's toolbars where the settings put them; none without a menu, or while they are not visible.
    void Show(Object* menu, const WindowToolbar& settings);
    // Places the strip in the window's client area, and answers what it leaves to the window's content.
    RECT Place(const RECT& client);

    // A floating toolbar shows while its window does.
    void OwnerShown(bool shown) const;
    // The window that shows them; null while there are none.
    HWND Strip() const { return m_strip.get(); }

private:
    struct ItemButton {
        ObjectRef object;
        KZ_ToolbarButton* button;
    };

    static LRESULT CALLBACK StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool Floats() const { return m_settings.alignment == ToolbarAlignment::Floating; }
    bool InColumns() const;
    void MakeStrip();
    void DropStrip();
    void Build();
    void AddItems(Object& item, std::set<const Object*>& seen, int depthLeft);
    void AddControls();
    // Lays the toolbars out in an area of the strip of that size, and answers what they take.
    RECT LayOut(SIZE area);
    void PlaceControls() const;
    // The tip of a button is its text after the first comma.
    void ShowTips() const;
    void Paint(HDC dc) const;
    KZ_ToolbarButton* ButtonAt(POINT point) const;
    void OnMouseMove(POINT point);
    // It shows its down picture while it is held; null lets go.
    void Press(KZ_ToolbarButton* button);
    void OnButtonUp(POINT point);

    WindowHost& m_host;
    HWND m_window;
    std::function<void(const std::wstring&)> m_showHelp;
    ObjectRef m_menu;
    WindowToolbar m_settings;
    UniqueWindow m_strip;
    UniqueWindow m_tips;
    WindowToolbars* m_toolbars = nullptr;
    // By button id.
    std::vector<ItemButton> m_items;
    std::map<const Object*, LiveControl::Hold> m_controls;
    KZ_ToolbarButton* m_hot = nullptr;
    KZ_ToolbarButton* m_pressed = nullptr;
};

} // namespace kz::vm
