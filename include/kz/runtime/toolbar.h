#pragma once

// The toolbar engine: toolbars that dock around a frame's client window or float, and the pictures of commands.

#include "kz/runtime/commands.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace kz {

struct ob_this;

struct fn_toolthis;

// What msg::ToolbarCommands asks for besides the default commands of a sheet's toolbar kinds 0 to 8.
namespace toolbar {
constexpr WPARAM MainBar = 0; // the first of a sheet's kinds, which every painter answers
constexpr WPARAM StyleBar = 8;
constexpr WPARAM FirstFrameKind = 12;
constexpr WPARAM LastFrameKind = 15;
constexpr WPARAM Palette = 16;     // all that the user may put on a toolbar
constexpr WPARAM Placeholder = 17; // the one command that stands for cmd::Placeholder
constexpr WPARAM Picture = 18;     // lParam is a command; answer the one whose picture it shows, or 0
} // namespace toolbar

// The answer to msg::ToolbarCommands. The shell's buffer is zeroed and holds kMaxToolbarAnswer ids of 16 bits.
constexpr size_t kMaxToolbarAnswer = 255;

inline LRESULT AnswerToolbarCommands(LPARAM buffer, std::span<const CommandId> commands)
{
    const size_t count = std::min(commands.size(), kMaxToolbarAnswer);
    std::copy_n(commands.begin(), count, reinterpret_cast<WORD*>(buffer));
    return static_cast<LRESULT>(count);
}

// 0 is no toolbar.
using ToolbarId = WORD;

enum class ToolbarDock : WORD { Left, Top, Right, Bottom, Floating };

namespace button_state {
constexpr UINT Normal = 0;
// Passed to vm_ToolbarSetState it changes nothing, and is answered while a button is sending that command.
constexpr UINT Sending = 1;
constexpr UINT Disabled = 2;
constexpr UINT Checked = 4;
} // namespace button_state

struct ToolbarPlace {
    BOOL visible;
    ToolbarDock dock;
    // Where it was docked before it floated.
    ToolbarDock previousDock;
    // Pixels from the start of its row.
    int offset;
    // Counted from the frame's edge; -1 for a new row.
    int row;
    POINT floatPosition;
    SIZE floatSize;
};
static_assert(sizeof(ToolbarPlace) == 32);

// The records that the shell hands the manager have a fixed, packed layout.
#pragma pack(push, 2)
struct KZ_ToolbarInfo {
    WORD set;
    WORD kind;
    // The frame, or the work window of a sheet.
    HWND owner;
    ToolbarPlace place;
    const wchar_t* title;
    WORD version; // kToolbarInfoVersion
    BOOL fromPlugin;
};
#pragma pack(pop)
static_assert(offsetof(KZ_ToolbarInfo, owner) == 4 && offsetof(KZ_ToolbarInfo, place) == 4 + sizeof(void*)
              && offsetof(KZ_ToolbarInfo, title) == 36 + sizeof(void*)
              && offsetof(KZ_ToolbarInfo, version) == 36 + 2 * sizeof(void*)
              && offsetof(KZ_ToolbarInfo, fromPlugin) == 38 + 2 * sizeof(void*)
              && sizeof(KZ_ToolbarInfo) == 42 + 2 * sizeof(void*));
constexpr WORD kToolbarInfoVersion = 2;

enum class ToolbarControlType : WORD { Window = 1, Palette = 2, Color = 3, ChangePalette = 4 };

#pragma pack(push, 2)
struct KZ_ToolbarControlRow {
    ToolbarControlType type;
    WORD command;
    const wchar_t* className;
    DWORD style;
    int width;
    int height;
    // The command that a palette shows at first.
    WORD textCommand;
    int entryCount;
    int columns;
    const WORD* entries;
};
#pragma pack(pop)
static_assert(offsetof(KZ_ToolbarControlRow, className) == 4
              && offsetof(KZ_ToolbarControlRow, style) == 4 + sizeof(void*)
              && offsetof(KZ_ToolbarControlRow, textCommand) == 16 + sizeof(void*)
              && offsetof(KZ_ToolbarControlRow, entryCount) == 18 + sizeof(void*)
              && offsetof(KZ_ToolbarControlRow, entries) == 26 + sizeof(void*)
              && sizeof(KZ_ToolbarControlRow) == 26 + 2 * sizeof(void*));

// The engine reports to the frame with WM_COMMAND: the notification in the high word of wParam, a value in the low
// word.
enum class ToolbarNotification : WORD {
    // The value is the toolbar.
    Placed = 100,
    LastPlacement = 106,
    DragStarted = 107,
    DragEnded = 108,
    Customize = 109,
    OpenDialog = 112,
    // The value is the new setting.
    ShowText = 110,
    ShowTips = 113,
    // The value is a ToolbarMenuHelp.
    MenuHelp = 111,
    NewToolbar = 114,
    // As WM_NOTIFY, with a ToolbarDropDown.
    DropDown = 115,
};

