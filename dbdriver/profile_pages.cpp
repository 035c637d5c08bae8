// The pages that the database profile dialog shows for this interface: which controls they hold, the database
// parameter or profile value each edits, and the controls that need more than a text or a check box.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/profile_pages.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace kz::qvj {
namespace {

using namespace db;

ProfileControlItem& Current(ProfileControlBlock* block)
{
    return block->items[block->index];
}

Heap* ValueHeap(const ProfileControlBlock* block)
{
    return (*block->setup)->heap;
}

void SetValue(ProfileControlBlock* block, ProfileControlItem& item, const std::wstring* value)
{
    if (item.value)
        shr_MemFree(ValueHeap(block), item.value);
    item.value = value ? shr_StrDup(ValueHeap(block), value->c_str()) : nullptr;
}

std::wstring ControlText(HWND page, int id)
{
    HWND control = GetDlgItem(page, id);
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The control's text as the item's value, unless it is the default; 1 when a value was stored.
int32_t ReadBackText(ProfileControlBlock* block, ProfileControlItem& item)
{
    const std::wstring text = ControlText(block->page, item.controlId);
    if (EqualsNoCase(text, item.defaultValue)) {
        SetValue(block, item, nullptr);
        return 0;
    }
    SetValue(block, item, &text);
    return 1;
}

struct Choice {
    UINT text;
    const wchar_t* value; // null: the text itself
};

constexpr Choice kReleases[] = {{IDS_QVJ_RELEASE_10, nullptr},   {IDS_QVJ_RELEASE_11, nullptr},
                                {IDS_QVJ_RELEASE_11_5, nullptr}, {IDS_QVJ_RELEASE_12, nullptr},
                                {IDS_QVJ_RELEASE_12_5, nullptr}, {IDS_QVJ_RELEASE_12_5_1, nullptr},
                                {IDS_QVJ_RELEASE_15, nullptr}};
constexpr Choice kLocks[] = {
    {IDS_QVJ_LOCK_UNCOMMITTED, L"0"}, {IDS_QVJ_LOCK_COMMITTED, L"1"}, {IDS_QVJ_LOCK_SERIALIZABLE, L"3"}};
constexpr Choice kJoinSyntax[] = {{IDS_QVJ_SYNTAX_ANSI, L"ANSI"}, {IDS_QVJ_SYNTAX_KZ, L"KZ"}};
constexpr Choice kCursorTypes[] = {{IDS_QVJ_CURSOR_NON_SCROLLABLE, L"Cursor Non Scrollable"},
                                   {IDS_QVJ_CURSOR_INSENSITIVE, L"ScrollInsensitive"},
                                   {IDS_QVJ_CURSOR_SEMISENSITIVE, L"ScrollSemiSensitive"}};

struct ChoiceList {
    const Choice* choices;
    size_t count;
};

ChoiceList ChoicesOf(int controlId)
{
    switch (controlId) {
    case IDC_QVJ_CONNECTION_RELEASE: return {kReleases, std::size(kReleases)};
    case IDC_QVJ_CONNECTION_LOCK: return {kLocks, std::size(kLocks)};
    case IDC_QVJ_SYNTAX_OJSYNTAX: return {kJoinSyntax, std::size(kJoinSyntax)};
    default: return {kCursorTypes, std::size(kCursorTypes)};
    }
}

std::wstring TextOf(const Choice& choice)
{
    return LoadText(choice.text, Module());
}

std::wstring ValueOf(const Choice& choice)
{
    return choice.value ? std::wstring(choice.value) : TextOf(choice);
}

void SelectValue(HWND list, ChoiceList choices, const wchar_t* value)
{
    for (size_t i = 0; i < choices.count; ++i)
        if (value && EqualsNoCase(ValueOf(choices.choices[i]), value))
            SendMessageW(list, CB_SETCURSEL, i, 0);
}

int32_t WINAPI ListChoice(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    HWND list = GetDlgItem(block->page, item.controlId);
    const ChoiceList choices = ChoicesOf(item.controlId);
    switch (query) {
    case profile_query::Fill:
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (size_t i = 0; i < choices.count; ++i)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TextOf(choices.choices[i]).c_str()));
        if (item.defaultValue[0])
            SelectValue(list, choices, item.defaultValue);
        return 0;
    case profile_query::Show: SelectValue(list, choices, item.value); return 0;
    case profile_query::ReadBack: {
        if (!ReadBackText(block, item))
            return 0;
        const std::wstring shown = ControlText(block->page, item.controlId);
        for (size_t i = 0; i < choices.count; ++i) {
            if (TextOf(choices.choices[i]) != shown)
                continue;
            const std::wstring value = ValueOf(choices.choices[i]);
            SetValue(block, item, EqualsNoCase(value, item.defaultValue) ? nullptr : &value);
            break;
        }
        return item.value ? 1 : 0;
    }
    default: return 0;
    }
}

