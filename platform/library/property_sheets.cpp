// The properties of a target and of the workspace: lists whose order matters.

#include "kz/devservices/application.h"
#include "kz/shell/targets.h"
#include "platform/library/dialog_ids.h"
#include "platform/library/objects.h"
#include "platform/library/texts.h"
#include "platform/library/tool_dialogs.h"
#include "support/file.h"
#include "support/list_view.h"
#include "support/shell_site.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// Where a target's sheet was left, for the sheet that is asked to open on its last page.
UINT g_lastTargetPage = 0;

// A page with a list whose rows the user can move up and down.
class OrderedListPage : public KZDialog {
public:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: OnButton(LOWORD(wParam)); return TRUE;
        case WM_NOTIFY: return OnNotify(FromParam<NMHDR>(lParam)->code);
        default: return FALSE;
        }
    }

protected:
    struct Row {
        std::wstring label;
        std::wstring value;
        bool checked = true;

        bool operator==(const Row&) const = default;
    };

    OrderedListPage(RuntimeContext* context, UINT templateId, bool checkBoxes)
        : KZDialog(context, ThisModule(), templateId), m_runtime(context), m_checkBoxes(checkBoxes)
    {
    }

    virtual std::vector<Row> Load() = 0;
    virtual void OnShown() {}
    // Asked only when the rows have changed. False keeps the sheet open.
    virtual bool Apply() = 0;

    virtual void OnButton(int id)
    {
        const int row = m_list.Selected();
        const int other = row + (id == ordered_list::Up ? -1 : 1);
        if ((id == ordered_list::Up || id == ordered_list::Down) && row >= 0 && other >= 0
            && other < std::ssize(m_rows)) {
            std::swap(m_rows[row], m_rows[other]);
            ShowRows(other);
        }
    }

    void ShowRows(int selected)
    {
        {
            const ScopedValue filling(m_filling, true);
            ListView_DeleteAllItems(m_list);
            for (const Row& row : m_rows) {
                const int index = m_list.AddRow(row.label);
                if (m_checkBoxes)
                    ListView_SetCheckState(m_list, index, row.checked);
            }
            ListView_SetColumnWidth(m_list, 0, LVSCW_AUTOSIZE_USEHEADER);
            m_list.Select(std::min(selected, m_list.Count() - 1));
        }
        OnListChanged();
    }

    // Each value behind a "1" or a "0".
    ComPtr<IKZ_List> FlaggedValues() const
    {
        const auto values = MakeList();
        for (const Row& row : m_rows)
            values->Add(KZStringPtr((row.checked ? L"1" : L"0") + row.value));
        return values;
    }

    RuntimeContext* m_runtime;
    ListView m_list;
    std::vector<Row> m_rows;
    std::vector<Row> m_loaded;

private:
    void OnInit()
    {
        m_list = ListView(Item(ordered_list::List));
        ListView_SetExtendedListViewStyle(m_list, LVS_EX_FULLROWSELECT | (m_checkBoxes ? LVS_EX_CHECKBOXES : 0));
        m_list.AddColumn(L"", 0);
        m_rows = m_loaded = Load();
        ShowRows(0);
    }

    INT_PTR OnNotify(UINT code)
    {
        if (code == LVN_ITEMCHANGED && !m_filling)
            OnListChanged();
        if (code == static_cast<UINT>(PSN_SETACTIVE))
            OnShown();
        return code == PSN_APPLY && Reply(m_rows == m_loaded || Apply() ? PSNRET_NOERROR : PSNRET_INVALID);
    }

    void OnListChanged()
    {
        for (size_t i = 0; m_checkBoxes && i < m_rows.size(); ++i)
            m_rows[i].checked = ListView_GetCheckState(m_list, i);
        const int row = m_list.Selected();
        EnableItem(ordered_list::Up, row > 0);
        EnableItem(ordered_list::Down, row >= 0 && row + 1 < m_list.Count());
        EnableItem(ordered_list::Remove, row >= 0);
    }

    bool m_checkBoxes;
    bool m_filling = false;
};

class LibraryListPage : public OrderedListPage {
public:
    explicit LibraryListPage(RuntimeContext* context) : OrderedListPage(context, library_dialog::LibraryListPage, false)
    {
    }

    static constexpr UINT kPage = 0;

private:
    void OnShown() override { g_lastTargetPage = kPage; }

    std::vector<Row> Load() override
    {
        std::vector<Row> rows;
        for (const std::wstring& path : LibrariesOf(m_runtime))
            rows.push_back({path, path});
        return rows;
    }

    bool Apply() override
    {
        std::wstring list;
        for (const Row& row : m_rows)
            list += row.value + L";";
        const AppRecord& application = *m_runtime->appRecord;
        return SUCCEEDED(dev_LibListPrepare(m_runtime, application.library, application.name, list.c_str()))
               && SUCCEEDED(dev_LibListSet(m_runtime, application.library, application.name, list.c_str(), TRUE));
    }

