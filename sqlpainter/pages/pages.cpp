// The clause pages, each in a view of its own. The Where and Having pages have a row per criterion
// (criteria_page.cpp), the Sort and Group pages a source list beside the clause's (clause_lists.cpp), the Compute
// page a row per computed column (compute_page.cpp); the Syntax page shows the SQL the design makes.

#include "sqlpainter/pages/pages.h"
#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "sqlpainter/model/aliases.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/clause_lists.h"
#include "sqlpainter/pages/compute_page.h"
#include "sqlpainter/pages/computed_columns.h"
#include "sqlpainter/pages/criteria_page.h"
#include "sqlpainter/pages/paste_list.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/unions.h"
#include "support/text.h"
#include "support/window.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kz {

namespace {

// The Syntax page's dialog class, among the window classes the painter keeps.
constexpr wchar_t kSyntaxPageClass[] = L"kzsqlsh40";
constexpr int kSyntaxId = PDV_SYNTAX_TEXT;
constexpr int kMargin = 4;
constexpr int kSortPage = page_index::Sort;
constexpr int kWherePage = page_index::Where;
constexpr int kGroupPage = page_index::Group;
constexpr int kHavingPage = page_index::Having;
constexpr int kComputePage = page_index::Compute;
constexpr int kSyntaxPage = page_index::Syntax;

constexpr wchar_t kStateProperty[] = L"KZ.PageState";

struct PagesState {
    tagPDVContext* context;
    int page;                         // page_index
    bool stale = false;               // the model changed while the page was out of sight
    CriteriaRows* criteria = nullptr; // of the Where and Having pages
    WNDPROC base = nullptr;           // a page made from a dialog template: the dialog's own procedure
};

PagesState* StateOf(HWND window)
{
    return reinterpret_cast<PagesState*>(GetPropW(window, kStateProperty));
}

void Layout(HWND pages)
{
    PagesState* state = StateOf(pages);
    if (!state)
        return;
    const int page = state->page;
    RECT inside{};
    GetClientRect(pages, &inside);
    InflateRect(&inside, -kMargin, -kMargin);
    if (page == kSyntaxPage) {
        const RECT client = ClientRect(pages);
        MoveWindow(GetDlgItem(pages, kSyntaxId), 0, 0, client.right, client.bottom, TRUE);
    }
    if (page == kSortPage)
        PDV_SortPageLayout(pages, state->context);
    if (page == kGroupPage)
        PDV_GroupPageLayout(pages, state->context);
    // The Where, Having and Compute grids fill their page.
    const RECT client = ClientRect(pages);
    if (state->criteria)
        PDV_LayoutCriteria(state->criteria, client);
    if (page == kComputePage)
        PDV_LayoutComputeGrid(pages, client, state->context);
}

void FillSyntax(HWND pages)
{
    tagPDVContext* context = StateOf(pages)->context;
    wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, context);
    // The text as the host will be handed it: its own form of argument references.
    if (wchar_t* rewritten = PDV_ArgsForHost(sql, context)) {
        shr_MemFree(context->heap, sql);
        sql = rewritten;
    }
    HWND edit = GetDlgItem(pages, kSyntaxId);
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    SetWindowTextW(edit, sql ? sql : L"");
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit, nullptr, TRUE);
    // Set while no statement text can be written.
    context->syntaxPageFlag = sql && *sql ? 0 : 1;
    shr_MemFree(context->heap, sql);
}

bool HasClauseLists(const PagesState* state)
{
    return state && (state->page == kSortPage || state->page == kGroupPage);
}

// What the rows of the page being left hold goes into the statement first.
void CommitRows(HWND pages)
{
    PagesState* state = StateOf(pages);
    if (state->criteria && PDV_CriteriaEdited(state->criteria))
        PDV_CommitCriteria(state->criteria);
    if (state->page == kComputePage && PDV_ComputePending(state->context))
        PDV_CommitComputeGrid(pages, state->context);
}

