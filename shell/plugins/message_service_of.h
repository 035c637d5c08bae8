#pragma once

// A message service of either family: its message box and status text parts, and the one output object over the
// output window's "Default" tab, made at the first request.

#include "kz/shell/messaging.h"
#include "shell/plugins/automation.h"
#include "shell/plugins/plugin_objects.h"

namespace kz {

template <typename Service, const GUID& Library, typename BoxPart, typename StatusPart, typename Output,
          typename OutputObject>
class MessageServiceOf : public AutomationObject<Service, Library> {
    using Base = AutomationObject<Service, Library>;

public:
    explicit MessageServiceOf(IKZ_ServiceTable* services)
        : m_services(services), m_box(this->Identity(), services), m_status(this->Identity(), services)
    {
    }

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id == __uuidof(typename BoxPart::Shown)) {
            *object = static_cast<typename BoxPart::Shown*>(&m_box);
            this->AddRef();
            return S_OK;
        }
        if (object && id == __uuidof(typename StatusPart::Shown)) {
            *object = static_cast<typename StatusPart::Shown*>(&m_status);
            this->AddRef();
            return S_OK;
        }
        return Base::QueryInterface(id, object);
    }

protected:
    HRESULT HandOutOutput(Output** output)
    {
        if (!output)
            return E_POINTER;
        *output = nullptr;
        if (!m_output) {
            ComPtr<IKZ_MessagingView> view;
            KZ_RETURN_IF_FAILED(DefaultOutputView(m_services.Get(), view));
            *m_output.GetAddressOf() = new OutputObject(m_services.Get(), view.Get());
        }
        return m_output.CopyTo(output);
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    BoxPart m_box;
    StatusPart m_status;
    ComPtr<Output> m_output;
};

} // namespace kz
