// Binary word-processing files: a compound file whose document stream starts with a file information block, whose
// table stream holds the piece table, the character and paragraph property pages and the font names, and whose data
// stream holds inline pictures. The main text, the first section's header and footer, fields, tables, tabs and
// breaks come in with their character formats (font, size, bold, italic, underline, strike, colour, super- and
// subscript) and paragraph formats (alignment, indents, spacing), and the first section's page. Encrypted files are
// refused.

#include "platform/wordproc/transfer.h"

#include <algorithm>
#include <map>
#include <optional>

namespace kz::wp {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
// Beyond this a stream is taken as damaged.
constexpr size_t kMostStreamSize = 256u << 20;

uint32_t Word(std::string_view data, size_t at, int size)
{
    if (at > data.size() || data.size() - at < static_cast<size_t>(size))
        return 0;
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(data[at + static_cast<size_t>(i)]);
    return value;
}

// The streams of a compound file by name, read through its allocation tables.
class CompoundFile {
public:
    bool Open(std::string_view file)
    {
        static constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file.size() < 512 || file.substr(0, 8) != std::string_view(kSignature, 8))
            return false;
        m_file = file;
        const uint32_t shift = Word(file, 0x1E, 2);
        const uint32_t miniShift = Word(file, 0x20, 2);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sector = size_t{1} << shift;
        m_cutoff = Word(file, 0x38, 4);
        // The sectors of the main table: 109 in the header, the rest in a chain of their own.
        std::vector<uint32_t> tableSectors;
        for (int i = 0; i < 109; ++i)
            tableSectors.push_back(Word(file, 0x4C + static_cast<size_t>(i) * 4, 4));
        uint32_t extra = Word(file, 0x44, 4);
        for (uint32_t guard = Word(file, 0x48, 4); extra < kEndOfChain && guard > 0; --guard) {
            const size_t at = Offset(extra);
            if (at >= file.size())
                return false;
            const size_t perSector = m_sector / 4 - 1;
            for (size_t i = 0; i < perSector; ++i)
                tableSectors.push_back(Word(file, at + i * 4, 4));
            extra = Word(file, at + perSector * 4, 4);
        }
        for (uint32_t sector : tableSectors) {
            if (sector >= kEndOfChain)
                continue;
            const size_t at = Offset(sector);
            if (at >= file.size() || file.size() - at < m_sector)
                return false;
            for (size_t i = 0; i < m_sector; i += 4)
                m_table.push_back(Word(file, at + i, 4));
        }
        const auto directory = Chain(Word(file, 0x30, 4), m_table, kMostStreamSize, false);
        if (!directory)
            return false;
        for (size_t at = 0; at + 128 <= directory->size(); at += 128) {
            const std::string_view entry = std::string_view(*directory).substr(at, 128);
            const uint32_t nameBytes = std::min<uint32_t>(Word(entry, 0x40, 2), 64);
            std::wstring name;
            for (uint32_t i = 0; i + 1 < nameBytes; i += 2)
                name += static_cast<wchar_t>(Word(entry, i, 2));
            if (!name.empty() && name.back() == L'\0')
                name.pop_back();
            const uint32_t type = static_cast<uint8_t>(entry[0x42]);
            const Stream stream{Word(entry, 0x74, 4), Word(entry, 0x78, 4)};
            if (type == 5)
                m_root = stream;
            else if (type == 2)
                m_streams[name] = stream;
        }
        const auto miniTable = Chain(Word(file, 0x3C, 4), m_table, kMostStreamSize, false);
        if (miniTable)
            for (size_t i = 0; i + 4 <= miniTable->size(); i += 4)
                m_miniTable.push_back(Word(*miniTable, i, 4));
        m_miniStream = Chain(m_root.start, m_table, m_root.size, false).value_or(std::string());
        return true;
    }

