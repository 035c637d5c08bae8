#include "libaccess/string_convertor.h"

#include "support/encoding.h"
#include "support/text.h"

namespace kz::libaccess {

std::wstring KZKELP_String_Convertor::In(KZKELP_Text text) const
{
    return m_wide || !text ? OrEmpty(text) : FromAnsi(reinterpret_cast<const char*>(text));
}

std::optional<std::wstring> KZKELP_String_Convertor::InOptional(KZKELP_Text text) const
{
    return text ? std::optional(In(text)) : std::nullopt;
}

KZKELP_Text KZKELP_String_Convertor::Out(const wchar_t* text)
{
    return m_wide || !text ? text : reinterpret_cast<KZKELP_Text>(m_converted.emplace_back(ToAnsi(text)).c_str());
}

void KZKELP_String_Convertor::OutTo(void* buffer, size_t size, std::wstring_view text) const
{
    if (m_wide) {
        CopyText(static_cast<wchar_t*>(buffer), size, text);
        return;
    }
    // Whole characters only: as many of the first size - 1 as their bytes fit in size - 1.
    auto* bytes = static_cast<char*>(buffer);
    for (size_t count = std::min(text.size(), size - 1);; --count) {
        const std::string converted = ToAnsi(text.substr(0, count));
        if (converted.size() <= size - 1 || count == 0) {
            bytes[converted.copy(bytes, size - 1)] = 0;
            return;
        }
    }
}

} // namespace kz::libaccess
