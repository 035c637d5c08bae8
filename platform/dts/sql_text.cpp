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

std::wstring PreparedFormat(std::wstring_view format)
{
    const std::wstring_view trimmed = Trim(format);
    return EqualsNoCase(trimmed, L"[general]") ? L"" : std::wstring(trimmed);
}

} // namespace kz::dts
