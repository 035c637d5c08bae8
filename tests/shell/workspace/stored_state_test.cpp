// The user options file, the records of open painters, and the names of registry keys.

#include "shell/workspace/key_names.h"
#include "shell/workspace/painter_record.h"
#include "shell/workspace/user_options.h"
#include "support/collections.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using namespace std::string_literals;

// Reads one block as a string. The length comes from Read and not from a terminator, so zero bytes
// inside a block would be kept. A key without a block gives an empty string.
std::string ReadBlock(IQN_UserOptions& options, uint16_t key)
{
    void* buffer = nullptr;
    const int size = options.Read(key, &buffer);
    return std::string(SharedBlock<char>(static_cast<char*>(buffer)).get(), size);
}

TEST(UserOptions, KeepsItsBlocksInTheDocumentedLayout)
{
    const ScratchFolder folder;
    // PathFor turns the target's path into that of its options file: app.kzt gives app.usr.opt.
    const auto options = MakeCom<CQN_UserOptions>(CQN_UserOptions::PathFor(folder.Path(L"app.kzt")));
    EXPECT_EQ(ReadBlock(*options.Get(), 1), "");
    // Even without blocks the file has both markers and a header of two 32-bit numbers: the length
    // of header and table, here 8 for the header alone, and the number of blocks, here 0. The s
    // suffix keeps the zero bytes in the literal.
    EXPECT_EQ(folder.Read(L"app.usr.opt"),
              "ORLWICK_KORVANE_USEROPTIONS_BEGIN\x08\0\0\0\0\0\0\0"s + "ORLWICK_KORVANE_USEROPTIONS_END");
    // The arguments are key, version, size and data. The later write to key 1 replaces this block
    // along with its version and size, and key 4 is refused.
    EXPECT_TRUE(options->Write(1, 7, 1, "a"));
    EXPECT_TRUE(options->Write(2, 1, 2, "xy"));
    EXPECT_TRUE(options->Write(1, 1, 3, "abc"));
    EXPECT_FALSE(options->Write(4, 1, 1, "z"));

    // Each block adds an 8-byte entry of key, version and size, so two blocks give 8 + 2 * 8 = 24,
    // or 0x18. The data follows the table without gaps: three bytes for key 1, then two for key 2.
    EXPECT_EQ(folder.Read(L"app.usr.opt"),
              "ORLWICK_KORVANE_USEROPTIONS_BEGIN\x18\0\0\0\2\0\0\0\1\0\1\0\3\0\0\0\2\0\1\0\2\0\0\0"s
                  + "abcxyORLWICK_KORVANE_USEROPTIONS_END");
    EXPECT_EQ(ReadBlock(*options.Get(), 2), "xy");
    EXPECT_EQ(ReadBlock(*options.Get(), 3), "");

    // It answers only for its identity.
    ComPtr<IUnknown> identity;
    EXPECT_EQ(options->QueryInterface(IID_PPV_ARGS(&identity)), S_OK);
    ComPtr<IQN_UserOptions> again;
    // Even the interface through which the test uses the object is refused, and the out pointer
    // must be left null.
    EXPECT_EQ(options->QueryInterface(IID_PPV_ARGS(&again)), E_NOINTERFACE);
    EXPECT_FALSE(again);
}

TEST(UserOptions, NeitherReadsNorOverwritesADamagedFile)
{
    const ScratchFolder folder;
    const auto options = MakeCom<CQN_UserOptions>(folder.Path(L"app.usr.opt"));
    options->Write(1, 1, 3, "abc");
    const std::string good = folder.Read(L"app.usr.opt");
    const auto with = [&](size_t offset, char value) { return std::string(good).replace(offset, 1, 1, value); };

    // The begin marker takes 33 bytes, so the block count starts at 37 and the only entry at 41,
    // with its size at 45 to 48. The cases are a file cut off within its data, a wrong marker, a
    // count of 5 for one block, a size of 9 for 3 bytes, and a size with its top byte set.
    for (const std::string& damaged : {good.substr(0, 50), with(0, 'x'), with(37, 5), with(45, 9), with(48, '\xFF')}) {
        folder.Write(L"app.usr.opt", damaged);
        // The same object is used for every case, so it must look at the file again on each call
        // and not answer from the block it wrote.
        EXPECT_EQ(ReadBlock(*options.Get(), 1), "");
        EXPECT_FALSE(options->Write(2, 1, 1, "x"));
        EXPECT_EQ(folder.Read(L"app.usr.opt"), damaged);
    }
}

TEST(PainterRecord, SurvivesSeparatorsInItsUrlAndPath)
{
    PainterRecord record{L"window://C:\\a;b\\x.kzl?entry=w", L"C:\\a;b\\x.kzt"};
    record.placement.rcNormalPosition = {1, 2, 3, 4};
    // The placement follows as eleven numbers: the structure's length of 44, flags, show command,
    // two points, and the rectangle as top, left, bottom, right. That is why {1, 2, 3, 4} ends as
    // 2;1;4;3.
    EXPECT_TRUE(record.Format().ends_with(L"x.kzt;44;0;0;0;0;0;0;2;1;4;3"));

    const PainterRecord read = PainterRecord::Parse(record.Format()).value();
    // The parsed forms are compared, so the record may spell the URL differently as long as it
    // means the same.
    EXPECT_EQ(ParseUrl(read.url), ParseUrl(record.url));
    EXPECT_EQ(read.targetPath, record.targetPath);
    EXPECT_TRUE(EqualRect(&read.placement.rcNormalPosition, &record.placement.rcNormalPosition));
    // A placement that breaks off after two numbers makes the whole record invalid.
    EXPECT_FALSE(PainterRecord::Parse(L"window://;x.kzt;44;0"));
}

TEST(PainterRecord, OnlyWhatCanBeOpenedAgainIsKept)
{
    // A target path is needed in any case. A window also needs its entry, while a library or a web
    // page is complete without one, and a kzp URL is not kept even with both.
    const std::tuple<const wchar_t*, const wchar_t*, bool> kCases[] = {
        {L"window://C:\\a.kzl?entry=w_main", L"C:\\a.kzt", true}, {L"window://C:\\a.kzl?entry=w_main", L"", false},
        {L"kzp://C:\\a.kzl?entry=p", L"C:\\a.kzt", false},        {L"library://C:\\a.kzl", L"C:\\a.kzt", true},
        {L"web://C:\\site\\home.htm", L"C:\\a.kzt", true},        {L"window://C:\\a.kzl", L"C:\\a.kzt", false},
    };
    for (const auto& [url, target, kept] : kCases)
        EXPECT_EQ((PainterRecord{url, target}.CanReopen()), kept) << url;
}

TEST(KeyNames, AFileIsFoundWhateverItsDollarSignsMean)
{
    const ScratchFolder folder;
    // In a key name a dollar sign stands for a backslash, so dollar signs that belong to the names
    // make it ambiguous. The search has to find the reading for which a file exists.
    const std::wstring path = folder.Write(L"a$b\\$c\\d$.kzt", "");
    EXPECT_EQ(FindFileForKeyName(KeyNameForPath(path)), path);
    EXPECT_EQ(FindFileForKeyName(KeyNameForPath(folder.Path(L"a$b\\gone.kzt"))), std::nullopt);
}

} // namespace
} // namespace kz::test
