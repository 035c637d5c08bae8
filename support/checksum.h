#pragma once

#include <cstdint>
#include <string_view>

namespace kz {

// CRC-32, as a library keeps for each entry's data.
uint32_t Crc32(std::string_view bytes);

} // namespace kz
