// A running menu in the contemporary style: its bar and its drop-downs.
#pragma once

#include <optional>

#include "platform/runtime/model/object.h"

namespace kz::vm {

// What an owner-drawn item carries as its data. It is drawn from the properties as they are at the time.
struct StyledMenuItem {
    ObjectRef menu; // has the appearance
    ObjectRef parent;
    ObjectRef item;
    bool onMenuBar = false;
};

bool IsStyledMenu(const Object& menu);

// The ground of the bar, behind and beside its items.
COLORREF MenuBarColor(const Object& menu);

// Answers WM_MEASUREITEM and WM_DRAWITEM for such items; nothing for any other message.
std::optional<LRESULT> ServeStyledMenu(RuntimeSession* session, UINT message, LPARAM lParam);

} // namespace kz::vm
