/*
 * Tests the settings store against real files, the current user's registry and an ini file. The
 * key file tests write kKeyFile into a scratch folder, change it through Key objects and compare
 * the result byte for byte, because a flush must alter nothing but what the caller changed. The
 * registry and profile tests call ResetSettings first, since the state they work on is not
 * confined to their scratch folder.
 */
#include "support/file.h"
#include "support/key.h"
#include "support/profile.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using Names = std::vector<std::wstring>;

// The result code is dropped on purpose of brevity: after a failed open the returned Key tests
// false, and callers check that.
Key OpenKeyFile(const std::wstring& path, REGSAM access)
{
    Key key;
    shr_KeyFileOpen(path.c_str(), access, key.Out());
    return key;
}

// In a quoted text the tilde is the escape character: ~" is a quote, ~~ a tilde, ~r and ~n a line
// break. A backslash stands for itself.
constexpr std::string_view kKeyFile = "Korvane keys 1\r\n"
                                      "Unknown = hex:00FF\r\n"
                                      "\"a b\" = \"~\"\xC3\x84~~~r~n\"\r\n"
                                      "\r\n[Targets]\r\n"
                                      "0 = \"..\\app.kzt\"\r\n"
                                      "\r\n[Targets\\Deep]\r\n"
                                      "Count = -3\r\n"
                                      "\r\nend\r\n";

TEST(KeyFile, OpenedForReadingItCanBeChangedAndKeepsUnknownKeys)
{
    const ScratchFolder folder;
    const Key root = OpenKeyFile(folder.Write(L"a.kzw", kKeyFile), KEY_READ);
    EXPECT_EQ(root.Text(L"A B"), L"\"Ä~\r\n");
    EXPECT_EQ(root.Open(L"targets").NumberedTexts(), Names{L"..\\app.kzt"});

    root.Open(L"TARGETS\\deep").SetInt(L"count", -4);
    // Flushing a subkey writes the file of its root, and KEY_READ at the opening did not stop the
    // change.
    EXPECT_EQ(root.Open(L"Targets").Flush(), S_OK);
    EXPECT_EQ(folder.Read(L"a.kzw"), std::string(kKeyFile).replace(kKeyFile.find("-3"), 2, "-4"));
}

TEST(KeyFile, OnlyWriteAccessCreatesTheFile)
{
    const ScratchFolder folder;
    EXPECT_FALSE(OpenKeyFile(folder.Path(L"a.kzt"), KEY_READ));
    EXPECT_TRUE(OpenKeyFile(folder.Path(L"a.kzt"), KEY_WRITE));
    EXPECT_TRUE(OpenKeyFile(folder.Path(L"a.kzt"), KEY_READ));
    // An empty path gives a key with no file behind it, and flushing that succeeds.
    EXPECT_EQ(OpenKeyFile(L"", KEY_WRITE).Flush(), S_OK);
}

TEST(KeyFile, TruncatedOrGarbledFileIsRefusedAndLeftAlone)
{
    std::vector<std::string> damaged;
    // The longest cut still ends in "en", so a file that lacks just its last line break is not
    // counted as damaged here.
    for (size_t length = 1; length < kKeyFile.size() - 2; ++length)
        damaged.emplace_back(kKeyFile.substr(0, length));
    // One byte is replaced each time: an equals sign, a closing bracket, a hex digit, a minus
    // sign, and the second byte of Ä, which leaves invalid UTF-8.
    for (const char* garbled : {"= \"..", "]\r\nCount", "00FF", "-3", "\x84"})
        damaged.push_back(std::string(kKeyFile).replace(kKeyFile.find(garbled), 1, "?"));

    const ScratchFolder folder;
    for (const std::string& bytes : damaged) {
        EXPECT_FALSE(OpenKeyFile(folder.Write(L"a.kzw", bytes), KEY_ALL_ACCESS)) << bytes;
        EXPECT_EQ(folder.Read(L"a.kzw"), bytes);
    }
}

