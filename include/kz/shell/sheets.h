#pragma once

// Sheets: the MDI children in which painters live. The shell owns the sheet; the painter owns the work window in it.

#include "kz/shell/context.h"
#include "kz/shell/messages.h"

namespace kz {

struct tagMicroBar;

// A sheet's kind, which is also the set of its toolbars and its entry among the painters' help names. msg::FindPainter
// asks for the painter of a sheet of a kind.
enum class SheetKind : WORD {
    // A sheet of the hosted modes, which has no toolbars of its own.
    None = 0,
    Frame = 1000,
    NoToolbars = 1001,
    Application = 1003,
    Ravelin = 1006,
    Report = 1007,
    Form = 1010,
    Menu = 1013,
    Function = 1015,
    Debugger = 1017,
    FileEditor = 1018,
    SourceEditor = 1052,
    VisualUserObject = 1036,
    Window = 1037,
    Structure = 1047,
    NonVisualUserObject = 1048,
    Html = 1049,
    WebPage = 1054,
    Plugin = 1055,
    // The SQL painter's design and its text, and the toolbars of its design by the statement it paints.
    SqlDesign = 1028,
    SqlSyntax = 1039,
    SqlDeclareCursor = 1019,
    SqlFetchCursor = 1020,
    SqlUpdateCursor = 1021,
    SqlDeleteCursor = 1022,
    SqlSingletonSelect = 1023,
    SqlInsert = 1024,
    SqlUpdate = 1025,
    SqlDelete = 1026,
    SqlView = 1027,
    SqlNestedSelect = 1029,
    SqlUnionMember = 1030,
    SqlDeclareProcedure = 1031,
    SqlFetchProcedure = 1032,
    SqlQuery = 1033,
    SqlScript = 1038,
};

// The number that a message carries.
constexpr WORD Number(SheetKind kind)
{
    return static_cast<WORD>(kind);
}

constexpr int kSheetToolbarCount = 9;
constexpr int kExplicitBackground = -1;

// A painter's menu resource has only the painter's own popups. The shell appends Run, Tools, Window and Help, and
// replaces three placeholders in the File popup:
//
//     POPUP "&File"
//     BEGIN
//         MENUITEM "G1", 104              // New, Inherit, Open, Run/Preview
//         MENUITEM "&Close", 2290
//         MENUITEM "&Save", 1452
//         MENUITEM "G2", 105              // Open Workspace ..., between separators
//         MENUITEM "G3", 106              // Printer Setup, the recent lists, Exit
//     END
//
// Key names are written into the items from the accelerator tables.
struct tagSheetCreate {
    const wchar_t* title;
    UINT menuId;
    UINT secondMenuId;
    UINT acceleratorId;
    // A COLOR_ index, or kExplicitBackground for backgroundColor.
    int backgroundIndex;
    // One less than the size of the block that KZ_WorkData gives.
    UINT workDataSize;
    WNDPROC procedure;
    HINSTANCE instance;
    SheetKind kind;
    COLORREF backgroundColor;
    UINT iconId;
};

// Window word 0 of a sheet.
struct tagSheet {
    tagThis* context;
    wchar_t className[32];
    HWND window;
    HWND linkedChild;
    HWND linkedParent;
    SheetKind kind;
    WORD toolbarSet;
    WORD toolbars[kSheetToolbarCount];
    HICON icon;
    HICON smallIcon;
    HMENU menu;
    HMENU secondMenu;
    UINT acceleratorId;
    // The table in effect, and the painter's own. The sheet destroys both.
    HACCEL accelerators;
    HACCEL builtInAccelerators;
    HBRUSH background;
    BOOL inPlace;
    UINT workDataSize;
    void* workData;
    wchar_t workClassName[32];
    HWND workWindow;
    WNDPROC procedure;
    tagMicroBar* microBar;
    HINSTANCE instance;
    HWND savedFocus;
    // The dock manager, for a docked sheet.
    IUnknown* dockSite;
    BOOL destroyed;
    LOGFONTW styleFont;
    BOOL usesPrinterFonts;
};

// These answer the work window, whose parent is the sheet; null after telling the user why no sheet may open now.
KZ_API HWND KZ_SheetCreateEx(tagThis* context, const tagSheetCreate* request);
KZ_API HWND KZ_SheetCreate(tagThis* context, const wchar_t* title, UINT menuId, UINT acceleratorId, int backgroundIndex,
                           UINT workDataSize, WNDPROC procedure, HINSTANCE instance);
// The system tree's pane.
KZ_API HWND KZ_SheetCreateDock(tagThis* context, const tagSheetCreate* request);

KZ_API LRESULT CALLBACK KZ_SheetWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API LRESULT CALLBACK KZ_WorkWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The work window's word 0, which the painter may overwrite.
KZ_API void* KZ_WorkData(tagThis* unused, HWND workWindow);

// The first nonzero answer of the open painters. KZ_SheetQuery passes only the low word of wParam; KZ_SheetQueryTarget
// asks only the sheets of this context.
KZ_API LRESULT KZ_SheetQuery(tagThis* context, UINT message, WPARAM wParam);
KZ_API LRESULT KZ_SheetQueryEx(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API LRESULT KZ_SheetQueryTarget(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam);

// Given the work window.
KZ_API HMENU KZ_SheetGetMenu(tagThis* context, HWND workWindow);
KZ_API BOOL KZ_SheetIsActive(HWND workWindow);
KZ_API BOOL KZ_SheetIsInPlace(HWND workWindow);
KZ_API BOOL KZ_SheetSetMenu(tagThis* context, HWND workWindow, HINSTANCE instance, UINT menuId, UINT acceleratorId);
KZ_API void KZ_SheetUpdateMenu(tagThis* context, HWND workWindow, HMENU menu, HACCEL accelerators);

// Given the sheet window. All answer null or 0 for a window that is no sheet.
KZ_API tagSheet* KZ_GetSheet(HWND sheet);
KZ_API HMENU KZ_GetSheetMenu(HWND sheet);
KZ_API HINSTANCE KZ_GetSheetInst(HWND sheet);
KZ_API void KZ_SheetMinimize(tagThis* context, HWND sheet);
KZ_API LRESULT KZ_SheetRestore(tagThis* context, HWND sheet);

} // namespace kz
