/*
 * Presents two registry-like keys as a single one in which the first takes precedence. Opening a
 * subkey opens the path in both and wraps the results in another merged key, so the merging
 * carries on at every depth. Names are enumerated from a cached union of both lists, while a value
 * is read from the first key that has it.
 */
#include "platform/shared/key_base.h"
#include "support/key.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

std::vector<std::wstring> Union(std::vector<std::wstring> first, const std::vector<std::wstring>& second)
{
    // Names are compared without regard to case, and the first list's spelling and order win:
    // {"A", "b"} and {"B", "c"} give {"A", "b", "c"}.
    const std::set<std::wstring, LessNoCase> known(first.begin(), first.end());
    std::ranges::copy_if(second, std::back_inserter(first), [&](const auto& name) { return !known.contains(name); });
    return first;
}

// Below the top, either of the two keys may be null.
class MergedKey final : public KeyBase {
public:
    MergedKey(Key first, Key second) : m_first(std::move(first)), m_second(std::move(second)) {}

private:
    HRESULT Subkey(const wchar_t* path, REGSAM, bool, IKZ_Key** key) override
    {
        const Key first = m_first.Open(path);
        const Key second = m_second.Open(path);
        // One side is enough for success; the side that failed to open goes into the new key as
        // null.
        return first || second ? CreateCom<MergedKey>(key, first, second) : kKeyNotFound;
    }

    std::optional<std::wstring> KeyName(size_t index) override { return NameAt(index, m_keyNames, &Key::KeyNames); }
    std::optional<std::wstring> ValueName(size_t index) override
    {
        return NameAt(index, m_valueNames, &Key::ValueNames);
    }

    std::optional<KeyValue> Read(const wchar_t* name) override
    {
        for (const Key& key : {m_first, m_second}) {
            DWORD type = 0;
            DWORD size = 0;
            // Asking for type and size without a buffer tests whether the value exists, so a
            // missing one falls through to the second key.
            if (key && SUCCEEDED(key.Get()->GetValue(KZStringPtr(name), &type, nullptr, &size)))
                return KeyValue{type, key.Bytes(name).value_or("")};
        }
        return std::nullopt;
    }

    // The names are listed anew whenever an enumeration starts.
    std::optional<std::wstring> NameAt(size_t index, std::vector<std::wstring>& names,
                                       std::vector<std::wstring> (Key::*list)() const)
    {
        // Callers count up from zero, and later indexes use the list taken at zero, so positions
        // hold still during one enumeration.
        if (index == 0 || names.empty())
            names = Union((m_first.*list)(), (m_second.*list)());
        return index < names.size() ? std::optional(names[index]) : std::nullopt;
    }

    const Key m_first;
    const Key m_second;
    // Key and value names are cached apart, so the two enumerations can be interleaved.
    std::vector<std::wstring> m_keyNames;
    std::vector<std::wstring> m_valueNames;
};

} // namespace

KZ_API HRESULT shr_RegKeyMerge(IKZ_Key* first, IKZ_Key* second, IKZ_Key** merged)
{
    return first && second ? CreateCom<MergedKey>(merged, Key(first), Key(second)) : E_POINTER;
}

} // namespace kz
