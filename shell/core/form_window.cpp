// A form of the application that runs as a sheet of the frame. The runtime makes its window as an MDI child of the
// frame's client; this procedure lies above the runtime's and gives the form what a sheet has: the frame's menu with
// the form's commands in it, the active sheet's place and accelerators, and the development connection.

#include "kz/runtime/form_run.h"
#include "kz/runtime/system_types.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/memory.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/help.h"
#include "kz/shell/run.h"
#include "kz/shell/settings.h"
#include "shell/core/frame_window.h"
#include "shell/core/sheet.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kFormMenuStyle[] = L"FORM";

// Posted by the form to itself, so that it comes after the runtime has shown the window in its own state.
UINT TakePaintersPlaceMessage()
{
    static const UINT message = RegisterWindowMessageW(L"KZ_FormTakesPaintersPlace");
    return message;
}

// On the painter's sheet from the start of a run until its form is shown: the sheet was maximized. The client
// restores it as the form's window is made.
constexpr wchar_t kRunFromMaximized[] = L"KZ_RunFromMaximized";

tagSheet* FormSheet(HWND window)
{
    return FromParam<tagSheet>(GetWindowLongPtrW(window, 0));
}

// The frame keeps its block in its word 0; the form's parent is the frame's client.
tagThis* FrameContext(HWND form)
{
    return FromParam<tagThis>(GetWindowLongPtrW(GetParent(GetParent(form)), 0));
}

LRESULT PassOn(const tagSheet& sheet, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(sheet.procedure, window, message, wParam, lParam);
}

void InsertPlaceholder(HMENU popup, int position, CommandId id, const wchar_t* text)
{
    InsertMenuW(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id, text);
}

// The runtime's menu of the form, with the frame's File items around the form's and the frame's popups in place of
// the runtime's Window and Help.
HMENU BuildFrameMenu(tagThis* context, tagSheet& sheet, HWND form)
{
    const HMENU menu = vm_WindowMenuGet(form);
    if (!menu)
        return nullptr;
    for (int round = 0; round < 2 && GetMenuItemCount(menu) >= 2; ++round)
        DeleteMenu(menu, static_cast<UINT>(GetMenuItemCount(menu) - 2), MF_BYPOSITION);
    if (const HMENU file = GetSubMenu(menu, 0)) {
        const int count = GetMenuItemCount(file);
        for (const int fromEnd : {1, 2, 5}) {
            if (count - fromEnd >= 0)
                DeleteMenu(file, static_cast<UINT>(count - fromEnd), MF_BYPOSITION);
        }
        InsertPlaceholder(file, 0, cmd::FileObjectsGroup, L"G1");
        InsertPlaceholder(file, std::max(GetMenuItemCount(file) - 4, 0), cmd::FileWorkspaceGroup, L"G2");
        InsertPlaceholder(file, GetMenuItemCount(file), cmd::FileRecentGroup, L"G3");
    }
    // Expands the placeholders and appends the frame's popups.
    KZ_SheetAppendFrameMenus(context, menu, sheet.kind);
    DeleteMenu(menu, cmd::PrinterSetup, MF_BYCOMMAND);
    sheet.menu = menu;
    KZ_LoadAccelerators(context, &sheet);
    shr_MenuSetStyleName(menu, kFormMenuStyle);
    return menu;
}

void OnActivated(tagSheet& sheet, HWND window);

LRESULT OnCreate(HWND window, HWND sheetWindow)
{
    tagThis* context = FrameContext(window);
    auto* sheet = static_cast<tagSheet*>(shr_MemAlloc(context->heap, sizeof(tagSheet)));
    if (!sheet)
        return -1;
    *sheet = tagSheet{};
    sheet->context = context;
    sheet->window = sheetWindow;
    sheet->workWindow = window;
    sheet->kind = SheetKind::NoToolbars;
    sheet->toolbarSet = Number(sheet->kind);
    sheet->accelerators = vm_WindowAccelGet(window);
    SetWindowLongPtrW(window, 0, AsParam(sheet));
    sheet->procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, AsParam(&KZ_FormWnd)));
    // The client activates a new child as it is made, before the form's procedure is above the runtime's.
    if (FromParam<HWND__>(SendMessageW(GetParent(window), WM_MDIGETACTIVE, 0, 0)) == window)
        OnActivated(*sheet, window);
    return 0;
}

void OnActivated(tagSheet& sheet, HWND window)
{
    tagThis* context = sheet.context;
    // The form stands in for the painter's sheet while it runs. In place of a maximized painter it is maximized, so
    // that no other painter shows behind it; the runtime shows the window in its own state first.
    if (IsWindowVisible(sheet.window)) {
        if (RemovePropW(sheet.window, kRunFromMaximized))
            PostMessageW(window, TakePaintersPlaceMessage(), 0, 0);
        ShowWindow(sheet.window, SW_HIDE);
    }
    SetActiveSheet(context, window);
    if (!sheet.menu)
        BuildFrameMenu(context, sheet, window);
    context->sheetBlock->sheetAccelerators = sheet.accelerators;
    // The form has no toolbars, so the frame's alone show.
    if (context->toolThis) {
        vm_ToolbarAttach(context->toolThis, window, FALSE);
        vm_ToolbarLayout(context->toolThis);
    }
    if (sheet.menu)
        ShowMenuBar(context, sheet.menu);
}

