/*
 * Passes selections and events on to the subscribed views, in the order in which they subscribed.
 * Both go through one loop that copes with subscribers coming and going during a call. A selection
 * reaches all of them, while an event stops at the first one that answers.
 */
#include "kz/devservices/selection.h"
#include "support/com_object.h"

#include <algorithm>
#include <vector>

namespace kz {
namespace {

class SelectionService : public ComObject<ISelectionService> {
public:
    HRESULT KZ_CALL Subscribe(IKZ_Subscriber* subscriber) override
    {
        if (!subscriber)
            return E_POINTER;
        // A second subscription is ignored, so nobody is notified twice and one Unsubscribe is
        // enough. The pointer is kept without a reference, so a subscriber must unsubscribe before
        // it is destroyed.
        if (!IsSubscribed(subscriber))
            m_subscribers.push_back(subscriber);
        return S_OK;
    }

    HRESULT KZ_CALL Unsubscribe(IKZ_Subscriber* subscriber) override
    {
        return std::erase(m_subscribers, subscriber) ? S_OK : S_FALSE;
    }

    HRESULT KZ_CALL SetSelection(IUnknown* selection) override
    {
        VisitUntil([&](IKZ_Subscriber& subscriber) {
            subscriber.OnSelection(selection);
            return false;
        });
        return S_OK;
    }

    HRESULT KZ_CALL Publish(IKZ_Subscriber* sender, EventCode code, void* data, LONG* answer) override
    {
        LONG given = 0;
        VisitUntil([&](IKZ_Subscriber& subscriber) {
            // The sender does not hear its own event. If the first of three others leaves the
            // answer at 0 and the second sets 2, the third is not asked and the caller gets 2.
            if (&subscriber != sender)
                subscriber.Notify(code, data, &given);
            return given != 0;
        });
        if (answer)
            *answer = given;
        return S_OK;
    }

private:
    bool IsSubscribed(IKZ_Subscriber* subscriber) const
    {
        return std::ranges::find(m_subscribers, subscriber) != m_subscribers.end();
    }

    // An event may open and close views, or the whole painter: those who left meanwhile are passed over.
    template <class Visitor>
    void VisitUntil(Visitor visit)
    {
        // A subscriber may release the last outside reference to the service while the loop still
        // uses its members.
        const ComPtr<ISelectionService> keepAlive(this);
        // The loop runs over a copy, since a handler may change the list. Those who subscribe
        // meanwhile wait for the next event.
        for (IKZ_Subscriber* subscriber : std::vector(m_subscribers)) {
            if (IsSubscribed(subscriber) && visit(*subscriber))
                return;
        }
    }

    std::vector<IKZ_Subscriber*> m_subscribers;
};

} // namespace

HRESULT dev_CreateSelectionService(ISelectionService** service)
{
    *service = MakeCom<SelectionService>().Detach();
    return S_OK;
}

} // namespace kz
