#pragma once

#include "painters/menupainter/bar_drawing.h"
#include "painters/menupainter/bar_layout.h"
#include "painters/menupainter/bar_toolbars.h"
#include "painters/menupainter/menu_layout_view.h"

namespace kz {

// The menu as it will look: its bar, the drop-downs of one open path, and its toolbars.
// bar_input.cpp has the keyboard and the mouse.
class CKZWS_BarMenuLayoutView : public CKZWS_MenuLayoutView {
public:
    CKZWS_BarMenuLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    HRESULT Create(HWND parent) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    HRESULT KZ_CALL Refresh() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;
    HRESULT KZ_CALL DragLeave(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;

private:
    LRESULT OnCreate() override;
    void OnDestroy() override;
    std::optional<DropPlace> DropPlaceAt(POINT point) override;
    RECT DropMarkAt(const CKZWS_MenuItemInfo& item, bool inFront, bool asChild);
    bool RefusesDrop(const DropPlace& place) const override;
    int DropMarkBackground() const override { return COLOR_MENU; }
    RECT RevealLabel(CKZWS_MenuItemInfo& item) override;
    void BeginTextEdit(bool inserted) override;
    bool ShowsCurrent() const override { return m_hasCurrent; }
    HFONT EditFont() const override;

    // It is made when it is needed, so that a change of many items costs one layout. The toolbars under the bar are
    // laid out with it.
    const BarLayout& Layout();
    void DropLayout();
    void DropToolbars();
    void OnItemChanged(const MenuItemChange& change);
    SIZE Extent();
    void PlaceControls();
    void Paint();
    void UpdateScrollRanges();
    // Answers 1 when the content moved.
    LRESULT OnScroll(int bar, int code, short thumb);
    void ScrollTo(POINT position);

    bool IsOpen(const CKZWS_MenuItemInfo& item) const { return m_deepestOpen->IsWithin(item); }
    // Opens the item's drop-down and those above it, and closes all others.
    void OpenDownTo(CKZWS_MenuItemInfo& item);
    void ShowCurrent();
    // With `orControl` also a control on a toolbar.
    CKZWS_MenuItemInfo* ItemAt(POINT point, bool orControl = false);
    RECT ToClient(RECT bounds) const;

    void OnKeyDown(WPARAM key);
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnMouseMove(POINT point);
    void OnRButtonDown(POINT point);
    bool HasContextMenuAt(POINT point);
    void OnChildClicked(UINT message, POINT point);
    void LeaveItems();

    // What a press of the left button found.
    struct Press {
        POINT point;
        bool onCurrent;
        bool hadFocus;
    };

    MenuFonts m_fonts;
    MenuGlyphs m_glyphs;
    std::optional<BarLayout> m_layout;
    std::optional<BarToolbars> m_toolbars;
    bool m_toolbarsBuilt = false;
    RECT m_toolbarArea{};
    CKZWS_MenuItemInfo* m_deepestOpen;
    POINT m_scroll{};
    std::optional<Press> m_press;
    POINT m_pointer{-1, -1};                       // where the last move went
    bool m_dropRefused = false;                    // the rules refuse the place under the pointer
    bool m_followsPointer = false;                 // from a click on an item until one beside the menu
    bool m_hasCurrent = true;                      // the current item is shown, until a click beside the menu
    const CKZWS_MenuItemInfo* m_hotItem = nullptr; // these two are only compared
    const CKZWS_MenuItemInfo* m_lastEdited = nullptr;
};

} // namespace kz
