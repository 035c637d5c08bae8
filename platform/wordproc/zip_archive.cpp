// A small inflater (stored, fixed and dynamic Huffman blocks), a reader of a zip archive's central directory and a
// writer of stored archives.

#include "platform/wordproc/zip_archive.h"

#include <array>
#include <cstdint>

namespace kz::wp {

namespace {

// Longest code length accepted. It sizes the per-length tables in Huffman, so no length passed to
// Build may exceed it.
constexpr int kMaxBits = 15;
// Beyond this a member is taken as damaged rather than unpacked.
constexpr uint32_t kMostMemberSize = 256u << 20;

// Takes bits from the lowest bit of each byte upwards. It keeps only a view, so the data must
// outlive the reader.
class BitReader {
public:
    explicit BitReader(std::string_view data) : m_data(data) {}

    // Nothing once the data ends.
    std::optional<unsigned> Bits(int count)
    {
        // The first bit read becomes the lowest: bits 1, 0, 1 give 5. A count of 0 yields 0
        // without touching the data, which InflateBlock relies on for codes without extra bits.
        unsigned value = 0;
        for (int i = 0; i < count; ++i) {
            if (m_bit == 0) {
                if (m_at >= m_data.size())
                    return std::nullopt;
                m_byte = static_cast<uint8_t>(m_data[m_at++]);
            }
            value |= ((m_byte >> m_bit) & 1u) << i;
            m_bit = (m_bit + 1) & 7;
        }
        return value;
    }

    // m_at already points past the byte being read, so clearing the bit position is enough to drop
    // its remaining bits.
    void AlignToByte() { m_bit = 0; }

    // Ignores the bit position, so AlignToByte must come first.
    std::optional<std::string_view> Bytes(size_t count)
    {
        // Comparing with what is left, instead of adding count to m_at, cannot overflow.
        if (m_data.size() - m_at < count)
            return std::nullopt;
        const std::string_view taken = m_data.substr(m_at, count);
        m_at += count;
        return taken;
    }

private:
    std::string_view m_data;
    size_t m_at = 0;
    uint8_t m_byte = 0;
    int m_bit = 0;
};

// A canonical code: how many codes each length has, and the symbols in code order.
struct Huffman {
    std::array<uint16_t, kMaxBits + 1> counts{};
    // Large enough for the biggest alphabet used here, the 288 literal and length symbols of the
    // fixed code.
    std::array<uint16_t, 320> symbols{};