    // Nothing when there is no such stream or its chain is damaged.
    std::optional<std::string> Read(const std::wstring& name) const
    {
        const auto found = m_streams.find(name);
        if (found == m_streams.end() || found->second.size > kMostStreamSize)
            return std::nullopt;
        const Stream& stream = found->second;
        auto data = stream.size < m_cutoff ? Chain(stream.start, m_miniTable, stream.size, true)
                                           : Chain(stream.start, m_table, stream.size, false);
        if (data && data->size() >= stream.size)
            data->resize(stream.size);
        return data && data->size() == stream.size ? data : std::nullopt;
    }

private:
    struct Stream {
        uint32_t start = kEndOfChain;
        uint32_t size = 0;
    };

    size_t Offset(uint32_t sector) const { return (static_cast<size_t>(sector) + 1) * m_sector; }

    // The sectors of a chain, in order, up to the size wanted; a loop or a sector outside the file is damage.
    std::optional<std::string> Chain(uint32_t start, const std::vector<uint32_t>& table, size_t wanted, bool mini) const
    {
        std::string data;
        const size_t unit = mini ? 64 : m_sector;
        const std::string_view from = mini ? std::string_view(m_miniStream) : m_file;
        std::vector<bool> seen(table.size());
        for (uint32_t sector = start; sector != kEndOfChain && data.size() < wanted; sector = table[sector]) {
            if (sector == kFreeSector || sector >= table.size() || seen[sector])
                return std::nullopt;
            seen[sector] = true;
            const size_t at = mini ? static_cast<size_t>(sector) * 64 : Offset(sector);
            if (at >= from.size())
                return std::nullopt;
            data += from.substr(at, std::min(unit, from.size() - at));
        }
        return data;
    }

    std::string_view m_file;
    size_t m_sector = 512;
    uint32_t m_cutoff = 4096;
    std::vector<uint32_t> m_table;
    std::vector<uint32_t> m_miniTable;
    std::string m_miniStream;
    Stream m_root;
    std::map<std::wstring, Stream> m_streams;
};

// A property modifier: its code and its operand.
struct Modifier {
    uint32_t code;
    std::string_view operand;
};

// The modifiers of a property list; a list cut short ends where it is cut.
std::vector<Modifier> Modifiers(std::string_view list)
{
    std::vector<Modifier> modifiers;
    size_t at = 0;
    while (at + 2 <= list.size()) {
        const uint32_t code = Word(list, at, 2);
        at += 2;
        size_t size = 0;
        switch (code >> 13) {
        case 0:
        case 1: size = 1; break;
        case 2:
        case 4:
        case 5: size = 2; break;
        case 3: size = 4; break;
        case 7: size = 3; break;
        default:
            // A variable operand counts its own bytes; the table definition counts them in a 16-bit word, which
            // takes the place of the first of them.
            if (code == 0xD608) {
                size = Word(list, at, 2);
                ++at;
            } else {
                size = at < list.size() ? static_cast<uint8_t>(list[at]) + 1 : 1;
            }
        }
        if (list.size() - at < size)
            break;
        modifiers.push_back({code, list.substr(at, size)});
        at += size;
    }
    return modifiers;
}

int16_t Signed(std::string_view operand)
{
    return static_cast<int16_t>(Word(operand, 0, 2));
}

// The palette of the older colour numbers.
constexpr COLORREF kColors[] = {
    kAutoColor,       RGB(0, 0, 0),     RGB(0, 0, 255),     RGB(0, 255, 255),   RGB(0, 255, 0),    RGB(255, 0, 255),
    RGB(255, 0, 0),   RGB(255, 255, 0), RGB(255, 255, 255), RGB(0, 0, 128),     RGB(0, 128, 128),  RGB(0, 128, 0),
    RGB(128, 0, 128), RGB(128, 0, 0),   RGB(128, 128, 0),   RGB(128, 128, 128), RGB(192, 192, 192)};

// A toggled property: 0 off, 1 on, and 0x80 or 0x81 as the style has it or the other way round; without styles the
// style's value is off.
bool Toggle(std::string_view operand)
{
    const auto value = static_cast<uint8_t>(operand.empty() ? 0 : operand[0]);
    return value == 1 || value == 0x81;
}