// The product that asks, by its mode.
int32_t WINAPI ApplicationName(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    const UINT mode = (*block->setup)->modeFlags;
    switch (query) {
    case profile_query::Fill: {
        const wchar_t* name = (mode & 0x31)  ? L"Korvane"
                              : (mode & 6)   ? L"Nexmire"
                              : (mode & 0x8) ? L"Ravelin Designer"
                                             : L"Korvane";
        SetDlgItemTextW(block->page, item.controlId, name);
        return 0;
    }
    case profile_query::Show: {
        const wchar_t* shown = item.value && *item.value ? item.value
                               : (mode & 0x31)           ? L"Korvane12"
                               : (mode & 6)              ? L"Nexmire"
                               : (mode & 0x8)            ? L"Ravelin Designer"
                                                         : L"";
        if (*shown)
            SetDlgItemTextW(block->page, item.controlId, shown);
        return 0;
    }
    case profile_query::ReadBack: ReadBackText(block, item); return 1;
    default: return 0;
    }
}

// A number of seconds as it is; any other word as a text.
int32_t WINAPI TimeOut(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    switch (query) {
    case profile_query::Show:
        if (item.value)
            SetDlgItemTextW(block->page, item.controlId, item.value);
        return 0;
    case profile_query::ReadBack: {
        const std::wstring text = ControlText(block->page, item.controlId);
        const bool digits = !text.empty() && text.find_first_not_of(L"0123456789") == std::wstring::npos;
        const std::wstring value = digits ? text : L"'" + text + L"'";
        SetValue(block, item, text.empty() ? nullptr : &value);
        return text.empty() ? 0 : 1;
    }
    default: return 0;
    }
}

ProfileControlItem* FindItem(ProfileControlBlock* block, const wchar_t* keyword);

