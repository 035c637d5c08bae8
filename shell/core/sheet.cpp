// Making, activating and freeing sheets.

#include "shell/core/sheet.h"

#include "kz/runtime/toolbar.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/docking.h"
#include "kz/shell/help.h"
#include "kz/shell/settings.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/core/frame_window.h"
#include "shell/core/resource_monitor.h"
#include "shell/core/texts.h"
#include "shell/toolbars/sheet_toolbars.h"
#include "shell/util/micro_help.h"
#include "shell/workspace/commands.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr UINT kTickTime = 50;
constexpr UINT kReportingTickTime = 500;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// Set by SetPendingSheetPlacement and used up by the next KZ_SheetCreateEx, whether or not that
// sheet opens.
std::optional<WINDOWPLACEMENT> g_pendingPlacement;

// Makes the checks in turn and shows the message of the first that fails. The last one asks the
// resource monitor: any nonzero answer refuses the sheet, including the 2 of a monitor that did
// not answer in time, while a missing monitor gives 0 and lets it open.
bool MayOpenSheet(tagThis* context)
{
    if (AreTooManyToolbarsOpen())
        MessageBoxW(nullptr, LoadText(text::TooManyObjects).c_str(), LoadText(text::WarningCaption).c_str(),
                    MB_ICONWARNING | MB_TASKMODAL);
    else if (KZ_SheetQuery(context, msg::FindPainter, Number(SheetKind::Debugger)))
        ShowError(context, text::DebuggerActive);
    else if (KZ_SysQueryResourceMonitor(0))
        ShowError(context, text::ResourcesLow);
    else
        return true;
    return false;
}

