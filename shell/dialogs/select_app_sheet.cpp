// Adding a target to the workspace, and choosing the application or library to work on.

#include "kz/devservices/application.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/rv_project.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/dialogs/select_app_pages.h"
#include "shell/dialogs/texts.h"
#include "shell/workspace/presentation.h"
#include "support/file.h"

namespace kz {
namespace {

// The property sheet: New, Browse and Recent, or for a target Browse alone.
class CSelAppDlg {
public:
    CSelAppDlg(tagThis* context, SelectMode mode) : m_context(context), m_choice{mode}
    {
        if (const AppRecord* current = context->appRecord) {
            m_choice.application = current->name;
            m_choice.path = current->library;
        }
    }

    // Whether the variant cannot go on without a choice.
    bool IsRequired() const { return m_choice.mode == SelectMode::Application && !m_context->appRecord; }
    bool CancelExits() const { return IsRequired() && !m_context->InMode(mode::Designer); }

    // Null when the user cancels.
    const AppChoice* DoModal()
    {
        std::vector<std::unique_ptr<CBasePage>> pages;
        std::vector<PROPSHEETPAGEW> records;
        for (const auto make : {MakeNewPage, MakeBrowsePage, MakeRecentPage}) {
            if (m_choice.mode == SelectMode::Application || make == MakeBrowsePage)
                records.push_back(pages.emplace_back(make(m_context, m_choice))->AsPropertyPage());
        }

        m_choice.wizard.reset();
        m_choice.picked.reset();
        m_choice.page = -1;
        const INT_PTR result = ShowPropertySheet(m_context->hwndFrame, LoadText(Caption()), records, PSH_NOAPPLYNOW,
                                                 SettingInt(StartPageSetting(m_choice.mode), 0),
                                                 CancelExits() ? LabelCancelAsExit : nullptr);
        return result > 0 ? &m_choice : nullptr;
    }

private:
    static int CALLBACK LabelCancelAsExit(HWND sheet, UINT message, LPARAM)
    {
        if (message == PSCB_INITIALIZED)
            SetDlgItemTextW(sheet, IDCANCEL, LoadText(text::ExitButton).c_str());
        return 0;
    }

    TextId Caption() const
    {
        if (m_context->InMode(mode::Ide))
            return IsRequired() ? text::ApplicationRequired : text::SelectApplication;
        if (m_context->InMode(mode::Reporting))
            return IsRequired() ? text::ReportingLibraryRequired : text::SelectLibrary;
        return IsRequired() ? text::DesignerLibraryRequired : text::SelectProject;
    }

    tagThis* m_context;
    AppChoice m_choice;
};

TextId MessageFor(HRESULT failure)
{
    switch (failure) {
    case kTargetBadLibrary: return text::TargetBadLibrary;
    case kTargetFileMissing: return text::TargetFileMissing;
    case kTargetAlreadyOpen: return text::TargetAlreadyOpen;
    case kTargetWebFormsUnsupported: return text::TargetWebForms;
    default: return text::TargetNotCreated;
    }
}

// A target file given to the workspace; the target's table chains to the root's, never to that of the target that
// happens to be active.
HRESULT AddTargetFile(tagThis* root, const std::wstring& path)
{
    const auto workspace = FindService<IKZ_Workspace>(root->services);
    if (!workspace) {
        ShowError(root, text::OperationNeedsWorkspace);
        return E_FAIL;
    }

    // A target that cannot be made leaves the one that was active so.
    const ComPtr<IKZ_Target> active = ActiveTargetOf(workspace.Get());
    ComPtr<IKZ_Target> target;
    if (const HRESULT created = KZ_CreateTarget(KZStringPtr(path), root->services, &target, Migration::Ask);
        FAILED(created)) {
        workspace->SetActiveTarget(active.Get());
        ShowError(root, MessageFor(created), path);
        return created;
    }
    const HRESULT added = workspace->AddTarget(target.Get());
    if (FAILED(added)) {
        ShowError(root, text::WorkspaceRefusedTarget, path);
        workspace->RemoveTarget(target.Get());
        return added;
    }
    workspace->SetCurrentTarget(target.Get());
    return added;
}

bool LaunchWizard(tagThis* context, const std::wstring& wizard)
{
    if (wizard.empty())
        ShowError(context, text::CannotStartWizard);
    return !wizard.empty() && RunToolDialog(RootContext(context)->services, wizard.c_str()) == S_OK
           && KZ_GetKzThis()->appRecord;
}

// No result asks the user again.
std::optional<HRESULT> ActOn(tagThis* context, const AppChoice& choice)
{
    constexpr int kNewPage = 0;
    constexpr int kRecentPage = 2;
    const bool application = choice.mode == SelectMode::Application;
    if (application && choice.page == kNewPage)
        return LaunchWizard(context, choice.wizard.value_or(L"")) ? std::optional(S_OK) : std::nullopt;
    const std::wstring path = choice.picked.value_or(choice.path);
    // Opened as the project menu opens one, so that the project before it is closed first.
    if (context->InMode(mode::Designer))
        return OpenRVProject(RootContext(context), path.c_str()) == 0 ? S_OK : E_FAIL;
    // A target file that the IDE picked or made joins the workspace.
    if (!application || (context->InMode(mode::Ide) && (choice.application.empty() || choice.page == kRecentPage)))
        return AddTargetFile(RootContext(context), path);

    if (!FileExists(choice.path)) {
        ShowError(context, text::ChosenLibraryMissing, choice.path);
        return S_OK;
    }
    if (dev_ApplicationOpen(context, choice.application.c_str(), choice.path.c_str()) == S_OK)
        return S_OK;
    return std::nullopt;
}

} // namespace

HRESULT KZ_SysAddTarget(tagThis* context, const wchar_t* path, SelectMode mode)
{
    if (mode == SelectMode::Application && KZ_SheetQueryTarget(context, msg::IsObjectPainterOpen, 0, 0)) {
        ShowMessage(context, context->hwndFrame, MB_ICONERROR, text::ObjectPainterIsOpen);
        return S_FALSE;
    }
    if (path)
        return AddTargetFile(RootContext(context), path);

    CSelAppDlg sheet(context, mode);
    while (const AppChoice* choice = sheet.DoModal()) {
        if (const std::optional<HRESULT> result = ActOn(context, *choice))
            return *result;
    }
    if (sheet.CancelExits())
        PostMessageW(context->hwndFrame, WM_CLOSE, 0, 0);
    return S_FALSE;
}

} // namespace kz