// The Sort and Group lists store every change as it is made; they are stored again on the painter's word unless the
// statement has changed since they were filled (a reload is on its way, and they would put back what it took out).
bool ReloadWaiting(HWND page)
{
    MSG waiting{};
    return PeekMessageW(&waiting, page, PDV_MSG_RELOAD, PDV_MSG_RELOAD, PM_NOREMOVE) != 0;
}

void CommitClauseList(HWND page, const PagesState* state)
{
    if (state->page == kSortPage)
        PDV_SortPageCommit(page, state->context);
    else
        PDV_GroupPageCommit(page, state->context);
}

void FillPage(HWND pages, bool storeTyped = true)
{
    PagesState* state = StateOf(pages);
    // What was typed and not yet stored goes into the statement before the rows are filled from it, unless the
    // statement has been changed under the rows.
    if (storeTyped)
        CommitRows(pages);
    state->stale = false;
    switch (state->page) {
    case kSyntaxPage: FillSyntax(pages); break;
    case kSortPage: PDV_SortFillList(pages, state->context); break;
    // The painter tells every change of its tables by a reload: columns that left them go from the source too.
    case kGroupPage:
        PDV_GroupFillList(pages, state->context);
        PDV_GroupDropMissing(pages, state->context);
        break;
    case kComputePage: PDV_FillComputeGrid(pages, state->context); break;
    default: PDV_FillCriteria(state->criteria); break;
    }
    Layout(pages);
}

void OnModelChanged(HWND window, PagesState* state)
{
    // The model as it stands now answers the reloads still waiting too.
    MSG waiting{};
    while (PeekMessageW(&waiting, window, PDV_MSG_RELOAD, PDV_MSG_RELOAD, PM_REMOVE)) {}
    // A page out of sight is filled when it comes forward.
    if (!IsWindowVisible(window)) {
        state->stale = true;
        return;
    }
    const int page = state->page;
    const bool rows = page == kWherePage || page == kHavingPage || page == kComputePage;
    if (!rows || GetFocus() == nullptr || !IsChild(window, GetFocus())) {
        FillPage(window);
        return;
    }
    // Rows being edited are left as they are after the page's own changes; a statement that the painter changed
    // under them fills them again.
    const bool stale = state->criteria ? PDV_CriteriaStale(state->criteria) : PDV_ComputeStale(window, state->context);
    if (stale)
        FillPage(window, false);
}

