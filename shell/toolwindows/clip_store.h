#pragma once

#include "kz/shared/service_table.h"
#include "support/key.h"

namespace kz {

struct tagClipEntry {
    // Empty until the user has named it.
    std::wstring name;
    std::wstring text;
    std::wstring description;
};

// The user's clips in the registry: a key for each, named after it.
class ClipStore {
public:
    explicit ClipStore(IKZ_ServiceTable* services);

    std::vector<tagClipEntry> Load() const;
    bool Has(const std::wstring& name) const;
    HRESULT Save(const tagClipEntry& clip) const;
    void Remove(const std::wstring& name) const;

private:
    Key m_product;
};

} // namespace kz
