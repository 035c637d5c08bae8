#pragma once

#include <cstdint>
#include <string_view>

namespace kz {

// Where the last section of a Windows program ends in its file, going by the file's first bytes. 0 for anything else.
uint64_t ProgramSize(std::string_view start);

} // namespace kz