struct CharRun {
    uint32_t start; // file offsets
    uint32_t end;
    CharFormat format;
    uint32_t picture = 0xFFFFFFFF; // offset of an inline picture in the data stream
};

struct ParagraphRun {
    uint32_t start;
    uint32_t end;
    ParagraphFormat format;
    bool inTable = false;
    bool rowEnd = false;
    std::vector<int> cells;
};

class BinaryReader {
public:
    bool Read(std::string_view bytes, Document& into)
    {
        CompoundFile file;
        if (!file.Open(bytes))
            return false;
        const auto main = file.Read(L"WordDocument");
        if (!main || main->size() < 0x1AA || Word(*main, 0, 2) != 0xA5EC)
            return false;
        m_main = *main;
        const uint32_t flags = Word(m_main, 0x0A, 2);
        if (flags & 0x0100)
            return false; // encrypted
        const auto table = file.Read(flags & 0x0200 ? L"1Table" : L"0Table");
        if (!table)
            return false;
        m_table = *table;
        m_data = file.Read(L"Data").value_or(std::string());
        if (!ReadPieces() || !ReadFonts())
            return false;
        m_base = into.defaultFormat;
        m_base.font = m_fonts.empty() ? m_base.font : m_fonts.front();
        ReadCharRuns();
        ReadParagraphRuns();
        std::ranges::stable_sort(m_chars, {}, &CharRun::start);
        std::ranges::stable_sort(m_paragraphs, {}, &ParagraphRun::start);
        const uint32_t mainLength = Word(m_main, 0x4C, 4);
        const uint32_t noteLength = Word(m_main, 0x50, 4);
        const uint32_t headerLength = Word(m_main, 0x54, 4);
        into.defaultFormat = m_base;
        ReadPage(into.page);
        Fill(into, StoryId::Main, 0, mainLength);
        ReadHeaderFooter(into, mainLength + noteLength, headerLength);
        into.ClearUndo();
        into.Touch();
        return true;
    }

private:
    struct Piece {
        uint32_t cpStart;
        uint32_t cpEnd;
        uint32_t offset; // in the document stream
        bool compressed; // one byte a character in the Western code page
    };

    // A pair of the file information block's offset and length table.
    std::pair<uint32_t, uint32_t> Where(int index) const
    {
        const size_t at = 154 + static_cast<size_t>(index) * 8;
        return {Word(m_main, at, 4), Word(m_main, at + 4, 4)};
    }

    std::string_view TablePart(int index) const
    {
        const auto [offset, length] = Where(index);
        if (offset > m_table.size() || m_table.size() - offset < length)
            return {};
        return std::string_view(m_table).substr(offset, length);
    }

