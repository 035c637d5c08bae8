#pragma once

// The pages of the sheet in which the user chooses an application, a library or a target file.

#include "shell/workspace/commands.h"
#include "support/winbase/dialog.h"

#include <memory>
#include <optional>

namespace kz {

// What the pages work on, and the sheet's result.
struct AppChoice {
    SelectMode mode;
    // Empty when a target file was chosen.
    std::wstring application;
    // The library, or the target file.
    std::wstring path;
    // The wizard of the tool that was chosen on the New page; empty for a tool without one.
    std::optional<std::wstring> wizard;
};

class CBasePage : public KZDialog {
public:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CBasePage(tagThis* context, UINT templateId, AppChoice& choice);

    virtual void OnInitDialog() = 0;
    virtual void OnNotify(const NMHDR&) {}
    // OK was pressed on this page. False keeps the sheet open.
    virtual bool OnApply() = 0;
    virtual void OnDestroy() {}

    void PressOK() const;

    AppChoice& m_choice;

private:
    void SavePageIndex() const;
};

std::unique_ptr<CBasePage> MakeNewPage(tagThis* context, AppChoice& choice);
std::unique_ptr<CBasePage> MakeBrowsePage(tagThis* context, AppChoice& choice);
std::unique_ptr<CBasePage> MakeRecentPage(tagThis* context, AppChoice& choice);

// The setting that holds the page to start on.
const wchar_t* StartPageSetting(SelectMode mode);

} // namespace kz
