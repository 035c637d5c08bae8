#pragma once

#include <unordered_map>

#include "kz/runtime/window_toolbars.h"
#include "painters/menupainter/bar_layout.h"
#include "painters/menupainter/menu_document.h"

namespace kz {

// The menu's toolbars in the bar view, as a running window has them: the runtime's toolbars on the view's window,
// with a button for each item that names a picture and one for each control. Coordinates are the view's content.
class BarToolbars : NonCopyable {
public:
    BarToolbars(HWND window, CKZWS_MenuDocument& document);
    ~BarToolbars();

    // Clears them and gives out the buttons again: to the items in tree order, then to the controls.
    void Rebuild();
    // After a change of one of the item's properties. Answers false when the toolbars need a rebuild for it.
    bool Refill(CKZWS_MenuItemInfo& item, IKZ_String* property);
    void Restyle();
    // The button of the item stands out; null for none.
    void Light(const CKZWS_MenuItemInfo* item);
    void SetHot(const CKZWS_MenuItemInfo* item);

    // Lays them out under `top`, across to `right`, and answers what they take.
    RECT Layout(LONG top, LONG right);
    void Paint(HDC dc) const;

    CKZWS_MenuItemInfo* ItemAt(POINT point) const;
    const KZ_ToolbarButton* ButtonOf(const CKZWS_MenuItemInfo& item) const;
    // The controls that stand on the toolbars, where they stand.
    std::vector<BarCell> Controls() const;

private:
    struct Settings;

    void Ensure(CKZWS_MenuItemInfo& item);
    ob_this* Session() const;
    void Mark(KZ_ToolbarButton*& marked, const CKZWS_MenuItemInfo* item, UINT state);

    HWND m_window;
    CKZWS_MenuDocument& m_document;
    WindowToolbars* m_toolbars;
    // By button id.
    std::vector<CKZWS_MenuItemInfo*> m_items;
    std::unordered_map<const CKZWS_MenuItemInfo*, KZ_ToolbarButton*> m_buttons;
    KZ_ToolbarButton* m_lit = nullptr;
    KZ_ToolbarButton* m_hot = nullptr;
};

} // namespace kz
