#pragma once

// The Ravelin painter's functions for the wizard scripts, and the retrieval arguments it keeps for the query that a
// wizard is building. The script functions are "system library" functions (kz/runtime/external_calls.h):
//
//   function integer rvp_ScriptInitOpenDataSource (string arguments) system library "kzrvp170.dll"
//     The arguments of the data source being opened, as " ARG(NAME = "dept" TYPE = number)" groups (a VALUE in
//     them is passed over; text after the last group is not read), become the painter's argument list; a null or
//     empty text clears it. Gives 1, or -1 (and an empty list) when a group cannot be read.
//   function long rvp_ScriptGetSPColNames (string procedure, ref string columns[]) system library "kzrvp170.dll"
//     The result columns of a stored procedure of the wizard's connection, by its name as the procedure list shows
//     it ("name", "owner.name", "name;2"). Gives their count, or -1 with an empty array when the procedure is not
//     found or its result cannot be described.
//   function string rvp_ScriptGetRVSyntax (string select, string style, ref string error) system library "kzrvp170.dll"
//     The source of a Ravelin object for a SELECT in a style ("tabular", "freeform", "grid", "query"), with the
//     painter's arguments as its retrieval arguments. A null text, with the reason in error, when it cannot be made.
// The connection is the session's own (dts_Signon).

#include "kz/base.h"

#include <cstdint>

namespace kz {

struct tagExternalCall;

inline constexpr int kQueryArgumentNameLength = 128;
inline constexpr int kMostQueryArguments = 100;

// Type codes of a query argument: the list kinds follow their single kind.
namespace qat {
constexpr std::uint8_t Number = 1;
constexpr std::uint8_t String = 3;
constexpr std::uint8_t DateTime = 5;
constexpr std::uint8_t Date = 7;
constexpr std::uint8_t Time = 9;
constexpr std::uint8_t Decimal = 11;
constexpr std::uint8_t LastCode = 12;
} // namespace qat

struct RavelinQueryArgument {
    wchar_t name[kQueryArgumentNameLength]; // terminated when shorter
    std::uint8_t type;                      // qat; the list kind is the code + 1
    std::uint8_t reserved[203];
};
static_assert(sizeof(RavelinQueryArgument) == 460);

struct RavelinQueryArgumentList {
    std::uint16_t reserved;
    std::uint16_t count;
    RavelinQueryArgument arguments[kMostQueryArguments];
};
static_assert(offsetof(RavelinQueryArgumentList, count) == 2);
static_assert(offsetof(RavelinQueryArgumentList, arguments) == 4);

// The type word of a code ("number", "stringlist" ...); empty for another code.
KZ_API const wchar_t* rvp_QueryArgumentTypeWord(std::uint8_t code);

// Replaces the painter's argument list by the groups at the start of the text; FALSE (and an empty list) when one
// cannot be read.
KZ_API BOOL rvp_SetQueryArguments(const wchar_t* arguments);
// The painter's argument list, null when it holds none. It stays valid until the list is next set.
KZ_API const RavelinQueryArgumentList* rvp_GetQueryArguments();

// Called by the runtime, or by a library that forwards a script's call (GetProcAddress: the names are undecorated).
KZ_API int __stdcall rvp_ScriptInitOpenDataSource(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall rvp_ScriptGetSPColNames(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall rvp_ScriptGetRVSyntax(tagExternalCall* call, int argumentCount);

} // namespace kz
