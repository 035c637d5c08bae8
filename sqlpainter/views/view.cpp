/*
 * Common base of the painter's views: it creates their window and looks up the painter's context
 * anew on each call, giving null without the service.
 */
#include "sqlpainter/views/views.h"
#include "support/services.h"

namespace kz {

CPDV_View::CPDV_View(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code)
    : ViewBase(services, pane, code)
{
}

HRESULT CPDV_View::Create(HWND parent)
{
    return CreateViewWindow(parent, L"CPDV_View", COLOR_WINDOW);
}

tagPDVContext* CPDV_View::Painter() const
{
    const auto painter = FindService<IPDV_PainterContext>(m_services.Get());
    return painter ? painter->Context() : nullptr;
}

} // namespace kz
