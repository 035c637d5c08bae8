#pragma once

// How a database driver adds pages of its own to the database profile dialog. The driver exports
// ProfileControlInfo; the dialog calls it with a query and a block that it owns and passes on every call. The driver's
// page templates are dialog resources of the driver module, whose ids are the page ids.
//
// In the 32-bit build the records have the offsets that the asserts give; in the 64-bit build the pointers widen.

#include <windows.h>

#include <cstdint>

namespace kz {

struct Heap;

namespace db {

struct ProfileControlBlock;

// Query 0 fills the item's control, 1 shows its current value, 2 reads it back (1 when a value other than the default
// was stored).
using ProfileItemCallback = int32_t(WINAPI*)(int32_t query, ProfileControlBlock* block);

// One control of a page.
struct ProfileControlItem {
    int32_t pageId;
    int32_t controlId;
    wchar_t keyword[30];
    // How the dialog shows and stores it, for an item without a callback (profile_control::).
    int32_t kind;
    wchar_t defaultValue[40];
    // On the dialog's heap, or null for none.
    wchar_t* value;
    ProfileItemCallback callback;
    int32_t changed;
};

// What the dialog knows of the profile being edited. Drivers read only these two members.
struct ProfileSetupRecord {
    void* reserved0[4];
    Heap* heap; // where item values live
    uint8_t reserved20[56];
    UINT modeFlags; // the product's mode
};

struct ProfileControlBlock {
    // The page index of query 3, the item index of queries 0 to 2.
    int32_t index;
    int32_t output;
    int32_t pageOutput;
    HWND page;
    ProfileSetupRecord** setup;
    int32_t firstControl;
    int32_t itemCount;
    // The page's items (query 3), or the one item that query 5 completes.
    ProfileControlItem* items;
};

using ProfileControlInfoProc = int32_t(WINAPI*)(int32_t query, ProfileControlBlock* block);
inline constexpr char kProfileControlInfoName[] = "ProfileControlInfo";

namespace profile_query {
constexpr int32_t Fill = 0;
constexpr int32_t Show = 1;
constexpr int32_t ReadBack = 2;
constexpr int32_t Page = 3;        // -1 past the last page
constexpr int32_t Title = 4;       // a string id of the driver module
constexpr int32_t FindItem = 5;    // -1 when found
constexpr int32_t DisplayName = 6; // a string id of the driver module
} // namespace profile_query

// Item kinds: which profile value an item edits, or how a database parameter is shown.
namespace profile_control {
constexpr int32_t ProfileName = 0;
constexpr int32_t ProfileText = 1; // ServerName, LogId, LogPass, Database, Lock, ...
constexpr int32_t Prompt = 3;
constexpr int32_t AutoCommit = 5; // True or False
constexpr int32_t Dbms = 6;
constexpr int32_t YesNo = 14; // a check box stored as Yes or No
// Every other kind is a database parameter: a check box stores 1 or 0, any other control its text.
} // namespace profile_control

#if !defined(_WIN64)
static_assert(sizeof(ProfileControlItem) == 164);
static_assert(offsetof(ProfileControlItem, kind) == 68);
static_assert(offsetof(ProfileControlItem, value) == 152);
static_assert(offsetof(ProfileSetupRecord, heap) == 16);
static_assert(offsetof(ProfileSetupRecord, modeFlags) == 76);
static_assert(offsetof(ProfileControlBlock, setup) == 16);
static_assert(offsetof(ProfileControlBlock, items) == 28);
#endif

} // namespace db
} // namespace kz
