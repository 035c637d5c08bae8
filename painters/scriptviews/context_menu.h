#pragma once

#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

// The first popup of a menu resource, shown at the mouse pointer.
class ContextMenu {
public:
    explicit ContextMenu(UINT resource) : m_menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(resource))) {}

    HMENU Popup() const { return GetSubMenu(m_menu.get(), 0); }

    void Enable(CommandId item, bool enabled) const { EnableMenuItem(Popup(), item, enabled ? MF_ENABLED : MF_GRAYED); }
    void Check(CommandId item, bool checked) const
    {
        CheckMenuItem(Popup(), item, checked ? MF_CHECKED : MF_UNCHECKED);
    }
    void Retitle(CommandId item, TextId title) const
    {
        ModifyMenuW(Popup(), item, MF_STRING, item, LoadText(title).c_str());
    }

    // The owner gets the chosen command. `part` is one of the menu's nested popups.
    void Track(HWND owner, HMENU part = nullptr) const
    {
        POINT pointer{};
        GetCursorPos(&pointer);
        ShowPopupMenu(part ? part : Popup(), pointer, owner);
    }

private:
    UniqueMenu m_menu;
};

} // namespace kz