TEST(KeyFile, KeysThatDidNotChangeLeaveTheFileAsItWasLaidOut)
{
    const ScratchFolder folder;
    // The wider spacing differs from the usual layout, so a needless rewrite in that layout would
    // show.
    const std::string laidOut = std::string(kKeyFile).replace(kKeyFile.find("0 = "), 4, "0   =   ");
    const std::wstring path = folder.Write(L"a.kzw", laidOut);
    const Key root = OpenKeyFile(path, KEY_ALL_ACCESS);
    root.Open(L"targets").SetText(L"0", L"..\\app.kzt");
    root.Create(L"Targets\\DEEP").SetInt(L"Count", -3);
    EXPECT_EQ(root.Flush(), S_OK);
    EXPECT_EQ(folder.Read(L"a.kzw"), laidOut);

    // Names are still found once one before them is gone.
    const Key targets = root.Open(L"Targets");
    for (int i = 1; i < 50; ++i)
        targets.SetText(std::to_wstring(i), std::to_wstring(i));
    targets.DeleteValue(L"10");
    EXPECT_EQ(targets.Text(L"11"), L"11");
    EXPECT_EQ(targets.Text(L"49"), L"49");
    EXPECT_EQ(targets.Text(L"10"), std::nullopt);
    EXPECT_EQ(root.Flush(), S_OK);
    EXPECT_NE(folder.Read(L"a.kzw"), laidOut);
}

TEST(KeyFile, FailedFlushLeavesTheOldFile)
{
    const ScratchFolder folder;
    const std::wstring path = folder.Write(L"a.kzw", kKeyFile);
    const Key root = OpenKeyFile(path, KEY_READ);
    root.DeleteKey(L"Targets");
    {
        // Share mode 0 keeps others from opening the file, so the flush fails until this block
        // closes the handle. The file can be read back only after that.
        const UniqueHandle busy(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(FAILED(root.Flush()));
    }
    EXPECT_EQ(folder.Read(L"a.kzw"), kKeyFile);
    // The failed flush did not discard the deletion; this one writes it.
    EXPECT_EQ(root.Flush(), S_OK);
    EXPECT_EQ(OpenKeyFile(path, KEY_READ).KeyNames(), Names{});
}

TEST(RegistryKey, MergedViewPrefersTheFirstAndListsBoth)
{
    ResetSettings();
    const Key registry = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS);
    const Key memory = OpenKeyFile(L"", KEY_WRITE);
    const std::wstring longText(3000, L'x');
    registry.Create(L"Tools\\A").SetText(L"Name", longText);
    memory.Create(L"Tools\\A").SetText(L"Name", L"hidden");
    memory.Create(L"Tools\\B").SetText(L"Size", L"12");

    Key merged;
    // The first argument wins where both have a value, so "hidden" must not come through below.
    ASSERT_EQ(shr_RegKeyMerge(registry.Get(), memory.Get(), merged.Out()), S_OK);
    EXPECT_EQ(merged.Open(L"Tools").KeyNames(), (Names{L"A", L"B"}));
    EXPECT_EQ(merged.Open(L"Tools\\A").Text(L"name"), longText);
    EXPECT_EQ(merged.Open(L"Tools\\B").Int(L"Size"), 12);
    EXPECT_TRUE(FAILED(merged.SetInt(L"x", 1)));
}

TEST(Profile, StoresListsAndDeletes)
{
    ResetSettings();
    const ScratchFolder folder;
    folder.Write(L"kz.ini", "; mine\r\n[KZ]\r\nSize = 12x\r\n\r\n[other]\r\na=1\r\n");
    ASSERT_TRUE(shr_SetInitPath(folder.Path().c_str()));
    // "12x" is not a whole number, so the default 7 comes back and not 12.
    EXPECT_EQ(shr_ProfileGetInt(L"kz", L"size", 7), 7);

    const std::wstring value = L" Ä " + std::wstring(2000, L'x');
    EXPECT_TRUE(shr_ProfilePutString(L"kz", L"Text", value.c_str()));
    EXPECT_EQ(ReadProfileText(L"KZ", L"text"), value);
    EXPECT_EQ(ReadProfileKeys(L"kz"), (Names{L"Size", L"Text"}));

    // A null value deletes one key, a null key the whole section.
    shr_ProfilePutString(L"kz", L"Text", nullptr);
    shr_ProfilePutString(L"other", nullptr, nullptr);
    std::wstring text;
    LoadTextFile(folder.Path(L"kz.ini"), text);
    EXPECT_EQ(text, L"; mine\r\n[KZ]\r\nSize = 12x\r\n\r\n");

    SetFileAttributesW(folder.Path(L"kz.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(shr_ProfilePutString(L"kz", L"Size", L"1"));
}

} // namespace
} // namespace kz::test
