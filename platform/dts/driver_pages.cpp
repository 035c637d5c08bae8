#include "platform/dts/driver_pages.h"

#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "platform/dts/connections.h"
#include "platform/dts/db_parm.h"
#include "support/path.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz::dts {
namespace {

using namespace db;

constexpr int kMostPages = 32;

struct ProfileField {
    const wchar_t* keyword;
    std::wstring Profile::*field;
};

constexpr ProfileField kProfileFields[] = {
    {L"ServerName", &Profile::serverName},
    {L"LogId", &Profile::logId},
    {L"LogPass", &Profile::logPassword},
    {L"Database", &Profile::database},
    {L"Lock", &Profile::lock},
    {L"UserId", &Profile::userId},
    {L"DatabasePassword", &Profile::databasePassword},
};

std::wstring* FieldOf(Profile& profile, const wchar_t* keyword)
{
    for (const ProfileField& field : kProfileFields) {
        if (EqualsNoCase(field.keyword, keyword))
            return &(profile.*field.field);
    }
    return nullptr;
}

bool IsCheckBox(HWND control)
{
    if (!EqualsNoCase(WindowClassName(control), WC_BUTTONW))
        return false;
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// The stored text of a check box of that kind.
const wchar_t* CheckText(int32_t kind, bool checked)
{
    switch (kind) {
    case profile_control::YesNo: return checked ? L"Yes" : L"No";
    case profile_control::AutoCommit: return checked ? L"True" : L"False";
    default: return checked ? L"1" : L"0";
    }
}

bool IsCheckedText(const std::wstring& text)
{
    return EqualsNoCase(text, L"1") || EqualsNoCase(text, L"yes") || EqualsNoCase(text, L"true");
}

} // namespace

class DriverPage final : public KZDialog {
public:
    DriverPage(tagThis* context, HMODULE driver, ProfileControlInfoProc info, ProfileSetupRecord** setup,
               const ProfileControlBlock& page, Profile& profile)
        : KZDialog(context, driver, static_cast<UINT>(page.output)),
          m_info(info),
          m_setup(setup),
          m_items(page.items, page.items + page.itemCount),
          m_profile(profile)
    {
    }

    ~DriverPage() override
    {
        for (ProfileControlItem& item : m_items)
            SetValue(item, nullptr);
    }

    INT_PTR DialogProc(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG) {
            OnInit();
            return TRUE;
        }
        if (message == WM_NOTIFY && FromParam<NMHDR>(lParam)->code == PSN_APPLY) {
            ReadBack();
            return Reply(PSNRET_NOERROR);
        }
        return FALSE;
    }

    // Into the profile, whose database parameters the items of the driver name.
    void Apply(Profile& profile) const
    {
        if (!m_shown)
            return;
        for (size_t index = 0; index < m_items.size(); ++index) {
            const ProfileControlItem& item = m_items[index];
            const std::wstring value = item.value ? item.value : L"";
            // What the other pages changed holds where this one was left alone.
            if (value == m_initial[index])
                continue;
            switch (item.kind) {
            case profile_control::ProfileName:
            case profile_control::Dbms: break;
            case profile_control::Prompt: profile.prompt = IsCheckedText(value); break;
            case profile_control::AutoCommit: profile.autoCommit = IsCheckedText(value); break;
            case profile_control::ProfileText:
                if (std::wstring* field = FieldOf(profile, item.keyword))
                    *field = value;
                break;
            default: profile.dbParm = WithDbParmValue(profile.dbParm, item.keyword, value); break;
            }
        }
    }

private:
    ProfileControlBlock Block(int index)
    {
        ProfileControlBlock block{};
        block.index = index;
        block.page = m_window;
        block.setup = m_setup;
        block.itemCount = static_cast<int32_t>(m_items.size());
        block.items = m_items.data();
        return block;
    }

    void SetValue(ProfileControlItem& item, const wchar_t* value)
    {
        Heap* heap = (*m_setup)->heap;
        if (item.value)
            shr_MemFree(heap, item.value);
        item.value = value && *value ? shr_StrDup(heap, value) : nullptr;
    }

    std::wstring StoredValue(const ProfileControlItem& item) const
    {
        switch (item.kind) {
        case profile_control::ProfileName: return m_profile.name;
        case profile_control::Dbms: return m_profile.dbms;
        case profile_control::Prompt: return m_profile.prompt ? L"1" : L"0";
        case profile_control::AutoCommit: return m_profile.autoCommit ? L"True" : L"False";
        case profile_control::ProfileText:
            if (std::wstring* field = FieldOf(m_profile, item.keyword))
                return *field;
            return L"";
        default: return DbParmValue(m_profile.dbParm, item.keyword);
        }
    }

