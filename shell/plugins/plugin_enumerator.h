#pragma once

// What the plug-ins' enumerators share: Skip and NextMany in terms of Next.

#include "shell/plugins/automation.h"

#include <algorithm>

namespace kz {

template <typename Interface, typename Item>
class PluginEnumerator : public AutomationObject<Interface> {
public:
    // Never takes more than remain.
    HRESULT KZ_CALL Skip(ULONG count) override
    {
        for (ULONG skipped = 0; skipped < count; ++skipped) {
            ComPtr<Item> item;
            if (this->Next(item.GetAddressOf()) != S_OK)
                return S_FALSE;
        }
        return S_OK;
    }
    HRESULT KZ_CALL NextMany(ULONG count, Item** items, ULONG* fetched) override
    {
        if (count == 0 || !items)
            return E_INVALIDARG;
        std::fill_n(items, count, nullptr);
        ULONG filled = 0;
        HRESULT result = S_OK;
        while (filled < count && (result = this->Next(&items[filled])) == S_OK)
            ++filled;
        if (fetched)
            *fetched = filled;
        return result;
    }
};

} // namespace kz
