/*
 * Holds the named fields and the places where they occur, all by linear search over small lists. A
 * name is entered once through Add, which gives the id that Find, AddPosition and RemovePosition
 * then take. AtPosition goes the other way, from a place to an id.
 */
#include "richtext/field_table.h"

#include "support/text.h"

#include <algorithm>

namespace kz::rtc {

std::wstring FieldKeyName(std::wstring_view name)
{
    return L"{" + ToUpper(name) + L"}";
}

// Ids count up from 10 and are not reused before Reset. The name is compared as given, so callers
// pass it already in braces, as FieldKeyName builds it.
int FieldTable::Add(std::wstring_view name, bool add)
{
    if (name.empty())
        return 0;
    const std::wstring upper = ToUpper(name);
    for (const auto& entry : entries)
        if (entry.id != 0 && entry.name == upper)
            return entry.id;
    if (!add)
        return 0;
    FieldEntry entry;
    entry.id = ++m_lastId;
    entry.name = upper;
    entries.push_back(entry);
    return entry.id;
}

// The pointer leads into a vector: an Add that makes an entry may move it.
FieldEntry* FieldTable::Find(int id)
{
    for (auto& entry : entries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

int FieldTable::AtPosition(int field, int part) const
{
    const uint32_t key = FieldKey(part, field);
    for (const auto& entry : entries)
        if (std::find(entry.positions.begin(), entry.positions.end(), key) != entry.positions.end())
            return entry.id;
    return -1;
}

bool FieldTable::AddPosition(int id, int field, int part)
{
    FieldEntry* entry = Find(id);
    const uint32_t key = FieldKey(part, field);
    if (!entry || std::find(entry->positions.begin(), entry->positions.end(), key) != entry->positions.end())
        return false;
    entry->positions.push_back(key);
    return true;
}

bool FieldTable::RemovePosition(int id, int field, int part)
{
    FieldEntry* entry = Find(id);
    if (!entry)
        return false;
    const auto found = std::find(entry->positions.begin(), entry->positions.end(), FieldKey(part, field));
    if (found == entry->positions.end())
        return false;
    entry->positions.erase(found);
    return true;
}

// Ids start again at 10, so an id kept from before may now mean another field. The page number
// entries stay.
void FieldTable::Reset()
{
    entries.clear();
    m_lastId = 9;
}

PageNumberEntry& FieldTable::Keyed(int key, const std::wstring& name)
{
    for (auto& entry : pageNumbers)
        if (entry.key == key && entry.name == name)
            return entry;
    return pageNumbers.emplace_back(PageNumberEntry{key, name, {}});
}

} // namespace kz::rtc
