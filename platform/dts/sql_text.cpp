#include "platform/dts/sql_text.h"

#include "support/text.h"

namespace kz::dts {

std::wstring PreparedSqlText(std::wstring_view text)
{
    std::wstring prepared = Join(SplitLines(text), L"\n");
    while (!prepared.empty() && (iswspace(prepared.back()) || prepared.back() == L';'))
        prepared.pop_back();
    return prepared;
}

std::wstring PreparedFormat(std::wstring_view format, int kind)
{
    const std::wstring_view trimmed = Trim(format);
    constexpr int kFirstDateKind = 82;
    constexpr int kLastDateKind = 84;
    std::wstring prepared(trimmed);
    if (kind < kFirstDateKind || kind > kLastDateKind)
        return prepared;
    struct Named {
        std::wstring_view name;
        std::wstring_view codes;
    };
    constexpr Named kNamed[] = {{L"[shortdate]", L"mm/dd/yyyy"}, {L"[date]", L"mm/dd/yyyy"}, {L"[time]", L"hh:mm:ss"}};
    for (const Named& named : kNamed) {
        for (size_t at = FindNoCase(prepared, named.name); at != prepared.npos;
             at = FindNoCase(prepared, named.name, at + named.codes.size()))
            prepared.replace(at, named.name.size(), named.codes);
    }
    return prepared;
}

} // namespace kz::dts
