#pragma once

// What the script views and lists ask the runtime about classes and their scripts, in standard containers.

#include "kz/runtime/classes.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "painters/scriptviews/script_prototype.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/source_text.h"

#include <span>

namespace kz {

// An event or function as one class sees it.
class Routine {
public:
    Routine(RuntimeSession* session, ClassHandle owner, ScriptIndex index);

    // False when the class has no such script.
    explicit operator bool() const { return m_info.name != nullptr; }
    const ScriptInfo& Info() const { return m_info; }
    bool IsEvent() const { return m_info.kind == RoutineKind::Event; }
    bool IsVariadic() const;

    ScriptPrototype Prototype() const;
    // "f ( long a ) returns integer": the key by which lists and links name a script.
    std::wstring PrototypeText() const;
    // The same, with " returns (none)" when it returns nothing.
    std::wstring PrototypeLine() const;

    // Empty when the class itself holds no text for it.
    std::wstring_view StoredText() const;
    bool HasCode() const { return !StoredText().empty(); }
    bool HasBody() const;
    bool AncestorDeclares() const;
    bool AncestorHasCode() const;
    // The user-defined ancestors that know the script, nearest first.
    std::vector<ClassHandle> AncestorsWithScript() const;
    bool ComesFromSystemClass() const;

private:
    RuntimeSession* m_session;
    ClassHandle m_owner;
    ScriptIndex m_index;
    ScriptInfo m_info;
    std::vector<ArgumentInfo> m_arguments;
};

// Between the runtime's argument records and argument lists. The records point into the list.
ArgumentList ToArgumentList(std::span<const ArgumentInfo> records);
std::vector<ArgumentInfo> ToArgumentRecords(const ArgumentList& arguments);

// Inherited, system and external functions included.
std::vector<ScriptIndex> FunctionsOf(RuntimeSession* session, ClassHandle type);
// The class declares or inherits a function of its own, which the drop-down lists offer.
bool HasOwnFunctions(RuntimeSession* session, ClassHandle type);
// Nearest first, without the system classes.
std::vector<ClassHandle> UserAncestorsOf(RuntimeSession* session, ClassHandle type);

ScriptIndex FindFunctionByLine(RuntimeSession* session, ClassHandle type, std::wstring_view prototypeLine);
// The event that opens first: one that has code, else the usual one of that kind of object.
ScriptIndex ChooseDefaultEvent(RuntimeSession* session, ClassHandle type);

std::wstring ClassNameOf(RuntimeSession* session, ClassHandle type);
ClassHandle MainClassOf(RuntimeSession* session, GroupId group);
// A control that waits in the undo history.
bool IsDeletedName(std::wstring_view className);
// The name that a painter gives an object until it is saved, such as "w1".
bool IsDefaultObjectName(RuntimeSession* session, ClassHandle type);

} // namespace kz
