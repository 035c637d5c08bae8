// Giving a menu item a name that its source can use.
#pragma once

#include "painters/menupainter/menu_document.h"

namespace kz {

// Renames the item. When the name will not do, the user is asked to accept a corrected one or to give another.
// An empty name changes nothing and gives false.
bool SetItemName(CKZWS_MenuDocument& document, CKZWS_MenuItemInfo& item, std::wstring requested);

// Names an item that is new or unlocked after its text.
void FollowText(CKZWS_MenuDocument& document, CKZWS_MenuItemInfo& item);

} // namespace kz