enum class ToolbarMenuHelp : WORD { None, ShowToolbar, Move, Customize, ShowText, NewToolbar, ShowTips };

struct ToolbarDropDown {
    // idFrom is the item.
    NMHDR header;
    // On the screen.
    RECT button;
    ToolbarDock dock;
};

// The WM_NOTIFY of a colour button, which the frame hands to the active sheet.
struct ToolbarColorChoice {
    static constexpr UINT kCode = static_cast<UINT>(-1001);

    // idFrom is the button.
    NMHDR header;
    // A colour value of the runtime.
    COLORREF color;
};

struct ToolbarPaletteEntry {
    CommandId command;
    // "Short text,Tip"
    const wchar_t* text;
};

// Takes the docked tool windows out of the area that the toolbars leave; the client window gets the rest.
using ToolbarLayoutHook = void (*)(void* data, RECT* area);

KZ_API fn_toolthis* vm_ToolbarCreate(HWND frame, HWND client, int statusHeight);
KZ_API void vm_ToolbarDestroy(fn_toolthis* manager);

// The options of a manager, which vm_SetObjectFlags sets.
namespace toolbar_option {
// The frame understands the manager's notifications (WM_COMMAND with a ToolbarNotification as its code): a manager
// without it keeps them to itself, as a host's window would take them for commands of its own.
constexpr UINT NotifiesFrame = 0x1;
} // namespace toolbar_option
// Replaces the manager's options; answers the previous ones.
KZ_API UINT vm_SetObjectFlags(fn_toolthis* manager, UINT options);
KZ_API void vm_ToolbarSetLayoutHook(fn_toolthis* manager, ToolbarLayoutHook hook, void* data);
KZ_API void vm_ToolbarSetStatusHeight(fn_toolthis* manager, int height);

// Lays the whole frame out. These three allow a null manager.
KZ_API void vm_ToolbarLayout(fn_toolthis* manager);
// Gives the buttons the states of their items in the frame's menu, which with `askMenu` is first sent WM_INITMENU.
KZ_API void vm_ToolbarRefresh(fn_toolthis* manager, BOOL askMenu);
// Menus that keep commands of the frame which the menu bar of a sheet may leave out: a button whose command is not in
// the bar takes the state of its item there. Null or a count of 0 forgets them; the caller keeps them.
KZ_API void vm_ToolbarSetCommandMenus(fn_toolthis* manager, const HMENU* menus, int count);
// The frame became active or inactive, and floating toolbars with it.
KZ_API void vm_ToolbarActivate(fn_toolthis* manager, BOOL active);
// The frame's toolbars always show, and so do those of an owner attached with `always`; of the others, only those of
// the owner attached last without it.
KZ_API void vm_ToolbarAttach(fn_toolthis* manager, HWND owner, BOOL always);

// Appearance. A null face or a height of 0 keeps the engine's own. Buttons that show their text make room for
// `sample`; null keeps the sample given before, and with none they make room for eight letters.
KZ_API void vm_ToolbarSetFont(fn_toolthis* manager, const wchar_t* face, int height, const wchar_t* sample);
KZ_API void vm_ToolbarShowText(fn_toolthis* manager, BOOL show);
KZ_API BOOL vm_ToolbarGetShowText(fn_toolthis* manager);
KZ_API void vm_ToolbarShowTips(fn_toolthis* manager, BOOL show);
KZ_API BOOL vm_ToolbarGetShowTips(fn_toolthis* manager);
// Flat buttons on a shaded ground, in place of raised ones.
KZ_API void vm_ToolbarSetContemporary(fn_toolthis* manager, COLORREF background, COLORREF hotlight);
// The font of the flat buttons' labels; until it is set they take the manager's.
KZ_API void vm_ToolbarSetContemporaryFont(fn_toolthis* manager, const wchar_t* face, int height);
KZ_API void vm_ToolbarGetButtonSize(fn_toolthis* manager, SIZE* size);
// A picture of the button, which the caller deletes. `picture`, when given, is drawn in place of the command's.
KZ_API HBITMAP vm_ToolbarButtonBitmap(fn_toolthis* manager, CommandId command, const wchar_t* text, HBITMAP picture);

