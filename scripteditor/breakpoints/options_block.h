#pragma once

// What the breakpoint block and the watch block of a target's user options have in common.

#include "support/bytes.h"

namespace kz {

struct IQN_UserOptions;

enum class OptionsKey : uint16_t { Breakpoints = 1, Watches = 2 };

// Empty when there is no store or no such block.
std::string ReadOptionsBlock(IQN_UserOptions* store, OptionsKey key);
bool WriteOptionsBlock(IQN_UserOptions* store, OptionsKey key, const std::string& block);

std::string WithBlockHeader(std::wstring_view name, uint32_t records, const ByteWriter& data);

struct BlockContent {
    uint32_t records;
    ByteReader data; // no longer than the block really is
};

BlockContent OpenBlock(std::string_view block);

// A 16-bit byte length and the text with its terminator.
void PutCountedText(ByteWriter& writer, std::wstring_view text);
std::wstring GetCountedText(ByteReader& reader);

} // namespace kz
