// Finding sheets, asking their painters, and arranging and closing them.

#include "kz/shell/docking.h"
#include "shell/core/sheet.h"
#include "support/services.h"
#include "support/window.h"

namespace kz {
namespace {

tagSheet* DockedSheet(const tagThis* context)
{
    const auto dock = FindService<IKZ_Dock>(RootContext(context)->services);
    HWND pane = nullptr;
    return dock && SUCCEEDED(dock->GetDockedWindow(dock::SystemTree, &pane)) ? KZ_GetSheet(pane) : nullptr;
}

LRESULT KZ_SheetBroadcast(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam, const tagThis* onlyOf)
{
    const auto ask = [=](const tagSheet* sheet) {
        return sheet && (!onlyOf || sheet->context == onlyOf) ? CallPainter(*sheet, message, wParam, lParam) : 0;
    };
    if (!context || !context->sheetBlock)
        return 0;
    for (const HWND child : MdiChildren(context)) {
        const tagSheet* sheet = KZ_GetSheet(child);
        const bool isForm = !sheet && message == msg::TransactionChanged;
        if (const LRESULT answer = isForm ? SendMessageW(child, message, wParam, lParam) : ask(sheet))
            return answer;
    }
    return ask(DockedSheet(context));
}

bool CloseOne(const tagThis* context, HWND window, WPARAM reason)
{
    const tagSheet* sheet = KZ_GetSheet(window);
    if (sheet && (!EndFormsRunningFor(context, window) || CallPainter(*sheet, WM_CLOSE, reason)))
        return false;
    // A running form is the runtime's to close, and its scripts may keep it open.
    if (!sheet && GetParent(window) == context->hwndClient) {
        SendMessageW(window, WM_CLOSE, 0, 0);
        return !IsWindow(window);
    }
    if (IsWindow(window) && GetParent(window) == context->hwndClient)
        SendMessageW(context->hwndClient, WM_MDIDESTROY, AsParam(window), 0);
    else if (IsWindow(window))
        DestroyWindow(window);
    return true;
}

// The sheets that are linked with this one, from the one that opened the others.
std::vector<HWND> ChainOf(HWND window)
{
    std::vector<HWND> chain = {window};
    const auto isNew = [&chain](HWND linked) { return KZ_GetSheet(linked) && std::ranges::count(chain, linked) == 0; };
    for (const tagSheet* sheet = KZ_GetSheet(window); sheet && isNew(sheet->linkedParent);
         sheet = KZ_GetSheet(chain.front()))
        chain.insert(chain.begin(), sheet->linkedParent);
    for (const tagSheet* sheet = KZ_GetSheet(window); sheet && isNew(sheet->linkedChild);
         sheet = KZ_GetSheet(chain.back()))
        chain.push_back(sheet->linkedChild);
    return chain;
}

} // namespace

std::vector<HWND> MdiChildren(const tagThis* context)
{
    const bool ofFrame = context->InMode(mode::ChildSheets);
    const HWND parent = ofFrame ? context->hwndFrame : context->hwndClient;
    std::vector<HWND> children;
    // The owned windows are the titles of minimised sheets.
    for (HWND child = parent ? GetWindow(parent, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ofFrame ? KZ_GetSheet(child) && !KZ_GetSheet(child)->dockSite : !GetWindow(child, GW_OWNER))
            children.push_back(child);
    }
    return children;
}

tagSheet* KZ_GetSheet(HWND sheet)
{
    const bool isSheet =
        sheet && GetClassLongPtrW(sheet, GCLP_WNDPROC) == static_cast<ULONG_PTR>(AsParam(&KZ_SheetWnd));
    return isSheet ? FromParam<tagSheet>(GetWindowLongPtrW(sheet, 0)) : nullptr;
}

tagSheet* SheetOf(HWND workWindow)
{
    return workWindow ? KZ_GetSheet(GetParent(workWindow)) : nullptr;
}

tagSheet* ActiveSheet(const tagThis* context)
{
    return KZ_GetSheet(context->hwndActiveSheet);
}

HWND ActiveWorkWindow(const tagThis* context)
{
    const tagSheet* sheet = ActiveSheet(context);
    return sheet ? sheet->workWindow : context->hwndFrame;
}

LRESULT CallPainter(const tagSheet& sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    return sheet.procedure && sheet.workWindow
               ? CallWindowProcW(sheet.procedure, sheet.workWindow, message, wParam, lParam)
               : 0;
}

LRESULT KZ_SheetQuery(tagThis* context, UINT message, WPARAM wParam)
{
    return KZ_SheetBroadcast(context, message, LOWORD(wParam), 0, nullptr);
}

LRESULT KZ_SheetQueryEx(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    return KZ_SheetBroadcast(context, message, wParam, lParam, nullptr);
}

LRESULT KZ_SheetQueryTarget(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    return KZ_SheetBroadcast(context, message, wParam, lParam, context);
}

bool KZ_SheetBroadcastAll(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool answered = false;
    for (const HWND child : MdiChildren(context)) {
        if (const tagSheet* sheet = KZ_GetSheet(child))
            answered |= CallPainter(*sheet, message, wParam, lParam) != 0;
        else if (message == msg::TransactionChanged)
            answered |= SendMessageW(child, message, wParam, lParam) != 0;
    }
    return answered;
}

bool KZ_SheetCloseAll(tagThis* context, WPARAM reason)
{
    // Sheets that may still ask their questions close from the top down, each in view while it asks. Sheets that
    // have been asked close from the bottom up: the active one goes last, so that no other is made active on the way.
    std::vector<HWND> children = MdiChildren(context);
    if (reason != 0)
        std::ranges::reverse(children);
    for (const HWND child : children) {
        if (!std::ranges::all_of(ChainOf(child), [=](HWND sheet) { return CloseOne(context, sheet, reason); }))
            return false;
    }
    return MdiChildren(context).empty();
}

void KZ_SysLayerSheets(tagThis* context)
{
    bool minimized = false;
    for (const HWND child : MdiChildren(context)) {
        minimized |= IsIconic(child) != FALSE;
        if (IsZoomed(child))
            SendMessageW(context->hwndClient, WM_MDIRESTORE, AsParam(child), 0);
        if (!IsIconic(child))
            MoveTo(child, ClientRect(context->hwndClient));
    }
    if (minimized)
        SendMessageW(context->hwndClient, WM_MDIICONARRANGE, 0, 0);
}

HMENU KZ_SheetGetMenu(tagThis*, HWND workWindow)
{
    return KZ_GetSheetMenu(GetParent(workWindow));
}

HMENU KZ_GetSheetMenu(HWND sheet)
{
    const tagSheet* record = KZ_GetSheet(sheet);
    return record ? record->menu : nullptr;
}

HINSTANCE KZ_GetSheetInst(HWND sheet)
{
    const tagSheet* record = KZ_GetSheet(sheet);
    return record ? record->instance : nullptr;
}

BOOL KZ_SheetIsActive(HWND workWindow)
{
    const tagSheet* sheet = SheetOf(workWindow);
    return sheet && sheet->window == sheet->context->hwndActiveSheet;
}

BOOL KZ_SheetIsInPlace(HWND workWindow)
{
    const tagSheet* sheet = SheetOf(workWindow);
    return sheet && sheet->inPlace;
}

void KZ_SheetMinimize(tagThis* context, HWND sheet)
{
    if (KZ_GetSheet(sheet) && !context->InMode(mode::ChildSheets))
        ShowWindow(sheet, SW_HIDE);
}

LRESULT KZ_SheetRestore(tagThis* context, HWND sheet)
{
    if (!KZ_GetSheet(sheet))
        return 0;
    ShowWindow(sheet, IsIconic(sheet) ? SW_RESTORE : SW_SHOW);
    return SendMessageW(context->hwndClient, WM_MDIACTIVATE, AsParam(sheet), 0);
}

} // namespace kz
