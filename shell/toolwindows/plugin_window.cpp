// A docked view of a plug-in: a pane that the plug-in's view service fills with the view's window.

#include "kz/plugins/host.h"
#include "kz/plugins/services.h"
#include "shell/toolwindows/pane_window.h"
#include "shell/toolwindows/tool_windows.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

class CPluginWnd final : public PaneWindow {
public:
    explicit CPluginWnd(tagThis* context) : PaneWindow(context, L"CPluginWnd") {}

    HRESULT Create(int id, const std::wstring& name)
    {
        if (FAILED(CreatePane(id, WS_CLIPSIBLINGS | WS_CLIPCHILDREN)))
            return E_FAIL;
        CLSID viewService{};
        ComPtr<IKZPViewService> views;
        ComPtr<IOleWindow> parent;
        if (FAILED(CLSIDFromString(plugin::kViewService, &viewService))
            || FAILED(KZ_GetPluginService(m_context->services, viewService, __uuidof(IKZPViewService),
                                          reinterpret_cast<void**>(views.GetAddressOf())))
            || FAILED(KZ_CreatePluginOleWindow(m_context->services, m_window, parent.GetAddressOf())))
            return S_OK;
        BSTR viewName = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        views->CreateView(viewName, parent.Get(), 0, m_view.GetAddressOf());
        SysFreeString(viewName);
        if (const auto window = QueryAs<IOleWindow>(m_view))
            window->GetWindow(&m_viewWindow);
        Layout();
        return S_OK;
    }

private:
    // The view's own context menu is the plug-in's to show.
    bool OffersToDock(UINT message) const override { return message != WM_CONTEXTMENU; }

    void Layout() override
    {
        if (!m_viewWindow)
            return;
        const RECT area = ContentRect();
        MoveWindow(m_viewWindow, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        // Hidden and shown again, so that the view repaints all of itself.
        ShowWindow(m_viewWindow, SW_HIDE);
        ShowWindow(m_viewWindow, SW_SHOWNA);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY && m_view)
            std::exchange(m_view, nullptr)->Close();
        return PaneWindow::OnMessage(message, wParam, lParam);
    }

    void OnFinalMessage() override { delete this; }

    ComPtr<IKZPView> m_view;
    HWND m_viewWindow = nullptr;
};

} // namespace

HRESULT KZ_CreatePluginWindow(tagThis* context, int id, IKZ_String* name)
{
    auto* window = new (std::nothrow) CPluginWnd(context);
    if (!window)
        return E_OUTOFMEMORY;
    const HRESULT result = window->Create(id, KZStringPtr(name).ToString());
    if (FAILED(result))
        delete window;
    return result;
}

} // namespace kz
