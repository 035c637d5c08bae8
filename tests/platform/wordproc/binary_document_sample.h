#pragma once

// A binary word-processing file made from its parts, as the reader's tests and the rich text window's take it.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace kz::test {

inline void Put(std::string& out, size_t at, uint32_t value, int size)
{
    if (out.size() < at + static_cast<size_t>(size))
        out.resize(at + static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string Utf16(std::wstring_view text)
{
    std::string out;
    for (const wchar_t c : text)
        Put(out, out.size(), c, 2);
    return out;
}

// A compound file of 512-byte sectors: one sector of the allocation table, one of the directory, then each stream
// in sectors of its own, none in the small-stream area.
inline std::string CompoundFile(const std::vector<std::pair<std::wstring, std::string>>& streams)
{
    std::string file(512, '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    for (const auto& [at, value, size] : std::initializer_list<std::tuple<size_t, uint32_t, int>>{{0x18, 0x3E, 2},
                                                                                                  {0x1A, 3, 2},
                                                                                                  {0x1C, 0xFFFE, 2},
                                                                                                  {0x1E, 9, 2},
                                                                                                  {0x20, 6, 2},
                                                                                                  {0x2C, 1, 4},
                                                                                                  {0x30, 1, 4},
                                                                                                  {0x38, 4096, 4},
                                                                                                  {0x3C, 0xFFFFFFFE, 4},
                                                                                                  {0x44, 0xFFFFFFFE, 4},
                                                                                                  {0x4C, 0, 4}})
        Put(file, at, value, size);
    for (size_t at = 0x50; at < 512; at += 4)
        Put(file, at, 0xFFFFFFFF, 4);
    std::string table(512, '\xFF');
    Put(table, 0, 0xFFFFFFFD, 4);
    Put(table, 4, 0xFFFFFFFE, 4);
    std::string directory(512, '\0');
    std::string data;
    uint32_t sector = 2;
    const auto entry = [&](size_t index, std::wstring_view name, int type, uint32_t start, uint32_t size) {
        const size_t at = index * 128;
        directory.replace(at, name.size() * 2, Utf16(name));
        Put(directory, at + 0x40, static_cast<uint32_t>(name.size() + 1) * 2, 2);
        directory[at + 0x42] = static_cast<char>(type);
        for (size_t link = 0x44; link < 0x50; link += 4)
            Put(directory, at + link, 0xFFFFFFFF, 4);
        Put(directory, at + 0x74, start, 4);
        Put(directory, at + 0x78, size, 4);
    };
    entry(0, L"Root Entry", 5, 0xFFFFFFFE, 0);
    for (size_t i = 0; i < streams.size(); ++i) {
        std::string bytes = streams[i].second;
        bytes.resize(std::max<size_t>(bytes.size(), 4096));
        const auto count = static_cast<uint32_t>((bytes.size() + 511) / 512);
        entry(i + 1, streams[i].first, 2, sector, static_cast<uint32_t>(bytes.size()));
        for (uint32_t s = 0; s < count; ++s)
            Put(table, (sector + s) * 4, s + 1 == count ? 0xFFFFFFFE : sector + s + 1, 4);
        bytes.resize(count * 512);
        data += bytes;
        sector += count;
    }
    return file + table + directory + data;
}

// A property page of runs over file offsets [edges[i], edges[i + 1]), each with its property list; a paragraph page
// puts each list after the style number 0.
inline std::string PropertyPage(const std::vector<uint32_t>& edges, const std::vector<std::string>& lists,
                                bool paragraphs)
{
    std::string page(512, '\0');
    const size_t runs = lists.size();
    for (size_t i = 0; i < edges.size(); ++i)
        Put(page, i * 4, edges[i], 4);
    size_t free = 510;
    for (size_t i = 0; i < runs; ++i) {
        if (lists[i].empty())
            continue;
        const std::string stored = paragraphs ? std::string("\0\0", 2) + lists[i] : lists[i];
        const size_t size = paragraphs ? (stored.size() + 1) / 2 * 2 : stored.size();
        free = (free - size - 1) & ~size_t{1};
        page[free] = static_cast<char>(paragraphs ? (stored.size() + 2) / 2 : stored.size());
        page.replace(free + 1, stored.size(), stored);
        page[(runs + 1) * 4 + i * (paragraphs ? 13 : 1)] = static_cast<char>(free / 2);
    }
    page[511] = static_cast<char>(runs);
    return page;
}

inline std::string Modifier(uint16_t code, std::string operand)
{
    std::string out;
    Put(out, 0, code, 2);
    return out + operand;
}

inline std::string Word16(uint32_t value)
{
    std::string out;
    Put(out, 0, value, 2);
    return out;
}

// A file of two pieces: a paragraph of one-byte text with a merge field, then two-byte text with a bold run, a row of
// two cells and a last paragraph, and after them a header and a footer.
inline std::string SampleFile()
{
    const std::string first = "Dear \x13 MERGEFIELD name \x14"
                              "Ada\x15, caf\xe9\r";
    const std::wstring second = L"Bold \u263A\ra\u0007b\u0007\u0007last\rHead\rFoot\r\r";
    const auto mainLength = static_cast<uint32_t>(first.size() + second.find(L"Head"));
    constexpr uint32_t kFirstAt = 0x800;
    constexpr uint32_t kSecondAt = 0x900;
    std::string main(0x1000, '\0');
    Put(main, 0, 0xA5EC, 2);
    Put(main, 0x0A, 0x0200, 2); // the table stream is "1Table"
    Put(main, 0x4C, mainLength, 4);
    Put(main, 0x54, 11, 4); // the header stories: "Head\r", "Foot\r" and a closing mark
    main.replace(kFirstAt, first.size(), first);
    main.replace(kSecondAt, second.size() * 2, Utf16(second));
    const auto at = [&](std::wstring_view piece) { return kSecondAt + static_cast<uint32_t>(second.find(piece)) * 2; };
    const uint32_t end = kSecondAt + static_cast<uint32_t>(second.size()) * 2;
    // Characters: the bold run, in red, 14 points, in the second font.
    const std::string bold = Modifier(0x0835, "\x01") + Modifier(0x4A43, Word16(28))
                             + Modifier(0x6870, std::string("\xC8\x0A\x0A\x00", 4)) + Modifier(0x4A4F, Word16(1));
    main += PropertyPage({kFirstAt, at(L"Bold"), at(L" \u263A"), end}, {"", bold, ""}, false);
    // Paragraphs: centred and indented, then the cells, the row's end with its cells' edges, the rest.
    const std::string row =
        Modifier(0x2416, "\x01") + Modifier(0x2417, "\x01")
        + Modifier(0xD608, Word16(8) + std::string("\x02", 1) + Word16(100) + Word16(2100) + Word16(4100));
    main += PropertyPage(
        {kFirstAt, kFirstAt + static_cast<uint32_t>(first.size()), at(L"a\u0007"), at(L"\u0007last"), at(L"last"), end},
        {Modifier(0x2403, "\x01") + Modifier(0x840F, Word16(720)), "", Modifier(0x2416, "\x01"), row, ""}, true);
    std::string table;
    // The piece table.
    std::string pieces;
    for (const uint32_t cp :
         {0u, static_cast<uint32_t>(first.size()), static_cast<uint32_t>(first.size() + second.size())})
        Put(pieces, pieces.size(), cp, 4);
    for (const uint32_t fc : {(kFirstAt * 2) | 0x40000000u, kSecondAt}) {
        Put(pieces, pieces.size(), 0, 2);
        Put(pieces, pieces.size(), fc, 4);
        Put(pieces, pieces.size(), 0, 2);
    }
    const auto place = [&](int index, const std::string& part) {
        Put(main, 154 + static_cast<size_t>(index) * 8, static_cast<uint32_t>(table.size()), 4);
        Put(main, 158 + static_cast<size_t>(index) * 8, static_cast<uint32_t>(part.size()), 4);
        table += part;
    };
    std::string clx = "\x02";
    Put(clx, 1, static_cast<uint32_t>(pieces.size()), 4);
    place(33, clx + pieces);
    // The pages of the properties: the character page is page 8, the paragraph page 9.
    for (const auto& [index, page] : {std::pair{12, 8u}, {13, 9u}}) {
        std::string plc;
        Put(plc, 0, kFirstAt, 4);
        Put(plc, 4, end, 4);
        Put(plc, 8, page, 4);
        place(index, plc);
    }
    // Two fonts.
    std::string fonts = Word16(2) + Word16(0);
    for (const std::wstring_view name : {L"Times New Roman", L"Courier New"}) {
        std::string font(39, '\0');
        font += Utf16(name) + std::string(2, '\0');
        fonts += static_cast<char>(font.size());
        fonts += font;
    }
    place(15, fonts);
    // The header stories' edges: six for notes' separators, then even header, odd header, even footer, odd footer.
    std::string edges;
    for (const uint32_t cp : {0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 5u, 5u, 10u, 10u, 10u, 11u})
        Put(edges, edges.size(), cp, 4);
    place(11, edges);
    // One section, whose properties give an A4 page with margins of its own.
    std::string section = Modifier(0xB01F, Word16(11906)) + Modifier(0xB021, Word16(1000))
                          + Modifier(0x9023, Word16(800)) + Modifier(0xB018, Word16(500));
    const auto sectionAt = static_cast<uint32_t>(main.size());
    main += Word16(static_cast<uint32_t>(section.size())) + section;
    std::string sections;
    for (const uint32_t cp : {0u, mainLength})
        Put(sections, sections.size(), cp, 4);
    Put(sections, sections.size(), 0, 2);
    Put(sections, sections.size(), sectionAt, 4);
    Put(sections, sections.size(), 0, 2);
    Put(sections, sections.size(), 0, 4);
    place(6, sections);
    return CompoundFile({{L"WordDocument", main}, {L"1Table", table}});
}

} // namespace kz::test
