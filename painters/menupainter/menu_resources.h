// The ids of the menu painter's commands, texts and events.
#pragma once

#include "kz/painters/commands.h"
#include "kz/painters/events.h"

namespace kz {

class CKZWS_MenuItemInfo;
struct IKZ_String;

namespace cmd {
constexpr CommandId SaveMenuAs = 7518;
constexpr CommandId MarkMenuModified = 7519;
constexpr CommandId DeleteMenuItem = 40016;
constexpr CommandId EditMenuItemText = 40315;
constexpr CommandId InsertNextMenuItem = 40317; // Tab in a text editor
constexpr CommandId InsertMenuItem = 40318;
constexpr CommandId InsertMenuItemAtEnd = 40319;
constexpr CommandId InsertSubmenuItem = 40320;
} // namespace cmd

namespace text {
constexpr TextId UndoMenuItemAdd = 51334;
constexpr TextId UndoMenuItemDelete = 51335;
constexpr TextId UndoMenuItemMove = 51479;
constexpr TextId UndoMenuItemCopy = 51480;

constexpr TextId MenuNameIsItemName = 51039;
constexpr TextId MenuInheritFailed = 51294;
constexpr TextId MenuSaveFailed = 51304;
constexpr TextId TooManyTemporaryNames = 51307;
constexpr TextId MenuOrphans = 51635;
constexpr TextId MenuAncestorHasOrphans = 51636;
constexpr TextId MenuWarningCaption = 27000;
constexpr TextId MenuClipboardDamaged = 27001;

constexpr TextId MenuEditHelp = 51343;
constexpr TextId CannotMove = 51518;
constexpr TextId CannotInsertOrMove = 51519;
constexpr TextId InheritedItem = 51520;
constexpr TextId InheritedItemIsFixed = 51521;
constexpr TextId GoesInAsFirstChild = 51522;

constexpr TextId MenuLockNameRow = 51345;
constexpr TextId MenuTextRow = 51346;
constexpr TextId ShortcutKeyRow = 51347;
constexpr TextId ShortcutAltRow = 51348;
constexpr TextId ShortcutCtrlRow = 51349;
constexpr TextId ShortcutShiftRow = 51350;
constexpr TextId ObjectTypeRow = 51351;
constexpr TextId ToolbarBarIndexRow = 51665;
constexpr TextId ToolbarOrderRow = 51666;
} // namespace text

// The data that travels with each is given in brackets.
namespace event {
constexpr EventCode MenuItemInserted = 600; // [CKZWS_MenuItemInfo], with its subtree
constexpr EventCode MenuItemRemoving = 601; // [CKZWS_MenuItemInfo], while it is still in the tree
constexpr EventCode MenuItemChanged = 602;  // [MenuItemChange]
constexpr EventCode MenuItemsMarked = 604;  // the multi-selection has changed
constexpr EventCode RefreshMenuViews = 606;
constexpr EventCode MenuCommandRun = 607;
constexpr EventCode CurrentMenuItem = 608; // [CKZWS_MenuItemInfo]
// The current item's kind text names the other kind: a view makes the item again of it, in its place, and answers 1.
constexpr EventCode MenuObjectTypeChanged = 609;
constexpr EventCode MenuBulkChange = 610; // [BOOL: it has ended]
// The menu's look has changed. It is the event that follows an undo or a redo, after which the views lay the menu out
// again as well.
constexpr EventCode MenuAppearanceChanged = UndoOrRedoDone;
// The menu's style has changed, and with it the picture that each item shows. It comes before 1002.
constexpr EventCode MenuStyleChanged = 1003;
} // namespace event

struct MenuItemChange {
    CKZWS_MenuItemInfo* item;
    IKZ_String* property;
};

constexpr wchar_t kMenuSection[] = L"menu";

namespace menu_res {
constexpr UINT PainterMenu = 7505;
constexpr UINT PainterKeys = 6009;
constexpr UINT PainterIcon = 9003;
constexpr UINT ContextMenu = 1416;
constexpr UINT BarContextMenu = 6217; // the same commands, for the bar view
constexpr UINT SubmenuArrow = 6013;   // monochrome glyphs of 14 by 14 pixels
constexpr UINT CheckMark = 6211;
constexpr UINT GeneralPage = 6149;
constexpr UINT NameFixDialog = 7510;
} // namespace menu_res

namespace menu_general_page {
constexpr int Prefix = 7379;
} // namespace menu_general_page

// The dialog that asks for another name of a menu item; each reason is also the id of its label.
namespace menu_name_fix {
constexpr int ItemText = 7495;
constexpr int RefusedName = 7492;
constexpr int InvalidCharacter = 7491;
constexpr int DuplicateName = 7494;
constexpr int ReservedWord = 7501;
constexpr int Name = 7498;
constexpr int Help = 7377;
} // namespace menu_name_fix

} // namespace kz
