// Owners for what the runtime hands out.
#pragma once

#include <span>
#include <vector>

#include "kz/runtime/objects.h"
#include "kz/runtime/session.h"
#include "support/handles.h"

namespace kz {

// Copies a list of the runtime, and frees it. `list` is called with the address of the count.
template <class Lister>
auto TakeList(RuntimeSession* session, Lister list)
{
    int count = 0;
    auto* const items = list(&count);
    std::vector copy(items, items + (items ? count : 0));
    vm_MemFree(session, items);
    return copy;
}

struct InstanceDestroyer {
    RuntimeSession* session = nullptr;
    void operator()(RuntimeObject* instance) const { vm_ObjectDestroy(session, instance); }
};

using UniqueInstance = std::unique_ptr<RuntimeObject, InstanceDestroyer>;

// Null also when a class inside the instance could not be built.
inline UniqueInstance CreateInstance(RuntimeSession* session, ClassHandle handle)
{
    vm_SessionResetError(session);
    UniqueInstance instance(vm_ObjectCreate(session, handle), {session});
    if (session->error)
        instance.reset();
    return instance;
}

// During its life the session does not look for changed libraries each time it reads an object.
class DesignMode : NonCopyable {
public:
    explicit DesignMode(RuntimeSession* session)
        : m_session(session), m_previous(vm_SessionSetMode(session, kSessionModeDesign))
    {
    }
    ~DesignMode() { vm_SessionSetMode(m_session, m_previous); }

private:
    RuntimeSession* m_session;
    int m_previous;
};

} // namespace kz
