#pragma once

#include "platform/runtime/toolbar/toolbar_look.h"
#include "support/winbase/window.h"

#include <vector>

namespace kz {

class FloatingFrame;

// One toolbar: its window, its items and what the mouse does with them. The manager decides where it stands.
class Toolbar : public KZWnd {
public:
    Toolbar(fn_toolthis& manager, ToolbarId id, const KZ_ToolbarInfo& info, HWND parent);
    ~Toolbar() override;

    ToolbarId Id() const { return m_id; }
    KZ_ToolbarInfo& Info() { return m_info; }
    ToolbarPlace& Place() { return m_info.place; }
    bool IsAvailable() const { return m_available; }
    void SetAvailable(bool available) { m_available = available; }

    std::vector<ToolbarItem>& Items() { return m_items; }
    void Add(ToolbarItem item);
    void AddControl(const KZ_ToolbarControlRow& row, const wchar_t* text);
    void Clear();
    // Shows a change of the item's state, text or colour.
    void Update(const ToolbarItem& item);
    void Press(const ToolbarItem& item);

    // Places the items in lines of at most that length, and answers the size they take.
    SIZE Arrange(ToolbarDock dock, int maxLength);

    void ShowDocked(HWND strip, const RECT& rect);
    void ShowFloating();
    void Hide();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr int kNone = -1;

    bool IsVertical() const { return m_arrangedFor == ToolbarDock::Left || m_arrangedFor == ToolbarDock::Right; }
    SIZE ItemSize(const ToolbarItem& item) const;
    int ButtonAt(POINT point) const;
    // The item under the pointer, which is over the window given: the toolbar's own, or a control's.
    void SetHot(int index, HWND over = nullptr);
    static LRESULT CALLBACK ControlPointerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR toolbar);
    void OnControlPointer(HWND window, POINT point);
    void DropDown(const ToolbarItem& item);

    void OnPaint();
    void OnMouseMove(POINT point);
    void OnButtonDown(POINT point, bool doubleClick);
    void OnButtonUp(POINT point);

    fn_toolthis& m_manager;
    ToolbarId m_id;
    std::wstring m_title;
    KZ_ToolbarInfo m_info;
    bool m_available = true;
    std::vector<ToolbarItem> m_items;
    ToolbarDock m_arrangedFor = ToolbarDock::Top;
    int m_hot = kNone;
    HWND m_hotWindow = nullptr;
    int m_pressed = kNone;
    std::unique_ptr<FloatingFrame> m_floatingFrame;
};

} // namespace kz
