#include "painters/surface/event_snapshot.h"

#include "painters/surface/runtime_owners.h"
#include "painters/surface/source_text.h"

namespace kz {
namespace {

EventSnapshot SnapshotEvent(RuntimeSession* session, ClassHandle handle, const EventEntry& entry)
{
    EventSnapshot event;
    event.name = entry.name;
    event.eventId = OrEmpty(entry.eventId);
    event.throws = ThrownClasses(session, entry);
    event.script = OrEmpty(vm_ScriptGetSource(session, handle, entry.script));
    event.external = vm_ScriptGetEventId(session, handle, entry.script) != 0;

    const wchar_t* returnType = nullptr;
    for (const ArgumentInfo& argument : TakeList(session, [&](int* count) {
             return vm_ScriptGetSignature(session, handle, entry.script, count, &returnType, nullptr);
         }))
        event.arguments.push_back({argument.name, argument.typeName, OrEmpty(argument.bounds), argument.passing});
    event.returnType = OrEmpty(returnType);
    return event;
}

ScriptIndex DeclareEvent(RuntimeSession* session, ClassHandle handle, const EventSnapshot& event)
{
    std::vector<ArgumentInfo> arguments;
    for (const auto& [name, typeName, bounds, passing] : event.arguments)
        arguments.push_back(
            {name.c_str(), typeName.c_str(), passing, !bounds.empty(), bounds.empty() ? nullptr : bounds.c_str()});

    const EventDeclaration declaration{event.name.c_str(),
                                       event.eventId.empty() ? nullptr : event.eventId.c_str(),
                                       event.returnType.c_str(),
                                       arguments.data(),
                                       static_cast<int>(arguments.size()),
                                       event.external,
                                       event.throws.empty() ? nullptr : event.throws.c_str()};
    return vm_EventDeclare(session, handle, &declaration);
}

} // namespace

std::vector<EventSnapshot> SnapshotEvents(RuntimeSession* session, ClassHandle handle)
{
    std::vector<EventSnapshot> events;
    for (const EventEntry& entry : EventsOf(session, handle))
        events.push_back(SnapshotEvent(session, handle, entry));
    return events;
}

void RestoreEvents(RuntimeSession* session, ClassHandle handle, const std::vector<EventSnapshot>& events)
{
    for (const EventSnapshot& event : events) {
        ScriptIndex script = vm_ScriptFindByName(session, handle, event.name.c_str());
        if (script == kNoScript)
            script = DeclareEvent(session, handle, event);
        if (script != kNoScript && !event.script.empty())
            vm_ScriptSetSource(session, handle, script, event.script.c_str());
    }
}

} // namespace kz
