/*
 * Turns a tree of menu items into a flat run of bytes and back. EncodeMenuRecords writes each item
 * as a fixed-size record, followed by its events and then by its children's records;
 * EncodeMenuDetails writes the same items' texts again at full length. DecodeMenuClip rebuilds the
 * tree from the records with RecordReader, then lays the details over it. Nothing in the details
 * says which text is which, so writer and reader must walk the items and their parts in the same
 * order, which ForEachItem and ForEachDetail ensure by serving both.
 */
#include "painters/menupainter/menu_clip_format.h"

#include "support/bytes.h"

namespace kz {
namespace {

using enum ClipFieldType;

// The offsets are the format itself and must not move. A Text takes 160 bytes, a Long or Boolean
// 4, a Short or ShortBoolean 2: Tag at 0x164 ends at 0x204, where Visible begins. Places that no
// field covers, such as those between Shortcut and MicroHelp, stay zero.
constexpr ClipField kFields[] = {
    {L"Tag", 0x164, Text},
    {L"Visible", 0x204, Boolean},
    {L"Enabled", 0x2A8, Boolean},
    {L"Checked", 0x2AC, Boolean},
    {L"Default", 0x2B0, Boolean},
    {L"Shortcut", 0x354, Short},
    {L"MicroHelp", 0x496, Text},
    {L"ToolbarItemVisible", 0x536, Boolean},
    {L"ToolbarItemName", 0x53A, Text},
    {L"ToolbarItemDownName", 0x5DA, Text},
    {L"ToolbarItemText", 0x67A, Text},
    {L"ToolbarItemBarIndex", 0x71A, Short},
    {L"ToolbarItemOrder", 0x71C, Short},
    {L"ToolbarItemSpace", 0x71E, Short},
    {L"ToolbarItemDown", 0x720, ShortBoolean},
    {L"ShiftToRight", 0x722, Boolean},
    {L"MergeOption", 0x726, Text},
    {L"MenuItemType", 0x7C6, Text},
    {L"MenuStyle", 0x866, Short},
    {L"MenuTextColor", 0x868, Long},
    {L"MenuBackColor", 0x86C, Long},
    {L"MenuHighlightColor", 0x870, Long},
    {L"FaceName", 0x874, Text},
    {L"TextSize", 0x914, Short},
    {L"Weight", 0x916, Short},
    {L"Italic", 0x918, Boolean},
    {L"UnderLine", 0x91C, Boolean},
    {L"TitleBackColor", 0x920, Long},
    {L"BitmapBackColor", 0x924, Long},
    {L"MenuTitles", 0x928, Boolean},
    {L"MenuBitmaps", 0x92C, Boolean},
    {L"TitleGradient", 0x930, Boolean},
    {L"ToolbarStyle", 0x934, Short},
    {L"ToolbarTextColor", 0x936, Long},
    {L"ToolbarBackColor", 0x93A, Long},
    {L"ToolbarHighlightColor", 0x93E, Long},
    {L"ToolbarGradient", 0x942, Boolean},
    {L"MenuImage", 0x946, Text},
    {L"MenuAnimation", 0x9E6, Boolean},
    {L"ToolbarAnimation", 0x9EA, Boolean},
    {L"MenuTitleText", 0x9EE, Text},
};

// Offsets in bytes, widths in characters.
constexpr size_t kMarkerWidth = 16;
// Counts the closing zero, so a text keeps at most 79 characters.
constexpr size_t kTextWidth = 80;

namespace item_record {
constexpr wchar_t kMarker[] = L"@_CLIPITEM";
constexpr size_t kKeepName = 0x020, kName = 0x024, kKind = 0x0C4, kLabel = 0x208, kShortcutText = 0x2B4;
constexpr size_t kChildCount = 0xA8E, kPrevious = 0xA92, kNext = 0xA96, kEventEntries = 0xA9A, kSize = 0xA9E;
// 508 bytes that follow an item record whose entry count is 0. ReadItem has to skip them to reach
// the next record.
constexpr size_t kPaddingWithoutEvents = 0xC9A - kSize;
} // namespace item_record

namespace event_record {
constexpr wchar_t kMarker[] = L"@_CLIPEVENT";
constexpr size_t kName = 0x020, kNext = 0x0C0, kEventId = 0x0C4, kReturnType = 0x0CA, kArgumentCount = 0x0FA,
                 kSize = 0x102;
constexpr size_t kReturnTypeWidth = 20;
} // namespace event_record

namespace argument_record {
constexpr size_t kType = 162, kPassing = 244, kSize = 248;
// Both widths count the closing zero and fill the space exactly: 81 characters are 162 bytes,
// where the type begins, and 41 more are 82 bytes, which leads to 244.
constexpr size_t kNameWidth = 81, kTypeWidth = 41;
// The index is the number stored in the record: 0 for Value, 1 for Reference, 2 for ReadOnly.
constexpr Passing kPassings[] = {Passing::Value, Passing::Reference, Passing::ReadOnly};
} // namespace argument_record

constexpr wchar_t kCascadeKind[] = L"MENUCASCADE";
// Bounds the recursion of ReadItem, whose depth is decided by the data it reads.
constexpr int kDeepestMenu = 100;

// A record of fixed size, whose fields lie at offsets.
class Record {
public:
    explicit Record(size_t size) : m_bytes(size, '\0') {}
    // All zeros when the reader holds too little.
    Record(ByteReader& reader, size_t size) : m_bytes(reader.GetBytes(size)) { m_bytes.resize(size); }

