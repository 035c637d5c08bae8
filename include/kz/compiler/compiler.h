#pragma once

// The Quillon compiler (KZCMP170): it checks scripts and objects and keeps the messages.

#include "kz/runtime/types.h"

namespace kz {

struct Heap;
struct RuntimeContext;

// The development connection for the compiler session: made with the context's current database profile on request,
// and given back. Either may be null when the session has no database.
using CompilerSignOn = void* (*)(RuntimeContext* context);
using CompilerSignOff = void (*)(void* connection);

namespace compileroption {
constexpr std::uint32_t DashesInIdentifiers = 0x1;
constexpr std::uint32_t ShortCircuit = 0x2;
constexpr std::uint32_t RationalVariableSearch = 0x4; // instance variables before shared and global
constexpr std::uint32_t SuppressInformation = 0x800;
constexpr std::uint32_t SuppressObsolete = 0x2000;
} // namespace compileroption

struct CompilerSession {
    RuntimeSession* session = nullptr;
    std::uint32_t options = 0; // the two Suppress bits are the views' to set and read
    RuntimeContext* context = nullptr;
    CompilerSignOn signOn = nullptr;
    CompilerSignOff signOff = nullptr;
};

enum class MessageKind : int { Information = 1, Obsolete = 2, Warning = 3, Error = 4, Fatal = 5, DatabaseWarning = 6 };

struct CompilerMessage {
    MessageKind kind;
    const wchar_t* number; // "C0015"
    const wchar_t* text;   // "place: Error C0015: what", then for a whole object a tab and a link
    int column;
    int line; // in the script's body or the section's text, from 1

    bool IsError() const { return kind == MessageKind::Error || kind == MessageKind::Fatal; }
};

// Valid until the next compile, message or cmp_CompileEnd.
struct CompilerMessages {
    const CompilerMessage* items;
    int count;

    const CompilerMessage* begin() const { return items; }
    const CompilerMessage* end() const { return items + count; }
};

// Messages that others add with cmp_AddMessage.
enum class AddedMessage : int {
    StatementText = 800,    // a text: why a statement that a host handed a painter does not read
    AssistantHeading = 802, // no arguments
    AssistantFinding = 803, // the assistant's name, its text
    BuildText = 804,        // a text
};

enum class RebuildMode : int { Incremental = 0, Full = 1, Migrate = 2 };
enum class RebuildOutcome : int { Clean = 0, Warnings = 1, Failed = 2 };
enum class RebuildStage : int { Listing, Creating, Stage1, Stage2, Regenerating, Complete };

struct RebuildProgress;

// What the compiler hands its progress callback: the objects compiled so far and in all, the stage, then the library
// and the object (both empty for Listing and Complete), and the caller's progress record.
struct RebuildStep {
    int done;
    int total;
    int reserved;
    RebuildStage stage;
    const wchar_t* library;
    const wchar_t* entry;
    const RebuildProgress* progress;
};

// Two zero words, then the callback or null. The callback answers 1 to go on; anything else cancels, and the outcome
// is Failed. A caller that needs its own state keeps this record at the start of a record of its own.
struct RebuildProgress {
    uint32_t reserved[2];
    int (*report)(const RebuildStep* step);
};

// The newest compiler session of a runtime session sets its language options and gets its messages.
// The context and the sign-on callbacks are kept for the session; any of them may be null.
KZ_API CompilerSession* cmp_SessionCreate(RuntimeSession* session, Heap* heap, RuntimeContext* context,
                                          CompilerSignOn signOn, CompilerSignOff signOff, std::uint32_t options);
KZ_API void cmp_SessionEnd(CompilerSession* compiler);

// Compiles an event, a function, a declaration section or a structure's type declaration for a
// class; true without errors. A function with a sound header is declared whatever its body holds,
// and a section without errors is declared and stored. See vm_LastCompiledScript.
KZ_API bool cmp_CompileScript(CompilerSession* compiler, ClassHandle type, const wchar_t* text);
// Compiles every block of a group as it stands in the session.
KZ_API bool cmp_CompileGroup(CompilerSession* compiler, GroupId group);
// Compiles the objects of the library list and writes their compiled entries. Incremental: only
// those changed since they were compiled, and those that use them. `progress` may be null. The result word, when
// given, holds the caller's value on entry and the outcome on return.
KZ_API RebuildOutcome cmp_Rebuild(RuntimeSession* session, RebuildMode mode, const RebuildProgress* progress,
                                  intptr_t* result);
// Makes the next rebuild warn of unused local variables.
KZ_API void cmp_RebuildOptionSet(CompilerSession* compiler);

// The symbols that "#if defined" sees.
KZ_API void cmp_DefineSymbol(CompilerSession* compiler, const wchar_t* name, bool defined);

// Checks a Ravelin object's source (.srd) and writes the object as its compiled entry; false, with a message, when
// the source is no object.
KZ_API bool cmp_RavelinCompile(CompilerSession* compiler, const wchar_t* library, const wchar_t* entry);

// An extension is a DLL that exports this function as "KZX_GetObject". It gives the entry name ("n_clock.sru") and the
// source of each of its objects in turn, and false after the last.
using ExtensionObjectQuery = BOOL(int index, const wchar_t** entry, const wchar_t** source);
enum class ExtensionImport : int { Imported = 0, NotAnExtension = -3, NotStored = -7, NotCompiled = -11 };
KZ_API ExtensionImport cmp_ImportExtension(RuntimeSession* session, const wchar_t* library, const wchar_t* module);

// Null when there are no messages, and for a null compiler.
KZ_API const CompilerMessages* cmp_GetErrors(CompilerSession* compiler);
KZ_API void cmp_AddMessage(CompilerSession* compiler, AddedMessage message, const wchar_t* first,
                           const wchar_t* second);
// Drops the messages.
KZ_API void cmp_CompileEnd(CompilerSession* compiler);
KZ_API bool cmp_IsReservedWord(CompilerSession* compiler, const wchar_t* word);

} // namespace kz
