// Menu items on the clipboard (docs/menu-clipboard.md). Nothing here needs a painter.
#pragma once

#include <map>
#include <optional>

#include "painters/surface/event_snapshot.h"
#include "support/text.h"

namespace kz {

// An item with its subtree.
struct MenuClipItem {
    std::wstring name;
    bool keepName = false; // it was cut, so its name is free
    bool cascade = false;
    std::map<std::wstring, std::wstring, LessNoCase> texts;
    std::map<std::wstring, int, LessNoCase> numbers; // Booleans and enumerated values too
    std::vector<EventSnapshot> events;
    std::vector<MenuClipItem> children;
};

using MenuClip = std::vector<MenuClipItem>;

enum class ClipFieldType { Text, Short, Long, Boolean, ShortBoolean };

struct ClipField {
    const wchar_t* property;
    size_t offset;
    ClipFieldType type;
};

// The properties that travel, Text aside, and their places in an item record.
std::span<const ClipField> MenuClipFields();

// The records have fields of fixed width and cut what is longer. The details, a second clipboard format, have every
// text whole. Event ids are numbers in the records, which `session` turns into names and back.
std::string EncodeMenuRecords(const MenuClip& clip, RuntimeSession* session);
std::string EncodeMenuDetails(const MenuClip& clip);

// Nothing for records that are cut short or are not ours. Details that do not go with the records are ignored.
std::optional<MenuClip> DecodeMenuClip(std::string_view records, std::string_view details, RuntimeSession* session);

} // namespace kz
