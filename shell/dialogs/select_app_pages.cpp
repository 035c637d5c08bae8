#include "shell/dialogs/select_app_pages.h"

#include "kz/devservices/application.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/dialogs/browse_host.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "shell/dialogs/tool.h"
#include "support/path.h"
#include "support/window.h"

namespace kz {
namespace {

// The tools that make what the variant works on.
class CNewPage : public CBasePage {
public:
    CNewPage(tagThis* context, AppChoice& choice) : CBasePage(context, IDD_SELECT_APP_NEW_PAGE, choice) {}

private:
    static constexpr wchar_t kSelectionSetting[] = L"SelAppNewSel";

    void OnInitDialog() override
    {
        const wchar_t* other = m_context->InMode(mode::Designer) ? L"RVBProjectTool" : L"NXLibraryTool";
        m_tools = Tool::List(m_context->services, m_context->InMode(mode::Ide) ? L"StartTool" : other);
        m_list = ListView(Item(IDC_SELECT_APP_TOOLS));
        Tool::Show(m_context->services, m_tools, m_list);
        m_list.Select(SettingInt(kSelectionSetting, 0));
    }

    void OnNotify(const NMHDR& header) override
    {
        if (header.code == NM_DBLCLK)
            PressOK();
    }

    bool OnApply() override
    {
        if (const int item = m_list.Selected(); item >= 0)
            m_choice.wizard = m_tools.at(item).Wizard().value_or(L"");
        return m_choice.wizard.has_value();
    }

    void OnDestroy() override { PutSettingInt(m_context, kSelectionSetting, m_list.Selected()); }

    ListView m_list;
    std::vector<Tool> m_tools;
};

// A tree of drives, folders, libraries and target files.
class CBrowsePage : public CBasePage {
public:
    CBrowsePage(tagThis* context, AppChoice& choice) : CBasePage(context, IDD_BROWSE_PAGE, choice) {}

private:
    bool InIde() const { return m_context->InMode(mode::Ide); }

    void OnInitDialog() override
    {
        ShowItem(IDC_BROWSE_PLACEHOLDER, false);
        m_browse.emplace(m_context->services,
                         InIde() ? BrowseHost::Shape::TreeWithApplications : BrowseHost::Shape::Tree,
                         Item(IDC_BROWSE_PLACEHOLDER), RectInParent(Item(IDC_BROWSE_PLACEHOLDER)),
                         [this](EventCode code) { OnBrowseEvent(code); });
        (*m_browse)->SetFilter(InIde() ? L"*.kzl;*.kzt" : m_context->InMode(mode::Designer) ? L"*.rvp" : L"*.kzl");
        Select(StartingPlace(), false);
    }

    void OnDestroy() override { m_browse.reset(); }

    BrowsePlace StartingPlace() const
    {
        const auto workspace = FindService<IKZ_Workspace>(m_context->services);
        if (m_choice.mode == SelectMode::Application || !workspace)
            return {m_choice.path, InIde() ? m_choice.application : L""};
        const auto active = ActiveTargetOf(workspace.Get());
        if (!active)
            return {FolderOf(PathOf(workspace.Get()))};
        const AppRecord* application = ContextOf(active.Get())->appRecord;
        const std::wstring file = PathOf(active.Get());
        return file.empty() ? BrowsePlace{application->library, application->name} : BrowsePlace{file};
    }

    bool Select(const BrowsePlace& place, bool expand) const
    {
        return SUCCEEDED((*m_browse)->Select(KZStringPtr(place.Url()), expand));
    }

    void OnBrowseEvent(EventCode code) const
    {
        if (code == event::BrowseItemActivated) {
            SetItemText(IDC_BROWSE_NAME, L"");
            PressOK();
        }
    }

    BrowsePlace Selected() const
    {
        const std::vector<BrowsePlace> selection = m_browse->Selection();
        return selection.empty() ? BrowsePlace() : selection.front();
    }

    // A path, from the selected folder or library on. Its last part may be an application in a library.
    bool SelectTypedName(const std::wstring& typed) const
    {
        const BrowsePlace from = Selected();
        const bool inLibrary =
            !from.object.empty() || (from.type == browse_type::Library && ExtensionOf(typed).empty());
        const std::wstring path = MakeAbsolute(typed.ends_with(L':') ? typed + L'\\' : typed,
                                               from.IsFolder() || inLibrary ? from.path : FolderOf(from.path));
        return Select({path}, true) || Select({FolderOf(path), FileNameOf(path)}, false);
    }

    bool OnApply() override
    {
        if (const std::wstring typed(Trim(ItemText(IDC_BROWSE_NAME))); !typed.empty() && !SelectTypedName(typed))
            return false;
        SetItemText(IDC_BROWSE_NAME, L"");

        const BrowsePlace place = Selected();
        const bool isFile = place.type == browse_type::File;
        if (!isFile && place.type != (InIde() ? browse_type::Application : browse_type::Library))
            return false;
        m_choice.path = place.path;
        m_choice.application = InIde() || isFile ? place.object : L"default";
        return isFile || !InIde() || m_choice.mode == SelectMode::Application || ConfirmTargetFile();
    }

    // An application joins a workspace through a target file.
    bool ConfirmTargetFile() const
    {
        wchar_t* path = nullptr;
        if (!KZ_TargetFileDlg(m_context, m_choice.path.c_str(), m_choice.application.c_str(), nullptr,
                              LoadText(text::TargetFileNeeded).c_str(), nullptr, &path, nullptr))
            return false;
        m_choice.path = HeapBlock<wchar_t>(path).get();
        m_choice.application.clear();
        return true;
    }

    std::optional<BrowseHost> m_browse;
};

} // namespace

CBasePage::CBasePage(tagThis* context, UINT templateId, AppChoice& choice)
    : KZDialog(context, ThisModule(), templateId), m_choice(choice)
{
}

INT_PTR CBasePage::DialogProc(UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        OnInitDialog();
    else if (message == WM_DESTROY)
        OnDestroy();
    if (message != WM_NOTIFY)
        return message == WM_INITDIALOG;

    const NMHDR& header = *FromParam<NMHDR>(lParam);
    const bool isCurrent = PropSheet_GetCurrentPageHwnd(GetParent(m_window)) == m_window;
    if (isCurrent && header.code == PSN_APPLY && !OnApply())
        return Reply(PSNRET_INVALID_NOCHANGEPAGE);
    if (isCurrent && (header.code == PSN_APPLY || header.code == PSN_QUERYCANCEL))
        SavePageIndex();
    OnNotify(header);
    return FALSE;
}

void CBasePage::PressOK() const
{
    PostMessageW(GetParent(m_window), PSM_PRESSBUTTON, PSBTN_OK, 0);
}

void CBasePage::SavePageIndex() const
{
    const std::wstring index = std::to_wstring(PropSheet_HwndToIndex(GetParent(m_window), m_window));
    if (m_context->InMode(mode::Designer))
        KZ_UtilPutProfStr(m_context, L"ravelin designer", L"ProjectSelection", index.c_str());
    else
        PutSetting(m_context, StartPageSetting(m_choice.mode), index.c_str());
}

const wchar_t* StartPageSetting(SelectMode mode)
{
    return mode == SelectMode::Application ? L"AppSelection" : L"AddTarget";
}

std::unique_ptr<CBasePage> MakeNewPage(tagThis* context, AppChoice& choice)
{
    return std::make_unique<CNewPage>(context, choice);
}

std::unique_ptr<CBasePage> MakeBrowsePage(tagThis* context, AppChoice& choice)
{
    return std::make_unique<CBrowsePage>(context, choice);
}

} // namespace kz
