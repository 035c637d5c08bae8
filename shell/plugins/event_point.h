#pragma once

// The connection points through which the application services tell their sinks of the environment's events: one
// point for each sink interface, and the enumerator of a container's points.

#include "support/com_object.h"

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

class PointEnumerator final : public ComObject<IEnumConnectionPoints> {
public:
    explicit PointEnumerator(std::vector<ComPtr<IConnectionPoint>> points, ULONG next = 0)
        : m_points(std::move(points)), m_next(next)
    {
    }

    HRESULT KZ_CALL Next(ULONG wanted, IConnectionPoint** points, ULONG* fetched) override
    {
        if (!points)
            return E_POINTER;
        ULONG count = 0;
        for (; count < wanted && m_next < m_points.size(); ++count)
            m_points[m_next++].CopyTo(&points[count]);
        if (fetched)
            *fetched = count;
        return count == wanted ? S_OK : S_FALSE;
    }
    HRESULT KZ_CALL Skip(ULONG count) override
    {
        const ULONG left = static_cast<ULONG>(m_points.size()) - m_next;
        m_next += std::min(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT KZ_CALL Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    HRESULT KZ_CALL Clone(IEnumConnectionPoints** clone) override
    {
        return CreateCom<PointEnumerator>(clone, m_points, m_next);
    }

private:
    std::vector<ComPtr<IConnectionPoint>> m_points;
    ULONG m_next;
};

} // namespace kz