int32_t WINAPI CursorUpdate(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    HWND types = GetDlgItem(block->page, IDC_QVJ_TRANSACTION_CURSORTYPE);
    switch (query) {
    case profile_query::Show: {
        const bool on = item.value && std::wstring(item.value) == L"1";
        CheckDlgButton(block->page, item.controlId, on ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(types, !on);
        return 0;
    }
    case profile_query::ReadBack: {
        if (IsDlgButtonChecked(block->page, item.controlId) != BST_CHECKED) {
            EnableWindow(types, TRUE);
            SetValue(block, item, nullptr);
            return 0;
        }
        // Updating through a cursor takes the cursor that does not scroll.
        EnableWindow(types, FALSE);
        SendMessageW(types, CB_SETCURSEL, 0, 0);
        SendMessageW(block->page, WM_COMMAND, MAKEWPARAM(IDC_QVJ_TRANSACTION_CURSORTYPE, 5),
                     reinterpret_cast<LPARAM>(types));
        SendMessageW(block->page, WM_COMMAND, MAKEWPARAM(IDC_QVJ_TRANSACTION_CURSORTYPE, 0x200),
                     reinterpret_cast<LPARAM>(types));
        if (ProfileControlItem* cursorType = FindItem(block, L"CursorType"))
            cursorType->changed = 1;
        const std::wstring on = L"1";
        SetValue(block, item, &on);
        return 1;
    }
    default: return 0;
    }
}

// Name, owner and the kinds of tables listed: "name,owner,\"''TABLE'', ''VIEW''\"".
int32_t WINAPI TableCriteria(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    HWND page = block->page;
    constexpr int kBoxes[] = {IDC_QVJ_SYSTEM_INCLUDE_TABLES, IDC_QVJ_SYSTEM_INCLUDE_VIEWS,
                              IDC_QVJ_SYSTEM_INCLUDE_SYSTEM};
    switch (query) {
    case profile_query::Fill:
        for (int box : kBoxes)
            CheckDlgButton(page, box, BST_CHECKED);
        return 0;
    case profile_query::Show: {
        // Every item of the criteria shows the whole value: the dialog fills and shows its items one by one.
        if (!item.value)
            return 0;
        const std::wstring value = item.value;
        const size_t first = value.find(L',');
        std::wstring name = value.substr(0, first);
        name.erase(std::remove(name.begin(), name.end(), L'\''), name.end());
        SetDlgItemTextW(page, IDC_QVJ_SYSTEM_TABLE_NAME, name.c_str());
        const size_t second = first == std::wstring::npos ? first : value.find(L',', first + 1);
        if (first != std::wstring::npos)
            SetDlgItemTextW(
                page, IDC_QVJ_SYSTEM_TABLE_OWNER,
                value.substr(first + 1, second == std::wstring::npos ? std::wstring::npos : second - first - 1)
                    .c_str());
        // Without a list of kinds every kind is listed.
        const std::wstring types = second == std::wstring::npos ? L"" : value.substr(second + 1);
        const auto listed = [&types](const wchar_t* kind) {
            return types.empty() || types.find(kind) != std::wstring::npos ? BST_CHECKED : BST_UNCHECKED;
        };
        CheckDlgButton(page, IDC_QVJ_SYSTEM_INCLUDE_TABLES, listed(L"'TABLE"));
        CheckDlgButton(page, IDC_QVJ_SYSTEM_INCLUDE_VIEWS, listed(L"VIEW"));
        CheckDlgButton(page, IDC_QVJ_SYSTEM_INCLUDE_SYSTEM, listed(L"SYSTEM TABLE"));
        return 0;
    }
    case profile_query::ReadBack: {
        if (item.controlId != IDC_QVJ_SYSTEM_TABLE_NAME) {
            SetValue(block, item, nullptr);
            return 0;
        }
        const std::wstring name = ControlText(page, IDC_QVJ_SYSTEM_TABLE_NAME);
        const std::wstring owner = ControlText(page, IDC_QVJ_SYSTEM_TABLE_OWNER);
        const bool tables = IsDlgButtonChecked(page, IDC_QVJ_SYSTEM_INCLUDE_TABLES) == BST_CHECKED;
        const bool views = IsDlgButtonChecked(page, IDC_QVJ_SYSTEM_INCLUDE_VIEWS) == BST_CHECKED;
        const bool system = IsDlgButtonChecked(page, IDC_QVJ_SYSTEM_INCLUDE_SYSTEM) == BST_CHECKED;
        std::wstring value;
        if (!name.empty())
            value += name + L",";
        if (!owner.empty())
            value += (name.empty() ? L"," : L"") + owner + L",";
        const int checked = int(tables) + int(views) + int(system);
        if (checked == 0 || checked == 3) {
            if (!value.empty() && value.back() == L',')
                value.pop_back();
        } else {
            size_t parts = std::count(value.begin(), value.end(), L',');
            while (parts < 2) {
                value += L",";
                ++parts;
            }
            std::wstring types = L"\"";
            if (tables)
                types += L"''TABLE'', ";
            if (views)
                types += L"''VIEW'', ";
            if (system)
                types += L"''SYSTEM TABLE'', ";
            types.resize(types.size() - 2);
            value += types + L"\"";
        }
        SetValue(block, item, value.empty() ? nullptr : &value);
        return value.empty() ? 0 : 1;
    }
    default: return 0;
    }
}

int32_t WINAPI CacheOption(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    HWND page = block->page;
    if (item.controlId == IDC_QVJ_CORVEX_CACHE_BY_NAME)
        return 0; // the cache name's item keeps both controls
    if (item.controlId == IDC_QVJ_CORVEX_CACHE_NAME) {
        HWND name = GetDlgItem(page, IDC_QVJ_CORVEX_CACHE_NAME);
        switch (query) {
        case profile_query::Fill:
            SetWindowTextW(name, L"");
            EnableWindow(name, FALSE);
            return 0;
        case profile_query::Show:
            if (item.value) {
                CheckDlgButton(page, IDC_QVJ_CORVEX_CACHE_BY_NAME, BST_CHECKED);
                SetWindowTextW(name, item.value);
                EnableWindow(name, TRUE);
            }
            return 0;
        case profile_query::ReadBack: {
            SetValue(block, item, nullptr);
            if (IsDlgButtonChecked(page, IDC_QVJ_CORVEX_CACHE_BY_NAME) != BST_CHECKED) {
                EnableWindow(name, FALSE);
                return 0;
            }
            EnableWindow(name, TRUE);
            std::wstring text = ControlText(page, IDC_QVJ_CORVEX_CACHE_NAME);
            while (!text.empty() && text.back() == L' ')
                text.pop_back();
            if (text.empty())
                return 0;
            SetValue(block, item, &text);
            return 1;
        }
        default: return 0;
        }
    }
    const bool getting = item.controlId == IDC_QVJ_CORVEX_GETCONNECTIONOPTION;
    const UINT gets[] = {IDS_QVJ_OPTION_FORCE, IDS_QVJ_OPTION_NOWAIT, IDS_QVJ_OPTION_WAIT};
    const UINT releases[] = {IDS_QVJ_OPTION_UNUSED, IDS_QVJ_OPTION_DROP};
    HWND list = GetDlgItem(page, item.controlId);
    const std::wstring fallback = LoadText(getting ? gets[0] : releases[0], Module());
    switch (query) {
    case profile_query::Fill:
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        if (getting)
            for (UINT id : gets)
                SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(id, Module()).c_str()));
        else
            for (UINT id : releases)
                SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(id, Module()).c_str()));
        SendMessageW(list, CB_SETCURSEL, 0, 0);
        return 0;
    case profile_query::Show: {
        const LRESULT found = item.value ? SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(item.value))
                                         : CB_ERR;
        SendMessageW(list, CB_SETCURSEL,
                     found != CB_ERR ? found
                                     : SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(fallback.c_str())),
                     0);
        return 0;
    }
    case profile_query::ReadBack: {
        const std::wstring chosen = ControlText(page, item.controlId);
        SetValue(block, item, chosen == fallback || chosen.empty() ? nullptr : &chosen);
        return item.value ? 1 : 0;
    }
    default: return 0;
    }
}

