// What a plug-in says to the user: message boxes, the status line and the output window's "Default" tab; and the
// window objects over the frame and plug-in windows.

#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/messaging.h"
#include "kz/shell/service_ids.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/message_service_of.h"
#include "shell/plugins/plugin_objects.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {

tagThis* RootContextOf(IKZ_ServiceTable* services)
{
    return FindService<tagThis>(services, service::RootContext).Get();
}

HRESULT ShowFrameMessage(IKZ_ServiceTable* services, BSTR text, long style, long* answer)
{
    const tagThis* context = RootContextOf(services);
    const HWND owner = context ? context->hwndFrame : nullptr;
    const wchar_t* title = context && context->sheetBlock ? context->sheetBlock->title : L"";
    const int pressed = MessageBoxW(owner, text ? text : L"", title, static_cast<UINT>(style));
    if (answer)
        *answer = pressed;
    return pressed ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetFrameStatusText(IKZ_ServiceTable* services, BSTR text, long flags)
{
    tagThis* context = RootContextOf(services);
    if (!context)
        return S_OK;
    if (SysStringLen(text) > 0)
        KZ_SetStatusBarText(context, text, static_cast<UINT>(flags));
    else
        ShowReady(context);
    return S_OK;
}

HRESULT DefaultOutputView(IKZ_ServiceTable* services, ComPtr<IKZ_MessagingView>& view)
{
    ComPtr<IKZ_MessagingService> messaging;
    KZ_RETURN_IF_FAILED(QueryService(services, messaging));
    KZ_RETURN_IF_FAILED(messaging->GetView(KZStringPtr(L"Default"), nullptr, view.ReleaseAndGetAddressOf()));
    return view ? S_OK : E_FAIL;
}

HRESULT OutputCancelled(IKZ_MessagingView* view, VARIANT* cancelled)
{
    if (!cancelled)
        return E_POINTER;
    BOOL requested = FALSE;
    view->IsSkipRequested(&requested);
    VariantInit(cancelled);
    cancelled->vt = VT_BOOL;
    // 1, not VARIANT_TRUE: callers compare with 1.
    cancelled->boolVal = requested ? 1 : 0;
    return S_OK;
}

HRESULT WriteOutputLine(IKZ_ServiceTable* services, IKZ_MessagingView* view, BSTR text, BSTR link)
{
    std::wstring line(BstrView(text));
    for (wchar_t& character : line) {
        if (character == L'\n' || character == L'\r' || character == L'\t')
            character = L' ';
    }
    if (link)
        return view->AddLinkedLine(KZStringPtr(line), KZStringPtr(BstrView(link)), RootContextOf(services));
    return view->AddLine(KZStringPtr(line));
}

namespace {

class CKZP_OleWindow final : public ComObject<IOleWindow> {
public:
    CKZP_OleWindow(IKZ_ServiceTable* services, HWND window) : m_services(services), m_window(window) {}

    HRESULT KZ_CALL GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = m_window;
        return S_OK;
    }
    HRESULT KZ_CALL ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    HWND m_window;
};

class CKZP_MessageBox final : public AutomationPart<IKZPMessageBox> {
public:
    CKZP_MessageBox(IUnknown* owner, IKZ_ServiceTable* services) : AutomationPart(owner), m_services(services) {}

    HRESULT KZ_CALL Show(BSTR text, long style, long* answer) override
    {
        return ShowFrameMessage(m_services, text, style, answer);
    }
    HRESULT KZ_CALL ShowEx(long, BSTR text, long style, long* answer) override { return Show(text, style, answer); }

private:
    IKZ_ServiceTable* m_services;
};

class CKZP_StatusText final : public AutomationPart<IKZPStatusText> {
public:
    CKZP_StatusText(IUnknown* owner, IKZ_ServiceTable* services) : AutomationPart(owner), m_services(services) {}

    HRESULT KZ_CALL SetText(BSTR text, long flags) override { return SetFrameStatusText(m_services, text, flags); }

private:
    IKZ_ServiceTable* m_services;
};

class CKZP_MessageOutput final : public AutomationObject<IKZPMessageOutput> {
public:
    CKZP_MessageOutput(IKZ_ServiceTable* services, IKZ_MessagingView* view) : m_services(services), m_view(view) {}

    HRESULT KZ_CALL IsCancelled(long, VARIANT* cancelled) override { return OutputCancelled(m_view.Get(), cancelled); }
    HRESULT KZ_CALL AddMessage(BSTR text, BSTR link) override
    {
        return WriteOutputLine(m_services.Get(), m_view.Get(), text, link);
    }
    HRESULT KZ_CALL BeginOperation(BSTR title, BSTR detail) override
    {
        return m_view->BeginOperation(Text(title), Text(detail));
    }
    HRESULT KZ_CALL BeginStep(BSTR title, BSTR detail) override { return m_view->BeginStep(Text(title), Text(detail)); }
    HRESULT KZ_CALL EndStep() override { return m_view->EndStep(); }
    HRESULT KZ_CALL EndOperation() override { return m_view->EndOperation(); }

private:
    static KZStringPtr Text(BSTR text) { return text ? KZStringPtr(BstrView(text)) : KZStringPtr(); }

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_MessagingView> m_view;
};

class CKZP_MessageService final : public MessageServiceOf<IKZPMessageService, plugin::LibraryId, CKZP_MessageBox,
                                                          CKZP_StatusText, IKZPMessageOutput, CKZP_MessageOutput> {
public:
    using MessageServiceOf::MessageServiceOf;

    HRESULT KZ_CALL GetOutput(long, long, IKZPMessageOutput** output) override { return HandOutOutput(output); }
};

} // namespace

HRESULT CreatePluginMessageService(IKZ_ServiceTable* services, IKZPMessageService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CKZP_MessageService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

HRESULT KZ_CreatePluginOleWindow(IKZ_ServiceTable* services, HWND window, IOleWindow** object)
{
    if (!services || !object)
        return E_INVALIDARG;
    *object = new (std::nothrow) CKZP_OleWindow(services, window);
    return *object ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
