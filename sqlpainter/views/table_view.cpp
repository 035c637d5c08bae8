/*
 * Shows the painter's workspace and the column strip above it inside a view pane. Both windows are
 * borrowed: Create takes them in through Adopt, and GiveBack returns them to the painter's window
 * before this view's window goes, because destroying a parent window destroys its children. Commit
 * lets the view close while m_changingLayout is set, which Notify does between the events before
 * and after a layout change.
 */
#include "kz/shell/help.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>

namespace kz {

namespace {

// Statements of a cursor and of a procedure select nothing in the design.
bool HasStrip(const tagPDVContext* painter)
{
    // The range test relies on the order of the stmt values: any kind numbered between FetchCursor
    // and DeleteCursor loses the strip as well.
    const int kind = painter->statementKind;
    return painter->pageWindow && !(kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor)
           && kind != stmt::DeclareProcedure && kind != stmt::FetchProcedure;
}

int StripHeight(tagPDVContext* painter)
{
    return HasStrip(painter) ? PDV_ColumnListHeight(painter) : 0;
}

} // namespace

CPDV_TableView::CPDV_TableView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : CPDV_View(services, pane, L"TBL") {}

HRESULT CPDV_TableView::Create(HWND parent)
{
    KZ_RETURN_IF_FAILED(CPDV_View::Create(parent));
    SetCaption(PDV_TEXT_VIEW_TABLE);
    Adopt();
    Activate();
    return S_OK;
}

// The workspace and the strip go into the view, as they are.
void CPDV_TableView::Adopt()
{
    tagPDVContext* painter = Painter();
    if (!painter)
        return;
    for (HWND window : {painter->workspaceWindow, painter->pageWindow}) {
        if (window) {
            ::SetParent(window, Window());
            // Outside graphics mode both windows are adopted but stay hidden; the strip also stays
            // hidden for statements that have none.
            const bool shown = painter->graphicsMode && (window != painter->pageWindow || HasStrip(painter));
            ShowWindow(window, shown ? SW_SHOW : SW_HIDE);
        }
    }
    Layout();
}

void CPDV_TableView::GiveBack()
{
    tagPDVContext* painter = Painter();
    if (!painter || !painter->painterWindow)
        return;
    for (HWND window : {painter->workspaceWindow, painter->pageWindow}) {
        // A window that has another parent by now is left alone. This makes a second call
        // harmless, as when OnDestroy follows a Commit that already gave the windows back.
        if (window && GetParent(window) == Window()) {
            ShowWindow(window, SW_HIDE);
            ::SetParent(window, painter->painterWindow);
        }
    }
}

void CPDV_TableView::Layout()
{
    tagPDVContext* painter = Painter();
    if (!painter)
        return;
    RECT client{};
    GetClientRect(Window(), &client);
    // With a strip of 120 in a client area 600 high, the workspace starts at 120 and is 480 high;
    // in one 100 high it gets 0 instead of -20. Without a strip the strip's window shrinks to
    // nothing and the workspace takes the whole area.
    const int strip = StripHeight(painter);
    if (painter->pageWindow && GetParent(painter->pageWindow) == Window())
        MoveWindow(painter->pageWindow, 0, 0, strip ? client.right : 0, strip, TRUE);
    if (painter->workspaceWindow && GetParent(painter->workspaceWindow) == Window())
        MoveWindow(painter->workspaceWindow, 0, strip, client.right, std::max(0L, client.bottom - strip), TRUE);
}

// The design cannot be closed; a new layout takes it over.
HRESULT CPDV_TableView::Commit()
{
    if (m_changingLayout) {
        GiveBack();
        return S_OK;
    }
    // Outside a layout change the close is refused with E_FAIL, and the status line tells the user
    // why.
    if (tagPDVContext* painter = Painter(); painter && painter->shellContext)
        ShowStatus(painter->shellContext, micro::Highlighted, PDV_TEXT_TABLE_VIEW_STAYS);
    return E_FAIL;
}

HRESULT CPDV_TableView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case pdv_event::HasTableView: *answer = 1; return S_OK;
    case event::BeforeLayoutChange: m_changingLayout = true; return S_OK;
    case event::AfterLayoutChange: m_changingLayout = false; return S_OK;
    default: return CPDV_View::Notify(code, data, answer);
    }
}

void CPDV_TableView::OnDestroy()
{
    GiveBack();
    CPDV_View::OnDestroy();
}

LRESULT CPDV_TableView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: Layout(); return 0;
    case WM_SETFOCUS:
        Activate();
        // The focus is handed on to the workspace, so the view's own window does not keep it.
        if (tagPDVContext* painter = Painter(); painter && painter->workspaceWindow)
            ::SetFocus(painter->workspaceWindow);
        return 0;
    case WM_MOUSEACTIVATE: Activate(); break;
    default: break;
    }
    return CPDV_View::WindowProc(message, wParam, lParam);
}

} // namespace kz
