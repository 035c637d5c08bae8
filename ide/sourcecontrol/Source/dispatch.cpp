#include "ide/sourcecontrol/Source/dispatch.h"

#include "ide/sourcecontrol/Source/delete_handlers.h"
#include "ide/sourcecontrol/Source/status.h"
#include "kz/sourcecontrol/sourcecontrol.h"

namespace kz::scc {

int GitRequestHandleDispatcher::Handle(void* item, void* object, uint32_t command)
{
    if (command != kCommandDeleteSource)
        return 0;
    const std::lock_guard lock(m_requests);
    return GitDeleteSource(static_cast<const wchar_t*>(item), object);
}

int SVNRequestHandleDispatcher::Handle(void* item, void* object, uint32_t command)
{
    if (command != kCommandDeleteSource)
        return 0;
    const std::lock_guard lock(m_requests);
    return SvnDeleteSource(static_cast<const wchar_t*>(item), object);
}

void EnsureRequestDispatcher()
{
    if (!IsInitialised())
        return;
    auto* manager = GetStatusManager();
    const int type = manager ? manager->GetSourceControlType() : kNone;
    auto* dispatcher = GetContextService<RequestHandleDispatcher>(service::RequestDispatcher);
    if (!dispatcher || dispatcher->GetSourceControlType() == type)
        return;
    RequestHandleDispatcher* replacement = nullptr;
    switch (type) {
    case kSubversion: replacement = new SVNRequestHandleDispatcher; break;
    case kGit: replacement = new GitRequestHandleDispatcher; break;
    default: replacement = new GeneralRequestHandleDispatcher; break;
    }
    RegisterContextService(service::RequestDispatcher, replacement);
}

} // namespace kz::scc
