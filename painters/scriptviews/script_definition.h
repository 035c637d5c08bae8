#pragma once

#include "painters/scriptviews/script_prototype.h"

#include <optional>

namespace kz {

class ScriptHost;

// An event or function taken out of its class: what the clipboard and the undo history keep of it.
struct ScriptDefinition {
    ClassHandle object = kNoClass; // where it is to be created
    bool isFunction = false;
    ScriptPrototype prototype;
    std::wstring prototypeLine;
    std::wstring body;
    bool callsAncestor = true;

    static ScriptDefinition Read(RuntimeSession* session, ClassHandle object, ScriptIndex index);

    // The script of `object` that this describes: an event by its name, a function by its whole prototype.
    ScriptIndex Find(RuntimeSession* session) const;

    // Takes that script, or only its text when it is inherited, out of the class and tells the views. False when the
    // class has no such script or the runtime keeps it.
    bool Remove(const ScriptHost& host) const;

    // The clipboard form, which names the process that wrote it. Damaged bytes give nothing.
    std::string ToBytes() const;
    static std::optional<ScriptDefinition> FromBytes(std::string_view bytes);
    static bool IsFromThisProcess(std::string_view bytes);
};

} // namespace kz
