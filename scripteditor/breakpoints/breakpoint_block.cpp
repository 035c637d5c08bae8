/*
 * Writes stored stops as the bytes of an options block and reads them back. On the way out, stops
 * become text records, grouped in sections that start with the library's name and a count. On the
 * way in, ReadRecord splits a record into fields and hands them to StoreStop, which merges names
 * that differ in case only. Compare also sorts the map of each library, so a change to it changes
 * what counts as the same stop.
 */
#include "scripteditor/breakpoints/breakpoint_block.h"

#include "scripteditor/breakpoints/options_block.h"
#include "support/text.h"

#include <algorithm>
#include <vector>

namespace kz {
namespace {

std::wstring RecordText(const StopPlace& place, const StopSettings& settings)
{
    return Format(L"%s,%s.%s.%s.%u,%u,", settings.enabled ? L"e" : L"d", place.name.object, place.name.control,
                  place.name.script, place.line, settings.occurrence)
           + settings.condition;
}

// Without the separator it fails and leaves text and field as they were; otherwise the separator
// is consumed too.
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
    // The order of the calls follows RecordText. A script ends at a dot, so the commas of a
    // prototype stay in it. A record may end after the line, which leaves the occurrence at 0.
    const bool complete = TakeField(text, L',', flag) && TakeField(text, L'.', place.name.object)
                          && TakeField(text, L'.', place.name.control) && TakeField(text, L'.', place.name.script)
                          && TakeField(text, L',', line) && (text.empty() || TakeField(text, L',', occurrence));
    place.line = NumberOf(line);
    if (complete && place.IsValid())
        StoreStop(stops, std::move(place), {EqualsNoCase(flag, L"e"), NumberOf(occurrence), std::wstring(text)});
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

// The pointer goes into the vector, so adding a library can leave it dangling.
LibraryStops* FindLibrary(StoredStops& stops, std::wstring_view library)
{
    const auto found =
        std::ranges::find_if(stops, [&](const auto& list) { return EqualsNoCase(list.library, library); });
    return found != stops.end() ? &*found : nullptr;
}

void StoreStop(StoredStops& stops, StopPlace place, StopSettings settings)
{
    LibraryStops* list = FindLibrary(stops, place.name.library);
    if (!list)
        list = &stops.emplace_back(LibraryStops{place.name.library, {}});
    place.name.library = list->library;
    // emplace leaves an existing key and its value alone, so the old entry has to go first for the
    // new spelling and settings to be kept.
    list->stops.erase(place);
    list->stops.emplace(std::move(place), std::move(settings));
}

size_t CountStops(const StoredStops& stops)
{
    size_t count = 0;
    for (const LibraryStops& list : stops)
        count += list.stops.size();
    return count;
}

bool StopPlace::operator<(const StopPlace& other) const
{
    const int order = Compare(name, other.name);
    return order != 0 ? order < 0 : line < other.line;
}

std::string WriteBreakpointBlock(const StoredStops& stops)
{
    ByteWriter sections;
    for (const LibraryStops& list : stops) {
        // A library with more stops than a section can count gets a further section; one without stops gets none.
        for (auto stop = list.stops.begin(); stop != list.stops.end();) {
            std::vector<std::wstring> records;
            // The iterator runs on across sections: 70000 stops give one of 65535 and one of 4465.
            for (; stop != list.stops.end() && records.size() < UINT16_MAX; ++stop)
                records.push_back(RecordText(stop->first, stop->second));
            PutCountedText(sections, list.library);
            sections.Put(static_cast<uint16_t>(records.size()));
            for (const std::wstring& record : records)
                PutCountedText(sections, record);
        }
    }
    return WithBlockHeader(L"Breakpoints", static_cast<uint32_t>(CountStops(stops)), sections);
}

void ReadBreakpointBlock(std::string_view block, StoredStops& stops)
{
    auto [records, reader] = OpenBlock(block);
    // A skipped record counts as read too, since the header counts records and not valid stops.
    for (uint32_t read = 0; read < records && reader.Remaining() > 0;) {
        const std::wstring library = GetCountedText(reader);
        for (int count = reader.Get<uint16_t>(); count > 0 && reader.Remaining() > 0; --count, ++read)
            ReadRecord(library, GetCountedText(reader), stops);
    }
}

StoredStops ReadBreakpointBlock(std::string_view block)
{
    StoredStops stops;
    ReadBreakpointBlock(block, stops);
    return stops;
}

} // namespace kz
