// The properties that say how a menu and its toolbars look. They are set on the menu, and every item has a copy.
#pragma once

#include "kz/devservices/properties.h"
#include "painters/menupainter/menu_item.h"

namespace kz {

// Whether the property is one that the items copy from the menu.
bool IsSharedAppearance(IKZ_String* property);

void ResetAppearance(CKZWS_MenuItemInfo& menu);
// The values are read once for all the items.
void CopyAppearance(const CKZWS_MenuItemInfo& from, std::span<CKZWS_MenuItemInfo* const> to);

// The menu shows its appearance and nothing else; an item everything but that.
void ShowGroupsFor(const CKZWS_MenuItemInfo& item, IKZ_PropertyList& list, IKZ_PropertyItem* nameRow);
// Enables the rows that have an effect, given the menu's two styles and the item's place.
void UpdatePropertyStates(const CKZWS_MenuItemInfo& item, IKZ_PropertyList& list);

} // namespace kz
