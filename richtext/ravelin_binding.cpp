// A rich text window that shares the data of a Ravelin control: its input fields named like the control's columns
// show the values of the current row, and the row moves.

#include "kz/ravelin/control.h"
#include "richtext/exports_internal.h"
#include "support/text.h"

using namespace kz;
using namespace kz::rtc;

namespace {

HWND RavelinOf(const tagRTCInstance& instance)
{
    return reinterpret_cast<HWND>(instance.rv_object);
}

int RowCount(const tagRTCInstance& instance)
{
    const HWND control = RavelinOf(instance);
    return IsWindow(control) ? static_cast<int>(SendMessageW(control, rvm::GetRowCount, 0, 0)) : -1;
}

std::wstring Describe(HWND control, const std::wstring& property)
{
    wchar_t* answer = rve_Describe(control, property.c_str());
    std::wstring value = OrEmpty(answer);
    rve_FreeString(answer);
    while (!value.empty() && (value.back() == L'\n' || value.back() == L'\r'))
        value.pop_back();
    return value == L"?" ? std::wstring{} : value;
}

std::wstring Cell(HWND control, int row, int column)
{
    const int length = rve_GetItemStringLength(control, row, column);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    rve_GetItemString(control, row, column, text.data(), length + 1);
    return text;
}

bool Shares(const tagRTCInstance& instance)
{
    return instance.shared_data || instance.rv_bound;
}

} // namespace

namespace kz::rtc {

// Writes the current row's values into the fields of the columns.
bool FillCurrentRow(tagRTCInstance& instance)
{
    const HWND control = RavelinOf(instance);
    const int rows = RowCount(instance);
    if (rows < 1) {
        instance.current_row = 0;
        for (auto& entry : instance.fields.entries)
            if (entry.column > 0)
                WriteFieldData(instance, entry.id, L"??");
        return false;
    }
    instance.current_row = std::clamp(instance.current_row, 1, rows);
    for (auto& entry : instance.fields.entries)
        if (entry.column > 0)
            WriteFieldData(instance, entry.id, Cell(control, instance.current_row, entry.column).c_str());
    return true;
}

int BindRavelin(HWND window, tagRTCInstance& instance, intptr_t object)
{
    const HWND control = reinterpret_cast<HWND>(object);
    if (!IsWindow(control))
        return -1;
    instance.rv_object = object;
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    const int rows = RowCount(instance);
    instance.current_row = rows >= 0 ? 1 : 0;
    const int columns = _wtoi(Describe(control, L"ravelin.column.count").c_str());
    instance.rv_column_count = columns;
    for (int column = 1; column <= columns; ++column) {
        const std::wstring name = Describe(control, L"#" + std::to_wstring(column) + L".name");
        if (name.empty())
            continue;
        const int id = instance.fields.Add(FieldKeyName(name), true);
        if (FieldEntry* entry = instance.fields.Find(id))
            entry->column = static_cast<short>(column);
    }
    FillCurrentRow(instance);
    instance.data_filled = true;
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    return 1;
}

} // namespace kz::rtc

int RTC_RVShareData(HWND window, intptr_t object)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    instance->shared_data = true;
    return BindRavelin(window, *instance, object);
}

int RTC_ScrollToRow(HWND window, int row)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || row < 0 || !Shares(*instance))
        return -1;
    instance->current_row = std::max(row, 1);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    FillCurrentRow(*instance);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    return 1;
}

int RTC_ScrollNextRow(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !Shares(*instance))
        return -1;
    RTC_ScrollToRow(window, std::min(instance->current_row + 1, std::max(RowCount(*instance), 1)));
    return instance->current_row;
}

int RTC_ScrollPriorRow(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !Shares(*instance))
        return -1;
    RTC_ScrollToRow(window, std::max(instance->current_row - 1, 1));
    return instance->current_row;
}

int RTC_ScrollNextPage(HWND window)
{
    return RTC_ScrollPage(window, 1);
}

int RTC_ScrollPriorPage(HWND window)
{
    return RTC_ScrollPage(window, -1);
}
