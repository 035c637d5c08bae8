// The pieces from which object source is put together: escaping, property lines, descriptors, event declarations.
// Each appends to `out`.
#pragma once

#include <string>
#include <vector>

#include "kz/runtime/types.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"

namespace kz {

enum class Alignment;
struct EventEntry;
struct IMT_TypeQuery;

// Appends a line whose format is a text of this library.
template <class... Arguments>
void AppendLine(std::wstring& out, UINT formatId, const Arguments&... arguments)
{
    out += FormatText(formatId, arguments...);
}

// Puts a tilde escape for each control character, quote, apostrophe and tilde.
std::wstring KZWS_SourceEscapeString(std::wstring_view text);

enum class ValueLines { Declarations, Assignments };

// A line for each variable of the type whose value differs from the ancestor's.
void KZWS_WriteInitialValue(std::wstring& out, IMT_TypeQuery& type, ValueLines form = ValueLines::Declarations);

// The descriptors of the type that its ancestor lacks or holds with another value.
void KZWS_WriteDescriptors(std::wstring& out, IMT_TypeQuery& type, IMT_TypeQuery* ancestor);
// Puts them at the end of a type's header line.
void AddDescriptorsToHeader(std::wstring& header, IMT_TypeQuery& type);

// The two events of a non-visual class. The class that is nearest to the system class triggers the constructor and
// the destructor, for its descendants too.
std::wstring NonVisualCreateEvent(const std::wstring& name, const std::wstring& createLines, bool triggers);
std::wstring NonVisualDestroyEvent(const std::wstring& name, const std::wstring& destroyLines, bool triggers);

void KZWS_WriteEventDecl(std::wstring& out, RuntimeSession* session, const EventEntry& event);

// The events of a class, the inherited ones too.
std::vector<EventEntry> EventsOf(RuntimeSession* session, ClassHandle handle);

// The classes that an event declares as thrown, joined by commas.
std::wstring ThrownClasses(RuntimeSession* session, const EventEntry& event);

// The declarations of the user events that the class itself declares.
void WriteUserEvents(std::wstring& out, RuntimeSession* session, ClassHandle handle);

// A property line: a prefix and a format that takes the value. Unless forced, a default value writes nothing.
struct PropertyLine {
    std::wstring& out;
    UINT formatId;
    std::wstring_view prefix = {};
    bool force = false;
};

void KZWS_WritePropLong(const PropertyLine& line, DWORD value);
void KZWS_WritePropInt(const PropertyLine& line, int value);
void KZWS_WritePropBool(const PropertyLine& line, bool value, bool defaultValue);
void KZWS_WritePropString(const PropertyLine& line, const std::wstring& value);
void KZWS_WritePropQuoted(const PropertyLine& line, std::wstring_view value);
void KZWS_WritePropAlignment(const PropertyLine& line, Alignment value, Alignment defaultValue);
void KZWS_WritePropFillPattern(const PropertyLine& line, int pattern);
void KZWS_WritePropFontCharSet(const PropertyLine& line, BYTE charSet);
void KZWS_WritePropFontFamily(const PropertyLine& line, BYTE pitchAndFamily);
void KZWS_WritePropFontPitch(const PropertyLine& line, BYTE pitchAndFamily);

} // namespace kz
