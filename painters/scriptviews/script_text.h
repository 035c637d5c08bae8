#pragma once

#include "painters/scriptviews/script_prototype.h"
#include "painters/scriptviews/script_selection.h"

#include <string>
#include <string_view>

// The runtime keeps each script and declaration section as a header, a body and an end line, while
// the editor shows only the body. These functions put the wrapper on and take it off.
namespace kz {

struct EventHeader {
    ScriptPrototype prototype;
    bool declaredHere = false; // a user event of this class without an event id spells out its signature
    std::wstring className;    // named in the header of an inherited control's event, else empty
    bool callsAncestor = false;
};

struct EventBody {
    std::wstring text;
    bool callsAncestor = true;
};

std::wstring ComposeEventScript(const EventHeader& header, std::wstring_view body);
std::wstring ComposeFunctionScript(const ScriptPrototype& prototype, bool isGlobal, std::wstring_view body);
std::wstring ComposeSection(SectionKind section, std::wstring_view body);

// The body of a stored function or declaration section. Any text is safe to pass.
std::wstring StripSectionWrapper(std::wstring_view stored);

// The body of a stored event, without the call of the ancestor's script that extends it. An event
// that has no script yet counts as extending its ancestor.
EventBody ExtractScriptBody(std::wstring_view stored, bool isInherited);

bool IsBlankScript(std::wstring_view body);

} // namespace kz
