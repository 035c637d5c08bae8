#pragma once

#include "kz/shell/context.h"
#include "support/winbase/dialog.h"

#include <span>

namespace kz::tools {

// A check box that stands for a profile key of the shell's section.
struct CheckOption {
    int control;
    const wchar_t* key;
    const wchar_t* checked;
    const wchar_t* unchecked;
    bool byDefault;

    // Garbage counts as the default.
    bool Stored() const;
};

// A page of the System Options sheet. It reads its settings when it opens, and writes them only when it is applied.
class OptionPage : public KZDialog {
public:
    OptionPage(tagThis* context, UINT helpTopic);
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void Load() = 0;
    // False keeps the sheet open.
    virtual bool Apply() = 0;
    // A push button.
    virtual void OnClicked(int /*control*/) {}

    void MarkChanged() const;

    // Both pass over a control that the page's template lacks. Storing tells whether a key was written.
    void LoadChecks(std::span<const CheckOption> options) const;
    bool StoreChecks(std::span<const CheckOption> options) const;

    void BrowseForFolder(int edit) const;
    void BrowseForOutputFile(int edit, TextId title, TextId extension, TextId filter) const;

private:
    void OnCommand(int control, int notification);
    INT_PTR OnNotify(UINT code);

    const UINT m_helpTopic;
    bool m_loaded = false;
};

// The procedure of a page whose parameter is the context block. The page's object lives as long as its window.
template <typename Page>
INT_PTR RunOptionPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* context = reinterpret_cast<tagThis*>(reinterpret_cast<PROPSHEETPAGEW*>(lParam)->lParam);
        return KZ_DialogBoxProc(window, message, wParam,
                                reinterpret_cast<LPARAM>(static_cast<KZDialog*>(new Page(context))));
    }
    if (message == WM_NCDESTROY)
        delete reinterpret_cast<KZDialog*>(SetWindowLongPtrW(window, DWLP_USER, 0));
    return KZ_DialogBoxProc(window, message, wParam, lParam);
}

INT_PTR CALLBACK KZ_SysOptWorkspaces(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK KZ_FileListPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

void KZ_ShowRestartNotice();

} // namespace kz::tools
