/*
 * Keeps a duplicate-free list of idle requests and calls them in order of subscription on each
 * DoIdle.
 */
#include "kz/devservices/idle.h"
#include "support/com_object.h"

namespace kz {
namespace {

class IdleService : public ComObject<IKZ_IdleService> {
public:
    HRESULT KZ_CALL Subscribe(IKZ_IdleRequest* request) override
    {
        if (!request)
            return E_POINTER;
        if (!Has(request))
            m_requests.emplace_back(request);
        return S_OK;
    }

    HRESULT KZ_CALL Unsubscribe(IKZ_IdleRequest* request) override
    {
        // A pointer that is not subscribed, null included, erases nothing and gives E_FAIL.
        return std::erase_if(m_requests, [request](const auto& each) { return each.Get() == request; }) ? S_OK : E_FAIL;
    }

    HRESULT KZ_CALL UnsubscribeAll() override
    {
        m_requests.clear();
        return S_OK;
    }

    HRESULT KZ_CALL DoIdle(UINT count) override
    {
        // The loop runs over a copy, whose references keep a request alive if it withdraws in
        // mid-call. Has asks the live list, so a request withdrawn earlier in the same pass is
        // skipped.
        bool wantsMore = false;
        // A request may withdraw itself or another.
        for (const ComPtr<IKZ_IdleRequest>& request : std::vector(m_requests))
            wantsMore |= Has(request.Get()) && request->OnIdle(count) == S_FALSE;
        // E_FAIL only says that no request returned S_FALSE to ask for more time.
        return wantsMore ? S_OK : E_FAIL;
    }

private:
    bool Has(IKZ_IdleRequest* request) const
    {
        return std::ranges::any_of(m_requests, [request](const auto& each) { return each.Get() == request; });
    }

    std::vector<ComPtr<IKZ_IdleRequest>> m_requests;
};

} // namespace

HRESULT dev_CreateIdleService(IKZ_IdleService** service)
{
    return CreateCom<IdleService>(service);
}

} // namespace kz
