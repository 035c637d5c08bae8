#pragma once

#include "kz/runtime/types.h"

#include <cstddef>

namespace kz {

// What a script view shows: a script or a declaration section.
enum class SectionKind : int {
    Event = 0,
    GlobalFunction = 1,
    ObjectFunction = 2,
    GlobalVariables = 3,
    SharedVariables = 4,
    InstanceVariables = 5,
    LocalExternalFunctions = 6,
    GlobalExternalFunctions = 7,
    Structure = 9, // only in requests to the structure views
    Namespace = 10,
};

// Whose script it is. The last five are the events of that kind of object.
enum class ScriptKind : int {
    None = 0,
    GlobalFunction = 1015,
    ObjectFunction = 1019,
    Application = 1040,
    Window = 1041,
    Menu = 1042,
    UserObject = 1043,
    Form = 1044,
};

// Names a script, a declaration section or a structure in the requests that the views of a painter
// send each other, and in a drag onto a script view. The texts stay the sender's. The fields keep their places:
// 50 bytes where a pointer has 4.
#pragma pack(push, 2)
struct ScriptSelection {
    ClassHandle object = kNoClass;
    ScriptIndex routine = kNoScript;
    SectionKind kind = SectionKind::Event;
    const wchar_t* routineText = nullptr; // the routine's name or prototype line
    std::int32_t reserved1 = 0;
    const wchar_t* viewCode = nullptr; // the view that the request is meant for
    std::int32_t ownerCommand = 0;     // the event list's location value, or the painter command
    ScriptKind scriptKind = ScriptKind::None;
    BOOL explicitRoutine = FALSE; // the sender chose the routine, so no default event replaces it
    std::int32_t reserved2 = 0;
    const wchar_t* libraryPath = nullptr; // of a global function
    BOOL routineUnknown = FALSE;
    BOOL inPlace = FALSE; // the view shows it without coming forward, and the keyboard stays where it is
};
#pragma pack(pop)

static_assert(sizeof(void*) != 4
              || (sizeof(ScriptSelection) == 50 && offsetof(ScriptSelection, kind) == 6
                  && offsetof(ScriptSelection, routineText) == 10 && offsetof(ScriptSelection, viewCode) == 18
                  && offsetof(ScriptSelection, ownerCommand) == 22 && offsetof(ScriptSelection, scriptKind) == 26
                  && offsetof(ScriptSelection, explicitRoutine) == 30 && offsetof(ScriptSelection, libraryPath) == 38));

// The kinds of drag whose data is a ScriptSelection.
constexpr std::uint32_t kDragScript = 1;
constexpr std::uint32_t kDragFunction = 2;

constexpr bool IsScriptDrag(std::uint32_t kind)
{
    return kind == kDragScript || kind == kDragFunction;
}

constexpr bool IsFunction(SectionKind kind)
{
    return kind == SectionKind::GlobalFunction || kind == SectionKind::ObjectFunction;
}

constexpr bool IsRoutine(SectionKind kind)
{
    return kind == SectionKind::Event || IsFunction(kind);
}

constexpr bool IsExternalFunctions(SectionKind kind)
{
    return kind == SectionKind::LocalExternalFunctions || kind == SectionKind::GlobalExternalFunctions;
}

// The application object holds these two sections.
constexpr bool IsGlobalSection(SectionKind kind)
{
    return kind == SectionKind::GlobalVariables || kind == SectionKind::GlobalExternalFunctions;
}

} // namespace kz
