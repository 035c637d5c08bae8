#pragma once

#include "kz/runtime/session.h"
#include "support/handles.h"

namespace kz {

// Owns a list that the runtime has handed out: for (const auto& event : RuntimeList(vm_ClassListEvents, session,
// type)).
template <class Item>
class RuntimeList : NonCopyable {
public:
    RuntimeList(RuntimeSession* session, Item* items, int count) : m_session(session), m_count(count), m_items(items) {}

    // For a function whose last argument receives the count.
    template <class... Parameters, class... Arguments>
    RuntimeList(Item* (*list)(RuntimeSession*, Parameters...), RuntimeSession* session, Arguments... arguments)
        : m_session(session), m_items(list(session, arguments..., &m_count))
    {
    }

    ~RuntimeList() { vm_MemFree(m_session, m_items); }

    size_t size() const { return m_items ? m_count : 0; }
    const Item* begin() const { return m_items; }
    const Item* end() const { return m_items + size(); }
    const Item& operator[](size_t index) const { return m_items[index]; }

private:
    RuntimeSession* m_session;
    int m_count = 0;
    Item* m_items;
};

} // namespace kz
