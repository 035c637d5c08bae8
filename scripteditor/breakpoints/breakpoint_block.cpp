#include "scripteditor/breakpoints/breakpoint_block.h"

#include "support/bytes.h"
#include "support/encoding.h"
#include "support/text.h"

#include <algorithm>
#include <vector>

namespace kz {
namespace {

struct BlockHeader {
    wchar_t name[64];
    uint32_t records;
    uint32_t dataSize;
};
static_assert(sizeof(BlockHeader) == 136);

constexpr size_t kLongestText = UINT16_MAX / sizeof(wchar_t) - 1;

void PutCounted(ByteWriter& writer, const std::wstring& text)
{
    const std::string bytes = Encode(text + L'\0', Encoding::Utf16LE);
    writer.Put(static_cast<uint16_t>(bytes.size()));
    writer.PutBytes(bytes);
}

std::wstring GetCounted(ByteReader& reader)
{
    return Decode(reader.GetBytes(reader.Get<uint16_t>()), Encoding::Utf16LE).c_str();
}

std::wstring RecordText(const StopPlace& place, const StopSettings& settings)
{
    return Format(L"%s,%s.%s.%s.%u,%u,", settings.enabled ? L"e" : L"d", place.name.object, place.name.control,
                  place.name.script, place.line, settings.occurrence)
           + settings.condition;
}

bool TakeField(std::wstring_view& text, wchar_t separator, std::wstring& field)
{
    const size_t end = text.find(separator);
    if (end == text.npos)
        return false;
    field = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

uint16_t NumberOf(const std::wstring& digits)
{
    return static_cast<uint16_t>(wcstoul(digits.c_str(), nullptr, 10));
}

void ReadRecord(const std::wstring& library, std::wstring_view text, StoredStops& stops)
{
    StopPlace place{{library}};
    std::wstring flag;
    std::wstring line;
    std::wstring occurrence;
    const bool complete = TakeField(text, L',', flag) && TakeField(text, L'.', place.name.object)
                          && TakeField(text, L'.', place.name.control) && TakeField(text, L'.', place.name.script)
                          && TakeField(text, L',', line) && (text.empty() || TakeField(text, L',', occurrence));
    place.line = NumberOf(line);
    if (complete && place.IsValid())
        stops[place] = {EqualsNoCase(flag, L"e"), NumberOf(occurrence), std::wstring(text)};
}

} // namespace

int Compare(const ScriptName& left, const ScriptName& right)
{
    for (const auto part : {&ScriptName::library, &ScriptName::object, &ScriptName::control, &ScriptName::script}) {
        if (const int order = CompareNoCase(left.*part, right.*part))
            return order;
    }
    return 0;
}

bool StopPlace::operator<(const StopPlace& other) const
{
    const int order = Compare(name, other.name);
    return order != 0 ? order < 0 : line < other.line;
}

std::string WriteBreakpointBlock(const StoredStops& stops)
{
    BlockHeader header{L"Breakpoints"};
    ByteWriter sections;
    for (auto stop = stops.begin(); stop != stops.end();) {
        // A library with more stops than a section can count gets a further section.
        const std::wstring& library = stop->first.name.library;
        std::vector<std::wstring> records;
        for (; stop != stops.end() && EqualsNoCase(stop->first.name.library, library) && records.size() < UINT16_MAX;
             ++stop)
            records.push_back(RecordText(stop->first, stop->second).substr(0, kLongestText));
        PutCounted(sections, library);
        sections.Put(static_cast<uint16_t>(records.size()));
        for (const std::wstring& record : records)
            PutCounted(sections, record);
        header.records += static_cast<uint32_t>(records.size());
    }
    header.dataSize = static_cast<uint32_t>(sections.Bytes().size());

    ByteWriter block;
    block.Put(header);
    return block.Bytes() + sections.Bytes();
}

StoredStops ReadBreakpointBlock(std::string_view block)
{
    ByteReader whole(block);
    const auto header = whole.Get<BlockHeader>();
    ByteReader reader(whole.GetBytes(std::min<size_t>(header.dataSize, whole.Remaining())));
    StoredStops stops;
    for (uint32_t read = 0; read < header.records && reader.Remaining() > 0;) {
        const std::wstring library = GetCounted(reader);
        for (int count = reader.Get<uint16_t>(); count > 0 && reader.Remaining() > 0; --count, ++read)
            ReadRecord(library, GetCounted(reader), stops);
    }
    return stops;
}

} // namespace kz
