// What a plug-in says to the user: message boxes, the status line and the output window's "Default" tab; and the
// window objects over the frame and plug-in windows.

#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/messaging.h"
#include "kz/shell/service_ids.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_objects.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

tagThis* RootContextOf(IKZ_ServiceTable* services)
{
    return FindService<tagThis>(services, service::RootContext).Get();
}

class OleWindow final : public ComObject<IOleWindow> {
public:
    OleWindow(IKZ_ServiceTable* services, HWND window) : m_services(services), m_window(window) {}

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

class MessageBoxPart final : public AutomationPart<IKZPMessageBox> {
public:
    MessageBoxPart(IUnknown* owner, IKZ_ServiceTable* services) : AutomationPart(owner), m_services(services) {}

    HRESULT KZ_CALL Show(BSTR text, long style, long* answer) override
    {
        const tagThis* context = RootContextOf(m_services);
        const HWND owner = context ? context->hwndFrame : nullptr;
        const wchar_t* title = context && context->sheetBlock ? context->sheetBlock->title : L"";
        const int pressed = MessageBoxW(owner, text ? text : L"", title, static_cast<UINT>(style));
        if (answer)
            *answer = pressed;
        return pressed ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT KZ_CALL ShowEx(long, BSTR text, long style, long* answer) override { return Show(text, style, answer); }

private:
    IKZ_ServiceTable* m_services;
};

class StatusTextPart final : public AutomationPart<IKZPStatusText> {
public:
    StatusTextPart(IUnknown* owner, IKZ_ServiceTable* services) : AutomationPart(owner), m_services(services) {}

    HRESULT KZ_CALL SetText(BSTR text, long flags) override
    {
        tagThis* context = RootContextOf(m_services);
        if (!context)
            return S_OK;
        if (SysStringLen(text) > 0)
            KZ_SetStatusBarText(context, text, static_cast<UINT>(flags));
        else
            ShowReady(context);
        return S_OK;
    }

private:
    IKZ_ServiceTable* m_services;
};

class MessageOutput final : public AutomationObject<IKZPMessageOutput> {
public:
    MessageOutput(IKZ_ServiceTable* services, IKZ_MessagingView* view) : m_services(services), m_view(view) {}

    HRESULT KZ_CALL IsCancelled(long, VARIANT* cancelled) override
    {
        if (!cancelled)
            return E_POINTER;
        BOOL requested = FALSE;
        m_view->IsSkipRequested(&requested);
        VariantInit(cancelled);
        cancelled->vt = VT_BOOL;
        // 1, not VARIANT_TRUE: callers compare with 1.
        cancelled->boolVal = requested ? 1 : 0;
        return S_OK;
    }
    HRESULT KZ_CALL AddMessage(BSTR text, BSTR link) override
    {
        std::wstring line(BstrView(text));
        for (wchar_t& character : line) {
            if (character == L'\n' || character == L'\r' || character == L'\t')
                character = L' ';
        }
        if (link)
            return m_view->AddLinkedLine(KZStringPtr(line), KZStringPtr(BstrView(link)),
                                         RootContextOf(m_services.Get()));
        return m_view->AddLine(KZStringPtr(line));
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

class MessageService final : public AutomationObject<IKZPMessageService> {
public:
    explicit MessageService(IKZ_ServiceTable* services)
        : m_services(services), m_box(Identity(), services), m_status(Identity(), services)
    {
    }

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id == __uuidof(IKZPMessageBox)) {
            *object = static_cast<IKZPMessageBox*>(&m_box);
            AddRef();
            return S_OK;
        }
        if (object && id == __uuidof(IKZPStatusText)) {
            *object = static_cast<IKZPStatusText*>(&m_status);
            AddRef();
            return S_OK;
        }
        return AutomationObject::QueryInterface(id, object);
    }

    HRESULT KZ_CALL GetOutput(long, long, IKZPMessageOutput** output) override
    {
        if (!output)
            return E_POINTER;
        *output = nullptr;
        if (!m_output) {
            ComPtr<IKZ_MessagingService> messaging;
            KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), messaging));
            ComPtr<IKZ_MessagingView> view;
            KZ_RETURN_IF_FAILED(messaging->GetView(KZStringPtr(L"Default"), nullptr, view.GetAddressOf()));
            if (!view)
                return E_FAIL;
            *m_output.GetAddressOf() = new MessageOutput(m_services.Get(), view.Get());
        }
        return m_output.CopyTo(output);
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    MessageBoxPart m_box;
    StatusTextPart m_status;
    ComPtr<IKZPMessageOutput> m_output;
};

} // namespace

HRESULT CreatePluginMessageService(IKZ_ServiceTable* services, IKZPMessageService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) MessageService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

HRESULT KZ_CreatePluginOleWindow(IKZ_ServiceTable* services, HWND window, IOleWindow** object)
{
    if (!services || !object)
        return E_INVALIDARG;
    *object = new (std::nothrow) OleWindow(services, window);
    return *object ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
