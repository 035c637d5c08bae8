#pragma once

// The window's input fields by name: every occurrence of a name in the header, footer and main text shows the same
// data. An occurrence is the part (bits 16 to 23) and the control's field id (low 16 bits).

#include <cstdint>
#include <string>
#include <vector>

namespace kz::rtc {

struct FieldEntry {
    int id = 0;        // 10 and up for named fields
    std::wstring name; // upper case, in braces
    short column = 0;
    std::vector<uint32_t> positions;
    std::wstring data = L"??";
};

inline uint32_t FieldKey(int part, int field)
{
    return (static_cast<uint32_t>(part & 0xFF) << 16) | (static_cast<uint32_t>(field) & 0xFFFF);
}

class FieldTable {
public:
    // The id of the entry of that name (upper-cased from a copy); with add, a new entry when there is none.
    int Add(std::wstring_view name, bool add);
    FieldEntry* Find(int id);
    int AtPosition(int field, int part) const;
    bool AddPosition(int id, int field, int part);
    bool RemovePosition(int id, int field, int part);
    void Reset();
    std::vector<FieldEntry> entries;

private:
    int m_lastId = 9;
};

// "{NAME}" for a name.
std::wstring FieldKeyName(std::wstring_view name);

} // namespace kz::rtc
