#include "shell/dialogs/select_app_pages.h"

#include "kz/devservices/application.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/dialogs/browse_host.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "shell/dialogs/tool.h"
#include "shell/dialogs/typed_place.h"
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
        // The view lies inside the placeholder's sunken edge.
        const HWND placeholder = Item(IDC_BROWSE_PLACEHOLDER);
        RECT place = RectInParent(placeholder);
        InflateRect(&place, -2, -2);
        m_browse.emplace(m_context->services,
                         InIde() ? BrowseHost::Shape::TreeWithApplications : BrowseHost::Shape::Tree, placeholder,
                         place, [this](EventCode code) { OnBrowseEvent(code); });
        SetWindowPos(placeholder, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        (*m_browse)->SetFilter(InIde() ? L"*.kzl;*.kzt" : m_context->InMode(mode::Designer) ? L"*.rvp" : L"*.kzl");
        const std::optional<BrowsePlace> start = StartingPlace();
        if (start && !Select(*start, false) && start->type == browse_type::File)
            Select({FolderOf(start->path)}, false);
    }

    void OnDestroy() override { m_browse.reset(); }

    std::optional<BrowsePlace> StartingPlace() const
    {
        if (m_choice.mode == SelectMode::Application) {
            if (m_choice.path.empty() || m_choice.application.empty())
                return std::nullopt;
            return BrowsePlace{m_choice.path, m_choice.application};
        }
        const auto workspace = FindService<IKZ_Workspace>(m_context->services);
        if (!workspace)
            return std::nullopt;
        const auto active = ActiveTargetOf(workspace.Get());
        // The workspace file, or where the view has no place for it, its folder.
        if (!active)
            return BrowsePlace{PathOf(workspace.Get()), L"", browse_type::File};
        const std::wstring file = PathOf(active.Get());
        if (FindNoCase(file, L".kzt") != std::wstring::npos)
            return BrowsePlace{file};
        const AppRecord* application = ContextOf(active.Get())->appRecord;
        if (!application)
            return std::nullopt;
        return BrowsePlace{application->library, application->name};
    }

    bool Select(const BrowsePlace& place, bool expand) const
    {
        return SUCCEEDED((*m_browse)->Select(KZStringPtr(place.Url()), expand));
    }

    void OnBrowseEvent(EventCode code)
    {
        if (code == event::BrowseSelectionChanged) {
            ReadSelectedItem();
        } else if (code == event::BrowseItemActivated) {
            SetItemText(IDC_BROWSE_NAME, L"");
            if (ReadSelectedItem())
                PressOK();
        }
    }

    // The chosen item becomes the library path and application; false when it has no path.
    bool ReadSelectedItem()
    {
        const std::vector<BrowsePlace> selection = m_browse->Selection();
        if (selection.empty() || selection.front().path.empty())
            return false;
        const BrowsePlace& place = selection.front();
        if (InIde()) {
            m_choice.path = place.path;
            m_choice.application = place.object;
            return true;
        }
        if (!EndsWithNoCase(place.path, L".kzl"))
            return false;
        m_choice.path = place.path;
        m_choice.application = L"default";
        return true;
    }

    // The typed name is a place to go to; it stays in the field until the view has gone there.
    void ResolveTypedName(const std::wstring& typed)
    {
        TypedPlace place = ReadTypedName(m_choice.path, m_choice.application, typed);
        // A drive, folder or library opens where it is found.
        const bool container = place.application.empty() && FindNoCase(place.path, L".kzt") == std::wstring::npos;
        bool found = Select({place.path, place.application}, container);
        if (!found && place.application.empty()) {
            const size_t slash = place.path.rfind(L'\\');
            if (slash != std::wstring::npos && slash + 1 < place.path.size()) {
                place.application = place.path.substr(slash + 1);
                place.path.erase(slash);
                found = Select({place.path, place.application}, false);
            }
        }
        if (found)
            SetItemText(IDC_BROWSE_NAME, L"");
    }

    bool OnApply() override
    {
        if (const std::wstring typed = ItemText(IDC_BROWSE_NAME); !typed.empty())
            ResolveTypedName(typed);
        if (m_choice.application.empty() && FindNoCase(m_choice.path, L".kzt") == std::wstring::npos)
            return false;
        return ItemText(IDC_BROWSE_NAME).empty() && (!InIde() || ConfirmTargetFile());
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

bool CBasePage::ConfirmTargetFile() const
{
    if (m_choice.application.empty())
        return true;
    wchar_t* path = nullptr;
    if (!KZ_TargetFileDlg(m_context, m_choice.path.c_str(), m_choice.application.c_str(), nullptr,
                          LoadText(text::TargetFileNeeded).c_str(), nullptr, &path, nullptr))
        return false;
    m_choice.picked = HeapBlock<wchar_t>(path).get();
    return true;
}

void CBasePage::PressOK() const
{
    PostMessageW(GetParent(m_window), PSM_PRESSBUTTON, PSBTN_OK, 0);
}

void CBasePage::SavePageIndex() const
{
    m_choice.page = PropSheet_HwndToIndex(GetParent(m_window), m_window);
    const std::wstring index = std::to_wstring(m_choice.page);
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
