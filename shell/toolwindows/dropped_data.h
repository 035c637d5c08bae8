#pragma once

// What the data object of an OLE drag holds.

#include <ole2.h>

#include <optional>
#include <string>
#include <vector>

namespace kz {

std::vector<std::wstring> DroppedFiles(IDataObject& data);
std::optional<std::wstring> DroppedText(IDataObject& data);

// Turns "&#169;" and the like into their characters, but for those below 160.
std::wstring DecodeCharacterReferences(std::wstring_view text);

} // namespace kz
