/*
 * Frames the data that a target's user options hold: a fixed header with name, record count and
 * data size, then the data itself. To write, fill a ByteWriter, wrap it with WithBlockHeader and
 * pass the result to WriteOptionsBlock. To read, pass what ReadOptionsBlock returns to OpenBlock
 * and go on with the reader it gives.
 */
#include "scripteditor/breakpoints/options_block.h"

#include "kz/shell/target.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr uint16_t kVersion = 1;
// 65535 / 2 - 1 = 32766 characters. With the terminator they take 65534 bytes, which the 16-bit
// length can still hold.
constexpr size_t kLongestText = UINT16_MAX / sizeof(wchar_t) - 1;

// Put and read whole, so its layout is the stored format: 64 * 2 + 4 + 4 = 136 bytes.
struct BlockHeader {
    wchar_t name[64];
    uint32_t records;
    uint32_t dataSize;
};
static_assert(sizeof(BlockHeader) == 136);

} // namespace

std::string ReadOptionsBlock(IQN_UserOptions* store, OptionsKey key)
{
    void* buffer = nullptr;
    const int size = store ? store->Read(static_cast<uint16_t>(key), &buffer) : 0;
    const SharedBlock<char> block(static_cast<char*>(buffer));
    return block && size > 0 ? std::string(block.get(), size) : std::string();
}

bool WriteOptionsBlock(IQN_UserOptions* store, OptionsKey key, const std::string& block)
{
    return store && store->Write(static_cast<uint16_t>(key), kVersion, static_cast<int>(block.size()), block.data());
}

std::string WithBlockHeader(std::wstring_view name, uint32_t records, const ByteWriter& data)
{
    BlockHeader header{{}, records, static_cast<uint32_t>(data.Bytes().size())};
    CopyText(header.name, name);
    ByteWriter block;
    block.Put(header);
    return block.Bytes() + data.Bytes();
}

BlockContent OpenBlock(std::string_view block)
{
    ByteReader reader(block);
    const auto header = reader.Get<BlockHeader>();
    // A header that promises 500 bytes when 300 are left gives a reader over 300.
    return {header.records, ByteReader(reader.GetBytes(std::min<size_t>(header.dataSize, reader.Remaining())))};
}

void PutCountedText(ByteWriter& writer, std::wstring_view text)
{
    const std::string bytes = Encode(std::wstring(text.substr(0, kLongestText)) + L'\0', Encoding::Utf16LE);
    writer.Put(static_cast<uint16_t>(bytes.size()));
    writer.PutBytes(bytes);
}

std::wstring GetCountedText(ByteReader& reader)
{
    // c_str() ends the text at its first null character, which drops the stored terminator.
    return Decode(reader.GetBytes(reader.Get<uint16_t>()), Encoding::Utf16LE).c_str();
}

} // namespace kz
