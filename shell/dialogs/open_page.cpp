#include "shell/dialogs/open_page.h"

#include "kz/shell/util.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kSettingsKey[] = L"Settings\\Open";

} // namespace

std::wstring OpenSetting(tagThis* context, const wchar_t* name, const wchar_t* fallback)
{
    return RegistryText(context, kSettingsKey, name, fallback);
}

void PutOpenSetting(tagThis* context, const wchar_t* name, const std::wstring& value)
{
    // Every write makes all painters read their settings again.
    if (OpenSetting(context, name) != value)
        KZ_UtilPutRegStr(context, kSettingsKey, name, value.c_str());
}

LRESULT OpenPage::Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendDlgItemMessageW(m_dialog, id, message, wParam, lParam);
}

void OpenPage::ShowItems(std::initializer_list<int> ids, bool show) const
{
    for (const int id : ids)
        ShowWindow(Item(id), show ? SW_SHOWNA : SW_HIDE);
}

void OpenPage::SetLabels(TextId place, TextId name, TextId type) const
{
    SetWindowTextW(Item(open_control::PlaceLabel), LoadText(place).c_str());
    SetWindowTextW(Item(open_control::NameLabel), LoadText(name).c_str());
    SetWindowTextW(Item(open_control::TypeLabel), LoadText(type).c_str());
}

void OpenPage::ShowNames(const std::vector<std::wstring>& names) const
{
    const std::wstring joined = Join(names, L"\" \"");
    SetWindowTextW(Item(open_control::Name), (names.size() > 1 ? L'"' + joined + L'"' : joined).c_str());
}

void OpenPage::RestoreColumns(const wchar_t* setting, const std::wstring& defaults) const
{
    std::vector<std::wstring> stored = Split(OpenSetting(m_context, setting), L',');
    const std::vector<std::wstring> fallback = Split(defaults, L',');
    stored.resize(fallback.size());
    for (size_t column = 0; column < stored.size(); ++column)
        ListView_SetColumnWidth(List(), column,
                                std::max(ParseInt(stored[column]).value_or(*ParseInt(fallback[column])), 0));
}

void OpenPage::SaveColumns(const wchar_t* setting) const
{
    std::vector<std::wstring> widths;
    for (LVCOLUMNW column{.mask = LVCF_WIDTH}; ListView_GetColumn(List(), widths.size(), &column);)
        widths.push_back(std::to_wstring(column.cx));
    if (std::ranges::count(widths, L"0") < std::ssize(widths))
        PutOpenSetting(m_context, setting, Join(widths, L","));
}

} // namespace kz
