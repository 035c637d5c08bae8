#include "kz/devservices/selection.h"
#include "kz/library/entries.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/painter_table.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "shell/dialogs/tool.h"
#include "shell/workspace/commands.h"
#include "shell/workspace/presentation.h"
#include "support/anchor_layout.h"
#include "support/handles.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// The designer's open project.
constexpr GUID kRavelinProject = MakeGuid("{4D291CC6-070B-11D3-810B-00104BA05E59}");

struct TabSet {
    // The titles, and the registry's lists that the tabs show; both separated by commas.
    TextId titles;
    const wchar_t* lists;
};

constexpr TabSet kRavelinTabs{text::NewTabsRavelin, L"RavelinTool"};
constexpr TabSet kIdeTabs{text::NewTabs,
                          L"WorkspaceTool,StartTool,LibraryTool,ObjectTool,RavelinTool,DatabaseTool,ProjectTool,Tool"};
constexpr TabSet kDesignerTabs{text::NewTabsDesigner, L"RVBProjectTool,NXObjectTool,RVBDatabaseTool,RVTool"};
constexpr TabSet kReportingTabs{text::NewTabsReporting, L"NXLibraryTool,NXObjectTool,NXDatabaseTool,NXTool"};

// Offers the registry's tools, tells which of them can be used now, and starts the one chosen.
class CSYS_CommonNew : public KZDialog {
public:
    CSYS_CommonNew(tagThis* context, const TabSet& tabs)
        : KZDialog(context, ThisModule(), context->InMode(mode::Ide) ? IDD_NEW_IN_IDE : IDD_NEW),
          m_tabSet(tabs),
          m_workspace(FindService<IKZ_Workspace>(context->services)),
          m_editable(m_workspace && lib_IsWorkspaceEditable(context->services))
    {
    }

    INT_PTR DoModal() override
    {
        const INT_PTR result = KZDialog::DoModal();
        if (result == IDOK)
            Launch(*m_chosen);
        return result;
    }

    static constexpr int kSmallestLaidOut = 100;

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInitDialog(); return TRUE;
        case WM_DESTROY: OnDestroy(); return TRUE;
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_NOTIFY: return OnNotify(*FromParam<NMHDR>(lParam));
        case WM_MEASUREITEM:
            FromParam<MEASUREITEMSTRUCT>(lParam)->itemHeight = PictureItem::Height(m_window);
            return TRUE;
        case WM_DRAWITEM: return m_combo && SUCCEEDED(m_combo->DrawItem(FromParam<DRAWITEMSTRUCT>(lParam)));
        // The dialog may be made as small as the user likes; below 100 pixels either way its controls stay put.
        case WM_GETMINMAXINFO: return FALSE;
        case WM_SIZE:
            return LOWORD(lParam) <= kSmallestLaidOut || HIWORD(lParam) <= kSmallestLaidOut
                       ? TRUE
                       : m_layout.OnMessage(message, lParam);
        default: return m_layout.OnMessage(message, lParam);
        }
    }

