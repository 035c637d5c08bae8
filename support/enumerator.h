/*
 * Hands out COM objects from a list through one position, which Next and Skip advance, Reset
 * returns to the start and Clone copies. Both Next and Skip stop at the end and answer S_FALSE
 * when they fell short of the count asked for.
 */
#pragma once

#include "support/com_object.h"

#include <objidl.h>

#include <algorithm>
#include <vector>

namespace kz {

// Walks its own copy of a list of objects, as an enumerator of the IEnumUnknown shape.
template <typename Enumerator, typename Item>
class SnapshotEnumeratorOf final : public ComObject<Enumerator> {
public:
    using Items = std::vector<ComPtr<Item>>;

    // next must not exceed the number of items, because Skip subtracts it from the size.
    explicit SnapshotEnumeratorOf(Items items, size_t next = 0) : m_items(std::move(items)), m_next(next) {}

    HRESULT KZ_CALL Next(ULONG wanted, Item** items, ULONG* fetched) override
    {
        if (!items)
            return E_POINTER;
        // Slots past the last item handed out stay null.
        std::fill_n(items, wanted, nullptr);
        ULONG count = 0;
        while (count < wanted && m_next < m_items.size())
            HandOut(m_items[m_next++].Get(), &items[count++]);
        Answer(fetched, count);
        return count == wanted ? S_OK : S_FALSE;
    }

    HRESULT KZ_CALL Skip(ULONG count) override
    {
        const size_t skipped = std::min<size_t>(count, m_items.size() - m_next);
        m_next += skipped;
        return skipped == count ? S_OK : S_FALSE;
    }

    HRESULT KZ_CALL Reset() override
    {
        m_next = 0;
        return S_OK;
    }

    HRESULT KZ_CALL Clone(Enumerator** clone) override
    {
        return CreateCom<SnapshotEnumeratorOf>(clone, m_items, m_next);
    }

private:
    Items m_items;
    size_t m_next;
};

using SnapshotEnumerator = SnapshotEnumeratorOf<IEnumUnknown, IUnknown>;
using ObjectVector = SnapshotEnumerator::Items;

} // namespace kz
