/*
 * Carries messages between the controls of an options page and its settings. WM_INITDIALOG runs
 * Load() and then sets m_loaded; from then on edits reach MarkChanged(), push buttons reach
 * OnClicked(), and PSN_APPLY runs Apply(), whose result decides whether the sheet may close. The
 * helpers for check boxes and browsing serve the derived pages.
 */
#include "shell/tools/option_page.h"

#include "kz/shell/help.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"
#include "shell/tools/option_ids.h"
#include "support/window.h"

namespace kz::tools {
namespace {

} // namespace

bool CheckOption::Stored() const
{
    const std::wstring value = SettingText(key);
    // A text that matches neither word falls to the default: with "1" and "0" as the words, "x"
    // reads as checked if byDefault is true, and as unchecked if not.
    return byDefault ? !EqualsNoCase(value, unchecked) : EqualsNoCase(value, checked);
}

OptionPage::OptionPage(tagThis* context, UINT helpTopic) : KZDialog(context, ThisModule()), m_helpTopic(helpTopic) {}

INT_PTR OptionPage::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Load();
        m_loaded = true;
        return TRUE;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return OnNotify(FromParam<NMHDR>(lParam)->code);
    default: return FALSE;
    }
}

void OptionPage::OnCommand(int control, int notification)
{
    // Check boxes and radio buttons send BN_CLICKED too, so the control is asked for its kind;
    // those two end in MarkChanged().
    const bool isPushButton = SendItem(control, WM_GETDLGCODE) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    if (notification == BN_CLICKED && isPushButton)
        OnClicked(control);
    else if (notification == BN_CLICKED || notification == EN_CHANGE || notification == CBN_SELCHANGE)
        MarkChanged();
}

INT_PTR OptionPage::OnNotify(UINT code)
{
    if (code == static_cast<UINT>(PSN_HELP))
        return KZ_HelpForDialogEx(m_context, m_helpTopic);
    if (code != static_cast<UINT>(PSN_APPLY))
        return FALSE;
    if (!Apply())
        return Reply(PSNRET_INVALID_NOCHANGEPAGE);
    PropSheet_UnChanged(GetParent(m_window), m_window);
    return Reply(PSNRET_NOERROR);
}

void OptionPage::MarkChanged() const
{
    // Filling the edit controls in Load() sends EN_CHANGE as well, which must not mark the page as
    // changed.
    if (m_loaded)
        PropSheet_Changed(GetParent(m_window), m_window);
}

void OptionPage::LoadChecks(std::span<const CheckOption> options) const
{
    for (const CheckOption& option : options)
        SetChecked(option.control, option.Stored());
}

bool OptionPage::StoreChecks(std::span<const CheckOption> options) const
{
    bool written = false;
    for (const CheckOption& option : options) {
        const bool checked = IsChecked(option.control);
        // PutSetting() stands before the ||, so a key is still written after an earlier one
        // succeeded. A box that agrees with the stored state leaves its key alone, even an absent
        // one.
        if (Item(option.control) && checked != option.Stored())
            written = PutSetting(m_context, option.key, checked ? option.checked : option.unchecked) || written;
    }
    return written;
}

void OptionPage::BrowseForFolder(int edit) const
{
    if (wchar_t path[MAX_PATH]; KZ_SelectFolder(m_window, path))
        SetItemText(edit, path);
}

void OptionPage::BrowseForOutputFile(int edit, TextId title, TextId extension, TextId filter) const
{
    wchar_t path[MAX_PATH];
    CopyText(path, ItemText(edit));
    if (KZ_FileSaveDlg(m_context, m_window, LoadText(title).c_str(), LoadText(extension).c_str(),
                       LoadText(filter).c_str(), path, nullptr))
        SetItemText(edit, path);
}

void KZ_ShowRestartNotice()
{
    const std::wstring text = LoadText(text::MustRestartFor) + LoadText(text::IdeTitle) + L'.';
    MessageBoxW(nullptr, text.c_str(), LoadText(text::RestartInformation).c_str(), MB_ICONINFORMATION);
}

} // namespace kz::tools
