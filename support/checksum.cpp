#include "support/checksum.h"

#include <array>
#include <cstring>

namespace kz {
namespace {

// CRC-32, four bytes at a time.
constexpr auto kCrcTables = [] {
    std::array<std::array<uint32_t, 256>, 4> tables{};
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
    for (uint32_t word; bytes.size() >= sizeof word; bytes.remove_prefix(sizeof word)) {
        memcpy(&word, bytes.data(), sizeof word);
        word ^= crc;
        crc = kCrcTables[3][word & 0xFF] ^ kCrcTables[2][(word >> 8) & 0xFF] ^ kCrcTables[1][(word >> 16) & 0xFF]
              ^ kCrcTables[0][word >> 24];
    }
    for (const unsigned char byte : bytes)
        crc = kCrcTables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace kz
