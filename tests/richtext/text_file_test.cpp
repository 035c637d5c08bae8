// Text files line by line in both widths, and 8-bit text written into files of every encoding.

#include "richtext/text_file.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using rtc::CTextFileRead;
using rtc::CTextFileWrite;
using rtc::TextEncoding;

template <typename Line>
std::vector<Line> Lines(const std::wstring& path)
{
    CTextFileRead reader(path);
    std::vector<Line> lines;
    for (Line line; reader.ReadLine(line);)
        lines.push_back(line);
    return lines;
}

TEST(RichTextFiles, LinesEndAtEveryKindOfBreakInBothWidths)
{
    const ScratchFolder scratch;
    using Wide = std::vector<std::wstring>;
    using Narrow = std::vector<std::string>;
    // CR LF, a lone CR and a lone LF end one line each; LF CR ends two; a final break leaves an empty last line.
    const std::wstring ansi = scratch.Write(L"ansi.txt", std::string("a\r\nb\rc\nd\n\re\0f\r\n", 15));
    EXPECT_EQ(Lines<std::wstring>(ansi), (Wide{L"a", L"b", L"c", L"d", L"", L"e f", L""}));
    EXPECT_EQ(Lines<std::string>(ansi), (Narrow{"a", "b", "c", "d", "", "e f", ""}));
    // The other width goes through the code page: an 8-bit line of a UTF-8 file, a wide line of an 8-bit one.
    const std::wstring utf8 = scratch.Write(L"utf8.txt", "\xEF\xBB\xBF"
                                                         "caf\xC3\xA9\r\nend");
    EXPECT_EQ(Lines<std::wstring>(utf8), (Wide{L"caf\u00e9", L"end"}));
    EXPECT_EQ(Lines<std::string>(utf8), (Narrow{"caf\xE9", "end"}));
    EXPECT_EQ(Lines<std::wstring>(scratch.Write(L"e9.txt", "caf\xE9")), (Wide{L"caf\u00e9"}));
    EXPECT_EQ(Lines<std::string>(scratch.Write(L"be.txt", std::string("\xFE\xFF\0x\0\n\0y", 8))), (Narrow{"x", "y"}));
    EXPECT_TRUE(Lines<std::string>(scratch.Path(L"missing.txt")).empty());

    CTextFileRead reader(ansi);
    std::string all;
    ASSERT_TRUE(reader.ReadAll(all, "|"));
    EXPECT_EQ(all, "a|b|c|d||e f|");
    CTextFileRead none(scratch.Path(L"missing.txt"));
    EXPECT_FALSE(none.ReadAll(all, "|"));
}

TEST(RichTextFiles, EightBitTextIsWrittenInTheFilesEncoding)
{
    const ScratchFolder scratch;
    struct Case {
        TextEncoding encoding;
        std::string bytes;
    };
    for (const Case& each : {Case{TextEncoding::Ansi, "caf\xE9!"},
                             Case{TextEncoding::Utf8, "\xEF\xBB\xBF"
                                                      "caf\xC3\xA9!"},
                             Case{TextEncoding::Utf16BE, std::string("\xFE\xFF\0c\0a\0f\0\xE9\0!", 12)},
                             Case{TextEncoding::Utf16LE, std::string("\xFF\xFE"
                                                                     "c\0a\0f\0\xE9\0!\0",
                                                                     12)}}) {
        const std::wstring path = scratch.Path(L"out.txt");
        {
            CTextFileWrite writer(path, each.encoding);
            ASSERT_TRUE(writer.IsOpen());
            EXPECT_TRUE(writer.Write(std::string("caf\xE9")));
            EXPECT_TRUE(writer.Write('!'));
        }
        EXPECT_EQ(scratch.Read(L"out.txt"), each.bytes) << static_cast<int>(each.encoding);
    }
    // A folder that is not there: the writer is not open and makes nothing.
    CTextFileWrite lost(scratch.Path(L"no such folder\\out.txt"), TextEncoding::Utf8);
    EXPECT_FALSE(lost.IsOpen());
    EXPECT_FALSE(lost.Write(L"x"));
    EXPECT_FALSE(lost.Close());
    EXPECT_EQ(GetFileAttributesW(scratch.Path(L"no such folder").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace kz::test
