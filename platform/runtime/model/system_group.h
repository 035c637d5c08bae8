#pragma once

// The system classes, enumerations and event ids of a session, made from the system class table.

#include "platform/runtime/model/class.h"

namespace kz::vm {

// The key under which a system property's descriptor is found.
constexpr wchar_t kPropertyDescriptorKey[] = L"KZ_Property";

// The functions that the language itself brings.
struct LanguageFunctions {
    std::span<const SystemFunction> ofRoot;
    std::span<const SystemFunction> global;
};

class SystemGroup {
public:
    SystemGroup(Group& group, const SystemTable& table, const LanguageFunctions& language);

    // The enumerations that have a value of that name.
    std::span<Class* const> EnumerationsWith(std::wstring_view value) const;

    const std::vector<Prototype>& EventIds() const { return m_eventIds; }
    EventId IndexOfEventId(std::wstring_view name) const { return Lookup(m_eventIdIndexes, name, kNoEventId); }
    const Prototype* FindEventId(std::wstring_view name) const;

private:
    void AddEnumeration(Group& group, TypeId index, const SystemEnum& row);

    NameMap<std::vector<Class*>> m_enumerations;
    std::vector<Prototype> m_eventIds;
    NameMap<EventId> m_eventIdIndexes;
};

// Adds the row's properties, events and functions.
void ReadSystemMembers(const SystemClass& row, ClassContent& content);

} // namespace kz::vm