    bool ReadPieces()
    {
        std::string_view clx = TablePart(33);
        // Property lists of the pieces come first; the piece table follows them.
        while (!clx.empty() && clx[0] == 1) {
            const uint32_t size = Word(clx, 1, 2);
            if (clx.size() < 3 + size)
                return false;
            clx.remove_prefix(3 + size);
        }
        if (clx.size() < 5 || clx[0] != 2)
            return false;
        const uint32_t size = Word(clx, 1, 4);
        const std::string_view plc = clx.substr(5, std::min<size_t>(size, clx.size() - 5));
        if (plc.size() < 4 || (plc.size() - 4) % 12 != 0)
            return false;
        const size_t count = (plc.size() - 4) / 12;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t fc = Word(plc, (count + 1) * 4 + i * 8 + 2, 4);
            const bool compressed = (fc & 0x40000000) != 0;
            m_pieces.push_back({Word(plc, i * 4, 4), Word(plc, (i + 1) * 4, 4),
                                compressed ? (fc & ~0x40000000u) / 2 : fc, compressed});
        }
        return !m_pieces.empty();
    }

    bool ReadFonts()
    {
        const std::string_view names = TablePart(15);
        if (names.size() < 4)
            return true;
        const uint32_t count = Word(names, 0, 2);
        size_t at = 4;
        for (uint32_t i = 0; i < count && at < names.size(); ++i) {
            const size_t size = static_cast<uint8_t>(names[at]) + 1;
            std::wstring name;
            for (size_t c = at + 40; c + 1 < at + size && c + 1 < names.size(); c += 2) {
                const auto unit = static_cast<wchar_t>(Word(names, c, 2));
                if (unit == 0)
                    break;
                name += unit;
            }
            m_fonts.push_back(name);
            at += size;
        }
        return true;
    }

    // The first section's page: its size, margins and the distances of header and footer from the edges.
    void ReadPage(PageSetup& page) const
    {
        const std::string_view plc = TablePart(6);
        if (plc.size() < 4 + 4 + 12)
            return;
        const uint32_t at = Word(plc, 8 + 2, 4);
        if (at == 0xFFFFFFFF || at >= m_main.size())
            return;
        const uint32_t size = Word(m_main, at, 2);
        if (m_main.size() - at < size + 2)
            return;
        for (const Modifier& m : Modifiers(std::string_view(m_main).substr(at + 2, size))) {
            const int value = static_cast<int>(Word(m.operand, 0, 2));
            if (value <= 0)
                continue;
            switch (m.code) {
            case 0xB01F: page.width = value; break;
            case 0xB020: page.height = value; break;
            case 0xB021: page.marginLeft = value; break;
            case 0xB022: page.marginRight = value; break;
            case 0x9023: page.marginTop = value; break;
            case 0x9024: page.marginBottom = value; break;
            case 0xB017: page.headerDistance = value; break;
            case 0xB018: page.footerDistance = value; break;
            default: break;
            }
        }
    }

    // The character property pages: each run of file offsets with its format.
    void ReadCharRuns()
    {
        ForEachPage(12, [&](std::string_view page) {
            const uint32_t count = static_cast<uint8_t>(page[511]);
            for (uint32_t i = 0; i < count && (count + 1) * 4 + i < 511; ++i) {
                CharRun run{Word(page, i * 4, 4), Word(page, (i + 1) * 4, 4), m_base};
                const size_t at = static_cast<size_t>(static_cast<uint8_t>(page[(count + 1) * 4 + i])) * 2;
                if (at > 0 && at < 511) {
                    const size_t size = static_cast<uint8_t>(page[at]);
                    TakeChar(page.substr(at + 1, std::min(size, 510 - at)), run);
                }
                m_chars.push_back(std::move(run));
            }
        });
    }

    void ReadParagraphRuns()
    {
        ForEachPage(13, [&](std::string_view page) {
            const uint32_t count = static_cast<uint8_t>(page[511]);
            for (uint32_t i = 0; i < count && (count + 1) * 4 + i * 13 < 511; ++i) {
                ParagraphRun run{Word(page, i * 4, 4), Word(page, (i + 1) * 4, 4), {}};
                const size_t at = static_cast<size_t>(static_cast<uint8_t>(page[(count + 1) * 4 + i * 13])) * 2;
                if (at > 0 && at < 510) {
                    size_t size = static_cast<uint8_t>(page[at]);
                    size_t from = at + 1;
                    if (size == 0) {
                        size = static_cast<size_t>(static_cast<uint8_t>(page[at + 1])) * 2;
                        from = at + 2;
                    } else {
                        size = size * 2 - 1;
                    }
                    // The style's number comes before the properties.
                    if (size > 2 && from + 2 < 511)
                        TakeParagraph(page.substr(from + 2, std::min(size - 2, 511 - from - 2)), run);
                }
                m_paragraphs.push_back(std::move(run));
            }
        });
    }

    // The 512-byte pages that a table of page numbers names, in the document stream.
    template <class Visit>
    void ForEachPage(int index, Visit visit)
    {
        const std::string_view plc = TablePart(index);
        if (plc.size() < 8 || (plc.size() - 4) % 8 != 0)
            return;
        const size_t count = (plc.size() - 4) / 8;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = static_cast<size_t>(Word(plc, (count + 1) * 4 + i * 4, 4) & 0x3FFFFF) * 512;
            if (at < m_main.size() && m_main.size() - at >= 512)
                visit(std::string_view(m_main).substr(at, 512));
        }
    }

    void TakeChar(std::string_view list, CharRun& run)
    {
        CharFormat& f = run.format;
        for (const Modifier& m : Modifiers(list)) {
            switch (m.code) {
            case 0x0835: f.bold = Toggle(m.operand); break;
            case 0x0836: f.italic = Toggle(m.operand); break;
            case 0x0837:
            case 0x2A53: f.strike = Toggle(m.operand); break;
            case 0x2A3E: f.underline = m.operand[0] != 0; break;
            case 0x4A43: f.sizeHalfPoints = std::clamp<int>(Word(m.operand, 0, 2), 2, 3276); break;
            case 0x2A42:
                f.color = static_cast<uint8_t>(m.operand[0]) < std::size(kColors)
                              ? kColors[static_cast<uint8_t>(m.operand[0])]
                              : kAutoColor;
                break;
            case 0x6870:
                f.color = static_cast<uint8_t>(m.operand[3]) == 0xFF
                              ? kAutoColor
                              : RGB(static_cast<uint8_t>(m.operand[0]), static_cast<uint8_t>(m.operand[1]),
                                    static_cast<uint8_t>(m.operand[2]));
                break;
            case 0x4A4F:
            case 0x4A5E: {
                const uint32_t font = Word(m.operand, 0, 2);
                if (font < m_fonts.size() && !m_fonts[font].empty())
                    f.font = m_fonts[font];
                break;
            }
            case 0x2A48: f.baseline = m.operand[0] == 1 ? 1 : m.operand[0] == 2 ? -1 : 0; break;
            case 0x6A03: run.picture = Word(m.operand, 0, 4); break;
            default: break;
            }
        }
    }

    void TakeParagraph(std::string_view list, ParagraphRun& run)
    {
        ParagraphFormat& p = run.format;
        for (const Modifier& m : Modifiers(list)) {
            switch (m.code) {
            case 0x2403:
            case 0x2461: {
                static constexpr Align kAligns[] = {Align::Left, Align::Center, Align::Right, Align::Justify};
                p.align = kAligns[std::min<int>(static_cast<uint8_t>(m.operand[0]), 3)];
                break;
            }
            case 0x840F:
            case 0x845E: p.leftIndent = Signed(m.operand); break;
            case 0x840E:
            case 0x845D: p.rightIndent = Signed(m.operand); break;
            case 0x8411:
            case 0x8460: p.firstIndent = Signed(m.operand); break;
            case 0xA413: p.spaceBefore = static_cast<int>(Word(m.operand, 0, 2)); break;
            case 0xA414: p.spaceAfter = static_cast<int>(Word(m.operand, 0, 2)); break;
            case 0x6412:
                // Proportional spacing only: 240 is one line.
                if (Word(m.operand, 2, 2) == 1 && Signed(m.operand) > 0)
                    p.lineSpacing = (Signed(m.operand) * 100 + 120) / 240;
                break;
            case 0x2416: run.inTable = m.operand[0] != 0; break;
            case 0x2417: run.rowEnd = m.operand[0] != 0; break;
            case 0xD608: {
                // The cells' edges, from the row's left edge.
                const auto cells = static_cast<uint8_t>(m.operand.size() > 1 ? m.operand[1] : 0);
                run.cells.clear();
                for (uint32_t i = 0; i <= cells && 2 + (i + 1) * 2 <= m.operand.size(); ++i)
                    run.cells.push_back(Signed(m.operand.substr(2 + i * 2)));
                break;
            }
            default: break;
            }
        }
    }

    // The runs are sorted by their start: the one that holds the offset, if any.
    template <class Run>
    static const Run* RunAt(const std::vector<Run>& runs, uint32_t offset)
    {
        const auto after = std::ranges::upper_bound(runs, offset, {}, &Run::start);
        if (after == runs.begin())
            return nullptr;
        const Run& run = *std::prev(after);
        return offset < run.end ? &run : nullptr;
    }

    // Characters [from, to) of the text with their file offsets.
    void ForEachCharacter(uint32_t from, uint32_t to, auto visit) const
    {
        for (const Piece& piece : m_pieces) {
            for (uint32_t cp = std::max(from, piece.cpStart); cp < std::min(to, piece.cpEnd); ++cp) {
                const uint32_t offset = piece.offset + (cp - piece.cpStart) * (piece.compressed ? 1 : 2);
                if (offset >= m_main.size())
                    return;
                wchar_t c;
                if (piece.compressed) {
                    const char byte = m_main[offset];
                    MultiByteToWideChar(1252, 0, &byte, 1, &c, 1);
                } else {
                    c = static_cast<wchar_t>(Word(m_main, offset, 2));
                }
                visit(c, offset);
            }
        }
    }

    void Fill(Document& into, StoryId id, uint32_t from, uint32_t to)
    {
        Story& story = into.story(id);
        struct OpenField {
            Field field;
            bool separated = false;
        };
        std::vector<OpenField> fields;
        std::vector<int> rowCells;
        const auto add = [&](wchar_t c, const CharFormat& format) {
            story.text += c;
            story.formats.push_back(into.Intern(format));
        };
        ForEachCharacter(from, to, [&](wchar_t c, uint32_t offset) {
            const CharRun* run = RunAt(m_chars, offset);
            const CharFormat& format = run ? run->format : m_base;
            const ParagraphRun* paragraph = RunAt(m_paragraphs, offset);
            // The instruction of a field is not shown.
            if (!fields.empty() && !fields.back().separated && c != 0x13 && c != 0x14 && c != 0x15) {
                fields.back().field.data += c;
                return;
            }
            switch (c) {
            case 0x13: fields.push_back({Field{.start = story.Length()}}); return;
            case 0x14:
                if (!fields.empty()) {
                    fields.back().separated = true;
                    fields.back().field.start = story.Length();
                }
                return;
            case 0x15:
                if (!fields.empty()) {
                    CloseField(into, story, fields.back().field);
                    fields.pop_back();
                }
                return;
            case 0x0D:
            case 0x07: {
                if (c == 0x07 && !(paragraph && paragraph->rowEnd)) {
                    add(ch::CellEnd, format);
                    return;
                }
                ParagraphFormat shown = paragraph ? paragraph->format : ParagraphFormat();
                if (c == 0x07) {
                    // The row's last cell mark stands before its end.
                    if (!story.text.empty() && story.text.back() == ch::CellEnd) {
                        story.text.pop_back();
                        story.formats.pop_back();
                    }
                    for (size_t i = 1; i < paragraph->cells.size(); ++i) {
                        const int right = paragraph->cells[i] - paragraph->cells.front();
                        shown.cellRight.push_back(
                            std::max(right, shown.cellRight.empty() ? 1 : shown.cellRight.back() + 1));
                    }
                    if (shown.cellRight.empty())
                        shown.cellRight = {2880};
                } else if (paragraph && paragraph->inTable) {
                    add(ch::LineBreak, format); // a cell's paragraphs are lines of its part of the row
                    return;
                }
                story.paragraphs.back() = shown;
                add(ch::Paragraph, format);
                story.paragraphs.emplace_back();
                story.paragraphStarts.push_back(story.Length());
                return;
            }
            case 0x0B: add(ch::LineBreak, format); return;
            case 0x0C: add(ch::PageBreak, format); return;
            case 0x1E: add(L'-', format); return;
            case 0x01:
                if (run && AddPicture(into, *run))
                    add(ch::Object, [&] {
                        CharFormat shown = format;
                        shown.object = static_cast<int>(into.pictures().size()) - 1;
                        return shown;
                    }());
                return;
            default:
                if (c == L'\t' || c >= 0x20)
                    add(c, format);
            }
        });
        // The text ends with its last paragraph's mark, which the model does not keep.
        if (story.ParagraphCount() > 1 && story.text.size() == static_cast<size_t>(story.paragraphStarts.back())) {
            story.text.pop_back();
            story.formats.pop_back();
            story.paragraphs.pop_back();
            story.paragraphStarts.pop_back();
        }
    }

    static void CloseField(Document& into, Story& story, Field field)
    {
        field.end = std::max(field.start, story.Length());
        TakeInstruction(field, std::wstring(field.data));
        field.id = into.NewFieldId();
        story.fields.push_back(field);
    }

    // An inline picture: its description in the data stream holds its size and, among its drawing records, the
    // picture's own file.
    bool AddPicture(Document& into, const CharRun& run)
    {
        if (run.picture >= m_data.size() || m_data.size() - run.picture < 0x44)
            return false;
        const uint32_t length =
            std::min<uint32_t>(Word(m_data, run.picture, 4), static_cast<uint32_t>(m_data.size() - run.picture));
        const std::string_view description = std::string_view(m_data).substr(run.picture, length);
        Picture picture;
        size_t at = description.find("\x89PNG\r\n\x1A\n");
        size_t end = std::string_view::npos;
        if (at != std::string_view::npos) {
            const size_t last = description.find("IEND", at);
            end = last == std::string_view::npos ? last : last + 8;
        } else if ((at = description.find("\xFF\xD8\xFF")) != std::string_view::npos) {
            const size_t last = description.find("\xFF\xD9", at);
            end = last == std::string_view::npos ? last : last + 2;
        }
        if (end == std::string_view::npos || end > description.size())
            return false;
        picture.bytes = std::string(description.substr(at, end - at));
        if (!ReadPictureSize(picture.bytes, picture.kind, picture.pixelWidth, picture.pixelHeight))
            return false;
        picture.width = picture.pixelWidth * 15;
        picture.height = picture.pixelHeight * 15;
        const int shownWidth = static_cast<int16_t>(Word(description, 0x1C, 2)) * Word(description, 0x20, 2) / 1000;
        const int shownHeight = static_cast<int16_t>(Word(description, 0x1E, 2)) * Word(description, 0x22, 2) / 1000;
        if (shownWidth > 0 && shownHeight > 0) {
            picture.scaleX = std::clamp(shownWidth * 100 / std::max(picture.width, 1), 10, 250);
            picture.scaleY = std::clamp(shownHeight * 100 / std::max(picture.height, 1), 10, 250);
        }
        into.AddPicture(std::move(picture));
        return true;
    }

    // The header stories: after six of notes' separators, six a section (even and odd header, even and odd footer,
    // first header, first footer); the first section's odd ones are the document's.
    void ReadHeaderFooter(Document& into, uint32_t start, uint32_t length)
    {
        const std::string_view plc = TablePart(11);
        if (length == 0 || plc.size() < 4 * 11)
            return;
        const auto edge = [&](size_t i) { return start + Word(plc, i * 4, 4); };
        for (const auto& [index, story] : {std::pair{7, StoryId::Header}, {9, StoryId::Footer}}) {
            if (edge(index) < edge(index + 1) && edge(index + 1) <= start + length)
                Fill(into, story, edge(index), edge(index + 1));
            into.headerFooter = into.headerFooter || into.story(story).Length() > 0;
        }
    }

    std::string m_main;
    std::string m_table;
    std::string m_data;
    std::vector<Piece> m_pieces;
    std::vector<std::wstring> m_fonts;
    std::vector<CharRun> m_chars;
    std::vector<ParagraphRun> m_paragraphs;
    CharFormat m_base;
};

} // namespace

bool ReadBinaryDocument(std::string_view file, Document& into)
{
    return BinaryReader().Read(file, into);
}

} // namespace kz::wp
