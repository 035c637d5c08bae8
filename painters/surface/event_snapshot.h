// The events of a control or menu item, as they travel with a copy of it.
#pragma once

#include <string>
#include <vector>

#include "kz/runtime/scripts.h"

namespace kz {

struct ArgumentSnapshot {
    std::wstring name;
    std::wstring typeName;
    std::wstring bounds;
    Passing passing = Passing::Value;
};

struct EventSnapshot {
    std::wstring name;
    std::wstring eventId;
    std::wstring returnType;
    std::wstring throws;
    std::vector<ArgumentSnapshot> arguments;
    std::wstring script;
    bool external = false;
};

// Every event of the class, with the script that the class itself holds for it.
std::vector<EventSnapshot> SnapshotEvents(RuntimeSession* session, ClassHandle handle);

// Declares the events that the class lacks, and stores the scripts. They are compiled when the object is saved:
// they may name controls or items that are pasted later.
void RestoreEvents(RuntimeSession* session, ClassHandle handle, const std::vector<EventSnapshot>& events);

} // namespace kz