// One control of a page as the dialog is told of it; its page is the page whose rows hold it.
struct ItemRow {
    int32_t controlId;
    const wchar_t* keyword;
    int32_t kind;
    const wchar_t* defaultValue;
    ProfileItemCallback callback = nullptr;
};

constexpr ItemRow kConnectionRows[] = {
    {IDC_QVJ_CONNECTION_PROFILE, L"Profile", 0, L""},
    {IDC_QVJ_CONNECTION_SERVERNAME, L"ServerName", 1, L""},
    {IDC_QVJ_CONNECTION_LOGID, L"LogId", 1, L""},
    {IDC_QVJ_CONNECTION_LOGPASS, L"LogPass", 1, L""},
    {IDC_QVJ_CONNECTION_DATABASE, L"Database", 1, L""},
    {IDC_QVJ_CONNECTION_RELEASE, L"Release", 11, L"", ListChoice},
    {IDC_QVJ_CONNECTION_LOCK, L"Lock", 1, L"1", ListChoice},
    {IDC_QVJ_CONNECTION_AUTOCOMMIT, L"AutoCommit", 5, L"False"},
    {IDC_QVJ_CONNECTION_COMMITONDISCONNECT, L"CommitOnDisconnect", 14, L"Yes"},
    {IDC_QVJ_CONNECTION_PROMPT, L"Prompt", 3, L"0"},
    {IDC_QVJ_CONNECTION_DBMS, L"DBMS", 6, L""},
    {IDC_QVJ_CONNECTION_PWDIALOG, L"PWDialog", 13, L"0"},
};

