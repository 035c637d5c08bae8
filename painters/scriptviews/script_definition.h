#pragma once

#include "painters/scriptviews/script_prototype.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kz {

class ScriptHost;
struct ScriptDefinitionRecord;

// An event or function taken out of its class: what the clipboard and the undo history keep of it.
struct ScriptDefinition {
    ClassHandle object = kNoClass; // where it is to be created
    bool isFunction = false;
    ScriptPrototype prototype;
    std::wstring prototypeLine;
    std::wstring body;
    bool callsAncestor = true;
    std::int32_t eventNumber = 0; // of an event mapped to a system event, else 0

    static ScriptDefinition Read(RuntimeSession* session, ClassHandle object, ScriptIndex index);
    // What a record describes, to be made in `object`.
    static ScriptDefinition FromRecord(RuntimeSession* session, const ScriptDefinitionRecord& record,
                                       ClassHandle object);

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

// One argument of an argument block: its name with any array bounds, its type and how it is passed.
struct ScriptArgumentEntry {
    wchar_t name[81];
    wchar_t type[41];
    std::int32_t passing; // 0 by value, 1 by reference, 2 read-only
};
static_assert(sizeof(ScriptArgumentEntry) == 248 && offsetof(ScriptArgumentEntry, type) == 162
              && offsetof(ScriptArgumentEntry, passing) == 244);

namespace definition_kind {
constexpr std::int32_t Event = 0;
constexpr std::int32_t RemadeFunction = 1; // by undo
constexpr std::int32_t PastedFunction = 2;
} // namespace definition_kind

// What event 701 carries: a script to be made from what another class, or the same one, held. The texts and the
// argument block (a 32-bit count, then one entry per argument; null without arguments) are the sender's. The body is
// the script without its header and closing lines, an event's call of its ancestor's script included.
struct ScriptDefinitionRecord {
    const wchar_t* name = nullptr;
    const wchar_t* body = nullptr;
    const wchar_t* returnType = nullptr;
    std::int32_t access = 0;
    const wchar_t* eventIdText = nullptr;
    std::int32_t eventId = 0;
    const std::int32_t* arguments = nullptr;
    std::int32_t kind = definition_kind::Event;
    ClassHandle object = kNoClass;      // where the script came from
    const wchar_t* prototype = nullptr; // none when made again by undo
    DWORD processId = 0;                // of the copying process; 0 when made again by undo
    const wchar_t* throws = nullptr;
};
static_assert(sizeof(void*) != 4 || sizeof(ScriptDefinitionRecord) == 48);

// A record with the texts and the argument block that it points to; it stays where it was made.
class ScriptDefinitionMessage {
public:
    ScriptDefinitionMessage(RuntimeSession* session, const ScriptDefinition& definition, std::int32_t kind,
                            bool pasted);
    ScriptDefinitionMessage(const ScriptDefinitionMessage&) = delete;
    ScriptDefinitionMessage& operator=(const ScriptDefinitionMessage&) = delete;

    const ScriptDefinitionRecord* Record() const { return &m_record; }

private:
    std::wstring m_body;
    std::vector<std::int32_t> m_arguments;
    ScriptDefinitionRecord m_record;
};

} // namespace kz
