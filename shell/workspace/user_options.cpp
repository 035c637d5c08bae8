/*
 * Keeps a few blocks of user data, each under a small key, in one file beside the target file. The
 * file is a begin marker, a header with a directory of the blocks, their data in the same order,
 * and an end marker. Read and Write load and check the whole file through Parse, and Write puts it
 * back whole through Serialize, so nothing is cached between calls.
 */
#include "shell/workspace/user_options.h"

#include "kz/shared/memory.h"
#include "support/bytes.h"
#include "support/file.h"
#include "support/profile.h"

namespace kz {
namespace {

constexpr std::string_view kBeginMarker = "ORLWICK_KORVANE_USEROPTIONS_BEGIN";
constexpr std::string_view kEndMarker = "ORLWICK_KORVANE_USEROPTIONS_END";
constexpr int kMaxKey = 3;

struct DirectoryEntry {
    uint16_t key;
    uint16_t tag;
    int32_t size;
};
// Entries are read and written as raw memory, so padding would change the file format.
static_assert(sizeof(DirectoryEntry) == 8);

struct Block {
    uint16_t key;
    uint16_t tag;
    std::string data;
};
using Blocks = std::vector<Block>;

// Covers the two numbers and the directory but not the marker: for two blocks, 8 + 2 * 8 = 24.
int32_t HeaderSize(size_t count)
{
    return static_cast<int32_t>(2 * sizeof(int32_t) + count * sizeof(DirectoryEntry));
}

std::optional<Blocks> Parse(std::string_view bytes)
{
    ByteReader reader(bytes);
    if (reader.GetBytes(kBeginMarker.size()) != kBeginMarker)
        return std::nullopt;
    const auto headerSize = reader.Get<int32_t>();
    const auto count = reader.Get<int32_t>();
    // The count is checked before the directory is allocated, so a damaged number cannot ask for a
    // huge vector.
    if (count < 0 || count > kMaxKey || headerSize != HeaderSize(count))
        return std::nullopt;

    std::vector<DirectoryEntry> directory(count);
    for (DirectoryEntry& entry : directory)
        entry = reader.Get<DirectoryEntry>();
    Blocks blocks;
    for (const DirectoryEntry& entry : directory)
        blocks.push_back({entry.key, entry.tag, std::string(reader.GetBytes(static_cast<uint32_t>(entry.size)))});

    // Whatever follows the last block must be exactly the end marker, so extra bytes make the file
    // invalid as well. Read errors from the steps above are gathered here through Failed.
    if (reader.GetBytes(reader.Remaining()) != kEndMarker || reader.Failed())
        return std::nullopt;
    return blocks;
}

std::string Serialize(const Blocks& blocks)
{
    ByteWriter writer;
    writer.PutBytes(kBeginMarker);
    writer.Put(HeaderSize(blocks.size()));
    writer.Put(static_cast<int32_t>(blocks.size()));
    for (const Block& block : blocks)
        writer.Put(DirectoryEntry{block.key, block.tag, static_cast<int32_t>(block.data.size())});
    for (const Block& block : blocks)
        writer.PutBytes(block.data);
    writer.PutBytes(kEndMarker);
    return writer.Bytes();
}

// A missing file has no blocks.
std::optional<Blocks> Load(const std::wstring& path)
{
    if (!FileExists(path))
        return Blocks();
    std::string bytes;
    return SUCCEEDED(LoadFile(path, bytes)) ? Parse(bytes) : std::nullopt;
}

} // namespace

std::wstring CQN_UserOptions::PathFor(const std::wstring& targetPath)
{
    const size_t dot = targetPath.rfind(L'.');
    if (dot == std::wstring::npos)
        return {};
    const std::wstring user = ReadProfileText(L"kz", L"UserOptionFileExt");
    // For "C:\w\a.kzt" this gives "C:\w\a.usr.opt", or "C:\w\a_ann.usr.opt" when the profile names
    // "ann".
    return targetPath.substr(0, dot) + (user.empty() ? L"" : L"_" + user) + L".usr.opt";
}

int CQN_UserOptions::Read(uint16_t key, void** buffer)
{
    *buffer = nullptr;
    // Reading leaves at least the empty file behind, as writing does.
    if (!m_path.empty() && !FileExists(m_path)) {
        SaveFile(m_path, Serialize({}));
        return 0;
    }
    // A damaged file, a missing key and an empty block look the same to the caller: 0 and a null
    // buffer. Otherwise the new buffer passes to the caller, as nothing here keeps it.
    const Blocks blocks = Load(m_path).value_or(Blocks());
    const auto block = std::ranges::find(blocks, key, &Block::key);
    if (block == blocks.end() || block->data.empty())
        return 0;
    *buffer = shr_New(block->data.size());
    return static_cast<int>(block->data.copy(static_cast<char*>(*buffer), block->data.size()));
}

BOOL CQN_UserOptions::Write(uint16_t key, uint16_t tag, int size, const void* data)
{
    if (key < 1 || key > kMaxKey || m_path.empty())
        return FALSE;
    std::optional<Blocks> blocks = Load(m_path);
    if (!blocks)
        return FALSE;

    // Null data or a size that is not positive stores an empty block under the key instead of
    // removing it.
    Block written{key, tag, data && size > 0 ? std::string(static_cast<const char*>(data), size) : std::string()};
    if (const auto block = std::ranges::find(*blocks, key, &Block::key); block != blocks->end())
        *block = std::move(written);
    else
        blocks->push_back(std::move(written));
    // Parse limits the number of blocks but not their keys, so a file with three other keys would
    // grow to four here. It is then refused before saving and stays unchanged.
    return blocks->size() <= kMaxKey && SUCCEEDED(SaveFile(m_path, Serialize(*blocks)));
}

} // namespace kz