// Toolbars.
KZ_API ToolbarId vm_ToolbarAddBar(fn_toolthis* manager, const KZ_ToolbarInfo* info);
KZ_API void vm_ToolbarRemoveBar(fn_toolthis* manager, ToolbarId toolbar);
// Answers how many the owner had.
KZ_API int vm_ToolbarRemoveBarsOf(fn_toolthis* manager, HWND owner);
// The title stays the engine's.
KZ_API BOOL vm_ToolbarGetInfo(fn_toolthis* manager, ToolbarId toolbar, KZ_ToolbarInfo* info);
// The toolbars of the frame and of the attached owner.
KZ_API ToolbarId vm_ToolbarFirstBar(fn_toolthis* manager);
KZ_API ToolbarId vm_ToolbarNextBar(fn_toolthis* manager, ToolbarId previous);
KZ_API HWND vm_ToolbarGetWindow(fn_toolthis* manager, ToolbarId toolbar);
KZ_API void vm_ToolbarShowBar(fn_toolthis* manager, ToolbarId toolbar, BOOL show);
KZ_API void vm_ToolbarDock(fn_toolthis* manager, ToolbarId toolbar, ToolbarDock dock);
// The floating size of the toolbar's set: its items wrap within the width (0 for the engine's own), and its window,
// when it floats, fits them at once.
KZ_API void vm_ToolbarSizeFloating(fn_toolthis* manager, ToolbarId toolbar, SIZE floatSize);
KZ_API void vm_ToolbarSetBarSet(fn_toolthis* manager, ToolbarId toolbar, WORD set);
// An unavailable toolbar neither shows nor is listed.
KZ_API void vm_ToolbarSetBarAvailable(fn_toolthis* manager, ToolbarId toolbar, BOOL available);
// An unavailable item of a toolbar takes no room there and cannot be pressed; items are available when added.
KZ_API void vm_ToolbarSetItemAvailable(fn_toolthis* manager, ToolbarId toolbar, CommandId command, BOOL available);
KZ_API void vm_ToolbarClearBar(fn_toolthis* manager, ToolbarId toolbar);

// Items. `text` is "Short text,Tip". The toolbar shows them at the next layout.
KZ_API void vm_ToolbarAddButton(fn_toolthis* manager, ToolbarId toolbar, CommandId command, const wchar_t* text);
KZ_API void vm_ToolbarAddPictureButton(fn_toolthis* manager, ToolbarId toolbar, CommandId command, const wchar_t* text,
                                       const wchar_t* picturePath);
// With a picture of 16 by 16 pixels that the caller keeps.
KZ_API void vm_ToolbarAddBitmapButton(fn_toolthis* manager, ToolbarId toolbar, CommandId command, const wchar_t* text,
                                      HBITMAP picture);
KZ_API void vm_ToolbarAddControl(fn_toolthis* manager, ToolbarId toolbar, const KZ_ToolbarControlRow* row,
                                 const wchar_t* text);

// The items of one owner's toolbars, or of all when the owner is null.
KZ_API UINT vm_ToolbarGetState(fn_toolthis* manager, HWND owner, CommandId item);
KZ_API UINT vm_ToolbarSetState(fn_toolthis* manager, HWND owner, CommandId item, UINT state);
KZ_API void vm_ToolbarReplaceItem(fn_toolthis* manager, HWND owner, CommandId oldCommand, CommandId newCommand,
                                  const wchar_t* text);
KZ_API void vm_ToolbarSetItem(fn_toolthis* manager, HWND owner, CommandId item, CommandId command, const wchar_t* text);
KZ_API void vm_ToolbarSetColors(fn_toolthis* manager, HWND owner, CommandId item, COLORREF color);
// Presses the owner's button for the command; false when it has no enabled one.
KZ_API BOOL vm_ToolbarCommand(fn_toolthis* manager, HWND owner, CommandId command);
// The windows of the owner's controls with that id, one by one.
KZ_API HWND vm_ToolbarFirstWindow(fn_toolthis* manager, HWND owner, CommandId control);
KZ_API HWND vm_ToolbarNextWindow(fn_toolthis* manager, HWND owner, CommandId control);

// The frame's answers to a ToolbarDropDown. Each shows a grid at the button, and returns when it has closed.
KZ_API void vm_ToolbarDropColors(fn_toolthis* manager, const ToolbarDropDown* request);
// A palette of its own, known by its name (at most 10 characters, the window's text), that holds the colours too.
KZ_API void vm_ToolbarDropNamedPalette(fn_toolthis* manager, const ToolbarDropDown* request, const wchar_t* name);
KZ_API void vm_ToolbarDropPalette(fn_toolthis* manager, const ToolbarDropDown* request,
                                  const ToolbarPaletteEntry* entries, int count, int columns);

