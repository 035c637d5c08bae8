#pragma once

// The window's input fields by name: every occurrence of a name in the header, footer and main text shows the same
// data. An occurrence is the part (bits 16 to 23) and the control's field id (low 16 bits).

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kz::rtc {

// A computed field: its value comes from an expression over the current row of a Ravelin control.
struct FieldDefinition {
    std::wstring name;
    std::wstring expression;
    std::wstring text;
};

struct FieldEntry {
    int id = 0;        // 10 and up for named fields
    std::wstring name; // upper case, in braces
    short column = 0;
    std::vector<uint32_t> positions;
    std::wstring data = L"??";
    std::optional<FieldDefinition> definition;
};

// The fields into which a computed value with page numbers was split: the page number fields of a name (key 9) and
// the text pieces around them (key 8).
struct PageNumberEntry {
    int key = 9;
    std::wstring name;
    std::vector<uint32_t> positions;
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
    // The page number entry of that key and name, made when there is none.
    PageNumberEntry& Keyed(int key, const std::wstring& name);
    std::vector<FieldEntry> entries;
    std::deque<PageNumberEntry> pageNumbers; // references to entries stay good as others are added

private:
    int m_lastId = 9;
};

// "{NAME}" for a name.
std::wstring FieldKeyName(std::wstring_view name);

} // namespace kz::rtc
