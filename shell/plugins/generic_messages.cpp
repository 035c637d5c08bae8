// What a tools component says to the user through the generic type library: message boxes, the status line and the
// output window's "Default" tab.

#include "kz/shell/messaging.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/message_service_of.h"
#include "shell/plugins/plugin_objects.h"

namespace kz {
namespace {

class CGS_MessageBox final : public AutomationPart<IGSMessageBox, generic::LibraryId> {
public:
    CGS_MessageBox(IUnknown* owner, IKZ_ServiceTable* services) : AutomationPart(owner), m_services(services) {}

    HRESULT KZ_CALL ShowMessage(BSTR text, long style, long* answer) override
    {
        return ShowFrameMessage(m_services, text, style, answer);
    }
    HRESULT KZ_CALL ShowMessageEx(long, BSTR text, long style, long* answer) override
    {
        return ShowMessage(text, style, answer);
    }

private:
    IKZ_ServiceTable* m_services;
};

class CGS_StatusText final : public AutomationPart<IGSStatusText, generic::LibraryId> {
public:
    CGS_StatusText(IUnknown* owner, IKZ_ServiceTable* services) : AutomationPart(owner), m_services(services) {}

    HRESULT KZ_CALL SetText(BSTR text, long flags) override { return SetFrameStatusText(m_services, text, flags); }

private:
    IKZ_ServiceTable* m_services;
};

class CGS_MessageOutput final : public AutomationObject<IGSMessageOutput, generic::LibraryId> {
public:
    CGS_MessageOutput(IKZ_ServiceTable* services, IKZ_MessagingView* view) : m_services(services), m_view(view) {}

    HRESULT KZ_CALL IsCancelled(long, VARIANT* cancelled) override { return OutputCancelled(m_view.Get(), cancelled); }
    HRESULT KZ_CALL WriteLine(BSTR text, BSTR link) override
    {
        return WriteOutputLine(m_services.Get(), m_view.Get(), text, link);
    }
    // The output window shows no progress of a tools component's work.
    HRESULT KZ_CALL GetProgress(IDispatch** progress) override
    {
        if (progress)
            *progress = nullptr;
        return E_NOTIMPL;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_MessagingView> m_view;
};

class CGS_MessageService final : public MessageServiceOf<IGSMessageService, generic::LibraryId, CGS_MessageBox,
                                                         CGS_StatusText, IGSMessageOutput, CGS_MessageOutput> {
public:
    using MessageServiceOf::MessageServiceOf;

    HRESULT KZ_CALL GetMessageOutput(long, long, IGSMessageOutput** output) override { return HandOutOutput(output); }
};

// The progress of a tools component's work, which the output window does not show.
class CGS_MessageProgress final : public AutomationObject<IGSMessageProgress, generic::LibraryId> {
public:
    explicit CGS_MessageProgress(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL Begin(BSTR, long) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Step(long) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetText(BSTR) override { return E_NOTIMPL; }
    HRESULT KZ_CALL End() override { return E_NOTIMPL; }

private:
    ComPtr<IKZ_ServiceTable> m_services;
};

} // namespace

HRESULT CreateGenericMessageService(IKZ_ServiceTable* services, IGSMessageService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CGS_MessageService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreateGenericMessageProgress(IKZ_ServiceTable* services, IGSMessageProgress** progress)
{
    if (!services || !progress)
        return E_INVALIDARG;
    *progress = new (std::nothrow) CGS_MessageProgress(services);
    return *progress ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
