#include "kz/shell/help.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>

namespace kz {

namespace {

// What the strip shows: the selected columns, or the columns an INSERT or UPDATE gives values.
UINT LabelText(const tagPDVContext* painter)
{
    if (painter->statementKind == stmt::Insert)
        return PDV_TEXT_INSERTION_LIST;
    if (painter->statementKind == stmt::Update || painter->statementKind == stmt::UpdateCursor)
        return PDV_TEXT_UPDATE_LIST;
    return PDV_TEXT_SELECTION_LIST;
}

// Statements of a cursor and of a procedure select nothing in the design.
bool HasStrip(const tagPDVContext* painter)
{
    const int kind = painter->statementKind;
    return painter->columnListWindow && !(kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor)
           && kind != stmt::DeclareProcedure && kind != stmt::FetchProcedure;
}

// The label before the strip, in the painter's table font.
SIZE LabelSize(HWND window, const tagPDVContext* painter)
{
    const std::wstring label = LoadText(LabelText(painter));
    const HFONT font = painter->tableFont;
    HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

int StripHeight(const tagPDVContext* painter)
{
    return HasStrip(painter) ? 24 + GetSystemMetrics(SM_CYHSCROLL) : 0;
}

constexpr int kLabelGap = 6;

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
    for (HWND window : {painter->workspaceWindow, painter->columnListWindow}) {
        if (window) {
            ::SetParent(window, Window());
            const bool shown = painter->graphicsMode && (window != painter->columnListWindow || HasStrip(painter));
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
    for (HWND window : {painter->workspaceWindow, painter->columnListWindow}) {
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
    const int strip = StripHeight(painter);
    const int label = LabelSize(Window(), painter).cx + 2 * kLabelGap;
    if (painter->columnListWindow && GetParent(painter->columnListWindow) == Window())
        MoveWindow(painter->columnListWindow, label, 0, strip ? std::max(0L, client.right - label) : 0, strip, TRUE);
    if (painter->workspaceWindow && GetParent(painter->workspaceWindow) == Window())
        MoveWindow(painter->workspaceWindow, 0, strip, client.right, std::max(0L, client.bottom - strip), TRUE);
}

void CPDV_TableView::PaintLabel()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Window(), &paint);
    if (tagPDVContext* painter = Painter(); painter && HasStrip(painter)) {
        const HGDIOBJ old =
            SelectObject(dc, painter->tableFont ? painter->tableFont : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT band{kLabelGap, 0, LabelSize(Window(), painter).cx + 2 * kLabelGap, StripHeight(painter)};
        const std::wstring label = LoadText(LabelText(painter));
        DrawTextW(dc, label.c_str(), -1, &band, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        SelectObject(dc, old);
    }
    EndPaint(Window(), &paint);
}

// The design cannot be closed; a new layout takes it over.
HRESULT CPDV_TableView::Commit()
{
    if (m_changingLayout) {
        GiveBack();
        return S_OK;
    }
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
    case WM_PAINT: PaintLabel(); return 0;
    case WM_SETFOCUS:
        Activate();
        if (tagPDVContext* painter = Painter(); painter && painter->workspaceWindow)
            ::SetFocus(painter->workspaceWindow);
        return 0;
    case WM_MOUSEACTIVATE: Activate(); break;
    default: break;
    }
    return CPDV_View::WindowProc(message, wParam, lParam);
}

} // namespace kz
