#include "platform/ravelin/painter/object_columns.h"

#include "kz/ravelin/control.h"
#include "support/ravelin_text.h"
#include "support/text.h"

namespace kz::rvp {

std::wstring ObjectColumn::Table() const
{
    const size_t dot = dbName.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : dbName.substr(0, dot);
}

std::wstring DescribeText(HWND control, const std::wstring& property)
{
    return RavelinValue(control, property);
}

bool ModifyOrTell(HWND owner, HWND control, const std::wstring& statement, const wchar_t* caption)
{
    wchar_t* error = rve_Modify(control, statement.c_str());
    if (!error)
        return true;
    MessageBoxW(owner, error, caption, MB_OK | MB_ICONSTOP);
    rve_FreeString(error);
    return false;
}

std::vector<ObjectColumn> ObjectColumns(HWND control)
{
    std::vector<ObjectColumn> columns;
    const int count = _wtoi(DescribeText(control, L"ravelin.column.count").c_str());
    for (int i = 1; i <= count; ++i) {
        const std::wstring id = L"#" + std::to_wstring(i);
        ObjectColumn column{DescribeText(control, id + L".name"), DescribeText(control, id + L".dbname")};
        column.key = EqualsNoCase(DescribeText(control, id + L".key"), L"yes");
        column.update = EqualsNoCase(DescribeText(control, id + L".update"), L"yes");
        if (column.dbName.empty())
            column.dbName = column.name;
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<int> SelectedEntries(HWND list)
{
    const int count = static_cast<int>(SendMessageW(list, LB_GETSELCOUNT, 0, 0));
    std::vector<int> entries(static_cast<size_t>(std::max(count, 0)));
    if (count > 0)
        SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(entries.data()));
    return entries;
}

} // namespace kz::rvp
