#pragma once

// KZSCR170: the texts that name places in an application. A routine string is "object.event",
// "object.control.event", "object.function(arguments)" or the name of a global function; a location
// string adds ".line". Texts handed out lie on the session's heap and are freed with shr_MemFree.

#include "kz/runtime/types.h"

namespace kz {

// A function that fails writes the id of its message, a string of KZSCR170, into `error`; one that
// succeeds leaves it alone.
namespace mapping_error {
constexpr TextId UnexpectedCharacter = 10222;
constexpr TextId UnmatchedBrackets = 10223;
constexpr TextId UnmatchedParentheses = 10224;
constexpr TextId NameExpected = 10225;
constexpr TextId ArgumentsExpected = 10226;
constexpr TextId NoSuchFunction = 10227;
constexpr TextId NoSuchEvent = 10228;
constexpr TextId NoSuchObject = 10230;
constexpr TextId BadLineNumber = 10231;
constexpr TextId NothingNamed = 10232;
constexpr TextId ReturnTypeExpected = 10267;
} // namespace mapping_error

KZ_API void PD_SourceMapping_GetRoutineString(ClassHandle owner, ScriptIndex script, wchar_t** text,
                                              RuntimeSession* session);
// Writes nothing when the class or the script is none.
KZ_API void PD_SourceMapping_GetLocationString(ClassHandle owner, ScriptIndex script, int line, wchar_t** text,
                                               RuntimeSession* session);

KZ_API void PD_SourceMapping_ParseLocationString(const wchar_t* text, ClassHandle* owner, ScriptIndex* script,
                                                 int* line, TextId* error, RuntimeSession* session);
KZ_API void PD_SourceMapping_ParseRoutineString(const wchar_t* text, ClassHandle* owner, ScriptIndex* script,
                                                TextId* error, RuntimeSession* session);
// The class that a routine string names; `offset` is where the routine's own text begins.
KZ_API ClassHandle PD_SourceMapping_ParseClassString(const wchar_t* text, GroupId* group, BOOL* isGlobalFunction,
                                                     int* offset, RuntimeSession* session);

KZ_API void PD_SourceMapping_GetEvent(ClassHandle owner, const wchar_t* name, TextId* error, ScriptIndex* script,
                                      RuntimeSession* session);
KZ_API ScriptIndex PD_SourceMapping_GetFunction(ClassHandle owner, const wchar_t* prototype, TextId* error,
                                                RuntimeSession* session);
// The prototype reduced to its name and argument types, such as "total(int,string[)"; null on an error.
KZ_API wchar_t* PD_SourceMapping_GetSignature(RuntimeSession* session, const wchar_t* prototype, TextId* error);

// The expression within a selected declaration: "li_x" of "constant integer li_x". Points into the text.
KZ_API const wchar_t* PD_StripPrefixedModifiers(const wchar_t* text);

} // namespace kz
