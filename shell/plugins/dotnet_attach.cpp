// Attach to .NET Process: the processes that the .NET debugger library lists, and the debugger opened on one.

#include "kz/shell/dotnet_attach.h"

#include "kz/devservices/application.h"
#include "kz/runtime/commands.h"
#include "kz/scripteditor/debugger.h"
#include "kz/shared/buttons.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "kz/shell/target.h"
#include "kz/shell/targets.h"
#include "shell/core/context_blocks.h"
#include "shell/plugins/resource.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace kz {
namespace {

constexpr wchar_t kLibraryName[] = L"kzndbg170.dll";

// Beside the host program, in its .NET folder, first; then by name.
UniqueModule LoadDotNetDebugger()
{
    const std::wstring beside = JoinPath(JoinPath(FolderOf(ModulePath(nullptr)), L"dotnet\\bin"), kLibraryName);
    HMODULE module = LoadLibraryExW(beside.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        module = LoadLibraryW(kLibraryName);
    return UniqueModule(module);
}

bool IsWebWorker(const wchar_t* path)
{
    const std::wstring lower = ToLower(path ? path : L"");
    const auto endsWith = [&lower](std::wstring_view tail) {
        return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(L"aspnet_wp.exe") || endsWith(L"w3wp.exe");
}

struct Process {
    DWORD id;
    std::wstring title;
    std::wstring path;
};

// Empty, and false, when the library or its entry is missing.
bool ListProcesses(HMODULE library, std::vector<Process>& processes)
{
    processes.clear();
    const auto enumerate = reinterpret_cast<EnumProcessesFunction>(
        reinterpret_cast<void*>(library ? GetProcAddress(library, "KZ_EnumProcesses") : nullptr));
    if (!enumerate)
        return false;
    DotNetProcessRecord** records = nullptr;
    int count = 0;
    if (!enumerate(&records, &count) || !records)
        return true;
    for (int index = 0; index < count; ++index) {
        if (const DotNetProcessRecord* record = records[index])
            processes.push_back(
                {record->processId, record->title ? record->title : L"", record->path ? record->path : L""});
    }
    if (const auto release = reinterpret_cast<ReleaseProcessesFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "KZ_ReleaseEnumProcessesMem"))))
        release(records, count);
    return true;
}

class CKZ_AttachDotNETProcessDialog final : public KZDialog {
public:
    explicit CKZ_AttachDotNETProcessDialog(tagThis* context)
        : KZDialog(context, ThisModule(), IDD_ATTACH_DOTNET), m_library(LoadDotNetDebugger())
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: Prepare(); return TRUE;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_COMMAND: return OnCommand(LOWORD(wParam));
        default: return KZDialog::DialogProc(message, wParam, lParam);
        }
    }