constexpr ItemRow kRegionalRows[] = {
    {IDC_QVJ_REGIONAL_LANGUAGE, L"Language", 11, L""},
    {IDC_QVJ_REGIONAL_CHARSET, L"CharSet", 11, L""},
    {IDC_QVJ_REGIONAL_LOCALE, L"Locale", 11, L""},
    {IDC_QVJ_REGIONAL_UTF8, L"UTF8", 13, L"0"},
};

constexpr ItemRow kSystemRows[] = {
    {IDC_QVJ_SYSTEM_LOG, L"Log", 13, L"1"},
    {IDC_QVJ_SYSTEM_SYSTEMPROCS, L"SystemProcs", 13, L"1"},
    {IDC_QVJ_SYSTEM_KZCATALOGOWNER, L"KZCatalogOwner", 11, L"dbo"},
    {IDC_QVJ_SYSTEM_TABLE_NAME, L"TableCriteria", 11, L"", TableCriteria},
    {IDC_QVJ_SYSTEM_TABLE_OWNER, L"TableCriteria", 8, L"", TableCriteria},
    {IDC_QVJ_SYSTEM_INCLUDE_TABLES, L"TableCriteria", 10, L"", TableCriteria},
    {IDC_QVJ_SYSTEM_INCLUDE_VIEWS, L"TableCriteria", 10, L"", TableCriteria},
    {IDC_QVJ_SYSTEM_INCLUDE_SYSTEM, L"TableCriteria", 10, L"", TableCriteria},
    {IDC_QVJ_SYSTEM_SHOWTEMPTABLES, L"ShowTempTables", 13, L"1"},
};

constexpr ItemRow kTransactionRows[] = {
    {IDC_QVJ_TRANSACTION_ASYNC, L"Async", 13, L"0"},
    {IDC_QVJ_TRANSACTION_DBGETTIME, L"DBGetTime", 12, L"0"},
    {IDC_QVJ_TRANSACTION_STATICBIND, L"StaticBind", 19, L"1"},
    {IDC_QVJ_TRANSACTION_UNICHARBIND, L"UnicharBind", 19, L"0"},
    {IDC_QVJ_TRANSACTION_DISABLEBIND, L"DisableBind", 19, L"1"},
    {IDC_QVJ_TRANSACTION_CURSORUPDATE, L"CursorUpdate", 13, L"0", CursorUpdate},
    {IDC_QVJ_TRANSACTION_BLOCK, L"Block", 12, L""},
    {IDC_QVJ_TRANSACTION_CURSORTYPE, L"CursorType", 11, L"Cursor Non Scrollable", ListChoice},
};

constexpr ItemRow kSyntaxRows[] = {
    {IDC_QVJ_SYNTAX_DELIMITIDENTIFIER, L"DelimitIdentifier", 14, L"No"},
    {IDC_QVJ_SYNTAX_DATETIMEALLOWED, L"DateTimeAllowed", 14, L"No"},
    {IDC_QVJ_SYNTAX_FORMATARGSASEXP, L"FormatArgsAsExp", 14, L"No"},
    {IDC_QVJ_SYNTAX_TRIMSPACES, L"TrimSpaces", 22, L"1"},
    {IDC_QVJ_SYNTAX_DBTEXTLIMIT, L"DBTextLimit", 11, L"4000"},
    {IDC_QVJ_SYNTAX_OJSYNTAX, L"OJSyntax", 11, L"ANSI", ListChoice},
};

