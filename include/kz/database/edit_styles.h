#pragma once

// A row of the product's display formats, validation rules and edit styles as the drivers read and write them:
// requests 89, 90 and 215 answer hash tables of these (keyed by name), request 217 saves a style's lines.

#include <cstdint>

namespace kz::db {

#pragma pack(push, 1)
struct tagDBEditStyleLine {
    wchar_t* name;
    wchar_t* text; // the format, the rule or the edit text
    int32_t type;
    int32_t counter; // the stored row's change counter; 0 for a line not yet matched with one
    int32_t flag;    // edit styles
    int16_t sequence;
    wchar_t* work; // the validation message or the edit style's work text; empty for formats
};
#pragma pack(pop)

#if !defined(_WIN64)
static_assert(sizeof(tagDBEditStyleLine) == 26);
#endif

// The key of a line in the hash tables: its name.
inline const wchar_t* EditStyleKey(const void* line)
{
    return static_cast<const tagDBEditStyleLine*>(line)->name;
}

} // namespace kz::db
