#include "platform/editcontrol/language.h"

#include "kz/editcontrol/edit_control.h"

#include <algorithm>

namespace kz::wed {

namespace {

constexpr std::wstring_view kScriptKeywords[] = {
    L"_debug",
    L"alias",
    L"and",
    L"autoinstantiate",
    L"call",
    L"case",
    L"catch",
    L"choose",
    L"commit",
    L"connect",
    L"constant",
    L"continue",
    L"create",
    L"cursor",
    L"declare",
    L"delete",
    L"descriptor",
    L"destroy",
    L"disconnect",
    L"do",
    L"dynamic",
    L"else",
    L"elseif",
    L"end",
    L"enumerated",
    L"event",
    L"execute",
    L"exit",
    L"external",
    L"false",
    L"fetch",
    L"finally",
    L"first",
    L"for",
    L"forward",
    L"from",
    L"function",
    L"global",
    L"goto",
    L"halt",
    L"if",
    L"immediate",
    L"indirect",
    L"insert",
    L"into",
    L"intrinsic",
    L"is",
    L"last",
    L"library",
    L"loop",
    L"next",
    L"not",
    L"null",
    L"of",
    L"on",
    L"or",
    L"parent",
    L"post",
    L"prepare",
    L"prior",
    L"private",
    L"privateread",
    L"privatewrite",
    L"procedure",
    L"protected",
    L"protectedread",
    L"protectedwrite",
    L"prototypes",
    L"public",
    L"readonly",
    L"ref",
    L"return",
    L"rollback",
    L"rpcfunc",
    L"select",
    L"selectblob",
    L"shared",
    L"static",
    L"step",
    L"subroutine",
    L"super",
    L"system",
    L"systemread",
    L"systemwrite",
    L"then",
    L"this",
    L"throw",
    L"throws",
    L"to",
    L"trigger",
    L"true",
    L"try",
    L"type",
    L"until",
    L"update",
    L"updateblob",
    L"using",
    L"variables",
    L"where",
    L"while",
    L"with",
    L"within",
};

constexpr std::wstring_view kScriptDatatypes[] = {
    L"any",          L"blob",
    L"boolean",      L"byte",
    L"char",         L"character",
    L"date",         L"datetime",
    L"dec",          L"decimal",
    L"double",       L"int",
    L"integer",      L"long",
    L"longlong",     L"real",
    L"string",       L"time",
    L"uint",         L"ulong",
    L"unsignedint",  L"unsignedinteger",
    L"unsignedlong",
};

constexpr std::wstring_view kSqlKeywords[] = {
    L"add",     L"all",        L"alter",      L"and",      L"any",     L"as",       L"asc",     L"begin",
    L"between", L"by",         L"cascade",    L"case",     L"check",   L"close",    L"column",  L"commit",
    L"connect", L"constraint", L"create",     L"cross",    L"current", L"cursor",   L"declare", L"default",
    L"delete",  L"desc",       L"disconnect", L"distinct", L"drop",    L"else",     L"end",     L"escape",
    L"except",  L"exec",       L"execute",    L"exists",   L"fetch",   L"for",      L"foreign", L"from",
    L"full",    L"grant",      L"group",      L"having",   L"if",      L"in",       L"index",   L"inner",
    L"insert",  L"intersect",  L"into",       L"is",       L"join",    L"key",      L"left",    L"like",
    L"not",     L"null",       L"of",         L"on",       L"open",    L"or",       L"order",   L"outer",
    L"primary", L"procedure",  L"references", L"revoke",   L"right",   L"rollback", L"select",  L"set",
    L"table",   L"then",       L"to",         L"trigger",  L"union",   L"unique",   L"update",  L"using",
    L"values",  L"view",       L"when",       L"where",    L"while",   L"with",
};

constexpr std::wstring_view kSqlDatatypes[] = {
    L"bigint",  L"binary",    L"bit",     L"blob",      L"boolean",  L"char",  L"character", L"clob",
    L"date",    L"datetime",  L"dec",     L"decimal",   L"double",   L"float", L"image",     L"int",
    L"integer", L"money",     L"nchar",   L"numeric",   L"nvarchar", L"real",  L"smallint",  L"text",
    L"time",    L"timestamp", L"tinyint", L"varbinary", L"varchar",
};

static_assert(std::ranges::is_sorted(kScriptKeywords) && std::ranges::is_sorted(kScriptDatatypes));
static_assert(std::ranges::is_sorted(kSqlKeywords) && std::ranges::is_sorted(kSqlDatatypes));

constexpr Language kLanguages[] = {
    {kScriptColoring, kScriptStyleCount, kScriptKeywords, kScriptDatatypes, L"//", L'~', true, true},
    {kSqlColoring, kSqlStyleCount, kSqlKeywords, kSqlDatatypes, L"--", L'\0', false, false},
};

} // namespace

const Language* FindLanguage(const wchar_t* name)
{
    for (const Language& language : kLanguages) {
        if (name && _wcsicmp(name, language.name.data()) == 0)
            return &language;
    }
    return nullptr;
}

} // namespace kz::wed
