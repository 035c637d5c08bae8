#include "painters/scriptviews/prototype/prototype_names.h"

#include "support/text.h"

#include <algorithm>
#include <cwctype>
#include <optional>

namespace kz {
namespace {

constexpr size_t kMaxBoundDigits = 10;

bool IsIdentifier(std::wstring_view text)
{
    constexpr std::wstring_view kMarks = L"_-#%$:";
    // The fields take no more than kMaxIdentifierLength characters, but a stored name may be longer and is kept whole.
    if (text.empty() || !(std::iswalpha(text[0]) || text[0] == L'_'))
        return false;
    return std::ranges::all_of(text, [&](wchar_t character) {
        return std::iswalnum(character) || kMarks.find(character) != std::wstring_view::npos;
    });
}

// Reads the text between the brackets of an array name.
class BoundsReader {
public:
    explicit BoundsReader(std::wstring_view bounds) : m_rest(bounds) {}

    bool IsValid()
    {
        SkipBlanks();
        if (m_rest.empty())
            return true;
        do {
            if (!ReadDimension())
                return false;
        } while (Take(L","));
        return m_rest.empty();
    }

private:
    bool ReadDimension()
    {
        const std::optional<long long> lower = ReadBound();
        if (!lower)
            return false;
        if (!SkipBlanks() || !Take(L"to "))
            return *lower >= 0;
        const std::optional<long long> upper = ReadBound();
        SkipBlanks();
        return upper && *upper > *lower;
    }

    std::optional<long long> ReadBound()
    {
        SkipBlanks();
        const bool negative = !Take(L"+") && Take(L"-");
        SkipBlanks();
        const std::wstring digits(m_rest.substr(0, m_rest.find_first_not_of(L"0123456789")));
        if (digits.empty() || digits.size() > kMaxBoundDigits)
            return std::nullopt;
        m_rest.remove_prefix(digits.size());
        return negative ? -std::stoll(digits) : std::stoll(digits);
    }

    bool SkipBlanks()
    {
        const size_t count = std::min(m_rest.find_first_not_of(L' '), m_rest.size());
        m_rest.remove_prefix(count);
        return count > 0;
    }

    bool Take(std::wstring_view expected)
    {
        if (!StartsWithNoCase(m_rest, expected))
            return false;
        m_rest.remove_prefix(expected.size());
        return true;
    }

    std::wstring_view m_rest;
};

} // namespace

std::wstring_view WithoutBounds(std::wstring_view name)
{
    return name.substr(0, name.find(L'['));
}

bool IsValidPrototypeName(std::wstring_view text)
{
    const std::wstring_view identifier = WithoutBounds(text);
    if (!IsIdentifier(identifier))
        return false;
    const std::wstring_view bounds = text.substr(identifier.size());
    return bounds.empty() || (bounds.back() == L']' && BoundsReader(bounds.substr(1, bounds.size() - 2)).IsValid());
}

} // namespace kz