    void OnInit()
    {
        m_shown = true;
        for (size_t index = 0; index < m_items.size(); ++index) {
            ProfileControlItem& item = m_items[index];
            SetValue(item, StoredValue(item).c_str());
            m_initial.push_back(item.value ? item.value : L"");
            ProfileControlBlock block = Block(static_cast<int>(index));
            if (item.callback) {
                m_info(profile_query::Fill, &block);
                m_info(profile_query::Show, &block);
                continue;
            }
            const std::wstring shown = item.value ? item.value : item.defaultValue;
            const HWND control = Item(item.controlId);
            if (IsCheckBox(control))
                SetChecked(item.controlId, IsCheckedText(shown));
            else
                SetItemText(item.controlId, shown);
            // The profile's name and interface are the Connection page's.
            if (item.kind == profile_control::ProfileName || item.kind == profile_control::Dbms)
                EnableItem(item.controlId, false);
        }
    }

    void ReadBack()
    {
        for (size_t index = 0; index < m_items.size(); ++index) {
            ProfileControlItem& item = m_items[index];
            if (item.callback) {
                ProfileControlBlock block = Block(static_cast<int>(index));
                m_info(profile_query::ReadBack, &block);
                continue;
            }
            const HWND control = Item(item.controlId);
            const std::wstring text =
                IsCheckBox(control) ? CheckText(item.kind, IsChecked(item.controlId)) : ItemText(item.controlId);
            // The driver's default is not stored.
            SetValue(item, EqualsNoCase(text, item.defaultValue) ? nullptr : text.c_str());
        }
    }

    ProfileControlInfoProc m_info;
    ProfileSetupRecord** m_setup;
    std::vector<ProfileControlItem> m_items;
    Profile& m_profile;
    std::vector<std::wstring> m_initial;
    bool m_shown = false;
};

DriverPages::DriverPages(tagThis* context, const Profile& profile) : m_context(context), m_profileCopy(profile)
{
    m_setup.heap = shr_HeapCreate(L"Profile pages");
    m_setup.modeFlags = context ? context->modeFlags : 0;
    LoadDriver(profile.dbms);
}

DriverPages::~DriverPages()
{
    FreeDriver();
    shr_HeapDestroy(m_setup.heap);
}

void DriverPages::LoadDriver(const std::wstring& dbms)
{
    m_dbms = dbms;
    m_driver = LoadDriverModule(dbms);
    m_info = m_driver ? FindExport<std::remove_pointer_t<ProfileControlInfoProc>>(m_driver, kProfileControlInfoName)
                      : nullptr;
}

void DriverPages::FreeDriver()
{
    m_pages.clear();
    m_info = nullptr;
    if (m_driver)
        FreeLibrary(std::exchange(m_driver, nullptr));
}

std::vector<PROPSHEETPAGEW> DriverPages::DescribePages()
{
    std::vector<PROPSHEETPAGEW> pages;
    for (int index = 0; m_info && index < kMostPages; ++index) {
        ProfileControlBlock block{};
        block.index = index;
        block.setup = &m_setupPointer;
        if (m_info(profile_query::Page, &block) < 0 || !block.items || block.itemCount < 0)
            break;
        m_pages.push_back(
            std::make_unique<DriverPage>(m_context, m_driver, m_info, &m_setupPointer, block, m_profileCopy));
        pages.push_back(m_pages.back()->AsPropertyPage());
    }
    return pages;
}

void DriverPages::AddPages(std::vector<PROPSHEETPAGEW>& pages)
{
    for (const PROPSHEETPAGEW& page : DescribePages())
        pages.push_back(page);
}

void DriverPages::SwitchInterface(HWND sheet, const Profile& profile)
{
    if (EqualsNoCase(profile.dbms, m_dbms))
        return;
    // The Connection page is the first; the driver's follow it.
    for (size_t count = m_pages.size(); count > 0; --count)
        PropSheet_RemovePage(sheet, 1, nullptr);
    FreeDriver();
    m_profileCopy = profile;
    LoadDriver(profile.dbms);
    for (const PROPSHEETPAGEW& page : DescribePages())
        PropSheet_AddPage(sheet, CreatePropertySheetPageW(&page));
}

void DriverPages::Apply(Profile& profile) const
{
    for (const auto& page : m_pages)
        page->Apply(profile);
}

} // namespace kz::dts