    const std::string& Bytes() const { return m_bytes; }

    // Copies bytes, since offsets such as 0x936 are not aligned for a four-byte number. The type
    // of the value decides how many bytes are written, so callers cast to the width of the field.
    template <class Number>
    void Put(size_t offset, Number value)
    {
        memcpy(&m_bytes[offset], &value, sizeof value);
    }

    template <class Number>
    Number Get(size_t offset) const
    {
        return ByteReader(std::string_view(m_bytes).substr(offset)).Get<Number>();
    }

    // Cuts the value to leave room for the closing zero, which is already there because the record
    // starts out zeroed. Of 100 characters in a field of 80, the first 79 are kept.
    void PutText(size_t offset, std::wstring_view value, size_t width = kTextWidth)
    {
        memcpy(&m_bytes[offset], value.data(), std::min(value.size(), width - 1) * sizeof(wchar_t));
    }

    std::wstring GetText(size_t offset, size_t width = kTextWidth) const
    {
        std::wstring value(width - 1, L'\0');
        memcpy(value.data(), &m_bytes[offset], value.size() * sizeof(wchar_t));
        // Going through c_str() ends the text at its first zero and drops the rest of the field.
        return value.c_str();
    }

private:
    std::string m_bytes;
};

// A property the item does not have counts as an empty text or 0, and is not added to the map.
template <class Map>
typename Map::mapped_type ValueOf(const Map& values, const wchar_t* property)
{
    const auto found = values.find(property);
    return found == values.end() ? typename Map::mapped_type() : found->second;
}

bool IsShort(const ClipField& field)
{
    return field.type == Short || field.type == ShortBoolean;
}

// Visits an item before its children and the children before the next sibling: A with child B,
// then C, gives A, B, C. ReadItem expects the records in this order. Clip may be const or not, so
// writing and decoding share the walk.
template <class Clip, class Visitor>
void ForEachItem(Clip& clip, Visitor visit)
{
    for (auto& item : clip) {
        visit(item);
        ForEachItem(item.children, visit);
    }
}

// `start` is where the record will lie in the data.
std::string EncodeEvent(const EventSnapshot& event, size_t start, bool last, RuntimeSession* session)
{
    using namespace argument_record;
    // What follows the event record: the arguments, then the script. Its length varies, so it must
    // be complete before the link to the next event can be worked out.
    std::string tail;
    for (const ArgumentSnapshot& argument : event.arguments) {
        Record entry(kSize);
        // Name and bounds share one field here. Only the details keep them apart.
        entry.PutText(0, argument.name + argument.bounds, kNameWidth);
        entry.PutText(kType, argument.typeName, kTypeWidth);
        // A value that is not in the table gives index 3, which the remainder turns into 0, Value.
        entry.Put(kPassing, static_cast<uint32_t>((std::ranges::find(kPassings, argument.passing) - kPassings)
                                                  % std::size(kPassings)));
        tail += entry.Bytes();
    }
    // An event without arguments still has one blank argument record, which ReadEvent skips. With
    // arguments the tail is already long enough and stays as it is.
    tail.resize(std::max(tail.size(), kSize));
    // The extra character is the closing zero, by which ReadEvent finds the end of the script.
    tail.append(reinterpret_cast<const char*>(event.script.c_str()), (event.script.size() + 1) * sizeof(wchar_t));

    Record record(event_record::kSize);
    record.PutText(0, event_record::kMarker, kMarkerWidth);
    record.PutText(event_record::kName, event.name);
    // Counted from the start of the whole data. For an event at 2718 with no arguments and an
    // empty script, the tail is 248 + 2 bytes and the link is 2718 + 258 + 250 = 3226.
    record.Put(event_record::kNext, static_cast<uint32_t>(last ? 0 : start + event_record::kSize + tail.size()));
    record.Put(event_record::kEventId,
               event.eventId.empty() ? kNoEventId : vm_EventIdFind(session, event.eventId.c_str()));
    record.PutText(event_record::kReturnType, event.returnType, event_record::kReturnTypeWidth);
    record.Put(event_record::kArgumentCount, static_cast<uint32_t>(event.arguments.size()));
    return record.Bytes() + tail;
}

Record EncodeItem(const MenuClipItem& item)
{
    using namespace item_record;
    Record record(kSize);
    record.PutText(0, kMarker, kMarkerWidth);
    record.Put<uint32_t>(kKeepName, item.keepName);
    record.PutText(kName, item.name);
    record.PutText(kKind, item.cascade ? kCascadeKind : L"MENU");

    const std::wstring whole = ValueOf(item.texts, L"Text");
    // The last tab separates the label from the shortcut: "Open\tCtrl+O" is stored as "Open" and
    // "Ctrl+O". Without a tab, the whole text is the label. ReadItem joins the two again.
    const size_t tab = whole.rfind(L'\t');
    record.PutText(kLabel, whole.substr(0, tab));
    record.PutText(kShortcutText, tab == whole.npos ? L"" : whole.substr(tab + 1));

    for (const ClipField& field : kFields) {
        if (field.type == Text)
            record.PutText(field.offset, ValueOf(item.texts, field.property));
        else if (IsShort(field))
            record.Put(field.offset, static_cast<int16_t>(ValueOf(item.numbers, field.property)));
        else
            record.Put<int32_t>(field.offset, ValueOf(item.numbers, field.property));
    }
    record.Put(kChildCount, static_cast<uint32_t>(item.children.size()));
    // The stored number is the event count plus kFirstEventEntry, and ReadItem allows for the same
    // offset. The two must change together.
    record.Put(kEventEntries, static_cast<uint32_t>(item.events.size() + kFirstEventEntry));
    return record;
}

// Walks the records by their sizes. The links between them only say whether another follows.
class RecordReader {
public:
    RecordReader(std::string_view records, RuntimeSession* session) : m_reader(records), m_session(session) {}

