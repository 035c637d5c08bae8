#include "ide/sourcecontrol/Source/context.h"

namespace kz::scc {

void SourceControlContext::RegisterService(const std::wstring& name, Service* service)
{
    Service* previous = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        auto& slot = m_services[name];
        if (slot == service)
            return;
        previous = std::exchange(slot, service);
    }
    delete previous;
}

Service* SourceControlContext::GetService(const std::wstring& name)
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_services.find(name);
    return found == m_services.end() ? nullptr : found->second;
}

void SourceControlContext::ReleaseAll()
{
    std::map<std::wstring, Service*> services;
    {
        const std::lock_guard lock(m_mutex);
        services.swap(m_services);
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