LRESULT CALLBACK PagesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PagesState* state = StateOf(window);
    if (HasClauseLists(state)) {
        LRESULT result = 0;
        if (PDV_ClauseListsMessage(window, state->page == kSortPage, message, wParam, lParam, state->context, &result))
            return result;
    }
    if (state && state->criteria && PDV_CriteriaMessage(state->criteria, message, wParam, lParam))
        return 0;
    if (state && state->page == kComputePage && PDV_ComputeGridMessage(window, message, wParam, lParam, state->context))
        return 0;
    switch (message) {
    case WM_SIZE: Layout(window); return 0;
    case WM_MOUSEACTIVATE:
        if (state)
            state->context->activePage = window;
        break;
    case WM_SETCURSOR:
        // A wait that a dialog of the painter left showing ends once the mouse is over the criteria.
        if (state && (state->page == kWherePage || state->page == kHavingPage))
            PDV_RestoreCursor(state->context);
        break;
    case WM_NOTIFY:
    case WM_COMMAND: return 0;
    case PDV_MSG_RELOAD:
        if (state)
            OnModelChanged(window, state);
        return 0;
    case PDV_MSG_COLUMNS_REMOVED:
    case PDV_MSG_TABLES_ADDED:
    case PDV_MSG_COLUMN_SELECTED:
    case PDV_MSG_COLUMN_DESELECTED:
        // The Syntax page writes the statement again after any change; the Sort and Group pages take these in their
        // own handler.
        if (state && state->page == kSyntaxPage)
            OnModelChanged(window, state);
        if (state && state->criteria && (message == PDV_MSG_COLUMNS_REMOVED || message == PDV_MSG_TABLES_ADDED))
            PDV_CriteriaTablesChanged(state->criteria, message == PDV_MSG_COLUMNS_REMOVED);
        return 0;
    case PDV_MSG_COMMIT_EDIT:
        if (state)
            CommitRows(window);
        if (HasClauseLists(state) && !state->stale && !ReloadWaiting(window))
            CommitClauseList(window, state);
        return 0;
    case PDV_MSG_NESTED_RETURNED:
        if (state && state->criteria)
            PDV_CriteriaNestedReturned(state->criteria, reinterpret_cast<tagPDVStatement*>(lParam));
        return 0;
    case WM_DESTROY:
        if (state) {
            KZ_DlgRemoveHook(state->context->shellContext, window);
            if (state->page == kComputePage)
                PDV_ComputeRowsFree(state->context);
            PDV_DestroyCriteriaPage(std::exchange(state->criteria, nullptr));
            if (HWND* field = PDV_PageField(state->context, state->page); field && *field == window)
                *field = nullptr;
            if (state->context->activePage == window)
                state->context->activePage = nullptr;
        }
        break;
    case WM_NCDESTROY: {
        const WNDPROC base = state ? state->base : nullptr;
        RemovePropW(window, kStateProperty);
        delete state;
        return base ? CallWindowProcW(base, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
    }
    default: break;
    }
    return state && state->base ? CallWindowProcW(state->base, window, message, wParam, lParam)
                                : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK PDV_SyntaxPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Until the page has its state the dialog is being made.
    if (!StateOf(window))
        return DefDlgProcW(window, message, wParam, lParam);
    return PagesProcedure(window, message, wParam, lParam);
}

namespace {

// A page made from a dialog template takes its messages in PagesProcedure, which the page is subclassed with once
// it is made; until then the dialog has nothing to do.
INT_PTR CALLBACK PageDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

void PDV_RegisterPageClasses(HINSTANCE module)
{
    const WNDCLASSW syntax{.lpfnWndProc = PDV_SyntaxPageProc,
                           .cbWndExtra = DLGWINDOWEXTRA,
                           .hInstance = module,
                           .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                           .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                           .lpszClassName = kSyntaxPageClass};
    RegisterClassW(&syntax);
}

void PDV_UnregisterPageClasses(HINSTANCE module)
{
    UnregisterClassW(kSyntaxPageClass, module);
}

HWND* PDV_PageField(tagPDVContext* context, int index)
{
    switch (index) {
    case kSortPage: return &context->sortPage;
    case kWherePage: return &context->wherePage;
    case kGroupPage: return &context->groupPage;
    case kHavingPage: return &context->havingPage;
    case kComputePage: return &context->computePage;
    case kSyntaxPage: return &context->syntaxPage;
    default: return nullptr;
    }
}

HWND PDV_CreatePage(tagPDVContext* context, int index, HWND parent)
{
    if (index < kSortPage || index > kSyntaxPage)
        return nullptr;
    // Each page is the dialog of its template (an OData service's Where page of its own); the Sort, Group and
    // Compute pages make their controls themselves.
    static constexpr int kTemplates[] = {PDV_DIALOG_SORT_PAGE,     PDV_DIALOG_CRITERIA_PAGE, PDV_DIALOG_GROUP_PAGE,
                                         PDV_DIALOG_CRITERIA_PAGE, PDV_DIALOG_COMPUTE_PAGE,  PDV_DIALOG_SYNTAX_PAGE};
    const bool criteria = index == kWherePage || index == kHavingPage;
    const int page =
        index == kWherePage && context->odataSource ? PDV_DIALOG_WHERE_ODATA_PAGE : kTemplates[index - kSortPage];
    HWND pages = CreateDialogParamW(ThisModule(), MAKEINTRESOURCEW(page), parent, &PageDialogProc, 0);
    if (!pages)
        return nullptr;
    auto* state = new PagesState{.context = context, .page = index};
    SetPropW(pages, kStateProperty, reinterpret_cast<HANDLE>(state));
    // The Syntax page's class has its own procedure; the others take theirs now.
    state->base = index == kSyntaxPage ? &DefDlgProcW
                                       : reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                                           pages, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PagesProcedure)));
    if (criteria)
        state->criteria = PDV_CreateCriteriaPage(pages, index == kHavingPage, context);
    ShowWindow(pages, SW_SHOW);
    if (index == kSyntaxPage && context->tableFont)
        SendDlgItemMessageW(pages, kSyntaxId, WM_SETFONT, AsParam(context->tableFont), FALSE);
    if (index == kComputePage)
        PDV_CreateComputeGrid(pages, context);
    *PDV_PageField(context, index) = pages;
    context->activePage = pages;
    // The frame's message loop gives a clause page, the Syntax page too, the keys that move among its controls.
    KZ_DlgAddHook(context->shellContext, pages);
    if (index == kComputePage) {
        PDV_ComputePageLoad(pages, context);
        Layout(pages);
        return pages;
    }
    if (index == kSortPage || index == kGroupPage) {
        PDV_CreateClauseLists(pages, index == kSortPage, context);
        if (index == kSortPage)
            PDV_SortPageLoad(pages, context);
        else
            PDV_GroupPageLoad(pages, context);
        return pages;
    }
    if (index == kSyntaxPage) {
        PDV_InitSyntaxPage(pages, context);
        return pages;
    }
    FillPage(pages);
    return pages;
}

