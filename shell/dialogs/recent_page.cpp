#include "kz/devservices/application.h"
#include "kz/shell/entry.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "shell/dialogs/select_app_pages.h"
#include "shell/dialogs/texts.h"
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
        : CBasePage(context, kTemplate, choice), m_product(FindKeyService(context->services, service::UserKey))
    {
    }

private:
    static constexpr UINT kTemplate = 102;
    static constexpr UINT kMenu = 462;
    static constexpr int kList = 1032;
    static constexpr wchar_t kOrderValue[] = L"MRUList";

    struct Entry {
        std::wstring path;
        // For a library only.
        std::wstring application;
    };

    const wchar_t* KeysName() const { return m_context->InMode(mode::Designer) ? L"RVProject" : kTargetKeys; }

    void OnInitDialog() override
    {
        m_list = ListView(Item(kList));
        TextId title = text::LibraryColumn;
        if (m_context->InMode(mode::Ide | mode::Designer)) {
            title = m_context->InMode(mode::Ide) ? text::TargetColumn : text::ProjectColumn;
            ReadKeyNames();
        } else {
            ReadRecentApplications();
            ReadProfileApplications();
        }
        m_list.AddColumn(LoadText(title), ClientRect(m_list).right);
        ShowItems();
    }

    void ReadKeyNames()
    {
        for (const std::wstring& name : m_product.Open(KeysName()).KeyNames()) {
            if (name != kOrderValue)
                m_items.push_back({PathForKeyName(name)});
        }
    }

    void ReadRecentApplications()
    {
        const Key recent = m_product.Open(L"Application");
        for (const wchar_t letter : recent.Text(kOrderValue).value_or(L"")) {
            if (auto keys = ParseUrl(recent.Text(std::wstring(1, letter)).value_or(L"")))
                Add({(*keys)[L"path"], (*keys)[L"entry"]});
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
        for (const Entry& item : m_items)
            m_list.AddRow(item.path);
    }

    void OnNotify(const NMHDR& header) override
    {
        if (header.code == NM_DBLCLK)
            PressOK();
        else if (header.code == LVN_COLUMNCLICK)
            Sort();
        else if (header.code == NM_RCLICK
                     ? ChoosesDelete()
                     : header.code == LVN_KEYDOWN && FromParam<NMLVKEYDOWN>(AsParam(&header))->wVKey == VK_DELETE)
            DeleteSelected();
    }

    void Sort()
    {
        std::ranges::stable_sort(m_items, LessNoCase(), &Entry::path);
        std::ranges::stable_sort(m_items, LessNoCase(), &Entry::application);
        if (std::exchange(m_descending, !m_descending))
            std::ranges::reverse(m_items);
        ShowItems();
    }

    bool ChoosesDelete() const
    {
        POINT cursor{};
        GetCursorPos(&cursor);
        const UniqueMenu menu(LoadMenuW(m_module, MAKEINTRESOURCEW(kMenu)));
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
        if (row >= 0) {
            m_choice.path = m_items.at(row).path;
            m_choice.application = m_items.at(row).application;
        }
        return row >= 0;
    }

    Key m_product;
    ListView m_list;
    std::vector<Entry> m_items;
    bool m_descending = false;
};

} // namespace

std::unique_ptr<CBasePage> MakeRecentPage(tagThis* context, AppChoice& choice)
{
    return std::make_unique<CRecentPage>(context, choice);
}

} // namespace kz