// A command's picture has the command's id. The kinds of object have these.
namespace picture {
constexpr UINT Library = 4011;
constexpr UINT SelectedLibrary = 4060;
constexpr UINT Application = 4500;
constexpr UINT UserObject = 4501;
constexpr UINT Ravelin = 4502;
constexpr UINT Window = 4503;
constexpr UINT Menu = 4504;
constexpr UINT Structure = 4505;
constexpr UINT Function = 4506;
constexpr UINT Pipeline = 4508;
constexpr UINT Query = 4509;
constexpr UINT Project = cmd::ProjectPainter;
constexpr UINT NotFound = 4510;
} // namespace picture

// Commands that lend only their pictures, to the buttons that earlier releases kept under other ids.
namespace lent_picture {
constexpr CommandId New = 4000;
constexpr CommandId Open = 4002;
constexpr CommandId Save = 4028;
constexpr CommandId Cut = 4029;
constexpr CommandId Copy = 4030;
constexpr CommandId Paste = 4031;
constexpr CommandId Undo = 4032;
constexpr CommandId InsertItem = 4034;
constexpr CommandId DeleteItem = 4035;
constexpr CommandId Close = 4038;
constexpr CommandId DefaultScript = 4228;
constexpr CommandId Script = 4229;
constexpr CommandId Options = 1336;
} // namespace lent_picture

// The SQL painter's own toolbar commands, whose pictures the engine keeps under the commands' ids as for every other
// command: selecting tables and joining them, variables, values, cursors, procedures and their parameters, opening
// a query, previewing, and the Return button in each of its forms.
namespace sql_picture {
constexpr CommandId Preview = 1746;
constexpr CommandId ReturnToQuery = 2008;
constexpr CommandId SelectTables = 2122;
constexpr CommandId Joins = 2128;
constexpr CommandId ReturnClose = 2138;
constexpr CommandId IntoVariables = 2140;
constexpr CommandId ColumnValues = 2142;
constexpr CommandId Cursors = 2144;
constexpr CommandId ReturnToPainter = 2146;
constexpr CommandId ReturnToScript = 2148;
constexpr CommandId ReturnToCursor = 2150;
constexpr CommandId ReturnToSelect = 2152;
constexpr CommandId ReturnToView = 2154;
constexpr CommandId ReturnToInsert = 2156;
constexpr CommandId Parameters = 2160;
constexpr CommandId ReturnToDelete = 2162;
constexpr CommandId ReturnToNestedSelect = 2164;
constexpr CommandId ReturnToUnion = 2166;
constexpr CommandId ReturnToUpdate = 2168;
constexpr CommandId Procedures = 2170;
constexpr CommandId ReturnToSingleton = 2172;
constexpr CommandId ReturnCreateView = 2174;
constexpr CommandId ReturnToPipeline = 2176;
constexpr CommandId OpenQuery = 2178;
} // namespace sql_picture

// The command's picture id, 0 when it has no picture.
KZ_API UINT vm_CommandPictureId(UINT command);
// What a menu item or a button shows beside its command: the command's own picture, never one that only lends its id,
// which other commands may have as their own. Null when it has none; the picture stays the engine's.
KZ_API HICON vm_CommandPicture(UINT command);
// The picture at 16 by 16, which stays the engine's; null when there is none.
KZ_API HICON vm_PictureIcon(UINT pictureId);
// A picture file or a system icon that a menu item names, at the same size. The caller destroys it. Null when there is
// none.
KZ_API HICON vm_LoadToolbarPicture(ob_this* session, const wchar_t* name);
// The 16-bit id of a stock picture ("Save!"), 0 when the name is none: the ...Id forms take the name as it is written,
// the ...IdEx forms in any case. A bitmap id is a picture of the runtime's own (vm_PictureIcon); an icon id is the
// system's (IDI_APPLICATION ...).
KZ_API WORD vm_StockBitmapId(const wchar_t* name);
KZ_API WORD vm_StockBitmapIdEx(const wchar_t* name);
KZ_API WORD vm_StockIconId(const wchar_t* name);
KZ_API WORD vm_StockIconIdEx(const wchar_t* name);
// A stock icon or an icon file, at the given size (0 for the icon's own). `window` is reserved (null). The caller
// destroys it; null when there is none.
KZ_API HICON vm_LoadIconPicture(ob_this* session, HWND window, const wchar_t* name, int width, int height);
// A picture file as a 32-bit bitmap of its own size, looked for as the controls look for theirs. `window` and `flags`
// are reserved (null, 0). The caller deletes it; null when the file cannot be loaded.
KZ_API HBITMAP vm_LoadBitmapPicture(ob_this* session, HWND window, const wchar_t* name, UINT flags);

} // namespace kz
