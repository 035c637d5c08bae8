/*
 * Keeps a painter context through its life and ties it to windows, modal dialogs and the database
 * session. A context is set up blank, may take a site reference from the shell's transaction, and
 * later gives back its sign-on, its own shell block and its heap strings through separate calls.
 * Windows find their context through a window property, looked up along the parent chain. Dialogs
 * run behind a wrapper procedure that shares the context's saved cursor with the code that opened
 * them.
 */
#include "sqlpainter/painter/context.h"
#include "kz/database/request.h"
#include "kz/database/site.h"
#include "kz/devservices/data_sources.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/resources.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

#include <utility>
#include <vector>

namespace kz {

namespace {

constexpr wchar_t kRunProperty[] = L"PDVRUN";

// What a dialog run by the painter answers through: its own procedure and parameter, and the painter whose pointer
// it keeps.
struct DialogRun {
    DLGPROC procedure;
    LPARAM parameter;
    tagPDVContext* context;
};

// Stands in for the caller's procedure so the cursor can be restored at the first WM_SETCURSOR.
// The DialogRun arrives with WM_INITDIALOG and stays on the window as a property; messages sent
// before that find no property and get FALSE.
INT_PTR CALLBACK RunDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* run = FromParam<DialogRun>(lParam);
        SetPropW(dialog, kRunProperty, run);
        // The caller's procedure gets its own parameter here, not the DialogRun that lParam really
        // carries.
        return run->procedure(dialog, message, wParam, run->parameter);
    }
    auto* run = static_cast<DialogRun*>(GetPropW(dialog, kRunProperty));
    if (!run)
        return FALSE;
    if (message == WM_SETCURSOR)
        PDV_RestoreCursor(run->context);
    const INT_PTR answer = run->procedure(dialog, message, wParam, lParam);
    // Removed only after the procedure has seen WM_NCDESTROY, since its call needs the property.
    if (message == WM_NCDESTROY)
        RemovePropW(dialog, kRunProperty);
    return answer;
}

} // namespace

INT_PTR PDV_RunDialog(HWND owner, UINT templateId, int skip, DLGPROC procedure, tagPDVContext* context)
{
    return PDV_RunDialog(owner, templateId, skip, procedure, context, AsParam(context));
}

// Shows the wait cursor while the dialog loads, then returns the dialog's answer. A nonzero skip
// gives 0 with no dialog and no cursor change.
INT_PTR PDV_RunDialog(HWND owner, UINT templateId, int skip, DLGPROC procedure, tagPDVContext* context,
                      LPARAM parameter)
{
    if (skip)
        return 0;
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // A dialog run from another keeps the pointer from before the first.
    if (!context->savedCursor)
        context->savedCursor = previous;
    // A local is enough because the dialog ends before this frame does.
    DialogRun run{procedure, parameter, context};
    const INT_PTR answer = shr_DialogBoxParam(ThisModule(), templateId, owner, RunDialogProc, AsParam(&run));
    // Covers a dialog that failed to open or closed without a WM_SETCURSOR; otherwise savedCursor
    // is already null and nothing happens.
    PDV_RestoreCursor(context);
    return answer;
}

