#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/sheets.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/handles.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

namespace {

// The one row of a connection that offers no XML options.
constexpr wchar_t kNotSupportedName[] = L"NoSelectXML";
constexpr wchar_t kNotSupported[] = L"Style=StaticText\tLabel=Not supported.";

// A refused option is told once the property list has finished with the change.
constexpr UINT kShowRefusalMessage = WM_APP + 1;

} // namespace

CPDV_XMLView::CPDV_XMLView(IKZ_ServiceTable* services, IVS_ViewPane* pane) : ComExtension(services, pane, L"XML") {}

HRESULT CPDV_XMLView::Create(HWND parent)
{
    KZ_RETURN_IF_FAILED(CPDV_View::Create(parent));
    Activate();
    SetViewState(nullptr);
    return Refresh();
}

void CPDV_XMLView::GreyMenuItem(bool grey) const
{
    tagPDVContext* painter = Painter();
    if (!painter || !painter->shellContext || !IsWindow(m_painterWindow))
        return;
    if (HMENU menu = KZ_SheetGetMenu(painter->shellContext, m_painterWindow))
        EnableMenuItem(menu, PDV_CMD_VIEW_XML, MF_BYCOMMAND | (grey ? MF_GRAYED : MF_ENABLED));
}

HRESULT CPDV_XMLView::SetViewState(IKZ_String*)
{
    SetCaption(PDV_TEXT_VIEW_XML);
    tagPDVContext* painter = Painter();
    if (painter)
        m_painterWindow = painter->painterWindow;
    GreyMenuItem(true);
    if (m_control)
        return S_OK;
    const RECT client = ClientRect(Window());
    if (FAILED(dev_CreatePropertyView(m_services.Get(), Window(), 0, 0, client.right, client.bottom, &m_control)))
        return S_OK;
    m_control->SetCallBack(this);
    m_control->Show(SW_SHOW);
    if (db::tagDBRequest* request = painter ? PDV_Request(painter) : nullptr) {
        const WaitCursor wait;
        request->requestCode = db::req::XmlOptions;
        request->data = reinterpret_cast<intptr_t>(static_cast<IUnknown*>(m_control.Get()));
        request->result = 0;
        if (db::shr_DbRequest(request) == 0 && request->result)
            m_options.Attach(reinterpret_cast<IKZ_DBXmlOptions*>(request->result));
        request->data = 0;
        request->result = 0;
        request->errorCode = 0;
        request->messageText[0] = 0;
    }
    if (!m_options)
        m_control->AddProperty(KZStringPtr(kNotSupportedName), KZStringPtr(kNotSupported), nullptr);
    return S_OK;
}

HRESULT CPDV_XMLView::Refresh()
{
    tagPDVContext* painter = Painter();
    if (!painter)
        return S_OK;
    m_painterWindow = painter->painterWindow;
    GreyMenuItem(true);
    if (!m_options)
        return S_OK;
    m_options->Load(KZStringPtr(painter->sourceOptions), painter->forXml);
    ReadBackOptions(painter);
    return S_OK;
}

// The options as the object now has them become the painter's options text, and the pages show the statement
// with them.
void CPDV_XMLView::ReadBackOptions(tagPDVContext* painter)
{
    KZStringPtr options;
    if (FAILED(m_options->GetOptions(options.Out())))
        return;
    shr_MemFree(painter->heap, std::exchange(painter->sourceOptions, nullptr));
    if (options.Length() > 0)
        painter->sourceOptions = shr_StrDup(painter->heap, options.Text());
    PDV_RefreshPages(painter);
}

HRESULT CPDV_XMLView::PropertyChanged(IKZ_PropertyItem* item)
{
    tagPDVContext* painter = Painter();
    if (!m_options || !painter)
        return S_OK;
    KZStringPtr refusal;
    const HRESULT applied = m_options->ApplyChange(item, refusal.Out());
    if (applied != S_OK) {
        if (refusal.Length() > 0) {
            m_refusal = refusal.ToString();
            PostMessageW(Window(), kShowRefusalMessage, 0, 0);
        }
        return S_OK;
    }
    ReadBackOptions(painter);
    if (painter->statementKind == stmt::Query && painter->titleModified != 1) {
        painter->titleModified = 1;
        PDV_Retitle(painter);
    }
    return S_OK;
}

HRESULT CPDV_XMLView::Commit()
{
    if (m_control)
        m_control->FinishEditing();
    GreyMenuItem(false);
    return S_OK;
}

HRESULT CPDV_XMLView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case pdv_event::HasXmlView: *answer = 1; return S_OK;
    case pdv_event::Start: Refresh(); return S_OK;
    default: return CPDV_View::Notify(code, data, answer);
    }
}

void CPDV_XMLView::OnDestroy()
{
    m_options.Reset();
    if (m_control) {
        m_control->SetCallBack(nullptr);
        m_control.Reset();
    }
    // A pane that closes without a commit, as a new layout closes it, gives the item back too.
    GreyMenuItem(false);
    CPDV_View::OnDestroy();
}

LRESULT CPDV_XMLView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (m_control)
            m_control->Move(0, 0, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETFOCUS:
    case WM_MOUSEACTIVATE: Activate(); break;
    case kShowRefusalMessage:
        if (tagPDVContext* painter = Painter(); painter && !m_refusal.empty())
            PDV_MessageBox(Window(), 0, std::exchange(m_refusal, {}).c_str(), MB_OK | MB_ICONWARNING, painter);
        return 0;
    default: break;
    }
    return CPDV_View::WindowProc(message, wParam, lParam);
}

} // namespace kz