void OnDeactivated(tagSheet& sheet, HWND window, bool anotherFollows)
{
    tagThis* context = sheet.context;
    if (context->hwndActiveSheet == window)
        SetActiveSheet(context, nullptr);
    context->sheetBlock->sheetAccelerators = nullptr;
    if (!anotherFollows)
        ShowMenuBar(context, context->frameBlock->mainMenu);
}

LRESULT OnActivation(tagSheet& sheet, HWND window, WPARAM wParam, LPARAM lParam)
{
    const LRESULT answer = PassOn(sheet, window, WM_MDIACTIVATE, wParam, lParam);
    if (FromParam<HWND__>(lParam) == window)
        OnActivated(sheet, window);
    else if (FromParam<HWND__>(wParam) == window)
        OnDeactivated(sheet, window, lParam != 0);
    return answer;
}

// The form takes the development connection, and so does the application's sqlca.
void OnConnectionChanged(const tagSheet& sheet, HWND window)
{
    AppInstance* record = vm_WindowRecordGet(window, 0);
    if (!record)
        return;
    vm_RecordSetHandle(record, systype::Ravelin, record_handle::Transaction, 0, sheet.context->transaction);
    if (RuntimeObject* sqlca = vm_VariableFind(record, L"sqlca"))
        vm_TransactionBind(record, sqlca, 0, 0);
    vm_ReleaseRecord(record);
}

LRESULT OnNcDestroy(tagSheet* sheet, HWND window, WPARAM wParam, LPARAM lParam)
{
    tagThis* context = sheet->context;
    if (context->hwndActiveSheet == window)
        OnDeactivated(*sheet, window, false);
    ReleaseMenu(context, sheet->menu);
    DestroyAcceleratorTable(sheet->accelerators);
    DestroyAcceleratorTable(sheet->builtInAccelerators);
    // However the form ended, the painter comes back.
    if (IsWindow(sheet->window) && !IsWindowVisible(sheet->window))
        ShowWindow(sheet->window, SW_SHOW);
    // The window's own reference goes with the window: the frame releases it once the window is gone.
    AppInstance* record = vm_WindowRecordGet(window, 0);
    vm_ReleaseRecord(record);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sheet->procedure));
    const LRESULT answer = PassOn(*sheet, window, WM_NCDESTROY, wParam, lParam);
    SetWindowLongPtrW(window, 0, 0);
    shr_MemFree(context->heap, sheet);
    if (record)
        PostMessageW(context->hwndFrame, msg::ReleaseRuntimeRecord, 0, AsParam(record));
    return answer;
}

// The record of a running form's window; null for any other window.
const tagSheet* RunningForm(HWND window)
{
    return GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&KZ_FormWnd) ? FormSheet(window)
                                                                                              : nullptr;
}

} // namespace

void FormRunStarts(HWND sheet)
{
    if (IsZoomed(sheet))
        SetPropW(sheet, kRunFromMaximized, reinterpret_cast<HANDLE>(1));
}

void FormRunEnded(HWND sheet)
{
    RemovePropW(sheet, kRunFromMaximized);
}

bool EndFormsRunningFor(const tagThis* context, HWND sheet)
{
    const auto standsIn = [sheet](HWND child) {
        const tagSheet* form = RunningForm(child);
        return form && form->window == sheet;
    };
    for (const HWND child : MdiChildren(context)) {
        if (standsIn(child))
            SendMessageW(child, WM_CLOSE, 0, 0);
    }
    return std::ranges::none_of(MdiChildren(context), standsIn);
}

LRESULT CALLBACK KZ_FormWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    tagSheet* sheet = FormSheet(window);
    if (message == WM_CREATE && !sheet)
        return OnCreate(window, FromParam<HWND__>(wParam));
    if (!sheet)
        return DefMDIChildProcW(window, message, wParam, lParam);
    if (message == TakePaintersPlaceMessage()) {
        SendMessageW(GetParent(window), WM_MDIMAXIMIZE, AsParam(window), 0);
        return 0;
    }
    switch (message) {
    case WM_MDIACTIVATE: return OnActivation(*sheet, window, wParam, lParam);
    case WM_SIZE: {
        const LRESULT answer = PassOn(*sheet, window, message, wParam, lParam);
        if (wParam == SIZE_MINIMIZED)
            SendMessageW(sheet->context->hwndFrame, msg::SheetMinimized, 0, 0);
        return answer;
    }
    case WM_SYSCOMMAND: {
        const LRESULT answer = PassOn(*sheet, window, message, wParam, lParam);
        if (const UINT command = wParam & 0xFFF0; command == SC_RESTORE || command == SC_MAXIMIZE)
            SendMessageW(sheet->context->hwndFrame, msg::SheetRestored, command, 0);
        return answer;
    }
    case WM_CLOSE: ShowWindow(sheet->window, SW_SHOW); return PassOn(*sheet, window, message, wParam, lParam);
    case WM_MENUSELECT:
        if (!(HIWORD(wParam) & MF_POPUP) && LOWORD(wParam))
            _KZ_HelpSetMicro(sheet->context, sheet->context->resInstance, LOWORD(wParam), micro::Plain);
        return 0;
    case msg::TransactionChanged: OnConnectionChanged(*sheet, window); return 0;
    case WM_NCDESTROY: return OnNcDestroy(sheet, window, wParam, lParam);
    default: return PassOn(*sheet, window, message, wParam, lParam);
    }
}

} // namespace kz
