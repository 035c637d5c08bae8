#pragma once

#include "kz/runtime/window_toolbars.h"
#include "platform/runtime/toolbar/toolbar_look.h"

#include <list>
#include <map>

#include "support/text.h"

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
    // The one of that number, made when it is missing.
    ToolbarId Numbered(WORD number);
    void RemoveBar(ToolbarId id);
    void Clear() { m_bars.clear(); }
    Bar* Find(ToolbarId id);
    Bar* BarAt(int index);
    KZ_ToolbarButton* AddButton(ToolbarId bar, HWND control, SIZE size);
    KZ_ToolbarButton* AddItem(ob_this* session, const KZ_ToolbarItem& item);
    void FillItem(ob_this* session, KZ_ToolbarButton& button, const KZ_ToolbarItem& item);
    Bar* BarOf(const KZ_ToolbarButton* record);
    Button* Find(const KZ_ToolbarButton* record);
    void RemoveButton(const KZ_ToolbarButton* record);

    RECT Layout(const RECT& area, bool columns);
    void Paint(HDC dc) const;
    KZ_ToolbarButton* ButtonAt(POINT point);

private:
    SIZE ButtonSize(HDC dc, const Button& button) const;
    void PaintBar(HDC dc, const Bar& bar) const;
    void PaintButton(HDC dc, const Button& button) const;
    HICON Picture(ob_this* session, const wchar_t* name);

    HWND m_window;
    bool m_columns = false;
    ToolbarLook m_look;
    KZ_WindowToolbarLook m_colors;
    std::list<Bar> m_bars; // by number
    ToolbarId m_lastId = 0;
    // A name that gives no picture is kept too, as null.
    std::map<std::wstring, UniqueIcon, LessNoCase> m_pictures;
};

} // namespace kz
