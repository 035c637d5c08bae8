// Cutting, copying, pasting and moving menu items. They travel with their subtrees, properties and scripts.
#pragma once

#include "painters/menupainter/menu_document.h"

namespace kz {

// From the last copy of this process until the paste that takes it, or until another menu layout view is made.
bool HasMenuItemsToPaste();
// A new menu layout view starts with nothing of an earlier copy to paste.
void ForgetMenuCopy();

// Items that are cut get their names back when they are pasted. False when nothing was put on the clipboard.
bool CopyToClipboard(CKZWS_MenuDocument& document, bool forCut);
// Pastes at that place relative to the current item, and empties the clipboard. Damaged data is refused with a
// message. False when the clipboard holds no menu items.
bool PasteFromClipboard(CKZWS_MenuDocument& document, MenuPosition position = MenuPosition::Behind);

// Deletes the selected items that are not inherited.
void DeleteItems(CKZWS_MenuDocument& document);

// Whether the selected items may go there: not into themselves, and not between inherited items.
bool CanMoveOrCopy(const CKZWS_MenuDocument& document, const CKZWS_MenuItemInfo& target, MenuPosition position,
                   bool copy);
void MoveOrCopyItems(CKZWS_MenuDocument& document, CKZWS_MenuItemInfo& target, MenuPosition position, bool copy);

// Whether an item of this menu can be saved at that place. Among inherited items only the start of the shifted group
// is open.
bool CanInsertAt(const CKZWS_MenuItemInfo& anchor, MenuPosition position);

// Moves the current item onto its own place, as one undo step, so that it is made again of the kind that its kind text
// names, with its name, subtree and scripts. False for the menu itself, a control and an inherited item.
bool ReplaceCurrentItem(CKZWS_MenuDocument& document);

} // namespace kz