    // False for a set of lengths that is over-subscribed.
    bool Build(const uint8_t* lengths, int count)
    {
        counts.fill(0);
        for (int i = 0; i < count; ++i)
            ++counts[lengths[i]];
        // Length 0 marks a symbol that has no code.
        counts[0] = 0;
        // Codes still free at the current length: each free one splits into two at the next. Three
        // codes of length 1 leave 2 - 3 = -1 and are refused. An incomplete set passes, and Decode
        // fails on its unassigned patterns.
        int left = 1;
        for (int length = 1; length <= kMaxBits; ++length) {
            left = left * 2 - counts[length];
            if (left < 0)
                return false;
        }
        // Start of each length's run in symbols. Equal lengths keep symbol order, as a canonical
        // code demands: lengths 2, 1, 3, 3 for symbols 0 to 3 give the order 1, 0, 2, 3. The loop
        // also writes one entry past the longest length, hence the extra slot.
        std::array<uint16_t, kMaxBits + 2> offsets{};
        for (int length = 1; length <= kMaxBits; ++length)
            offsets[length + 1] = static_cast<uint16_t>(offsets[length] + counts[length]);
        for (int i = 0; i < count; ++i)
            if (lengths[i])
                symbols[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
        return true;
    }

    // Walks the lengths, with first as the lowest code of the current length and index as its
    // place in symbols. With lengths 2, 1, 3, 3, the bits 1, 1, 0 pass lengths 1 and 2, reach code
    // 6 with first 6 and index 2, and give symbol 2.
    std::optional<int> Decode(BitReader& bits) const
    {
        int code = 0;
        int first = 0;
        int index = 0;
        for (int length = 1; length <= kMaxBits; ++length) {
            const auto bit = bits.Bits(1);
            if (!bit)
                return std::nullopt;
            code |= static_cast<int>(*bit);
            const int count = counts[length];
            if (code - first < count)
                return symbols[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return std::nullopt;
    }
};

// Indexed by symbol minus 257; the value of the extra bits is added to the base. Symbol 266 has
// base 13 and one extra bit, so it means a length of 13 or 14.
constexpr uint16_t kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Works like the length tables, indexed by the distance symbol itself. Symbol 29 reaches furthest:
// 24577 plus 13 extra bits, at most 32768.
constexpr uint16_t kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Appends one compressed block to out and returns true at its end symbol, 256. out doubles as the
// history for copies, so it must still hold what earlier blocks produced.
bool InflateBlock(BitReader& bits, const Huffman& literals, const Huffman& distances, std::string& out, size_t limit)
{
    for (;;) {
        const auto symbol = literals.Decode(bits);
        if (!symbol)
            return false;
        if (*symbol < 256) {
            if (out.size() >= limit)
                return false;
            out += static_cast<char>(*symbol);
            continue;
        }
        if (*symbol == 256)
            return true;
        const int lengthCode = *symbol - 257;
        // The fixed code also assigns symbols 286 and 287, which stand for no length and would run
        // past the tables.
        if (lengthCode >= 29)
            return false;
        // The order of reads is the stream's order: length extra bits, distance code, distance
        // extra bits.
        const auto lengthExtra = bits.Bits(kLengthExtra[lengthCode]);
        const auto distanceCode = distances.Decode(bits);
        if (!lengthExtra || !distanceCode || *distanceCode >= 30)
            return false;
        const auto distanceExtra = bits.Bits(kDistanceExtra[*distanceCode]);
        if (!distanceExtra)
            return false;
        const size_t length = kLengthBase[lengthCode] + *lengthExtra;
        const size_t distance = kDistanceBase[*distanceCode] + *distanceExtra;
        // A copy may not start before the output or push it over the limit. After "ab", distance 2
        // and length 5 append "ababa", reading characters the copy itself has just written.
        if (distance > out.size() || out.size() + length > limit)
            return false;
        // Byte by byte: a copy may overlap what it writes.
        for (size_t i = 0, from = out.size() - distance; i < length; ++i)
            out += out[from + i];
    }
}

bool FixedCodes(Huffman& literals, Huffman& distances)
{
    uint8_t lengths[288];
    // Symbols 286 and 287 never occur in valid data but need lengths here, because they take part
    // in the numbering of the 8-bit codes.
    for (int i = 0; i < 288; ++i)
        lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    uint8_t distanceLengths[30];
    // 30 of the 32 possible 5-bit codes are assigned; the other two patterns fail in Decode.
    std::fill(std::begin(distanceLengths), std::end(distanceLengths), uint8_t{5});
    return literals.Build(lengths, 288) && distances.Build(distanceLengths, 30);
}

// Reads a block's own codes in two stages: a small code for code lengths first, then with it the
// lengths of the literal and distance codes.
bool DynamicCodes(BitReader& bits, Huffman& literals, Huffman& distances)
{
    const auto literalCount = bits.Bits(5);
    const auto distanceCount = bits.Bits(5);
    const auto codeCount = bits.Bits(4);
    if (!literalCount || !distanceCount || !codeCount)
        return false;
    const int nLiterals = static_cast<int>(*literalCount) + 257;
    const int nDistances = static_cast<int>(*distanceCount) + 1;
    if (nLiterals > 286 || nDistances > 30)
        return false;
    // Lengths arrive in this order, so a block can leave out the last ones, which stay 0. The
    // 4-bit count plus 4 is at most 19, the size of the table.
    constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8_t codeLengths[19] = {};
    for (unsigned i = 0; i < *codeCount + 4; ++i) {
        const auto length = bits.Bits(3);
        if (!length)
            return false;
        codeLengths[kOrder[i]] = static_cast<uint8_t>(*length);
    }
    Huffman lengthCode;
    if (!lengthCode.Build(codeLengths, 19))
        return false;
    // Both sets share one array because a repeat may run from the literal lengths on into the
    // distance lengths.
    uint8_t lengths[286 + 30] = {};
    for (int at = 0; at < nLiterals + nDistances;) {
        const auto symbol = lengthCode.Decode(bits);
        if (!symbol)
            return false;
        if (*symbol < 16) {
            lengths[at++] = static_cast<uint8_t>(*symbol);
            continue;
        }
        uint8_t repeated = 0;
        std::optional<unsigned> times;
        // Symbol 16 repeats the previous length 3 to 6 times, so it cannot come first. Symbol 17
        // writes 3 to 10 zeros and symbol 18 writes 11 to 138.
        if (*symbol == 16) {
            if (at == 0)
                return false;
            repeated = lengths[at - 1];
            times = bits.Bits(2);
            times = times ? std::optional<unsigned>(*times + 3) : std::nullopt;
        } else if (*symbol == 17) {
            times = bits.Bits(3);
            times = times ? std::optional<unsigned>(*times + 3) : std::nullopt;
        } else {
            times = bits.Bits(7);
            times = times ? std::optional<unsigned>(*times + 11) : std::nullopt;
        }
        if (!times || at + static_cast<int>(*times) > nLiterals + nDistances)
            return false;
        for (unsigned i = 0; i < *times; ++i)
            lengths[at++] = repeated;
    }
    if (lengths[256] == 0)
        return false; // no end of block
    return literals.Build(lengths, nLiterals) && distances.Build(lengths + nLiterals, nDistances);
}

// Reads a little-endian number of up to 4 bytes. There is no bounds check, so callers make sure
// that the bytes exist.
uint32_t Word(std::string_view data, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(data[at + static_cast<size_t>(i)]);
    return value;
}

void PutWord(std::string& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t Crc32(std::string_view data)
{
    // Built once, on the first call: entry n is the remainder for the single byte n, letting the
    // loop below take a byte per step instead of a bit.
    static const auto table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

// Writes each member's header and data to out while collecting the matching directory entries,
// since the directory has to follow all the data.
std::string ZipStored(const std::vector<std::pair<std::string, std::string>>& members)
{
    // 1 January 1980, the format's first day.
    constexpr uint32_t kTime = 0;
    // Day in the low 5 bits, month above it, then years since 1980: 1 << 5 | 1 is 0x21.
    constexpr uint32_t kDate = 0x21;
    std::string out;
    std::string directory;
    for (const auto& [name, data] : members) {
        const uint32_t crc = Crc32(data);
        // Taken before the header is written, because the directory entry must point at the
        // header's signature.
        const auto offset = static_cast<uint32_t>(out.size());
        const auto size = static_cast<uint32_t>(data.size());
        const auto nameLength = static_cast<uint32_t>(name.size());
        PutWord(out, 0x04034B50, 4);
        for (const uint32_t word : {20u, 0u, 0u, kTime, kDate})
            PutWord(out, word, 2);
        // Packed and unpacked size are the same, as the data is stored uncompressed.
        for (const uint32_t word : {crc, size, size})
            PutWord(out, word, 4);
        PutWord(out, nameLength, 2);
        PutWord(out, 0, 2);
        out += name;
        out += data;
        PutWord(directory, 0x02014B50, 4);
        for (const uint32_t word : {20u, 20u, 0u, 0u, kTime, kDate})
            PutWord(directory, word, 2);
        for (const uint32_t word : {crc, size, size})
            PutWord(directory, word, 4);
        for (const uint32_t word : {nameLength, 0u, 0u, 0u, 0u})
            PutWord(directory, word, 2);
        PutWord(directory, 0, 4);
        PutWord(directory, offset, 4);
        directory += name;
    }
    // Must be taken before the directory is appended; the end record gives it as the directory's
    // position.
    const auto start = static_cast<uint32_t>(out.size());
    out += directory;
    PutWord(out, 0x06054B50, 4);
    for (const uint32_t word : {0u, 0u, static_cast<uint32_t>(members.size()), static_cast<uint32_t>(members.size())})
        PutWord(out, word, 2);
    PutWord(out, static_cast<uint32_t>(directory.size()), 4);
    PutWord(out, start, 4);
    PutWord(out, 0, 2);
    return out;
}

// Unpacks block after block until one is flagged as last; bytes after that are ignored. Data that
// ends early, is malformed or would exceed limit gives nothing.
std::optional<std::string> Inflate(std::string_view deflated, size_t limit)
{
    BitReader bits(deflated);
    std::string out;
    for (;;) {
        const auto last = bits.Bits(1);
        const auto type = bits.Bits(2);
        if (!last || !type)
            return std::nullopt;
        if (*type == 0) {
            bits.AlignToByte();
            const auto header = bits.Bytes(4);
            if (!header)
                return std::nullopt;
            const uint32_t length = Word(*header, 0, 2);
            // The length is followed by its complement: 5 comes as 0x0005 and 0xFFFA.
            if ((length ^ 0xFFFFu) != Word(*header, 2, 2))
                return std::nullopt;
            const auto stored = bits.Bytes(length);
            if (!stored || out.size() + length > limit)
                return std::nullopt;
            out += *stored;
        } else if (*type == 3) {
            return std::nullopt;
        } else {
            Huffman literals;
            Huffman distances;
            const bool codes = *type == 1 ? FixedCodes(literals, distances) : DynamicCodes(bits, literals, distances);
            if (!codes || !InflateBlock(bits, literals, distances, out, limit))
                return std::nullopt;
        }
        if (*last)
            return out;
    }
}

// Finds a member by its exact name and returns it unpacked. A missing member and a damaged archive
// both give nothing.
std::optional<std::string> ZipMember(std::string_view archive, std::string_view name)
{
    // The end record stands in the last 64 KB, after a comment of its own.
    constexpr size_t kEndSize = 22;
    if (archive.size() < kEndSize)
        return std::nullopt;
    size_t end = std::string_view::npos;
    const size_t lowest = archive.size() > kEndSize + 0xFFFF ? archive.size() - kEndSize - 0xFFFF : 0;
    // Searches backwards, so the signature nearest the end wins. The decrement follows the
    // comparison: for 100 bytes the first position tried is 78 and the last is 0.
    for (size_t at = archive.size() - kEndSize + 1; at-- > lowest;)
        if (Word(archive, at, 4) == 0x06054B50) {
            end = at;
            break;
        }
    if (end == std::string_view::npos)
        return std::nullopt;
    const uint32_t entries = Word(archive, end + 10, 2);
    size_t at = Word(archive, end + 16, 4);
    for (uint32_t i = 0; i < entries; ++i) {
        if (at + 46 > archive.size() || Word(archive, at, 4) != 0x02014B50)
            return std::nullopt;
        const uint32_t method = Word(archive, at + 10, 2);
        const uint32_t packed = Word(archive, at + 20, 4);
        const uint32_t size = Word(archive, at + 24, 4);
        const uint32_t nameLength = Word(archive, at + 28, 2);
        const uint32_t extra = Word(archive, at + 30, 2);
        const uint32_t comment = Word(archive, at + 32, 2);
        const uint32_t local = Word(archive, at + 42, 4);
        if (at + 46 + nameLength > archive.size())
            return std::nullopt;
        if (archive.substr(at + 46, nameLength) == name) {
            if (static_cast<size_t>(local) + 30 > archive.size() || Word(archive, local, 4) != 0x04034B50)
                return std::nullopt;
            // The local header has its own name and extra field lengths, which may differ from the
            // directory's, so the data's start is computed from these.
            const size_t data = local + 30 + Word(archive, local + 26, 2) + Word(archive, local + 28, 2);
            if (data > archive.size() || archive.size() - data < packed)
                return std::nullopt;
            const std::string_view bytes = archive.substr(data, packed);
            if (method == 0)
                return size == packed ? std::optional<std::string>(std::string(bytes)) : std::nullopt;
            if (method != 8 || size > kMostMemberSize)
                return std::nullopt;
            // The declared size serves as the limit, so unpacking stops once the data would exceed
            // it; a shorter result is refused as well.
            auto unpacked = Inflate(bytes, size);
            return unpacked && unpacked->size() == size ? unpacked : std::nullopt;
        }
        // Entries vary in length: 46 fixed bytes, then name, extra field and comment.
        at += 46 + nameLength + extra + comment;
    }
    return std::nullopt;
}

} // namespace kz::wp
