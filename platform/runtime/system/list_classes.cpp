// List boxes, drop-down list boxes, the list view and the tree view.
#include "kz/runtime/system_types.h"
#include "platform/runtime/system/control_rows.h"
#include "platform/runtime/windowhost/system_functions.h"

namespace kz::vm {
namespace {

using namespace systype;

// This yields four rows for use inside a braced list, and the prefix and group must be string
// literals because they are pasted. With "Large" and "Large Picture", the first row declares
// LargePictureName[] at place 1 of the group Large Picture, followed by width, height and mask
// colour at 2 to 4. The last row ends without a comma, so the place of use supplies it.
#define PICTURE_LIST_ROWS(prefix, group)                                                                               \
    {L"string " prefix "PictureName[]", IN_GROUP(group, 1)}, {L"integer " prefix "PictureWidth", IN_GROUP(group, 2)},  \
        {L"integer " prefix "PictureHeight", IN_GROUP(group, 3)},                                                      \
    {                                                                                                                  \
        L"long " prefix "PictureMaskColor = " SEE_THROUGH, IN_GROUP(group, 4) AS_COLOR                                 \
    }

// The brackets make this an array, one entry per item. It has a group to itself, apart from the
// general rows.
constexpr SystemProperty kItem{L"string Item[]", IN_GROUP("Items", 1)};
// Unlike the item texts, the picture indexes belong to no group.
constexpr SystemProperty kItemPictureIndex{L"integer ItemPictureIndex[]"};
// The two list boxes sort by this boolean. The list view and the tree view use SortType below
// instead, whose number is 46, and have DeleteItems at 20.
constexpr SystemProperty kSorted{L"boolean Sorted", GENERAL(20)};
constexpr SystemProperty kSortType{L"SortType SortType = Unsorted!", GENERAL(46)};
constexpr SystemProperty kEditLabels{L"boolean EditLabels", GENERAL(21)};
constexpr SystemProperty kDeleteItems{L"boolean DeleteItems", GENERAL(20)};
// The list view and the tree view share the rows from 32 on. The list view puts HeaderDragDrop at
// 34, between TrackSelect and FullRowSelect; the tree view has no header and leaves that number
// free.
constexpr SystemProperty kCheckboxes{L"boolean Checkboxes", GENERAL(32)};
constexpr SystemProperty kTrackSelect{L"boolean TrackSelect", GENERAL(33)};
constexpr SystemProperty kFullRowSelect{L"boolean FullRowSelect", GENERAL(35)};
constexpr SystemProperty kLayoutRtl{L"boolean LayoutRTL", GENERAL(71)};

// This class takes the font and colour rows separately rather than through kInputRows, which would
// also bring IMEMode, as nothing is typed into a plain list. VScrollBar is written out because it
// starts as true, whereas the shared kVScrollBar row gives no initial value; both use 23.
constexpr auto kListBox = Rows(kFontRows, kInputColorRows,
                               {
                                   kBorder,
                                   kHScrollBar,
                                   {L"boolean VScrollBar = true", GENERAL(23)},
                                   kSorted,
                                   {L"boolean MultiSelect", GENERAL(24)},
                                   kTabStop,
                                   kItem,
                                   kAccelerator,
                                   kBorderStyle,
                                   {L"boolean ExtendedSelect", GENERAL(25)},
                                   {L"boolean DisableNoScroll", GENERAL(26)},
                                   kRightToLeft,
                               });

// This list has an edit part, so it takes kInputRows, with IMEMode, and adds Text, Limit and
// AutoHScroll. AllowEdit has number 12 and so comes before Sorted at 20 and ShowList at 21. There
// is no TabStop or MultiSelect here, as in the list box.
constexpr auto kDropDownListBox = Rows(kInputRows, {
                                                       kText,
                                                       {L"boolean AllowEdit", GENERAL(12)},
                                                       {L"boolean AutoHScroll", GENERAL(24)},
                                                       kBorder,
                                                       kSorted,
                                                       {L"boolean ShowList", GENERAL(21)},
                                                       kHScrollBar,
                                                       {L"boolean VScrollBar = true", GENERAL(23)},
                                                       kLimit,
                                                       kItem,
                                                       kAccelerator,
                                                       kBorderStyle,
                                                       kRightToLeft,
                                                   });

// The drop-down picture list takes these rows as they are, and the picture list box takes them
// with transparency added. Each inherits Item and the rest from its own parent, so the indexes
// here go with the items declared there.
constexpr SystemProperty kItemPictures[] = {kItemPictureIndex, PICTURE_LIST_ROWS("", "Pictures")};
constexpr auto kPictureListBox = Rows(kItemPictures, {kTransparency});

// Three sets of pictures are declared, for large icons, small icons and states. Each set has its
// own group, so the numbers 1 to 4 can start afresh in each. ExtendedSelect has 24 here but 25 in
// the list box, so the two rows cannot be shared. View, with 45, is placed directly before
// SortType, with 46, although it is declared after it.
constexpr auto kListView = Rows(kInputRows, {
                                                kBorder,
                                                kAccelerator,
                                                kBorderStyle,
                                                {L"boolean AutoArrange", GENERAL(22)},
                                                {L"boolean ButtonHeader = true", GENERAL(23)},
                                                kDeleteItems,
                                                kEditLabels,
                                                {L"boolean ExtendedSelect", GENERAL(24)},
                                                {L"boolean FixedLocations", GENERAL(25)},
                                                {L"boolean ShowHeader = true", GENERAL(26)},
                                                {L"boolean LabelWrap = true", GENERAL(27)},
                                                {L"boolean Scrolling = true", GENERAL(28)},
                                                kHideSelection,
                                                {L"boolean Gridlines", GENERAL(31)},
                                                kCheckboxes,
                                                kTrackSelect,
                                                {L"boolean HeaderDragDrop", GENERAL(34)},
                                                kFullRowSelect,
                                                {L"boolean OneClickActivate", GENERAL(36)},
                                                {L"boolean TwoClickActivate", GENERAL(37)},
                                                {L"boolean UnderlineCold", GENERAL(38)},
                                                {L"boolean UnderlineHot", GENERAL(39)},
                                                kSortType,
                                                {L"ListViewView View = LargeIcons!", GENERAL(45)},
                                                kItem,
                                                kItemPictureIndex,
                                                PICTURE_LIST_ROWS("Large", "Large Picture"),
                                                PICTURE_LIST_ROWS("Small", "Small Picture"),
                                                PICTURE_LIST_ROWS("State", "State"),
                                                kRightToLeft,
                                                kLayoutRtl,
                                            });

// The tree has one set of item pictures and one of state pictures, and no Item array.
// DisableDragDrop starts as true, so dragging has to be turned on by clearing it. Numbers 36 and
// 37 mean SingleExpand and GlintTips here, but the click activation rows in the list view, so they
// are written out in both classes.
constexpr auto kTreeView = Rows(kInputRows, {
                                                kBorder,
                                                kAccelerator,
                                                kBorderStyle,
                                                {L"integer Indent", GENERAL(47)},
                                                kEditLabels,
                                                kDeleteItems,
                                                {L"boolean HasButtons = true", GENERAL(22)},
                                                {L"boolean HasLines = true", GENERAL(23)},
                                                {L"boolean LinesAtRoot", GENERAL(24)},
                                                {L"boolean DisableDragDrop = true", GENERAL(25)},
                                                kHideSelection,
                                                kCheckboxes,
                                                kTrackSelect,
                                                kFullRowSelect,
                                                {L"boolean SingleExpand", GENERAL(36)},
                                                {L"boolean GlintTips = true", GENERAL(37)},
                                                kSortType,
                                                PICTURE_LIST_ROWS("", "Pictures"),
                                                PICTURE_LIST_ROWS("State", "State"),
                                                kRightToLeft,
                                                kLayoutRtl,
                                            });

// The list box uses this string, and the picture list box relies on its parent for it. The
// drop-down list reports modified in place of doubleclicked, so it has its own string in the
// table.
constexpr wchar_t kListEvents[] = L"selectionchanged kzm_selchange; doubleclicked kzm_doubleclicked";

} // namespace

// As with the controls, the table is built on the first call and the view returned stays valid
// until the program ends.
std::span<const SystemClass> ListClasses()
{
    // ListFunctions() goes to three classes and TreeFunctions() to the tree view; these calls are
    // why the table is a local static and not constexpr. The two picture classes give only their
    // added rows and stand after the parents they name. The event selectionchanged does not have
    // the same id everywhere: the list boxes use kzm_selchange and the tree view
    // kzm_treeselchange, so code that handles the message must tell them apart.
    static const SystemClass classes[] = {
        {ListBox, L"listbox", DragObject, kListBox, kListEvents, ListFunctions()},
        {PictureListBox, L"picturelistbox", ListBox, kPictureListBox},
        {DropDownListBox, L"dropdownlistbox", DragObject, kDropDownListBox,
         L"selectionchanged kzm_selchange; modified kzm_modified", ListFunctions()},
        {DropDownPictureListBox, L"dropdownpicturelistbox", DropDownListBox, kItemPictures},
        {ListView, L"listview", DragObject, kListView, L"itemchanged kzm_itemchanged; doubleclicked kzm_doubleclicked",
         ListFunctions()},
        {TreeView, L"treeview", DragObject, kTreeView,
         L"selectionchanged kzm_treeselchange; doubleclicked kzm_doubleclicked", TreeFunctions()},
    };
    return classes;
}

} // namespace kz::vm
