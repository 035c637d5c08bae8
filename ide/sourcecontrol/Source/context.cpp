/*
 * Keeps the process-wide state and the registry of named services, which owns what is registered.
 * A replaced service is set aside instead of deleted, so pointers already handed out stay valid
 * until ReleaseAll.
 */
#include "ide/sourcecontrol/Source/context.h"

namespace kz::scc {

void SourceControlContext::RegisterService(const std::wstring& name, Service* service)
{
    const std::lock_guard lock(m_mutex);
    auto& slot = m_services[name];
    if (slot == service)
        return;
    if (Service* previous = std::exchange(slot, service))
        m_replaced.emplace_back(previous);
}

Service* SourceControlContext::GetService(const std::wstring& name)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_services.find(name);
    return found == m_services.end() ? nullptr : found->second;
}

void SourceControlContext::ReleaseAll()
{
    // Both collections are moved out under the lock and destroyed after it is released, so a
    // service's destructor runs without the lock and finds an empty registry.
    std::map<std::wstring, Service*> services;
    std::vector<std::unique_ptr<Service>> replaced;
    {
        const std::lock_guard lock(m_mutex);
        services.swap(m_services);
        replaced.swap(m_replaced);
    }
    for (auto& [name, service] : services)
        delete service;
}

ProcessState& State()
{
    static ProcessState state;
    return state;
}

Service* GetContextServiceObject(const std::wstring& name)
{
    return IsInitialised() ? State().registry->GetService(name) : nullptr;
}

void RegisterContextService(const std::wstring& name, Service* service)
{
    if (IsInitialised())
        State().registry->RegisterService(name, service);
    else
        delete service;
}

} // namespace kz::scc