private:
    HWND List() const { return Item(IDC_DOTNET_PROCESSES); }

    void Prepare()
    {
        ListView_SetExtendedListViewStyle(List(), LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
        RECT client{};
        GetClientRect(List(), &client);
        constexpr std::pair<UINT, int> kColumns[] = {
            {IDS_DOTNET_PROCESS, 15}, {IDS_DOTNET_ID, 15}, {IDS_DOTNET_TITLE, 40}, {IDS_DOTNET_PATH, 30}};
        int index = 0;
        for (const auto& [title, share] : kColumns) {
            const std::wstring text = LoadText(title);
            LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH};
            column.pszText = const_cast<wchar_t*>(text.c_str());
            column.cx = client.right * share / 100;
            ListView_InsertColumn(List(), index++, &column);
        }
        Fill();
    }

    void Fill()
    {
        EnableItem(IDOK, false);
        ListView_DeleteAllItems(List());
        std::vector<Process> processes;
        const bool listed = ListProcesses(m_library.get(), processes);
        SetItemText(IDC_DOTNET_ABSENT, listed ? L"" : LoadText(IDS_DOTNET_ABSENT));
        int row = 0;
        for (const Process& process : processes) {
            if (IsWebWorker(process.path.c_str()))
                continue;
            const size_t slash = process.path.rfind(L'\\');
            const std::wstring name = slash == std::wstring::npos ? process.path : process.path.substr(slash + 1);
            LVITEMW item{LVIF_TEXT, row};
            item.pszText = const_cast<wchar_t*>(name.c_str());
            ListView_InsertItem(List(), &item);
            std::wstring id = std::to_wstring(process.id);
            ListView_SetItemText(List(), row, 1, id.data());
            ListView_SetItemText(List(), row, 2, const_cast<wchar_t*>(process.title.c_str()));
            ListView_SetItemText(List(), row, 3, const_cast<wchar_t*>(process.path.c_str()));
            ++row;
        }
        if (!processes.empty()) {
            ListView_SetItemState(List(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            EnableItem(IDOK, true);
            ListView_SetColumnWidth(List(), 3, LVSCW_AUTOSIZE);
        }
    }

    INT_PTR OnNotify(const NMHDR& header)
    {
        if (header.idFrom == IDC_DOTNET_PROCESSES && header.code == LVN_ITEMCHANGED
            && (reinterpret_cast<const NMLISTVIEW&>(header).uChanged & LVIF_STATE))
            EnableItem(IDOK, ListView_GetSelectedCount(List()) > 0);
        return FALSE;
    }

    INT_PTR OnCommand(UINT id)
    {
        switch (id) {
        case IDC_DOTNET_REFRESH: Fill(); return TRUE;
        case button::Help: KZ_HelpForDialogEx(m_context, IDH_ATTACH_DOTNET); return TRUE;
        case IDCANCEL: EndDialog(m_window, IDCANCEL); return TRUE;
        case IDOK:
            Attach();
            EndDialog(m_window, IDOK);
            return TRUE;
        default: return FALSE;
        }
    }

    void Attach() const
    {
        const int selected = ListView_GetNextItem(List(), -1, LVNI_SELECTED);
        if (selected < 0)
            return;
        wchar_t text[16] = L"";
        ListView_GetItemText(List(), selected, 1, text, static_cast<int>(std::size(text)));
        const DWORD processId = wcstoul(text, nullptr, 10);
        if (processId == 0)
            return;
        auto* launch = static_cast<DebugLaunchRecord*>(shr_New(sizeof(DebugLaunchRecord)));
        if (!launch)
            return;
        *launch = {};
        launch->kind = LaunchKind::Process;
        launch->attach = true;
        launch->processId = processId;
        CopyText(launch->engineText, L"c__" + ApplicationName());
        KZ_SysPainterCmd(m_context, cmd::Debug, Number(PainterCommand::Debugger),
                         reinterpret_cast<tagLibEntry*>(launch));
    }

    // The application of the current block, where the debugger opens; a target whose application is not open yet
    // names it itself.
    static std::wstring ApplicationName()
    {
        const tagThis* current = KZ_GetKzThis();
        if (current && current->appRecord && current->appRecord->name[0])
            return current->appRecord->name;
        KZStringPtr name;
        const auto application = QueryAs<IKZ_KZTarget>(CurrentTargetOf(OpenWorkspace(KZ_GetKzThis()).Get()));
        if (application)
            application->GetApplicationName(name.Out());
        return name.ToString();
    }

    UniqueModule m_library;
};

} // namespace

DWORD KZ_GetAspNetProcessID()
{
    const UniqueModule library = LoadDotNetDebugger();
    std::vector<Process> processes;
    ListProcesses(library.get(), processes);
    for (const Process& process : processes) {
        if (IsWebWorker(process.path.c_str()))
            return process.id;
    }
    return 0;
}

int KZ_AttachDotNETProcessDlg(tagThis* context)
{
    CKZ_AttachDotNETProcessDialog dialog(context);
    dialog.DoModal();
    return 0;
}

} // namespace kz