// Each sheet has classes of its own, for its icon and its background.
void RegisterNumberedClass(WNDCLASSEXW description, const wchar_t* format, wchar_t (&name)[32])
{
    // One counter serves sheet and work classes, so the numbers can alternate, as in kzsheet1 and
    // kzwork2.
    static int s_lastNumber = 0;
    description.cbSize = sizeof description;
    description.hInstance = ThisModule();
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.lpszClassName = name;
    // A name still registered makes it try the next number; any other failure ends the loop.
    do {
        CopyText(name, Format(format, ++s_lastNumber));
    } while (!RegisterClassExW(&description) && GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
}

tagSheet* NewSheet(tagThis* context, const tagSheetCreate& request, COLORREF background, UINT classStyle)
{
    // The block has to come zero-filled: fields not set here, such as dockSite, are tested for
    // null later.
    auto* sheet = static_cast<tagSheet*>(shr_MemAlloc(context->heap, sizeof(tagSheet)));
    sheet->context = context;
    sheet->background = CreateSolidBrush(background);
    sheet->workDataSize = request.workDataSize + 1;
    sheet->procedure = request.procedure;
    sheet->instance = request.instance;
    // An id of 0 gives a null name, no icon is loaded, and the class falls back to the frame's
    // icons. LoadIconW returns a shared icon and LoadImageW here one of the sheet's own, which is
    // why FreeSheet destroys only the small one.
    if (const auto icon = MAKEINTRESOURCEW(request.iconId)) {
        sheet->icon = LoadIconW(request.instance, icon);
        sheet->smallIcon = static_cast<HICON>(LoadImageW(
            request.instance, icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    RegisterNumberedClass({.style = classStyle,
                           .lpfnWndProc = KZ_SheetWnd,
                           .cbWndExtra = 2 * sizeof(LONG_PTR),
                           .hIcon = sheet->icon ? sheet->icon : context->frameBlock->largeIcon,
                           .hIconSm = sheet->smallIcon ? sheet->smallIcon : context->frameBlock->smallIcon},
                          L"kzsheet%d", sheet->className);
    return sheet;
}

// With id 0 an empty menu takes the frame's menus. sheet.kind must be set before the call, because
// it is passed on to KZ_SheetAppendFrameMenus.
HMENU LoadSheetMenu(const tagSheet& sheet, HINSTANCE instance, UINT id)
{
    const HMENU menu = id ? LoadMenuW(instance, MAKEINTRESOURCEW(id)) : CreateMenu();
    if (menu) {
        KZ_SheetAppendFrameMenus(sheet.context, menu, sheet.kind);
        shr_MenuSetStyleName(menu, nullptr);
    }
    return menu;
}

// A table of the sheet's own: sheets that shared the resource's would destroy it under each other.
HACCEL CopyAccelerators(HACCEL table)
{
    std::vector<ACCEL> keys(CopyAcceleratorTableW(table, nullptr, 0));
    const int count = CopyAcceleratorTableW(table, keys.data(), static_cast<int>(keys.size()));
    return count > 0 ? CreateAcceleratorTableW(keys.data(), count) : nullptr;
}

UniqueAccelerators LoadKeys(HINSTANCE instance, UINT id)
{
    return UniqueAccelerators(id ? LoadAcceleratorsW(instance, MAKEINTRESOURCEW(id)) : nullptr);
}

// Replaces both of the sheet's tables with copies; the caller keeps its own. The old ones are held
// until the function ends, so the table in sheetAccelerators is not destroyed before the active
// sheet's entry points to the new one.
void SetKeys(tagSheet& sheet, HACCEL table)
{
    const UniqueAccelerators current(std::exchange(sheet.accelerators, CopyAccelerators(table)));
    const UniqueAccelerators builtIn(std::exchange(sheet.builtInAccelerators, CopyAccelerators(table)));
    KZ_LoadAccelerators(sheet.context, &sheet);
    if (sheet.window && sheet.window == RootContext(sheet.context)->hwndActiveSheet)
        sheet.context->sheetBlock->sheetAccelerators = sheet.accelerators;
}

// Swaps menu and keys. The old menu is released after the new one is on its way to the frame, and
// not at all when both are the same.
void Install(tagSheet& sheet, HMENU menu, HACCEL keys)
{
    const HMENU previous = std::exchange(sheet.menu, menu);
    SetKeys(sheet, keys);
    if (KZ_SheetIsActive(sheet.workWindow))
        ShowMenuBar(sheet.context, menu);
    if (previous != menu)
        ReleaseMenu(sheet.context, previous);
}

HWND CreateChildOfFrame(const MDICREATESTRUCTW& creation, UINT_PTR id)
{
    const tagThis* context = FromParam<tagSheet>(creation.lParam)->context;
    // The creation struct itself goes in as the parameter, as the MDI client does for its
    // children, so the window procedure finds the sheet in the same place for both kinds.
    return CreateWindowExW(0, creation.szClass, creation.szTitle, kChildStyle, creation.x, creation.y, creation.cx,
                           creation.cy, context->hwndFrame, FromParam<HMENU__>(id), context->resInstance,
                           const_cast<MDICREATESTRUCTW*>(&creation));
}

// The panes and toolbars may leave less room than when the sheet was put away: a sheet that filled the room then fills
// it now, and goes on following it.
void PlaceReopenedSheet(HWND window, WINDOWPLACEMENT placement)
{
    RECT& normal = placement.rcNormalPosition;
    const RECT area = ClientRect(GetParent(window));
    // True when the saved rectangle covers the whole area. With an area of 800 by 600, a sheet
    // saved at 1000 by 700 from the corner becomes 800 by 600, while one saved as 100, 100, 500,
    // 400 is kept.
    if (RECT covered{}; IntersectRect(&covered, &normal, &area) && EqualRect(&covered, &area))
        normal = area;
    SetWindowPlacement(window, &placement);
}

HWND CreateSheetWindow(tagSheet& sheet, const wchar_t* title)
{
    const tagThis* root = RootContext(sheet.context);
    const bool isChild = root->InMode(mode::ChildSheets);
    MDICREATESTRUCTW creation = {sheet.className, OrEmpty(title), root->resInstance, CW_USEDEFAULT,  CW_USEDEFAULT,
                                 CW_USEDEFAULT,   CW_USEDEFAULT,  WS_CLIPCHILDREN,   AsParam(&sheet)};
    // With Layer on, as by default, the sheet fills the parent's client area; its left and top are
    // 0, so right and bottom are width and height. Otherwise the CW_USEDEFAULT values stay.
    if (const RECT area = ClientRect(isChild ? root->hwndFrame : root->hwndClient); SettingInt(L"Layer", 1))
        std::tie(creation.x, creation.y, creation.cx, creation.cy) = std::tuple(0, 0, area.right, area.bottom);
    if (IsZoomed(root->hwndActiveSheet) || root->InMode(mode::SingleSheet))
        creation.style |= WS_MAXIMIZE;
    if (isChild)
        return CreateChildOfFrame(creation, 0);
    return FromParam<HWND__>(SendMessageW(root->hwndClient, WM_MDICREATE, 0, AsParam(&creation)));
}

// In the sheet, or in a toolbar or pane.
bool MayHoldFocusFor(const tagSheet& sheet, HWND window)
{
    const tagThis* context = sheet.context;
    // A window inside the MDI client belongs to another sheet unless the first tests matched; what
    // is left of the frame's children are bars and panes.
    return window == sheet.window || IsChild(sheet.window, window)
           || (IsChild(context->hwndFrame, window) && window != context->hwndClient
               && !IsChild(context->hwndClient, window));
}

} // namespace

void ShowMenuBar(const tagThis* context, HMENU menu)
{
    PostMessageW(context->hwndClient, WM_MDISETMENU, AsParam(menu), AsParam(context->frameBlock->windowMenu));
    PostMessageW(context->hwndFrame, msg::ShowShortcuts, 0, 0);
}

// A menu still in the frame's bar must not be taken apart yet. The posted message reaches the
// frame after a WM_MDISETMENU that ShowMenuBar posted earlier, so the new menu is in place by
// then. Null is ignored.
void ReleaseMenu(tagThis* context, HMENU menu)
{
    if (menu && menu == GetMenu(context->hwndFrame))
        PostMessageW(context->hwndFrame, msg::SheetMenuUnused, 0, AsParam(menu));
    else if (menu)
        KZ_SheetRemoveFrameMenus(context, menu);
}

// Every context gets the same handle, so it does not matter through which one the active sheet is
// read; null means none.
void SetActiveSheet(tagThis* context, HWND window)
{
    for (tagThis* each : AllContexts())
        each->hwndActiveSheet = window;
    KZ_SysSetMainWindow(context->services, window);
}

// Makes a sheet and returns its work window, or null when a check refuses it or when it did not
// survive its own creation. Record, menu and keys are complete before the window is created,
// because creation already reaches the window procedure with the sheet.
HWND KZ_SheetCreateEx(tagThis* context, const tagSheetCreate* request)
{
    const std::optional<WINDOWPLACEMENT> placement = std::exchange(g_pendingPlacement, std::nullopt);
    if (!MayOpenSheet(context))
        return nullptr;
    const bool explicitColor = request->backgroundIndex == kExplicitBackground;
    tagSheet* sheet = NewSheet(context, *request,
                               explicitColor ? request->backgroundColor : GetSysColor(request->backgroundIndex), 0);
    sheet->kind = context->InMode(mode::ChildSheets) ? SheetKind::None : request->kind;
    sheet->toolbarSet = Number(sheet->kind);
    sheet->menu = LoadSheetMenu(*sheet, request->instance, request->menuId);
    if (request->secondMenuId)
        sheet->secondMenu = LoadMenuW(request->instance, MAKEINTRESOURCEW(request->secondMenuId));
    sheet->acceleratorId = request->acceleratorId;
    SetKeys(*sheet, LoadKeys(request->instance, request->acceleratorId).get());

    // The frame is not painted while the sheet is being made, and once after.
    const tagThis* root = RootContext(context);
    ValidateRect(root->hwndFrame, nullptr);
    const HWND window = CreateSheetWindow(*sheet, request->title);
    if (!KZ_GetSheet(window))
        return nullptr;
    if (placement)
        PlaceReopenedSheet(window, *placement);
    // A painter that has put the focus inside its sheet during creation keeps it there.
    if (!IsChild(window, GetFocus()))
        SetFocus(window);
    UpdateWindow(window);
    if (!root->InMode(mode::DesignerPlugin)) {
        InvalidateRect(root->hwndFrame, nullptr, TRUE);
        UpdateWindow(root->hwndFrame);
    }
    return sheet->workWindow;
}

HWND KZ_SheetCreate(tagThis* context, const wchar_t* title, UINT menuId, UINT acceleratorId, int backgroundIndex,
                    UINT workDataSize, WNDPROC procedure, HINSTANCE instance)
{
    const tagSheetCreate request = {title,           menuId,       0,         acceleratorId,
                                    backgroundIndex, workDataSize, procedure, instance};
    return KZ_SheetCreateEx(context, &request);
}

// Makes the docked sheet: a child of the frame, without menu, keys or the checks of
// KZ_SheetCreateEx. Its id dock::SystemTree is what CreateWorkWindow tells it by.
HWND KZ_SheetCreateDock(tagThis* context, const tagSheetCreate* request)
{
    tagSheet* sheet = NewSheet(context, *request, GetSysColor(COLOR_BTNFACE), CS_HREDRAW | CS_VREDRAW);
    sheet->dockSite = FindService<IKZ_Dock>(context->services).Detach();
    const HWND window = CreateChildOfFrame(
        {.szClass = sheet->className, .szTitle = OrEmpty(request->title), .lParam = AsParam(sheet)}, dock::SystemTree);
    vm_ToolbarLayout(context->toolThis);
    return window ? sheet->workWindow : nullptr;
}

void SetPendingSheetPlacement(const WINDOWPLACEMENT* placement)
{
    g_pendingPlacement = placement ? std::optional(*placement) : std::nullopt;
}

void CreateWorkWindow(tagSheet& sheet)
{
    tagThis* context = sheet.context;
    const int id = GetDlgCtrlID(sheet.window);
    const bool isDocked = GetParent(sheet.window) == context->hwndFrame && id == dock::SystemTree;
    const bool isMdiChild = GetParent(sheet.window) == context->hwndClient;
    // Already active here, before the previous sheet is deactivated; DeactivateSheet allows for
    // it.
    if (isMdiChild)
        SetActiveSheet(context, sheet.window);

    RegisterNumberedClass({.lpfnWndProc = KZ_WorkWnd, .cbWndExtra = sizeof(LONG_PTR)}, L"kzwork%d",
                          sheet.workClassName);
    const bool bordered = context->InMode(mode::Embedding) && (sheet.inPlace || !IsWindowVisible(context->hwndFrame));
    CreateWindowExW(isDocked ? WS_EX_CLIENTEDGE : 0, sheet.workClassName, nullptr,
                    kChildStyle | (bordered ? WS_BORDER : 0), 0, 0, 0, 0, sheet.window,
                    FromParam<HMENU__>(UINT_PTR{LOWORD(id)}), context->resInstance, context);
    if (isMdiChild)
        ShowReady(context);
}

void ActivateSheet(tagSheet& sheet)
{
    tagThis* context = sheet.context;
    const HWND window = sheet.window;
    SetActiveSheet(context, window);
    context->sheetBlock->sheetAccelerators = sheet.accelerators;
    ShowMenuBar(context, sheet.menu);
    if (context->toolThis) {
        vm_ToolbarAttach(context->toolThis, sheet.workWindow, FALSE);
        vm_ToolbarLayout(context->toolThis);
    }
    KZ_MicroHelpLayout(context);
    SendMessageW(context->hwndFrame, WM_QUERYNEWPALETTE, 0, 0);
    StartSheetTick(context);
    if (context->InMode(mode::SingleSheet) && !IsWindowVisible(context->hwndFrame))
        ShowWindow(context->hwndFrame, SW_SHOW);

    // Read before the painter is called, which may close the sheet and free the record.
    const HWND savedFocus = sheet.savedFocus;
    CallPainter(sheet, msg::SheetActivated);
    context->frameBlock->savedFocus = nullptr;
    // KZ_GetSheet comes first, on the handle copied above: once the sheet is gone, its record must
    // not be touched.
    if (KZ_GetSheet(window) && savedFocus && MayHoldFocusFor(sheet, savedFocus))
        SetFocus(savedFocus);
}

// The same window and timer id replace the running timer, so repeated calls do not add up. The
// tick comes every 50 ms, or every 500 ms for reporting.
void StartSheetTick(const tagThis* context)
{
    // Only the active sheet's buttons show, so only it needs the tick that refreshes them. Without a window SetTimer
    // would make a new thread timer at every call, and they would flood the queue.
    if (const HWND window = context->hwndActiveSheet; window && KZ_GetSheet(window))
        SetTimer(window, kSheetTimer, context->InMode(mode::Reporting) ? kReportingTickTime : kTickTime, nullptr);
}

void DeactivateSheet(tagSheet& sheet, bool anotherFollows)
{
    tagThis* context = sheet.context;
    KillTimer(sheet.window, kSheetTimer);
    // Noted before the painter hears of the change and might move the focus; ActivateSheet puts it
    // back.
    sheet.savedFocus = MayHoldFocusFor(sheet, GetFocus()) ? GetFocus() : nullptr;
    CallPainter(sheet, msg::SheetDeactivated);
    // A new sheet is the active one from its creation, before its predecessor hears of it.
    if (context->hwndActiveSheet == sheet.window)
        SetActiveSheet(context, nullptr);
    context->sheetBlock->sheetAccelerators = nullptr;
    // The next sheet's activation sets up menu and toolbars itself; going through the frame's main
    // menu first would be wasted.
    if (anotherFollows)
        return;
    ShowMenuBar(context, context->frameBlock->mainMenu);
    if (context->toolThis) {
        vm_ToolbarAttach(context->toolThis, nullptr, FALSE);
        vm_ToolbarLayout(context->toolThis);
    }
    KZ_MicroHelpLayout(context);
    if (context->InMode(mode::SingleSheet)) {
        ShowWindow(context->hwndFrame, SW_HIDE);
        PostMessageW(context->hwndFrame, WM_CLOSE, 0, 0);
    }
}

// Frees what the record owns and then the record. The linked sheets lose their pointers to it
// first, so neither is left with a handle to a sheet that is gone.
void FreeSheet(tagSheet* sheet)
{
    tagThis* context = sheet->context;
    if (tagSheet* parent = KZ_GetSheet(sheet->linkedParent))
        parent->linkedChild = nullptr;
    if (tagSheet* child = KZ_GetSheet(sheet->linkedChild))
        child->linkedParent = nullptr;
    ReleaseMenu(context, sheet->menu);
    DestroyMenu(sheet->secondMenu);
    DestroyAcceleratorTable(sheet->accelerators);
    DestroyAcceleratorTable(sheet->builtInAccelerators);
    DeleteObject(sheet->background);
    KZ_MicroBarFree(context, sheet->microBar);
    if (sheet->dockSite)
        sheet->dockSite->Release();
    if (sheet->smallIcon)
        DestroyIcon(sheet->smallIcon);
    // A class cannot be unregistered while its window exists: the root's frame does it later, and frees the name. A
    // target's block may have a host's window, or the sheet itself, as its frame; neither would ever answer.
    wchar_t* const className = shr_StrDup(context->heap, sheet->className);
    // A posted message makes the frame the owner of the name; when posting fails it is freed here.
    if (!PostMessageW(RootContext(context)->hwndFrame, msg::SheetClassUnused, 0, AsParam(className)))
        shr_MemFree(context->heap, className);
    UnregisterClassW(sheet->workClassName, context->resInstance);
    shr_MemFree(context->heap, sheet);
}

BOOL KZ_SheetSetMenu(tagThis* context, HWND workWindow, HINSTANCE instance, UINT menuId, UINT acceleratorId)
{
    tagSheet* sheet = SheetOf(workWindow);
    const HMENU menu = sheet && menuId ? LoadSheetMenu(*sheet, instance, menuId) : nullptr;
    if (!menu)
        return FALSE;
    sheet->acceleratorId = acceleratorId;
    Install(*sheet, menu, LoadKeys(instance, acceleratorId).get());
    if (!KZ_SheetIsActive(workWindow))
        KZ_SheetRestore(context, sheet->window);
    return TRUE;
}

// The sheet takes the menu over and will release it; the accelerator table stays with the caller,
// as only copies are used.
void KZ_SheetUpdateMenu(tagThis*, HWND workWindow, HMENU menu, HACCEL accelerators)
{
    tagSheet* sheet = SheetOf(workWindow);
    if (!sheet || !menu)
        return;
    shr_MenuSetStyleName(menu, nullptr);
    // The table may be the sheet's own, which is about to be replaced.
    Install(*sheet, menu, UniqueAccelerators(CopyAccelerators(accelerators)).get());
}

} // namespace kz
