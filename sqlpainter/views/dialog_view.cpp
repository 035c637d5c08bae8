/*
 * Hosts one painter page in a layout pane. The page number travels as the view's state text:
 * SetViewState looks it up in kPages, creates the page's window and keeps the number, and
 * GetViewState hands the same number back so that a stored layout can restore the page. Notify
 * uses the row of that number to answer which page is shown here, and passes commit and reload
 * requests on to the page's window.
 */
#include "kz/shell/context.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <cwchar>

namespace kz {

namespace {

struct PageRow {
    int index;
    UINT title;
    EventCode presence; // the event by which the painter asks whether the page is shown
};

constexpr PageRow kPages[] = {
    {page_index::Sort, PDV_TEXT_PAGE_SORT, pdv_event::HasSortPage},
    {page_index::Where, PDV_TEXT_PAGE_WHERE, pdv_event::HasWherePage},
    {page_index::Group, PDV_TEXT_PAGE_GROUP, pdv_event::HasGroupPage},
    {page_index::Having, PDV_TEXT_PAGE_HAVING, pdv_event::HasHavingPage},
    {page_index::Compute, PDV_TEXT_PAGE_COMPUTE, pdv_event::HasComputePage},
    {page_index::Syntax, PDV_TEXT_PAGE_SYNTAX, pdv_event::HasSyntaxPage},
};

// Null for a number without a row, which SetViewState uses to reject a state and Notify to stay
// silent while no page is set.
const PageRow* RowOf(int index)
{
    for (const PageRow& row : kPages) {
        if (row.index == index)
            return &row;
    }
    return nullptr;
}

} // namespace

CPDV_DialogView::CPDV_DialogView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : CPDV_View(services, pane, L"DLG") {}

HRESULT CPDV_DialogView::SetViewState(IKZ_String* state)
{
    tagPDVContext* painter = Painter();
    const std::wstring text(TextOf(state));
    // Once m_page is set, later states are ignored, so a view does not switch from one page to
    // another.
    if (!painter || m_page || text.empty())
        return S_OK;
    wchar_t* end = nullptr;
    const long index = std::wcstol(text.c_str(), &end, 10);
    // The whole text has to be a number: "4" leaves end at the terminator, while "4x" stops at the
    // x and gives no row.
    const PageRow* row = end && *end == L'\0' ? RowOf(static_cast<int>(index)) : nullptr;
    if (!row)
        return S_OK;
    // An OData source is neither sorted nor grouped by the painter.
    if (painter->odataSource
        && (row->index == page_index::Sort || row->index == page_index::Group || row->index == page_index::Having))
        return S_OK;
    const bool hosted = painter->shellContext && painter->shellContext->InMode(mode::EclipseHosted);
    SetCaption(row->index == page_index::Syntax && hosted ? PDV_TEXT_VIEW_PREVIEW : row->title);
    // Set before LayoutPage runs, which reads m_index to tell the syntax page from the others.
    m_index = row->index;
    m_page = PDV_CreatePage(painter, m_index, Window());
    LayoutPage();
    Activate();
    return S_OK;
}

HRESULT CPDV_DialogView::GetViewState(IKZ_String** state)
{
    return ReturnText(m_index >= 0 ? std::to_wstring(m_index) : std::wstring(), state);
}

HRESULT CPDV_DialogView::Refresh()
{
    if (m_page)
        PDV_PageShown(m_page);
    return S_OK;
}

HRESULT CPDV_DialogView::Notify(EventCode code, void* data, LONG* answer)
{
    const PageRow* row = RowOf(m_index);
    if (row && code == row->presence) {
        *answer = 1;
        return S_OK;
    }
    // The data points to the presence event of the wanted page, as PDV_ShowViewCommand sends it,
    // so of several page views just the one holding that page comes forward.
    if (row && code == pdv_event::BringForward && data && *static_cast<const EventCode*>(data) == row->presence) {
        m_pane->ShowPane();
        *answer = 1;
        return S_OK;
    }
    switch (code) {
    case pdv_event::Start: Refresh(); return S_OK;
    case pdv_event::CommitEdits:
        if (m_page)
            SendMessageW(m_page, PDV_MSG_COMMIT_EDIT, 0, 0);
        return S_OK;
    case pdv_event::ConnectionChanged:
        if (m_page)
            SendMessageW(m_page, PDV_MSG_RELOAD, 0, 0);
        return S_OK;
    default: return CPDV_View::Notify(code, data, answer);
    }
}

void CPDV_DialogView::OnDestroy()
{
    // The page's window goes with the view's; its field is cleared as it goes.
    m_page = nullptr;
    // A designer host follows which pages are closed.
    tagPDVContext* painter = Painter();
    // m_index is still valid after m_page is cleared, and the event carries the number itself,
    // cast into the data pointer, not the address of a number.
    if (painter && painter->shellContext && painter->shellContext->InMode(mode::DesignerPlugin) && m_index >= 0) {
        if (const auto host = FindService<ISelectionService>(painter->shellContext->services, DesignerHostEvents))
            kz::Publish(*host.Get(), nullptr, pdv_event::PageClosed,
                        reinterpret_cast<void*>(static_cast<intptr_t>(m_index)));
    }
    CPDV_View::OnDestroy();
}

void CPDV_DialogView::LayoutPage()
{
    if (!m_page)
        return;
    // The syntax page is fitted by its own function; other pages simply fill the client area.
    if (m_index == page_index::Syntax) {
        PDV_FitSyntaxPage(m_page);
        return;
    }
    const RECT client = ClientRect(Window());
    MoveWindow(m_page, 0, 0, client.right, client.bottom, TRUE);
}

LRESULT CPDV_DialogView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: LayoutPage(); return 0;
    case WM_SETFOCUS:
    case WM_MOUSEACTIVATE:
        Activate();
        // The page is recorded as the active one, and both messages still go on to the base class.
        if (tagPDVContext* painter = Painter(); painter && m_page)
            painter->activePage = m_page;
        break;
    default: break;
    }
    return CPDV_View::WindowProc(message, wParam, lParam);
}

} // namespace kz
