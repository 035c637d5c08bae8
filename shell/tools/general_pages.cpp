// The General and Workspaces pages.

#include "kz/shell/docking.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/run.h"
#include "kz/shell/settings.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/tools/option_ids.h"
#include "shell/tools/option_page.h"
#include "shell/tools/recent_lists.h"
#include "shell/workspace/commands.h"
#include "support/file.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz::tools {
namespace {

constexpr UINT kGeneralTopic = 284;
constexpr UINT kWorkspacesTopic = 374;

// The choices of "ProjectOutOfDate", by its value.
constexpr TextId kRedeployChoices[] = {text::RedeployAsk, text::RedeployAlways, text::RedeployNever};

constexpr CheckOption kGeneralOptions[] = {
    {general_page::PromptOnExit, L"PromptOnExit", L"1", L"0", false},
    {general_page::JustInTimeDebugging, L"JustInTimeDebugging", L"1", L"0", false},
    {general_page::AutoConnect, L"AutoConnect", L"1", L"0", false},
    {general_page::AutoClearOutput, L"AutoClearOutput", L"1", L"0", true},
    {general_page::FreeDatabaseLibraries, L"FreeDBLibraries", L"1", L"0", false},
    {general_page::NoSignOnWhileBuilding, L"dbsign", L"0", L"1", false},
};
constexpr CheckOption kTraceOptions[] = {
    {general_page::Tracing, L"KZDebug", L"on", L"off", false},
    {general_page::PromptOverwriteTrace, L"KZDebugPromptOverwrite", L"1", L"0", false},
};
constexpr CheckOption kAlignmentOption{general_page::ByteAlignment, L"UseZp1", L"1", L"0", false};
constexpr CheckOption kOldControlsOption{general_page::OldControls, L"UseVer5Control", L"1", L"0", false};

constexpr CheckOption kWorkspaceOptions[] = {
    {general_page::ReopenWorkspace, L"ReopenWorkspace", L"1", L"0", true},
    {general_page::StartDialog, L"StartDialog", L"1", L"0", true},
    {general_page::ReloadPainters, L"ReloadPainters", L"1", L"0", true},
    {general_page::AutoSetCurrentTarget, L"AutoSetCurrentTarget", L"1", L"0", true},
};

constexpr std::pair<int, RecentKind> kRecentCounts[] = {
    {general_page::RecentObjects, RecentKind::Objects},
    {general_page::RecentApplications, RecentKind::Applications},
    {general_page::RecentConnections, RecentKind::Connections},
    {general_page::RecentWorkspaces, RecentKind::Workspaces},
};

// Beside the host program, it takes the place of the program's own manifest, which asks for the newer controls.
constexpr char kOldControlsManifest[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
    "<assemblyIdentity\r\n"
    "version=\"1.0.0.0\"\r\n"
    "processorArchitecture=\"x86\"\r\n"
    "name=\"Orlwick.KZ\"\r\n"
    "type=\"win32\"\r\n"
    "/>\r\n"
    "</assembly>";

// Without a trailing backslash, as the page shows it and compares it.
std::wstring InitPath()
{
    KZStringPtr path;
    shr_GetInitPath(path.Out());
    std::wstring folder = path.ToString();
    if (folder.ends_with(L'\\'))
        folder.pop_back();
    return folder;
}

// A page with edits for the lengths of recent lists.
class RecentCountsPage : public OptionPage {
protected:
    using OptionPage::OptionPage;

    void LoadCounts() const
    {
        for (const auto& [control, kind] : kRecentCounts) {
            const RecentList& list = RecentListOf(kind);
            SetItemText(control, SettingText(list.maximumKey, std::to_wstring(list.defaultMaximum).c_str()));
        }
    }

    // A count is stored as typed, but never above its limit; the recent lists themselves keep at least one entry.
    void StoreCounts() const
    {
        bool written = false;
        for (const auto& [control, kind] : kRecentCounts) {
            const RecentList& list = RecentListOf(kind);
            std::wstring typed = ItemText(control);
            if (!Item(control) || typed == SettingText(list.maximumKey))
                continue;
            if (_wtoi(typed.c_str()) > list.limit)
                typed = std::to_wstring(list.limit);
            written = PutSetting(m_context, list.maximumKey, typed.c_str()) || written;
        }
        LoadCounts();
        if (written)
            KZ_RefreshRecentMenus(m_context);
    }
};

class GeneralPage final : public RecentCountsPage {
public:
    explicit GeneralPage(tagThis* context) : RecentCountsPage(context, kGeneralTopic) {}

private:
    void Load() override
    {
        LoadChecks(kGeneralOptions);
        LoadChecks(kTraceOptions);
        LoadChecks({{kAlignmentOption, kOldControlsOption}});
        LoadCounts();
        SetChecked(general_page::HorizontalDominant, IsHorizontalDominant());
        SetItemText(general_page::TraceFile, SettingText(L"DebugOutFile"));
        SetItemText(general_page::InitPath, InitPath());

        for (const TextId choice : kRedeployChoices)
            SendItem(general_page::Redeploy, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(choice).c_str()));
        const size_t redeploy = SettingInt(L"ProjectOutOfDate", 0);
        SendItem(general_page::Redeploy, CB_SETCURSEL, redeploy < std::size(kRedeployChoices) ? redeploy : 0);
    }

    bool Apply() override
    {
        StoreChecks(kGeneralOptions);
        StoreCounts();
        const bool alignmentChanged = StoreChecks({&kAlignmentOption, 1});
        if (StoreOldControls() || alignmentChanged)
            KZ_ShowRestartNotice();
        if (m_context->InMode(mode::Ide)) {
            StoreDocking();
            StoreTracing();
            PutSettingInt(m_context, L"ProjectOutOfDate",
                          static_cast<int>(SendItem(general_page::Redeploy, CB_GETCURSEL)));
        }
        StoreInitPath();
        return true;
    }

    void OnClicked(int control) override
    {
        if (control == general_page::BrowseInitPath)
            BrowseForFolder(general_page::InitPath);
        else if (control == general_page::BrowseTraceFile)
            BrowseForOutputFile(general_page::TraceFile, text::TraceFileTitle, text::TraceFileExtension,
                                text::TraceFileFilter);
    }

    bool IsHorizontalDominant() const
    {
        BOOL dominant = FALSE;
        if (const auto dock = FindService<IKZ_Dock>(m_context->services))
            dock->GetHorizontalDominant(&dominant);
        return dominant;
    }

    void StoreDocking() const
    {
        const auto dock = FindService<IKZ_Dock>(m_context->services);
        if (dock && IsChecked(general_page::HorizontalDominant) != IsHorizontalDominant())
            dock->SetHorizontalDominant(IsChecked(general_page::HorizontalDominant));
    }

    bool StoreOldControls() const
    {
        if (!StoreChecks({&kOldControlsOption, 1}))
            return false;
        const std::wstring manifest = ModulePath(nullptr) + L".manifest";
        SetFileAttributesW(manifest.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (kOldControlsOption.Stored())
            SaveFile(manifest, kOldControlsManifest);
        else
            DeleteFileW(manifest.c_str());
        return true;
    }

    void StoreTracing() const
    {
        bool changed = StoreChecks(kTraceOptions);
        if (ItemText(general_page::TraceFile) != SettingText(L"DebugOutFile"))
            changed = PutSetting(m_context, L"DebugOutFile", ItemText(general_page::TraceFile).c_str());
        if (changed && KZ_GetKzThis()->windowHost)
            KZ_SysRefreshRuntimeOptions(KZ_GetKzThis(), TRUE);
    }

    void StoreInitPath() const
    {
        const std::wstring typed = ItemText(general_page::InitPath);
        if (typed == InitPath() || shr_SetInitPath(typed.c_str()))
            return;
        SetItemText(general_page::InitPath, InitPath());
        ShowMessage(m_context, m_window, MB_ICONERROR, text::BadInitPath, typed);
    }
};

class WorkspacesPage final : public RecentCountsPage {
public:
    explicit WorkspacesPage(tagThis* context) : RecentCountsPage(context, kWorkspacesTopic) {}

private:
    void Load() override
    {
        LoadChecks(kWorkspaceOptions);
        LoadCounts();
    }

    bool Apply() override
    {
        StoreChecks(kWorkspaceOptions);
        StoreCounts();
        return true;
    }

    void OnClicked(int control) override
    {
        if (control == general_page::CleanUp)
            KZ_WorkspaceCleanUpDlg(m_context);
    }
};

} // namespace

KZ_API INT_PTR CALLBACK KZ_SysOptGeneral(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunOptionPage<GeneralPage>(page, message, wParam, lParam);
}

INT_PTR CALLBACK KZ_SysOptWorkspaces(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunOptionPage<WorkspacesPage>(page, message, wParam, lParam);
}

} // namespace kz::tools