constexpr ItemRow kNetworkRows[] = {
    {IDC_QVJ_NETWORK_APPNAME, L"AppName", 11, L"", ApplicationName},
    {IDC_QVJ_NETWORK_HOST, L"Host", 11, L""},
    {IDC_QVJ_NETWORK_PACKETSIZE, L"PacketSize", 12, L"512"},
    {IDC_QVJ_NETWORK_MAXCONNECT, L"MaxConnect", 12, L"25"},
    {IDC_QVJ_NETWORK_KEEPALIVE, L"KeepAlive", 13, L"1"},
    {IDC_QVJ_NETWORK_PWENCRYPT, L"PWEncrypt", 14, L"Yes"},
    {IDC_QVJ_NETWORK_SVRFAILOVER, L"SvrFailover", 14, L"No"},
};

constexpr ItemRow kSecurityRows[] = {
    {IDC_QVJ_SECURITY_SEC_MECHANISM, L"Sec_Mechanism", 11, L""},
    {IDC_QVJ_SECURITY_SEC_SERVER_PRINCIPAL, L"Sec_Server_Principal", 11, L""},
    {IDC_QVJ_SECURITY_SEC_SESS_TIMEOUT, L"Sec_Sess_Timeout", 12, L"no_limit", TimeOut},
    {IDC_QVJ_SECURITY_SEC_CRED_TIMEOUT, L"Sec_Cred_Timeout", 12, L"no_limit", TimeOut},
    {IDC_QVJ_SECURITY_SEC_MUTUAL_AUTH, L"Sec_Mutual_Auth", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_NETWORK_AUTH, L"Sec_Network_Auth", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_DELEGATION, L"Sec_Delegation", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_CHANNEL_BIND, L"Sec_Channel_Bind", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_KEYTAB_FILE, L"Sec_Keytab_File", 11, L""},
    {IDC_QVJ_SECURITY_SEC_CONFIDENTIAL, L"Sec_Confidential", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_DATA_INTEGRITY, L"Sec_Data_Integrity", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_DATA_ORIGIN, L"Sec_Data_Origin", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_REPLAY_DETECTION, L"Sec_Replay_Detection", 13, L"0"},
    {IDC_QVJ_SECURITY_SEC_SEQ_DETECTION, L"Sec_Seq_Detection", 13, L"0"},
};

constexpr ItemRow kDirectoryRows[] = {
    {IDC_QVJ_DIRECTORY_DS_PROVIDER, L"DS_Provider", 11, L""},
    {IDC_QVJ_DIRECTORY_DS_DITBASE, L"DS_DITBase", 11, L""},
    {IDC_QVJ_DIRECTORY_DS_PRINCIPAL, L"DS_Principal", 11, L""},
    {IDC_QVJ_DIRECTORY_DS_PASSWORD, L"DS_Password", 11, L""},
    {IDC_QVJ_DIRECTORY_DS_TIMELIMIT, L"DS_TimeLimit", 12, L"no_limit", TimeOut},
    {IDC_QVJ_DIRECTORY_DS_FAILOVER, L"DS_Failover", 13, L"1"},
    {IDC_QVJ_DIRECTORY_DS_COPY, L"DS_Copy", 13, L"1"},
    {IDC_QVJ_DIRECTORY_DS_ALIAS, L"DS_Alias", 13, L"1"},
};

constexpr ItemRow kCorvexRows[] = {
    {IDC_QVJ_CORVEX_USECONTEXTOBJECT, L"UseContextObject", 14, L"No"},
    {IDC_QVJ_CORVEX_CACHE_NAME, L"CacheName", 11, L"", CacheOption},
    {IDC_QVJ_CORVEX_CACHE_BY_NAME, L"CacheName", 10, L"0", CacheOption},
    {IDC_QVJ_CORVEX_PROXYUSERNAME, L"ProxyUserName", 11, L""},
    {IDC_QVJ_CORVEX_GETCONNECTIONOPTION, L"GetConnectionOption", 11, L"", CacheOption},
    {IDC_QVJ_CORVEX_RELEASECONNECTIONOPTION, L"ReleaseConnectionOption", 11, L"", CacheOption},
};

struct Page {
    int32_t id;
    int32_t firstControl;
    std::span<const ItemRow> rows;
};

