#pragma once

// What the editor works out from a piece of script text alone.

#include "scripteditor/editor/edit_control.h"

#include <optional>
#include <string_view>

namespace kz {

std::wstring CommentedLine(std::wstring_view line);
// The leading tabs come back before the leading blanks.
std::wstring UncommentedLine(std::wstring_view line);

// The first argument or index of the call or array reference that ends just before `caret`.
std::optional<EditControl::Selection> FirstArgumentBefore(std::wstring_view text, int caret);

// From the first `open` through the first `close` after it.
std::optional<EditControl::Selection> FirstEnclosed(std::wstring_view text, std::wstring_view open,
                                                    std::wstring_view close);

// The name to look up for a selection such as "object.function(".
std::wstring HelpKeyword(std::wstring_view selection);

// A stored script or declaration section without its header and its end line. With `afterAncestorCall`
// a second statement on the header's line, the call of the ancestor's event, is left out too.
std::wstring_view ScriptBody(std::wstring_view source, bool afterAncestorCall = false);

} // namespace kz
