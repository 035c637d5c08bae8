#include "kz/devservices/application.h"
#include "kz/shell/entry.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/select_app_pages.h"
#include "shell/dialogs/texts.h"
#include "shell/tools/recent_lists.h"
#include "shell/workspace/key_names.h"
#include "shell/workspace/object_keys.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/list_view.h"
#include "support/profile.h"
#include "support/window.h"

namespace kz {
namespace {

// The targets, projects or libraries that were used before. Row i shows item i.
class CRecentPage : public CBasePage {
public:
    CRecentPage(tagThis* context, AppChoice& choice)
        : CBasePage(context, IDD_RECENT_PAGE, choice), m_product(FindKeyService(context->services, service::UserKey))
    {
    }

private:
    static constexpr int kPathWidth = 200;

    struct Entry {
        std::wstring path;
        // For a library only.
        std::wstring application;
    };

    // The variants that choose a library list its applications beside it.
    bool ShowsApplications() const { return !m_context->InMode(mode::Ide | mode::Designer); }

    const wchar_t* KeysName() const { return m_context->InMode(mode::Designer) ? L"RVProject" : kTargetKeys; }

    void OnInitDialog() override
    {
        m_list = ListView(Item(IDC_RECENT_LIST));
        TextId title = text::LibraryColumn;
        if (m_context->InMode(mode::Ide | mode::Designer)) {
            title = m_context->InMode(mode::Ide) ? text::TargetColumn : text::ProjectColumn;
            ReadKeyNames();
        } else {
            ReadRecentApplications();
            ReadProfileApplications();
        }
        // The IDE's targets take the whole width; a project or library is followed by the application used in it.
        const int width = ClientRect(m_list).right;
        m_list.AddColumn(LoadText(title), m_context->InMode(mode::Ide) ? width : kPathWidth);
        if (ShowsApplications())
            m_list.AddColumn(LoadText(text::ApplicationColumn), width - kPathWidth);
        ShowItems();
    }

    void ReadKeyNames()
    {
        for (const std::wstring& name : m_product.Open(KeysName()).KeyNames()) {
            if (name != tools::kRecentListKey)
                m_items.push_back({PathForKeyName(name)});
        }
    }

    void ReadRecentApplications()
    {
        for (const std::wstring& url : tools::OpenRecentList(m_context, tools::RecentKind::Applications).Entries()) {
            if (const tagLibEntry entry = tools::EntryOfUrl(m_context, url); *entry.library)
                Add({entry.library, entry.name});
        }
    }

    // Its keys are "$name(library)".
    void ReadProfileApplications()
    {
        for (const std::wstring& key : ReadProfileKeys(LoadText(text::ApplicationSection).c_str())) {
            const size_t open = key.find(L'(');
            const size_t close = key.rfind(L')');
            if (!key.starts_with(L'$'))
                continue;
            if (close == std::wstring::npos || open > close)
                break;
            Add({key.substr(open + 1, close - open - 1), key.substr(1, open - 1)});
        }
    }

    static bool IsSame(const Entry& left, const Entry& right)
    {
        return EqualsNoCase(left.path, right.path) && EqualsNoCase(left.application, right.application);
    }

    void Add(Entry item)
    {
        if (std::ranges::none_of(m_items, [&](const Entry& other) { return IsSame(item, other); }))
            m_items.push_back(std::move(item));
    }

    void ShowItems() const
    {
        ListView_DeleteAllItems(m_list);
        for (const Entry& item : m_items) {
            const int row = m_list.AddRow(item.path);
            if (ShowsApplications())
                m_list.SetText(row, 1, item.application);
        }
    }

    void OnNotify(const NMHDR& header) override
    {
        if (header.code == NM_DBLCLK)
            PressOK();
        else if (header.code == LVN_COLUMNCLICK)
            Sort(FromParam<NMLISTVIEW>(AsParam(&header))->iSubItem);
        else if (header.code == NM_RCLICK
                     ? ChoosesDelete()
                     : header.code == LVN_KEYDOWN && FromParam<NMLVKEYDOWN>(AsParam(&header))->wVKey == VK_DELETE)
            DeleteSelected();
    }

    // The first column sorts by application and then by library, the second the other way round. A second click on
    // the same column reverses the order.
    void Sort(int column)
    {
        m_descending = column == std::exchange(m_sortColumn, column) && !m_descending;
        const auto first = column == 0 ? &Entry::application : &Entry::path;
        const auto second = column == 0 ? &Entry::path : &Entry::application;
        std::ranges::stable_sort(m_items, [&](const Entry& left, const Entry& right) {
            const Entry& a = m_descending ? right : left;
            const Entry& b = m_descending ? left : right;
            const int order = CompareNoCase(a.*first, b.*first);
            return order != 0 ? order < 0 : CompareNoCase(a.*second, b.*second) < 0;
        });
        ShowItems();
    }

    bool ChoosesDelete() const
    {
        POINT cursor{};
        GetCursorPos(&cursor);
        const UniqueMenu menu(LoadMenuW(m_module, MAKEINTRESOURCEW(IDR_RECENT_MENU)));
        return m_list.Selected() >= 0 && ChooseFromPopupMenu(GetSubMenu(menu.get(), 0), cursor, m_window);
    }

    void DeleteSelected()
    {
        const int row = m_list.Selected();
        if (row < 0)
            return;
        const Entry& item = m_items.at(row);
        if (const AppRecord* current = m_context->appRecord;
            current && IsSame(item, {current->library, current->name})) {
            ShowMessage(m_context, m_window, MB_ICONERROR, text::CannotDeleteCurrentApplication, item.application);
            return;
        }

        if (!item.application.empty()) {
            tagLibEntry entry{.painterCommand = cmd::ApplicationPainter};
            CopyText(entry.name, item.application);
            CopyText(entry.library, item.path);
            const ScopedValue removed(m_context->lastEntry, &entry);
            KZ_RemoveEntryFromRecentApplications(m_context);
        }
        m_product.Open(KeysName(), KEY_ALL_ACCESS).DeleteKey(KeyNameForPath(item.path));
        ListView_DeleteItem(m_list, row);
        m_items.erase(m_items.begin() + row);
    }

    bool OnApply() override
    {
        const int row = m_list.Selected();
        if (row < 0)
            return false;
        // The IDE picks a target file; the variants a library, with the application used in it.
        if (m_context->InMode(mode::Ide)) {
            m_choice.picked = m_items.at(row).path;
        } else {
            m_choice.path = m_items.at(row).path;
            m_choice.application = m_items.at(row).application;
        }
        return true;
    }

    Key m_product;
    ListView m_list;
    std::vector<Entry> m_items;
    int m_sortColumn = -1;
    bool m_descending = false;
};

} // namespace

std::unique_ptr<CBasePage> MakeRecentPage(tagThis* context, AppChoice& choice)
{
    return std::make_unique<CRecentPage>(context, choice);
}

} // namespace kz
