#include "support/checksum.h"

#include <array>
#include <cstring>

namespace kz {
namespace {

// CRC-32, sixteen bytes at a time: table k gives a byte's remainder followed by k zero bytes.
constexpr size_t kSlices = 16;
constexpr auto kCrcTables = [] {
    std::array<std::array<uint32_t, 256>, kSlices> tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte;
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
            table[byte] = crc;
        }
    }
    return tables;
}();

} // namespace

uint32_t Crc32(std::string_view bytes)
{
    uint32_t crc = ~0u;
    for (; bytes.size() >= kSlices; bytes.remove_prefix(kSlices)) {
        uint32_t words[kSlices / sizeof(uint32_t)];
        memcpy(words, bytes.data(), sizeof words);
        words[0] ^= crc;
        crc = 0;
        for (size_t word = 0; word < std::size(words); ++word) {
            // The first byte of the block is the one followed by the most bytes.
            const size_t last = kSlices - 1 - word * sizeof(uint32_t);
            crc ^= kCrcTables[last][words[word] & 0xFF] ^ kCrcTables[last - 1][(words[word] >> 8) & 0xFF]
                   ^ kCrcTables[last - 2][(words[word] >> 16) & 0xFF] ^ kCrcTables[last - 3][words[word] >> 24];
        }
    }
    for (const unsigned char byte : bytes)
        crc = kCrcTables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace kz