private:
    struct Tab {
        std::vector<Tool> tools;
        int lastItem = 0;
    };

    static LRESULT CALLBACK KeyboardHook(int code, WPARAM key, LPARAM flags)
    {
        const bool pressed = !(HIWORD(flags) & KF_UP);
        if (code != HC_ACTION || key != VK_TAB || !pressed || !IsKeyDown(VK_CONTROL))
            return CallNextHookEx(nullptr, code, key, flags);
        const int count = static_cast<int>(s_showing->m_tabs.size());
        s_showing->ShowTab((s_showing->m_tab + (IsKeyDown(VK_SHIFT) ? count - 1 : 1)) % count);
        return TRUE;
    }

    void OnInitDialog()
    {
        m_list = ListView(Item(IDC_NEW_TOOLS));
        CreateTabs();
        if (m_context->InMode(mode::Ide)) {
            KZ_CreateTargetCombo(m_context->services, &m_combo);
            m_combo->Fill(m_window, Item(IDC_NEW_TARGETS), m_filter);
            const HANDLE icon = LoadImageW(m_module, MAKEINTRESOURCEW(IDI_NEW_WARNING), IMAGE_ICON, 16, 16, LR_SHARED);
            SendItem(IDC_NEW_WARNING_PICTURE, STM_SETICON, AsParam(icon));
        }
        AttachLayout();
        ShowTab(StartingTab());
        RestoreSize();

        s_showing = this;
        m_hook.reset(SetWindowsHookExW(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId()));
    }

    void CreateTabs()
    {
        const std::vector<std::wstring> lists = Split(m_tabSet.lists, L',');
        const std::vector<std::wstring> lastItems = Split(SettingText(L"NewDefaults"), L' ');
        for (std::wstring& title : Split(LoadText(m_tabSet.titles), L',')) {
            const size_t index = m_tabs.size();
            const TCITEMW item{.mask = TCIF_TEXT, .pszText = title.data()};
            SendItem(IDC_NEW_TABS, TCM_INSERTITEMW, index, AsParam(&item));
            m_tabs.push_back({Tool::List(m_context->services, lists.at(index).c_str()),
                              index < lastItems.size() ? ParseInt(lastItems[index]).value_or(0) : 0});
        }

        RECT display = RectInParent(Item(IDC_NEW_TABS));
        TabCtrl_AdjustRect(Item(IDC_NEW_TABS), FALSE, &display);
        InflateRect(&display, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
        MoveTo(m_list, display);
    }

    void AttachLayout()
    {
        m_layout.Attach(m_window, {}, {16, SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN});
        m_layout.Add({IDC_NEW_TABS, IDC_NEW_TOOLS}, AnchorLayout::Grow);
        m_layout.Add({IDOK, IDCANCEL}, AnchorLayout::Move);
        m_layout.Add({IDC_NEW_TARGET_LABEL, IDC_NEW_WARNING_PICTURE}, AnchorLayout::MoveY);
        m_layout.Add({IDC_NEW_TARGETS, IDC_NEW_WARNING}, AnchorLayout::MoveY | AnchorLayout::GrowX);
    }

    void RestoreSize() const
    {
        const std::vector<std::wstring> size = Split(SettingText(L"NewDimensions"), L',');
        if (size.size() == 2)
            ResizeDialog(m_window, ParseInt(size[0]).value_or(0), ParseInt(size[1]).value_or(0));
    }

    bool LacksProject() const
    {
        return m_context->InMode(mode::Designer) && !FindService<IUnknown>(m_context->services, kRavelinProject);
    }

    int StartingTab() const
    {
        const int stored = SettingInt(L"NewSelection", 0);
        const bool startsAfresh = m_context->InMode(mode::Ide) ? !m_workspace : LacksProject();
        return startsAfresh || stored < 0 || stored >= std::ssize(m_tabs) ? 0 : stored;
    }

    void OnDestroy()
    {
        m_hook.reset();
        std::wstring lastItems;
        for (const Tab& tab : m_tabs)
            lastItems += Format(L"%d ", tab.lastItem);
        PutSetting(m_context, L"NewDefaults", lastItems.c_str());
        const RECT rect = ScreenRect(m_window);
        PutSetting(m_context, L"NewDimensions", Format(L"%d, %d", Width(rect), Height(rect)).c_str());
    }

    void OnCommand(int id, int code)
    {
        if (id == IDOK) {
            OnOK();
        } else if (id == IDCANCEL) {
            EndDialog(m_window, IDCANCEL);
        } else if (id == IDC_NEW_TARGETS && code == CBN_SELENDOK) {
            m_combo->GetSelectedTarget(m_target.ReleaseAndGetAddressOf());
            UpdateItemStates();
            UpdateMessage();
        }
    }

    INT_PTR OnNotify(const NMHDR& header)
    {
        if (header.idFrom == IDC_NEW_TABS && header.code == TCN_SELCHANGE)
            ShowTab(TabCtrl_GetCurSel(header.hwndFrom));
        if (header.idFrom != IDC_NEW_TOOLS)
            return FALSE;

        switch (header.code) {
        case LVN_ITEMCHANGED: OnSelectionChanged(); return TRUE;
        case NM_DBLCLK: OnOK(); return TRUE;
        case NM_CUSTOMDRAW: return Reply(OnCustomDraw(*FromParam<NMLVCUSTOMDRAW>(AsParam(&header))));
        default: return FALSE;
        }
    }

    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw) const
    {
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && ListView_GetItemState(m_list, draw.nmcd.dwItemSpec, LVIS_CUT))
            draw.clrText = GetSysColor(COLOR_GRAYTEXT);
        return CDRF_DODEFAULT;
    }

    void ShowTab(int index)
    {
        m_chosen = nullptr;
        m_tab = index;
        TabCtrl_SetCurSel(Item(IDC_NEW_TABS), index);
        PutSettingInt(m_context, L"NewSelection", index);

        Tab& tab = m_tabs[index];
        if (tab.lastItem < 0 || tab.lastItem >= std::ssize(tab.tools))
            tab.lastItem = 0;
        Tool::Show(m_context->services, tab.tools, m_list);
        m_list.Select(tab.lastItem);
        UpdateItemStates();
        if (!m_combo)
            UpdateMessage();
    }

    void OnSelectionChanged()
    {
        Tab& tab = m_tabs[m_tab];
        const int item = m_list.Selected();
        if (item < 0 || item >= std::ssize(tab.tools) || m_chosen == &tab.tools[item])
            return;
        tab.lastItem = item;
        m_chosen = &tab.tools[item];

        const UINT filter = m_chosen->NeedsTarget() ? target_filter::Every : 0;
        const bool filterChanged = filter != std::exchange(m_filter, filter);
        const bool needsWorkspaceChanged =
            m_chosen->NeedsWorkspace() != std::exchange(m_needsWorkspace, m_chosen->NeedsWorkspace());
        if (m_combo && (filterChanged || needsWorkspaceChanged)) {
            m_combo->Fill(m_window, Item(IDC_NEW_TARGETS), filter);
            m_combo->GetSelectedTarget(m_target.ReleaseAndGetAddressOf());
        }
        UpdateMessage();
    }

    // Why the tool cannot be used with that target, or 0.
    TextId Objection(const Tool& tool, IKZ_Target* target) const
    {
        if (tool.NeedsWorkspace() && !m_editable)
            return m_workspace ? text::ItemNeedsEditableWorkspace : text::ItemNeedsWorkspace;
        if (!tool.NeedsTarget())
            return 0;
        if (!target)
            return m_workspace ? text::ItemNeedsTarget : text::ItemNeedsWorkspaceAndTarget;
        return tool.AppliesTo(KindOf(*target)) ? 0 : text::ItemNotForTarget;
    }

    void UpdateItemStates() const
    {
        const auto active = ActiveTargetOf(m_workspace.Get());
        for (int item = 0; m_combo && item < m_list.Count(); ++item)
            ListView_SetItemState(m_list, item, Objection(m_tabs[m_tab].tools[item], active.Get()) ? LVIS_CUT : 0,
                                  LVIS_CUT);
    }

    void UpdateMessage() const
    {
        if (!m_combo) {
            // The designer's Ravelin objects and queries go into a project.
            const bool needsProject = m_tab == 1 || (m_tab == 2 && m_list.Selected() == 1);
            EnableItem(IDOK, !needsProject || !LacksProject());
            return;
        }
        const TextId objection = m_chosen ? Objection(*m_chosen, m_target.Get()) : 0;
        SetItemText(IDC_NEW_WARNING, objection ? LoadText(objection) : L"");
        ShowItem(IDC_NEW_WARNING, objection);
        ShowItem(IDC_NEW_WARNING_PICTURE, objection);
        EnableItem(IDOK, !objection);
    }

    void OnOK() const
    {
        if (!IsWindowEnabled(Item(IDOK)) || !m_chosen || m_list.Selected() < 0)
            return;
        if (m_tab == 0 && !m_workspace && KZ_SheetQueryTarget(m_context, msg::IsObjectPainterOpen, 0, 0))
            ShowMessage(m_context, m_window, MB_ICONERROR, text::ObjectPainterIsOpen);
        else
            EndDialog(m_window, IDOK);
    }

    void Launch(const Tool& tool)
    {
        // A tool may close the workspace, and the caller's context block with it.
        tagThis* root = RootContext(m_context);
        tagThis* context = m_target ? ContextOf(m_target.Get()) : m_context;
        if (const auto workspace = std::exchange(m_workspace, nullptr); m_target) {
            workspace->SetActiveTarget(m_target.Get());
            workspace->SetNewObjectTarget(m_target.Get());
        }

        if (const auto wizard = tool.Wizard()) {
            RunToolDialog(root->services, wizard->c_str());
            const auto events = FindService<ISelectionService>(root->services, service::WorkspaceEvents);
            if (events && *wizard == L"wsw_jspframe/1")
                Publish(*events.Get(), nullptr, event::WorkspaceChanged);
        } else if (const auto url = tool.Url(); url && !CanOpen(context, *url)) {
            if (const auto page = ReportingPageOf(tool, *url))
                ShowError(root, text::ToolInReporting, tool.Name(), tool.Name(), *page);
            else
                ShowError(root, text::ToolNotThere, tool.Name());
        } else if (url) {
            KZ_Hyperlink(StartsWithNoCase(*url, L"system:") ? root : context, url->c_str());
        }
    }

    // Whether a service of this edition takes the link, and the library of its painter is there.
    static bool CanOpen(tagThis* context, const std::wstring& url)
    {
        if (StartsWithNoCase(url, L"system:"))
            return true;
        const auto keys = ParseUrl(url);
        const auto service = keys ? keys->find(L"service") : decltype(keys->end())();
        const CommandId command =
            keys && service != keys->end() ? KZ_PainterServiceCommand(context, service->second.c_str(), FALSE) : 0;
        return command != 0 && HasPainterLibrary(command);
    }

    // The page of the reporting variant's New dialog that offers a tool which only that variant can open.
    std::optional<std::wstring> ReportingPageOf(const Tool& tool, const std::wstring& url) const
    {
        const auto keys = ParseUrl(url);
        const auto service = keys ? keys->find(L"service") : decltype(keys->end())();
        if (!keys || service == keys->end() || !ReportingVariantKnows(service->second))
            return std::nullopt;
        const std::vector<std::wstring> titles = Split(LoadText(kReportingTabs.titles), L',');
        const std::vector<std::wstring> lists = Split(kReportingTabs.lists, L',');
        for (size_t page = 0; page < lists.size() && page < titles.size(); ++page) {
            if (std::ranges::count(Tool::List(m_context->services, lists[page].c_str()), tool))
                return titles[page];
        }
        return std::nullopt;
    }

    static inline CSYS_CommonNew* s_showing = nullptr;

    const TabSet& m_tabSet;
    ComPtr<IKZ_Workspace> m_workspace;
    bool m_editable;
    AnchorLayout m_layout;
    ListView m_list;
    Unique<HHOOK, UnhookWindowsHookEx> m_hook;

    std::vector<Tab> m_tabs;
    int m_tab = 0;
    const Tool* m_chosen = nullptr;

    // In the IDE only.
    ComPtr<IKZ_TargetCombo> m_combo;
    UINT m_filter = 0;
    bool m_needsWorkspace = false;
    ComPtr<IKZ_Target> m_target;
};

const TabSet& TabsOfMode(const tagThis* context)
{
    if (context->InMode(mode::Ide))
        return kIdeTabs;
    return context->InMode(mode::Designer) ? kDesignerTabs : kReportingTabs;
}

} // namespace

void KZ_SysNewDialog(tagThis* context, bool keepActiveTarget)
{
    if (const auto workspace = FindService<IKZ_Workspace>(context->services); workspace && !keepActiveTarget) {
        if (const auto current = CurrentTargetOf(workspace.Get()))
            workspace->SetActiveTarget(current.Get());
    }
    if (context->InMode(mode::PlugOut))
        RunToolDialog(context->services, L"w_newdialog");
    else
        CSYS_CommonNew(context, TabsOfMode(context)).DoModal();
}

void KZ_SysRunNewDialog(tagThis* context)
{
    CSYS_CommonNew(context, kRavelinTabs).DoModal();
}

} // namespace kz