    void OnButton(int id) override
    {
        switch (id) {
        case ordered_list::Add: Add(AskForLibrary()); break;
        case ordered_list::New: Add(AskForNewLibrary(m_runtime, m_window)); break;
        case ordered_list::Remove: Remove(m_list.Selected()); break;
        default: OrderedListPage::OnButton(id);
        }
    }

    std::wstring AskForLibrary() const
    {
        wchar_t path[MAX_PATH] = {};
        IKZ_ShellSite* site = shr_GetShellSite();
        return site
                       && site->AskForFileToOpen(m_runtime, m_window, LoadText(text::LibraryFileCaption).c_str(),
                                                 L"kzl", LoadText(text::LibraryFileFilter).c_str(), path)
                   ? path
                   : L"";
    }

    void Add(const std::wstring& path)
    {
        if (path.empty())
            return;
        const auto listed = std::ranges::find_if(m_rows, [&](const Row& row) { return EqualsNoCase(row.value, path); });
        const int row = static_cast<int>(listed - m_rows.begin());
        if (listed == m_rows.end())
            m_rows.push_back({path, path});
        ShowRows(row);
    }

    void Remove(int row)
    {
        if (row < 0)
            return;
        IKZ_ShellSite* site = shr_GetShellSite();
        if (EqualsNoCase(m_rows[row].value, m_runtime->appRecord->library)) {
            ShowSiteText(m_window, MB_ICONEXCLAMATION, text::ApplicationLibraryStays);
        } else if (std::ranges::count(m_loaded, m_rows[row]) && site && site->IsObjectPainterOpen(m_runtime)) {
            ShowSiteText(m_window, MB_ICONEXCLAMATION, text::LibraryInUse);
        } else {
            m_rows.erase(m_rows.begin() + row);
            ShowRows(row);
        }
    }
};

class DeployPage : public OrderedListPage {
public:
    DeployPage(RuntimeContext* context, IKZ_Target& target)
        : OrderedListPage(context, library_dialog::DeployPage, true), m_target(target)
    {
    }

    static constexpr UINT kPage = 1;

private:
    void OnShown() override { g_lastTargetPage = kPage; }

    std::vector<Row> Load() override
    {
        const auto projects = MakeList();
        QueryAs<IKZ_KZTarget>(&m_target)->GetDeployProjects(projects.Get());
        std::vector<Row> rows;
        for (const auto& project : ItemsOf<IKZ_String>(projects.Get())) {
            const std::wstring item(TextOf(project.Get()));
            const std::vector<std::wstring> parts = Split(item, L'&');
            rows.push_back({Format(L"%s (%s)", parts.at(1), parts.at(2)), item.substr(1), item.front() == L'1'});
        }
        return rows;
    }

    bool Apply() override
    {
        const HRESULT result = QueryAs<IKZ_KZTarget>(&m_target)->SetDeployProjects(FlaggedValues().Get());
        if (FAILED(result))
            ShowSiteText(m_window, MB_ICONERROR, text::FileNotWritten, PathOf(&m_target), ErrorText(result));
        return SUCCEEDED(result);
    }

    IKZ_Target& m_target;
};

class TargetsPage : public OrderedListPage {
public:
    TargetsPage(RuntimeContext* context, IKZ_Workspace& workspace)
        : OrderedListPage(context, library_dialog::TargetsPage, true), m_workspace(workspace)
    {
    }

private:
    std::vector<Row> Load() override
    {
        std::vector<Row> rows;
        for (const auto& target : TargetsOf(&m_workspace)) {
            BOOL checked = TRUE;
            m_workspace.IsTargetChecked(target.Get(), &checked);
            rows.push_back({TitleOf(target.Get()), PathOf(target.Get()), checked != FALSE});
        }
        return rows;
    }

    bool Apply() override { return SUCCEEDED(m_workspace.SetTargetList(FlaggedValues().Get())); }

    IKZ_Workspace& m_workspace;
};

bool RunSheet(HWND owner, const std::wstring& subject, std::span<const PROPSHEETPAGEW> pages, UINT startPage)
{
    return ShowPropertySheet(owner, FormatText(text::PropertiesCaption, subject), pages, PSH_NOAPPLYNOW, startPage) > 0;
}

} // namespace

bool RunTargetProperties(const ToolRequest& request)
{
    const auto target = FindService<IKZ_Target>(request.context->services);
    if (!target)
        return false;
    LibraryListPage libraries(request.context);
    DeployPage deploy(request.context, *target.Get());
    const PROPSHEETPAGEW pages[] = {libraries.AsPropertyPage(), deploy.AsPropertyPage()};
    const UINT page = request.page == L"deploy"    ? DeployPage::kPage
                      : request.page == L"liblist" ? LibraryListPage::kPage
                                                   : g_lastTargetPage;
    return RunSheet(request.owner, NameOf(target.Get()), pages, page);
}

bool RunWorkspaceProperties(const ToolRequest& request)
{
    const auto workspace = FindService<IKZ_Workspace>(request.context->services);
    if (!workspace)
        return false;
    TargetsPage targets(request.context, *workspace.Get());
    const PROPSHEETPAGEW pages[] = {targets.AsPropertyPage()};
    return RunSheet(request.owner, NameOf(workspace.Get()), pages, 0);
}

} // namespace kz
