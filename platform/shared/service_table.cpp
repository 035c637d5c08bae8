#include "kz/shared/service_table.h"
#include "kz/shared/shell_site.h"

#include "support/com_object.h"

namespace kz {
namespace {

// A service that is released may use the table in its destructor, so each is taken out first and released afterwards.
class ServiceTable final : public ComObject<IKZ_ServiceTable> {
public:
    explicit ServiceTable(IKZ_ServiceTable* parent) : m_parent(parent) {}
    ~ServiceTable() override { RevokeAll(); }

    HRESULT KZ_CALL Query(REFGUID id, IUnknown** service) override
    {
        if (const auto found = Find(id); found != m_services.end())
            return HandOut(found->object.Get(), service);
        if (m_parent)
            return m_parent->Query(id, service);
        KZ_RETURN_IF_FAILED(Answer(service, nullptr));
        return E_NOINTERFACE;
    }

    HRESULT KZ_CALL Register(REFGUID id, IUnknown* service) override
    {
        if (!service)
            return E_POINTER;
        Service added{id, service};
        Revoke(id);
        m_services.push_back(std::move(added));
        return S_OK;
    }

    HRESULT KZ_CALL Revoke(REFGUID id) override
    {
        const auto found = Find(id);
        if (found == m_services.end())
            return E_FAIL;
        const Service revoked = *found;
        m_services.erase(found);
        return S_OK;
    }

    // Newest first, since a service may depend on those registered before it.
    HRESULT KZ_CALL RevokeAll() override
    {
        while (!m_services.empty())
            Revoke(GUID(m_services.back().id));
        return S_OK;
    }

private:
    struct Service {
        GUID id;
        ComPtr<IUnknown> object;
    };

    std::vector<Service>::iterator Find(REFGUID id) { return std::ranges::find(m_services, id, &Service::id); }

    ComPtr<IKZ_ServiceTable> m_parent;
    std::vector<Service> m_services;
};

IKZ_ShellSite* g_shellSite = nullptr;

} // namespace

KZ_API HRESULT shr_ServiceTableCreate(IKZ_ServiceTable** table)
{
    return CreateCom<ServiceTable>(table, nullptr);
}

KZ_API HRESULT shr_ServiceTableCreateChild(IKZ_ServiceTable* parent, IKZ_ServiceTable** table)
{
    return CreateCom<ServiceTable>(table, parent);
}

void shr_SetShellSite(IKZ_ShellSite* site)
{
    g_shellSite = site;
}

IKZ_ShellSite* shr_GetShellSite()
{
    return g_shellSite;
}

} // namespace kz
