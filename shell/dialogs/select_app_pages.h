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
    // A target file that a page made or picked; it takes the place of the path.
    std::optional<std::wstring> picked;
    // Of the page on which the sheet was closed; -1 before.
    int page = -1;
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
    // An application joins a workspace through a target file, which the user names here. True without an
    // application, or when the user made the file.
    bool ConfirmTargetFile() const;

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