void PDV_InitSyntaxPage(HWND page, tagPDVContext* context)
{
    context->activePage = page;
    FillPage(page);
    PDV_FitSyntaxPage(page);
}

void PDV_FitSyntaxPage(HWND page)
{
    // The page's border falls just outside its view.
    const RECT parent = ClientRect(GetParent(page));
    MoveWindow(page, -1, -1, parent.right, parent.bottom, TRUE);
    const RECT client = ClientRect(page);
    MoveWindow(GetDlgItem(page, kSyntaxId), 0, 0, client.right, client.bottom, TRUE);
}

void PDV_PageShown(HWND page)
{
    if (PagesState* state = StateOf(page); state && state->stale)
        FillPage(page);
}

void PDV_RefreshPages(tagPDVContext* context)
{
    for (int index = kSortPage; index <= kSyntaxPage; ++index) {
        if (HWND page = *PDV_PageField(context, index))
            SendMessageW(page, PDV_MSG_RELOAD, 0, 0);
    }
    if (context->pageWindow)
        SendMessageW(context->pageWindow, PDV_MSG_RELOAD, 0, 0);
}

void PDV_PostPagesChanged(tagPDVContext* context)
{
    for (int index = kSortPage; index <= kSyntaxPage; ++index) {
        if (HWND page = *PDV_PageField(context, index))
            PostMessageW(page, PDV_MSG_RELOAD, 0, 0);
    }
    if (context->pageWindow)
        PostMessageW(context->pageWindow, PDV_MSG_RELOAD, 0, 0);
}

void PDV_PostPagesMessage(UINT message, tagPDVContext* context)
{
    if (context->activePage)
        PostMessageW(context->activePage, message, 0, 0);
    for (int index = kSortPage; index <= kSyntaxPage; ++index) {
        if (HWND page = *PDV_PageField(context, index); page && page != context->activePage)
            PostMessageW(page, message, 0, 0);
    }
}

void PDV_CommitPages(tagPDVContext* context)
{
    for (int index = kSortPage; index <= kSyntaxPage; ++index) {
        if (HWND page = *PDV_PageField(context, index))
            SendMessageW(page, PDV_MSG_COMMIT_EDIT, 0, 0);
    }
}

} // namespace kz
