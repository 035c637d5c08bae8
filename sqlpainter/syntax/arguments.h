#pragma once

// References to the retrieval arguments in statement text: the host prefix and the argument's name, outside quoted
// strings. They are rewritten into the @OP form, into the names as defined, into literals of their values, or into
// parameter markers for a check by the database.

#include "kz/sqlpainter/context.h"

#include <string>
#include <string_view>

namespace kz {

// Null when the context has no retrieval arguments.
wchar_t* PDV_ArgsToOpForm(const wchar_t* text, tagPDVContext* context);
wchar_t* PDV_ArgsNormalize(const wchar_t* text, tagPDVContext* context);
// The text in the argument form of the painter's host: the @OP form for a host of parameters, the names as defined
// for a host of arguments. Null when the text stays as it is.
wchar_t* PDV_ArgsForHost(const wchar_t* text, tagPDVContext* context);
// Every reference to a known argument replaced by its value as a literal; null when there are no arguments. A value
// that does not read as its type leaves *badArgument naming the argument and gives null.
wchar_t* PDV_SubstituteArguments(const wchar_t* text, const tagPDVArgList* arguments, tagPDVContext* context,
                                 std::wstring* badArgument = nullptr);

// The text the database checks: references to known arguments become parameter markers. *status is -2 when the
// text refers to an argument that is not defined (the text then comes back unchanged).
std::wstring PDV_ArgsToMarkers(std::wstring_view text, tagPDVContext* context, int* status);

// The first retrieval argument that the text does not refer to, or null.
const wchar_t* PDV_UnreferencedArgument(std::wstring_view text, tagPDVContext* context);

// One value as a literal of its type; false when it does not read as that type.
bool PDV_ArgValueText(tagPDVContext* context, int type, std::wstring_view value, std::wstring& literal);

} // namespace kz