// Finds the row control level with a point in dialog client coordinates, or 0. Only points left of
// the marker edge count, and the row's horizontal extent is ignored. With first 100, step 10 and
// last 120, the ids tried are 100, 110 and 120.
int PDV_RowControlAt(HWND dialog, POINT point, int first, int step, int last)
{
    const auto clientRect = [dialog](HWND control) {
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    HWND edge = GetDlgItem(dialog, PDV_ROW_MARKER_EDGE);
    // A step of zero would keep the loop below from ending.
    if (!edge || step <= 0 || point.x >= clientRect(edge).left)
        return 0;
    for (int id = first; id <= last; id += step) {
        HWND row = GetDlgItem(dialog, id);
        if (!row)
            continue;
        const RECT rect = clientRect(row);
        // The bottom is exclusive, so with rows at 20 to 40 and 40 to 60, a y of 40 belongs to the
        // second alone.
        if (point.y >= rect.top && point.y < rect.bottom)
            return id;
    }
    return 0;
}

void PDV_RestoreCursor(tagPDVContext* context)
{
    if (!context || !context->savedCursor)
        return;
    SetCursor(context->savedCursor);
    // Clearing it makes the restore happen once per save, so later WM_SETCURSOR messages leave the
    // cursor alone.
    context->savedCursor = nullptr;
}

// Overwrites every field without releasing anything, so a context already in use must go through
// PDV_ContextFree first.
void PDV_ContextInit(tagPDVContext* context, tagThis* shellContext)
{
    *context = {};
    // Capabilities and options count as present until start-up reads them.
    for (int* flag : {&context->dbCap103, &context->dbCanCheckOption, &context->dbCap80, &context->dbCap82,
                      &context->dbHoldlock, &context->dbMultiTableDml, &context->dbCap105, &context->dbUnions,
                      &context->dbCap135, &context->autoQuote, &context->aliasCancelDown, &context->aliasValidating,
                      &context->hideComments, &context->hideLabels, &context->hideDatatypes})
        *flag = 1;
    context->systemInfoLoaded = 1;
    context->argumentsModified = 1;
    context->optionsModified = 1;
    context->hostPrefix = L':';
    context->sourceKind = source_kind::Normal;
    context->shellContext = shellContext;
    context->heap = shellContext ? shellContext->heap : nullptr;
}

void PDV_ContextConnectSite(tagPDVContext* context)
{
    if (context->dbSite || !context->shellContext || !context->shellContext->transaction)
        return;
    auto* request = static_cast<db::tagDBRequest*>(context->shellContext->transaction);
    if (request->siteObject)
        request->siteObject->QueryInterface(IID_IKZ_DBSite, reinterpret_cast<void**>(&context->dbSite));
}

// Signs off the context's connection once the service reports no users left, unless it is the
// default data source's connection.
void PDV_ReleaseSignOn(tagPDVContext* context)
{
    // Taken out of the context first, so a second call finds null and cannot release the same use
    // twice.
    void* connection = std::exchange(context->signedOnConnection, nullptr);
    tagThis* shell = context->shellContext;
    const auto sources = connection && shell ? FindService<IKZ_DataSourceService>(shell->services) : nullptr;
    int left = 0;
    if (!sources || sources->ReleaseConnection(connection, &left) != S_OK || left > 0)
        return;
    ComPtr<IKZ_DataSource> development;
    void* developmentConnection =
        sources->GetDefault(development.GetAddressOf()) == S_OK ? development->GetConnection() : nullptr;
    if (connection == developmentConnection)
        return;
    // The shell must stop pointing at the connection before it is signed off; it falls back to the
    // default one, or to null.
    if (shell->transaction == connection)
        shell->transaction = developmentConnection;
    // Sign-off forgets the connection only where it is a context's; the service knows it no longer either way.
    sources->RemoveConnection(connection);
    KZ_Signoff(connection);
}

namespace {

// Blocks whose sheets are going; freed from the message loop, after the sheets' last messages.
std::vector<tagThis*> s_goingContexts;
UINT_PTR s_freeTimer = 0;

void CALLBACK FreeGoingContexts(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer repeats until killed, and this one should fire once per batch.
    KillTimer(nullptr, timer);
    s_freeTimer = 0;
    // The list is emptied before any block is freed, so a block queued during the loop goes into a
    // new batch with its own timer.
    for (tagThis* block : std::exchange(s_goingContexts, {}))
        KZ_FreeSecondaryKZThis(block);
}

} // namespace

void PDV_FreeOwnContext(tagPDVContext* context)
{
    tagThis* block = std::exchange(context->ownContext, nullptr);
    if (!block)
        return;
    s_goingContexts.push_back(block);
    // One pending timer serves all queued blocks.
    if (!s_freeTimer)
        s_freeTimer = SetTimer(nullptr, 0, 0, FreeGoingContexts);
}

// Frees what the context holds but not the context itself, and nulls the pointers handled here.
void PDV_ContextFree(tagPDVContext* context)
{
    Heap* heap = context->heap;
    PDV_ReleaseStatement(context->statement, context);
    context->statement = nullptr;
    PDV_FreeTableCache(context);
    PDV_NameTableFree(&context->functionNames);
    PDV_NameTableFree(&context->nameTable);
    for (void** block :
         {reinterpret_cast<void**>(&context->retrievalArgs), reinterpret_cast<void**>(&context->procedureName),
          reinterpret_cast<void**>(&context->convertedText), reinterpret_cast<void**>(&context->sourceOptions),
          reinterpret_cast<void**>(&context->objectEntry.name), reinterpret_cast<void**>(&context->objectEntry.library),
          reinterpret_cast<void**>(&context->untitledName), reinterpret_cast<void**>(&context->viewText),
          reinterpret_cast<void**>(&context->dbRequest270), reinterpret_cast<void**>(&context->callerScript),
          reinterpret_cast<void**>(&context->callerLog), reinterpret_cast<void**>(&context->callerTitle),
          reinterpret_cast<void**>(&context->requestText), reinterpret_cast<void**>(&context->nestedRowText)}) {
        shr_MemFree(heap, *block);
        *block = nullptr;
    }
    if (context->dataSource) {
        context->dataSource->Release();
        context->dataSource = nullptr;
    }
    if (context->dbSite) {
        context->dbSite->Release();
        context->dbSite = nullptr;
    }
}

// Returns the context of the nearest window, from this one upward, that carries the property.
// GetParent also yields the owner of a popup, so owned dialogs find their painter.
tagPDVContext* PDV_PainterFromWindow(HWND window)
{
    for (; window; window = GetParent(window)) {
        HGLOBAL block = GetPropW(window, kPDVMainProperty);
        if (!block)
            continue;
        auto* slot = static_cast<tagPDVContext**>(GlobalLock(block));
        tagPDVContext* context = slot ? *slot : nullptr;
        GlobalUnlock(block);
        return context;
    }
    return nullptr;
}

// The property holds a global memory handle whose block contains the context pointer. The block
// belongs to the window until PDV_RemoveMainProp frees it.
void PDV_SetMainProp(HWND window, tagPDVContext* context)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(tagPDVContext*));
    if (!block)
        return;
    *static_cast<tagPDVContext**>(GlobalLock(block)) = context;
    GlobalUnlock(block);
    if (!SetPropW(window, kPDVMainProperty, block))
        GlobalFree(block);
}

// Gives target its own block with the same pointer, so either window can drop its property without
// affecting the other.
tagPDVContext* PDV_ShareMainProp(HWND target, HWND source)
{
    tagPDVContext* context = PDV_PainterFromWindow(source);
    if (context)
        PDV_SetMainProp(target, context);
    return context;
}

// Frees the block only; the context it pointed to lives on.
void PDV_RemoveMainProp(HWND window)
{
    if (HGLOBAL block = RemovePropW(window, kPDVMainProperty))
        GlobalFree(block);
}

} // namespace kz
