#pragma once

// What the two application services share: each is a container of connection points, asks the idle service for
// idle time and hears the shell's events while it is advised.

#include "kz/devservices/idle.h"
#include "kz/devservices/selection.h"
#include "kz/shell/service_ids.h"
#include "shell/plugins/automation.h"
#include "support/services.h"

#include <ocidl.h>

namespace kz {

template <typename Interface, const GUID& Library>
class EventSource : public AutomationObject<Interface, Library>,
                    public IConnectionPointContainer,
                    public IKZ_IdleRequest {
    using Base = AutomationObject<Interface, Library>;

public:
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id == IID_IConnectionPointContainer) {
            *object = static_cast<IConnectionPointContainer*>(this);
            AddRef();
            return S_OK;
        }
        if (object && id == __uuidof(IKZ_IdleRequest)) {
            *object = static_cast<IKZ_IdleRequest*>(this);
            AddRef();
            return S_OK;
        }
        return Base::QueryInterface(id, object);
    }
    ULONG KZ_CALL AddRef() override { return Base::AddRef(); }
    ULONG KZ_CALL Release() override { return Base::Release(); }

    // Fails without an idle service; the shell's events are heard all the same.
    HRESULT StartEvents()
    {
        ComPtr<IKZ_IdleService> idle;
        const HRESULT result = QueryService(m_services.Get(), idle);
        if (idle && !m_idle)
            m_idle = SUCCEEDED(idle->Subscribe(this));
        if (const auto events = FindService<ISelectionService>(m_services.Get(), service::ShellEvents);
            events && !m_subscribed)
            m_subscribed = SUCCEEDED(events->Subscribe(&m_subscriber));
        return result;
    }
    void StopEvents()
    {
        if (const auto idle = FindService<IKZ_IdleService>(m_services.Get()); idle && std::exchange(m_idle, false))
            idle->Unsubscribe(this);
        if (const auto events = FindService<ISelectionService>(m_services.Get(), service::ShellEvents);
            events && std::exchange(m_subscribed, false))
            events->Unsubscribe(&m_subscriber);
    }

protected:
    explicit EventSource(IKZ_ServiceTable* services) : m_services(services), m_subscriber(*this) {}
    ~EventSource() override { StopEvents(); }

    // One of the shell's events, while the source hears them.
    virtual void OnShellEvent(EventCode code, void* data) = 0;

    ComPtr<IKZ_ServiceTable> m_services;

private:
    // The part that hears the shell's events; it is not offered by QueryInterface.
    class Subscriber final : public IKZ_Subscriber {
    public:
        explicit Subscriber(EventSource& owner) : m_owner(owner) {}
        HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
        {
            if (!object)
                return E_POINTER;
            *object = nullptr;
            if (id != IID_IUnknown && id != __uuidof(IKZ_Subscriber))
                return E_NOINTERFACE;
            *object = this;
            AddRef();
            return S_OK;
        }
        ULONG KZ_CALL AddRef() override { return m_owner.AddRef(); }
        ULONG KZ_CALL Release() override { return m_owner.Release(); }
        HRESULT KZ_CALL Notify(EventCode code, void* data, LONG*) override
        {
            m_owner.OnShellEvent(code, data);
            return S_OK;
        }

    private:
        EventSource& m_owner;
    };

    Subscriber m_subscriber;
    bool m_idle = false;
    bool m_subscribed = false;
};

} // namespace kz
