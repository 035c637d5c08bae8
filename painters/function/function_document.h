#pragma once

#include "kz/runtime/types.h"

#include <string>

namespace kz {

// The global function that a function painter edits, as the painter shares it with its views.
struct FunctionDocument {
    ClassHandle functionClass = kNoClass; // its group is open for editing
    ScriptIndex script = kNoScript;       // none until the function has a prototype
    std::wstring name;
    std::wstring library;
    bool isNew = false; // in no library yet
    HWND painterWindow = nullptr;
};

// The function painter as its service table offers it.
struct IKZWS_FunctionPainter : IUnknown {
    virtual FunctionDocument* KZ_CALL GetFunction() = 0;
};
KZ_INTERFACE_ID(IKZWS_FunctionPainter, "{00E541A5-AF00-11D1-BB3E-000086095DDA}")

} // namespace kz