    std::optional<MenuClip> ReadAll()
    {
        MenuClip clip;
        // The link read last tells whether another record follows anywhere in the data, not just
        // among siblings, so after an item's whole subtree it decides whether there is another
        // top-level item.
        while (m_more && IsSound())
            clip.push_back(ReadItem(0));
        return IsSound() ? std::optional(std::move(clip)) : std::nullopt;
    }

private:
    bool IsSound() const { return m_sound && !m_reader.Failed(); }

    // Too little data gives a zeroed record, whose marker does not match. Once m_sound is false it
    // stays false, and the loops stop on it.
    Record ReadRecord(size_t size, const wchar_t* marker)
    {
        Record record(m_reader, size);
        m_sound = m_sound && EqualsNoCase(record.GetText(0, kMarkerWidth), marker);
        return record;
    }

    ArgumentSnapshot ReadArgument()
    {
        using namespace argument_record;
        const Record entry(m_reader, kSize);
        const uint32_t passing = entry.Get<uint32_t>(kPassing);
        // Bounds are left empty, since the name still includes them until the details separate the
        // two. A passing number outside the table is read as Value.
        return {entry.GetText(0, kNameWidth), entry.GetText(kType, kTypeWidth), L"",
                passing < std::size(kPassings) ? kPassings[passing] : Passing::Value};
    }

    EventSnapshot ReadEvent()
    {
        using namespace event_record;
        const Record record = ReadRecord(kSize, kMarker);
        EventSnapshot event;
        event.name = record.GetText(kName);
        event.returnType = record.GetText(kReturnType, kReturnTypeWidth);
        if (const EventId id = record.Get<EventId>(kEventId); id != kNoEventId)
            event.eventId = OrEmpty(vm_EventIdName(m_session, id));

        const uint32_t count = record.Get<uint32_t>(kArgumentCount);
        // The count comes from the data. Testing IsSound each time ends the loop when the bytes
        // run out, however large the count is.
        while (event.arguments.size() < count && IsSound())
            event.arguments.push_back(ReadArgument());
        if (count == 0)
            ReadArgument();
        while (const wchar_t character = m_reader.Get<wchar_t>())
            event.script += character;
        return event;
    }

