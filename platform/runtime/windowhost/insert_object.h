// The product's own Insert Object dialog, for where the system's chooser can't be shown.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kz::vm {

struct RegisteredObject {
    std::wstring name;
    CLSID classId{};
};

// The classes that the registry marks as controls or as insertable servers, sorted by name.
std::vector<RegisteredObject> RegisteredObjects(bool controlsToo);

// S_OK with the chosen class, S_FALSE when cancelled.
HRESULT ChooseRegisteredObject(HWND owner, bool controlsToo, CLSID& chosen);

} // namespace kz::vm
