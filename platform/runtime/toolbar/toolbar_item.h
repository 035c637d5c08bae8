#pragma once

#include "kz/runtime/toolbar.h"
#include "support/handles.h"

#include <string>

namespace kz {

// A button, gap or control of a toolbar.
struct ToolbarItem {
    enum class Kind { Button, Separator, Control, Palette, Color };

    Kind kind = Kind::Button;
    CommandId command = 0;
    // What pressing it sends: for a palette, the entry that it shows.
    CommandId action = 0;
    UINT picture = 0;
    UniqueIcon customPicture;
    // "Short text,Tip"
    std::wstring text;
    // The owner's setting and that of the menu item add up.
    UINT ownState = button_state::Normal;
    UINT menuState = button_state::Normal;
    COLORREF color = 0;
    HWND control = nullptr;
    RECT rect{};
    bool available = true;

    UINT State() const { return ownState | menuState; }
    bool IsEnabled() const { return !(State() & button_state::Disabled); }
    bool DropsDown() const { return kind == Kind::Palette || kind == Kind::Color; }
    std::wstring Label() const { return text.substr(0, text.find(L',')); }
    std::wstring Tip() const { return text.substr(text.find(L',') + 1); }
};

} // namespace kz