    MenuClipItem ReadItem(int depth)
    {
        using namespace item_record;
        const Record record = ReadRecord(kSize, kMarker);
        // Tested before m_more takes this record's own link. A parent that claims a child but has
        // link 0 makes the child's read fail here. Depths 0 to 99 are accepted.
        m_sound = m_sound && m_more && depth < kDeepestMenu;
        m_more = record.Get<uint32_t>(kNext) != 0;

        MenuClipItem item;
        item.name = record.GetText(kName);
        item.keepName = record.Get<uint32_t>(kKeepName) != 0;
        item.cascade = EqualsNoCase(record.GetText(kKind), kCascadeKind);
        const std::wstring shortcut = record.GetText(kShortcutText);
        item.texts[L"Text"] = record.GetText(kLabel) + (shortcut.empty() ? L"" : L'\t' + shortcut);
        for (const ClipField& field : kFields) {
            if (field.type == Text)
                item.texts[field.property] = record.GetText(field.offset);
            else
                item.numbers[field.property] =
                    IsShort(field) ? record.Get<int16_t>(field.offset) : record.Get<int32_t>(field.offset);
        }

        const uint32_t entries = record.Get<uint32_t>(kEventEntries);
        if (entries == 0)
            m_reader.GetBytes(kPaddingWithoutEvents);
        while (item.events.size() + kFirstEventEntry < entries && IsSound())
            item.events.push_back(ReadEvent());
        // The children's records come right after this item's events, so they can only be read
        // once the events have been consumed.
        while (item.children.size() < record.Get<uint32_t>(kChildCount) && IsSound())
            item.children.push_back(ReadItem(depth + 1));
        return item;
    }

    ByteReader m_reader;
    RuntimeSession* m_session;
    bool m_sound = true;
    bool m_more = true;
};

// Everything of an item that the records may cut or cannot hold, in one order for writing and reading.
template <class Item, class Visitor>
void ForEachDetail(Item& item, Visitor visit)
{
    // Only values are visited, not the properties they belong to. Both sides must therefore hold
    // the same set of texts, "Text" and each Text field of kFields, which is what ReadItem fills
    // in; the map's ordering then lines them up.
    visit(item.name);
    for (auto& [property, value] : item.texts)
        visit(value);
    for (auto& event : item.events) {
        for (auto* detail : {&event.name, &event.returnType, &event.throws})
            visit(*detail);
        visit(event.external);
        for (auto& argument : event.arguments) {
            for (auto* detail : {&argument.name, &argument.typeName, &argument.bounds})
                visit(*detail);
        }
    }
}

} // namespace

std::span<const ClipField> MenuClipFields()
{
    return kFields;
}

std::string EncodeMenuRecords(const MenuClip& clip, RuntimeSession* session)
{
    // Counted in advance so that the last record, however deep it lies, can be given link 0.
    size_t remaining = 0;
    ForEachItem(clip, [&](const MenuClipItem&) { ++remaining; });

    std::string data;
    size_t previous = 0;
    ForEachItem(clip, [&](const MenuClipItem& item) {
        const size_t eventsStart = data.size() + item_record::kSize;
        std::string events;
        for (const EventSnapshot& event : item.events)
            events += EncodeEvent(event, eventsStart + events.size(), &event == &item.events.back(), session);

        Record record = EncodeItem(item);
        // The first item gets 0, and each later one the offset of the record before it. Two items
        // without events have the links 0 and 2718, then 0 and 0. RecordReader does not use this
        // backward link.
        record.Put(item_record::kPrevious, static_cast<uint32_t>(std::exchange(previous, data.size())));
        record.Put(item_record::kNext, static_cast<uint32_t>(--remaining == 0 ? 0 : eventsStart + events.size()));
        data += record.Bytes() + events;
    });
    return data;
}

std::string EncodeMenuDetails(const MenuClip& clip)
{
    ByteWriter writer;
    ForEachItem(clip, [&](const MenuClipItem& item) {
        ForEachDetail(item, [&]<class Detail>(const Detail& detail) {
            if constexpr (std::is_same_v<Detail, bool>)
                writer.Put<uint8_t>(detail);
            else
                writer.PutText(detail);
        });
    });
    return writer.Bytes();
}

std::optional<MenuClip> DecodeMenuClip(std::string_view records, std::string_view details, RuntimeSession* session)
{
    const auto clip = RecordReader(records, session).ReadAll();
    if (!clip)
        return std::nullopt;

    // Works on a copy, because details that run out halfway will already have overwritten some of
    // the texts.
    MenuClip whole = *clip;
    ByteReader reader(details);
    ForEachItem(whole, [&](MenuClipItem& item) {
        ForEachDetail(item, [&]<class Detail>(Detail& detail) {
            if constexpr (std::is_same_v<Detail, bool>)
                detail = reader.Get<uint8_t>() != 0;
            else
                detail = reader.GetText();
        });
    });
    // If the details could not be read to the end, the answer is the tree from the records alone,
    // with its texts cut to the field widths.
    return reader.Failed() ? clip : whole;
}

} // namespace kz
