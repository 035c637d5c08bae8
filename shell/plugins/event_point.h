#pragma once

// The connection points through which the application services tell their sinks of the environment's events: one
// point for each sink interface, and the enumerator of a container's points.

#include "support/com_object.h"
#include "support/enumerator.h"

#include <ocidl.h>
#include <olectl.h>

#include <functional>
#include <vector>

namespace kz {

template <typename Sink>
class EventPoint final : public ComObject<IConnectionPoint> {
public:
    explicit EventPoint(IConnectionPointContainer* owner) : m_owner(owner) {}
    // The container goes before its points when a sink still holds one.
    void Orphan() { m_owner = nullptr; }

    HRESULT KZ_CALL GetConnectionInterface(IID* id) override
    {
        if (!id)
            return E_POINTER;
        *id = __uuidof(Sink);
        return S_OK;
    }
    HRESULT KZ_CALL GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        if (!container)
            return E_POINTER;
        *container = m_owner;
        if (!m_owner)
            return E_UNEXPECTED;
        m_owner->AddRef();
        return S_OK;
    }
    HRESULT KZ_CALL Advise(IUnknown* sink, DWORD* cookie) override
    {
        if (!sink || !cookie)
            return E_POINTER;
        *cookie = 0;
        if (!QueryAs<Sink>(sink))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_lastCookie;
        m_sinks.push_back({*cookie, sink});
        return S_OK;
    }
    HRESULT KZ_CALL Unadvise(DWORD cookie) override
    {
        return std::erase_if(m_sinks, [cookie](const Advised& sink) { return sink.cookie == cookie; })
                   ? S_OK
                   : CONNECT_E_NOCONNECTION;
    }
    HRESULT KZ_CALL EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Every sink in turn, each asked for its interface; one that fails does not keep the others from hearing.
    void Fire(const std::function<HRESULT(Sink*)>& deliver) const
    {
        const std::vector<Advised> sinks = m_sinks;
        for (const Advised& sink : sinks) {
            if (const auto events = QueryAs<Sink>(sink.object))
                deliver(events.Get());
        }
    }

private:
    struct Advised {
        DWORD cookie;
        ComPtr<IUnknown> object;
    };

    IConnectionPointContainer* m_owner;
    std::vector<Advised> m_sinks;
    DWORD m_lastCookie = 0;
};

// A container's points, in the order it keeps them.
using PointEnumerator = SnapshotEnumeratorOf<IEnumConnectionPoints, IConnectionPoint>;

} // namespace kz
