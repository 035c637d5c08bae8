#pragma once

#include "kz/runtime/window_toolbars.h"
#include "platform/runtime/toolbar/toolbar_look.h"

#include <list>
#include <optional>

namespace kz {

// The toolbars that a window draws itself: rows of buttons in the look of the engine's toolbars, with no window of
// their own.
struct WindowToolbars : NonCopyable {
public:
    struct Button {
        KZ_ToolbarButton record;
        std::wstring text;
    };
    struct Bar {
        ToolbarId id;
        WORD number;
        RECT rect{};
        // Lists, so that the records stay where they are.
        std::list<Button> buttons;
    };

    explicit WindowToolbars(HWND window);
    ~WindowToolbars();

    void SetLook(const KZ_WindowToolbarLook& look);

    ToolbarId AddBar(WORD number);
    void RemoveBar(ToolbarId id);
    void Clear() { m_bars.clear(); }
    Bar* Find(ToolbarId id);
    Bar* BarAt(int index);
    KZ_ToolbarButton* AddButton(ToolbarId bar, HWND control, SIZE size);
    Bar* BarOf(const KZ_ToolbarButton* record);
    Button* Find(const KZ_ToolbarButton* record);
    void RemoveButton(const KZ_ToolbarButton* record);

    RECT Layout(const RECT& area);
    void Paint(HDC dc) const;
    KZ_ToolbarButton* ButtonAt(POINT point);

private:
    SIZE ButtonSize(HDC dc, const Button& button) const;
    void PaintBar(HDC dc, const Bar& bar) const;
    void PaintButton(HDC dc, const Button& button) const;

    HWND m_window;
    ToolbarLook m_look;
    KZ_WindowToolbarLook m_colors;
    std::list<Bar> m_bars; // by number
    ToolbarId m_lastId = 0;
};

} // namespace kz
