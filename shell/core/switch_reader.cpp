#include "shell/core/switch_reader.h"

namespace kz {
namespace {

constexpr wchar_t kQuote = L'"';
constexpr wchar_t kEscape = L'~';

void SkipBlanks(std::wstring_view& text)
{
    text.remove_prefix(std::min(text.find_first_not_of(L' '), text.size()));
}

// Up to the stop character, which stays in the text.
void CopyUntil(std::wstring_view& text, wchar_t stop, std::wstring& value)
{
    while (!text.empty() && text.front() != stop) {
        if (text.front() == kEscape && text.size() > 1)
            text.remove_prefix(1);
        value += text.front();
        text.remove_prefix(1);
    }
}

} // namespace

std::optional<std::wstring_view> SwitchReader::NextSwitch()
{
    if (std::exchange(m_afterSwitch, true))
        TakeValue(m_rest);
    const size_t slash = m_rest.find(L'/');
    if (slash == m_rest.npos)
        return std::nullopt;
    m_rest.remove_prefix(slash + 1);
    const std::wstring_view name = m_rest.substr(0, m_rest.find_first_of(L" \t\r\n/\\:;=\""));
    m_rest.remove_prefix(name.size());
    return name;
}

std::wstring SwitchReader::Value(size_t maxLength) const
{
    std::wstring_view rest = m_rest;
    return TakeValue(rest).substr(0, maxLength);
}

std::wstring SwitchReader::TakeValue(std::wstring_view& text)
{
    SkipBlanks(text);
    std::wstring value;
    if (!text.starts_with(kQuote)) {
        CopyUntil(text, L'/', value);
        value.erase(value.find_last_not_of(L' ') + 1);
        return value;
    }
    while (text.starts_with(kQuote)) {
        text.remove_prefix(1);
        CopyUntil(text, kQuote, value);
        text.remove_prefix(text.empty() ? 0 : 1);
    }
    return value;
}

} // namespace kz
