#include "support/profile.h"

#include "support/text.h"

namespace kz {

std::wstring ReadProfileText(const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    for (int size = 256;; size *= 4) {
        std::wstring text(size, 0);
        const int length = shr_ProfileGetString(section, key, fallback, text.data(), size);
        // A list that was cut is two short of the size, a value one.
        if (length < size - 2)
            return text.erase(length);
    }
}

std::vector<std::wstring> ReadProfileKeys(const wchar_t* section)
{
    std::vector<std::wstring> keys = Split(ReadProfileText(section, nullptr), 0);
    std::erase(keys, L"");
    return keys;
}

} // namespace kz