constexpr Page kPages[] = {
    {IDD_QVJ_PAGE_CONNECTION, IDC_QVJ_CONNECTION_PROFILE, kConnectionRows},
    {IDD_QVJ_PAGE_REGIONAL, IDC_QVJ_REGIONAL_LANGUAGE, kRegionalRows},
    {IDD_QVJ_PAGE_SYSTEM, IDC_QVJ_SYSTEM_LOG, kSystemRows},
    {IDD_QVJ_PAGE_TRANSACTION, IDC_QVJ_TRANSACTION_ASYNC, kTransactionRows},
    {IDD_QVJ_PAGE_SYNTAX, IDC_QVJ_SYNTAX_DELIMITIDENTIFIER, kSyntaxRows},
    {IDD_QVJ_PAGE_NETWORK, IDC_QVJ_NETWORK_APPNAME, kNetworkRows},
    {IDD_QVJ_PAGE_SECURITY, IDC_QVJ_SECURITY_SEC_MECHANISM, kSecurityRows},
    {IDD_QVJ_PAGE_DIRECTORY, IDC_QVJ_DIRECTORY_DS_PROVIDER, kDirectoryRows},
    {IDD_QVJ_PAGE_CORVEX, IDC_QVJ_CORVEX_USECONTEXTOBJECT, kCorvexRows},
};

ProfileControlItem ItemOf(const Page& page, const ItemRow& row)
{
    ProfileControlItem item{};
    item.pageId = page.id;
    item.controlId = row.controlId;
    CopyText(item.keyword, row.keyword);
    item.kind = row.kind;
    CopyText(item.defaultValue, row.defaultValue);
    item.callback = row.callback;
    return item;
}

// The items the dialog is handed for a page. They live as long as the module: the dialog keeps its values in them.
ProfileControlItem* PageItems(size_t index)
{
    static std::vector<ProfileControlItem> items[std::size(kPages)];
    if (items[index].empty())
        for (const ItemRow& row : kPages[index].rows)
            items[index].push_back(ItemOf(kPages[index], row));
    return items[index].data();
}

ProfileControlItem* FindItem(ProfileControlBlock* block, const wchar_t* keyword)
{
    for (int32_t i = 0; i < block->itemCount; ++i)
        if (EqualsNoCase(block->items[i].keyword, keyword))
            return &block->items[i];
    return nullptr;
}

} // namespace
} // namespace kz::qvj

using namespace kz;
using namespace kz::db;
using namespace kz::qvj;

extern "C" int32_t WINAPI ProfileControlInfo(int32_t query, ProfileControlBlock* block)
{
    if (!block)
        return -1;
    switch (query) {
    case profile_query::Fill:
    case profile_query::Show:
    case profile_query::ReadBack: {
        if (!block->items || block->index < 0 || block->index >= block->itemCount)
            return -1;
        ProfileControlItem& item = block->items[block->index];
        return item.callback ? item.callback(query, block) : -1;
    }
    case profile_query::Page: {
        if (block->index < 0 || block->index >= int32_t(std::size(kPages)))
            return -1;
        const Page& page = kPages[block->index];
        block->output = page.id;
        block->pageOutput = 555;
        block->firstControl = page.firstControl;
        block->itemCount = int32_t(page.rows.size());
        block->items = PageItems(size_t(block->index));
        return block->index;
    }
    case profile_query::Title: block->output = IDS_QVJ_PROFILE_TITLE; return IDS_QVJ_PROFILE_TITLE;
    case profile_query::FindItem: {
        ProfileControlItem* wanted = block->items;
        block->output = -1;
        if (!wanted)
            return 9;
        wanted->controlId = 0;
        wanted->callback = nullptr;
        for (const Page& page : kPages)
            for (const ItemRow& row : page.rows)
                if (EqualsNoCase(row.keyword, wanted->keyword)) {
                    wanted->pageId = page.id;
                    wanted->controlId = row.controlId;
                    wanted->kind = row.kind;
                    wanted->callback = row.callback;
                    return -1;
                }
        return 9;
    }
    case profile_query::DisplayName: return IDS_QVJ_DISPLAY_NAME;
    default: return -1;
    }
}
