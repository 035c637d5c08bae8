#include "shell/toolwindows/messaging_view.h"
#include "shell/toolwindows/output_window.h"
#include "shell/toolwindows/tool_windows.h"

#include <new>

namespace kz {
namespace {

// Null when there is no memory for it.
template <typename T, typename... Arguments>
ComPtr<T> TryMakeCom(Arguments&&... arguments)
{
    ComPtr<T> object;
    *object.GetAddressOf() = new (std::nothrow) T(std::forward<Arguments>(arguments)...);
    return object;
}

// Keeps a view for each tab name.
class CKZ_MessagingService : public ComObject<IKZ_MessagingService> {
public:
    explicit CKZ_MessagingService(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL GetView(IKZ_String* tabName, void*, IKZ_MessagingView** view) override
    {
        const std::wstring name(TextOf(tabName));
        const auto found = std::ranges::find_if(m_views, [&](const auto& other) { return other->TabName() == name; });
        if (found != m_views.end()) {
            m_lastView = found->Get();
            return GetLastView(view);
        }
        auto made = TryMakeCom<CKZ_MessagingView>(m_services.Get(), name, m_log);
        if (!made) {
            if (view)
                *view = nullptr;
            return E_OUTOFMEMORY;
        }
        m_lastView = m_views.emplace_back(std::move(made)).Get();
        return GetLastView(view);
    }

    HRESULT KZ_CALL GetLastView(IKZ_MessagingView** view) override { return HandOut(m_lastView, view); }

    HRESULT KZ_CALL OpenLogFile(IKZ_String* path) override
    {
        CloseLogFile();
        m_log = std::make_shared<OutputLogFile>(TextOf(path).data());
        return S_OK;
    }

    HRESULT KZ_CALL CloseLogFile() override
    {
        if (const auto log = std::exchange(m_log, nullptr))
            log->Close();
        return S_OK;
    }

    HRESULT KZ_CALL ClearAll() override
    {
        for (const auto& view : m_views)
            view->Clear();
        return S_OK;
    }

    HRESULT KZ_CALL HasTab(IKZ_String* tabName) override
    {
        const COutput* window = COutput::Find(m_services.Get());
        return window && window->FindTab(TextOf(tabName)) ? S_OK : E_FAIL;
    }

    HRESULT KZ_CALL CloseTab(IKZ_String* tabName) override
    {
        KZ_RETURN_IF_FAILED(HasTab(tabName));
        COutput* window = COutput::Find(m_services.Get());
        window->RemoveTab(*window->FindTab(TextOf(tabName)));
        return S_OK;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    std::vector<ComPtr<CKZ_MessagingView>> m_views;
    IKZ_MessagingView* m_lastView = nullptr;
    std::shared_ptr<OutputLogFile> m_log;
};

// A progress reporter of the messaging interface's family. The service offers none: progress goes through the views.
class CKZ_MessagingProgress : public ComObject<IKZ_MessagingProgress> {
public:
    HRESULT KZ_CALL Begin(IKZ_String*, int) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Advance(int) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetText(IKZ_String*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL End() override { return E_NOTIMPL; }
};

} // namespace

HRESULT KZ_CreateMessagingService(IKZ_ServiceTable* services, IKZ_MessagingService** service)
{
    const auto messaging = TryMakeCom<CKZ_MessagingService>(services);
    if (!messaging) {
        if (service)
            *service = nullptr;
        return E_OUTOFMEMORY;
    }
    KZ_RETURN_IF_FAILED(services->Register(IID_IKZ_MessagingService, messaging.Get()));
    return HandOut(messaging.Get(), service);
}

BOOL KZ_MessagingLoop()
{
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        // It is meant for the main loop.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return TRUE;
}

} // namespace kz
