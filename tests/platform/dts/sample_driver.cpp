// A database interface with profile pages of its own and no database behind it: the profile dialog builds its pages
// from what this one describes.

#include "kz/database/profile_pages.h"
#include "kz/database/request.h"
#include "kz/shared/memory.h"
#include "tests/platform/dts/sample_driver_ids.h"

#include <cwchar>
#include <iterator>

namespace {

using namespace kz::db;

struct Choice {
    const wchar_t* text;
    const wchar_t* value;
};

constexpr Choice kLocks[] = {{L"Read Committed", L"1"}, {L"Serializable", L"3"}};

ProfileControlItem& Current(ProfileControlBlock* block)
{
    return block->items[block->index];
}

void SetValue(ProfileControlBlock* block, const wchar_t* value)
{
    ProfileControlItem& item = Current(block);
    kz::Heap* heap = (*block->setup)->heap;
    if (item.value)
        kz::shr_MemFree(heap, item.value);
    item.value = value ? kz::shr_StrDup(heap, value) : nullptr;
}

int32_t WINAPI LockList(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    const HWND list = GetDlgItem(block->page, item.controlId);
    switch (query) {
    case profile_query::Fill:
        for (const Choice& choice : kLocks)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.text));
        return 0;
    case profile_query::Show: {
        const wchar_t* shown = item.value ? item.value : item.defaultValue;
        for (int index = 0; index < static_cast<int>(std::size(kLocks)); ++index) {
            if (wcscmp(kLocks[index].value, shown) == 0)
                SendMessageW(list, CB_SETCURSEL, index, 0);
        }
        return 0;
    }
    case profile_query::ReadBack: {
        const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
        const wchar_t* value = chosen >= 0 ? kLocks[chosen].value : nullptr;
        const bool isDefault = !value || wcscmp(value, item.defaultValue) == 0;
        SetValue(block, isDefault ? nullptr : value);
        return !isDefault;
    }
    default: return -1;
    }
}

// Shows which product asks, from the mode that the dialog hands over.
int32_t WINAPI ApplicationName(int32_t query, ProfileControlBlock* block)
{
    ProfileControlItem& item = Current(block);
    if (query == profile_query::Show) {
        const wchar_t* shown = item.value ? item.value : ((*block->setup)->modeFlags & 0x31) ? L"Korvane" : L"Other";
        SetDlgItemTextW(block->page, item.controlId, shown);
    } else if (query == profile_query::ReadBack) {
        wchar_t text[64] = {};
        GetDlgItemTextW(block->page, item.controlId, text, 64);
        SetValue(block, *text ? text : nullptr);
        return *text != 0;
    }
    return 0;
}

ProfileControlItem g_network[] = {
    {kNetworkPage, kPacketSize, L"PacketSize", 12, L"512", nullptr, nullptr, 0},
    {kNetworkPage, kKeepAlive, L"KeepAlive", 13, L"1", nullptr, nullptr, 0},
    {kNetworkPage, kLock, L"Lock", profile_control::ProfileText, L"1", nullptr, LockList, 0},
    {kNetworkPage, kAppName, L"AppName", 11, L"", nullptr, ApplicationName, 0},
};

} // namespace

extern "C" int32_t WINAPI ProfileControlInfo(int32_t query, ProfileControlBlock* block)
{
    switch (query) {
    case profile_query::Fill:
    case profile_query::Show:
    case profile_query::ReadBack: {
        ProfileControlItem& item = Current(block);
        return item.callback ? item.callback(query, block) : -1;
    }
    case profile_query::Page:
        if (block->index != 0)
            return -1;
        block->output = kNetworkPage;
        block->pageOutput = 555;
        block->firstControl = kPacketSize;
        block->itemCount = static_cast<int32_t>(std::size(g_network));
        block->items = g_network;
        return 0;
    default: return -1;
    }
}

extern "C" int WINAPI KZ_DB_Rout(tagDBRequest* request)
{
    request->errorCode = error::Failed;
    wcscpy(request->messageText, L"The sample interface reaches no database.");
    return 0;
}
