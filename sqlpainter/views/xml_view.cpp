#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

namespace {

// What the list shows when the connection offers no XML options.
constexpr wchar_t kNotSupported[] = L"Not supported.";
constexpr wchar_t kNoOptions[] = L"The connection's database interface offers no XML options.";

} // namespace

CPDV_XMLView::CPDV_XMLView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : CPDV_View(services, pane, L"XML") {}

HRESULT CPDV_XMLView::SetViewState(IKZ_String*)
{
    SetCaption(PDV_TEXT_VIEW_XML);
    if (m_list)
        return S_OK;
    tagPDVContext* painter = Painter();
    RECT client{};
    GetClientRect(Window(), &client);
    m_list = CreateWindowExW(0, WC_LISTBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0,
                             client.right, client.bottom, Window(), nullptr, ThisModule(), nullptr);
    SendMessageW(m_list, WM_SETFONT, AsParam(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // The connection's database interface offers the options when it has any; no driver of this system does.
    bool offered = false;
    if (db::tagDBRequest* request = painter ? PDV_Request(painter) : nullptr) {
        const WaitCursor wait;
        request->requestCode = db::req::XmlOptions;
        request->result = 0;
        offered = db::shr_DbRequest(request) == 0 && request->result;
        request->result = 0;
        request->errorCode = 0;
    }
    if (!offered) {
        SendMessageW(m_list, LB_ADDSTRING, 0, AsParam(kNotSupported));
        SendMessageW(m_list, LB_ADDSTRING, 0, AsParam(kNoOptions));
    }
    return S_OK;
}

HRESULT CPDV_XMLView::Refresh()
{
    return S_OK;
}

HRESULT CPDV_XMLView::Commit()
{
    return S_OK;
}

HRESULT CPDV_XMLView::Notify(EventCode code, void* data, LONG* answer)
{
    if (code == pdv_event::HasXmlView) {
        *answer = 1;
        return S_OK;
    }
    return CPDV_View::Notify(code, data, answer);
}

void CPDV_XMLView::OnDestroy()
{
    m_list = nullptr;
    CPDV_View::OnDestroy();
}

LRESULT CPDV_XMLView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (m_list)
            MoveWindow(m_list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
    case WM_MOUSEACTIVATE: Activate(); break;
    default: break;
    }
    return CPDV_View::WindowProc(message, wParam, lParam);
}

} // namespace kz
