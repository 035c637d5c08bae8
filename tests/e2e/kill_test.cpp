#include "support/key.h"
#include "support/library.h"
#include "tests/e2e/example_workspace.h"

#include <random>

namespace kz::test {
namespace {

Key OpenKeyFile(const std::wstring& path)
{
    Key key;
    EXPECT_EQ(shr_KeyFileOpen(path.c_str(), KEY_READ, key.Out()), S_OK) << path;
    return key;
}

// Each save writes its mark into the source and into the comment.
std::wstring SavedMark(const std::wstring& path)
{
    const Library library(path, LibMode::Read);
    LibraryEntry entry;
    std::wstring source;
    std::string compiled;
    EXPECT_EQ(library.Find(L"w_orders.srw", entry), LibStatus::Ok);
    EXPECT_EQ(library.ReadSource(entry.name, source), LibStatus::Ok);
    EXPECT_EQ(library.Read(L"w_orders.win", compiled), LibStatus::Ok);
    EXPECT_TRUE(!entry.comment.starts_with(L"round") || source.find(entry.comment + L"\r\n") != source.npos);
    return entry.comment;
}

TEST(Soak, KillsDuringSavesLoseNothing)
{
    Ide ide;
    const ScratchFolder& folder = ide.Folder();
    const std::wstring workspace = CopyExample(folder);
    const std::wstring library = folder.Path(L"orders.kzl");

    std::mt19937 random(17);
    for (int round = Rounds(6, 200); round > 0 && !HasFailure(); --round) {
        ReportProgress();
        const std::wstring before = SavedMark(library);
        const UniqueHandle saver = StartProgram(L"endless_saver.exe", folder.Path());
        WaitFor(L"a save", [&] { return SavedMark(library) != before; });
        // The moment of the kill.
        Sleep(random() % 100);
        EXPECT_EQ(WaitForSingleObject(saver.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        TerminateProcess(saver.get(), EXIT_FAILURE);
        WaitForSingleObject(saver.get(), INFINITE);

        EXPECT_NE(SavedMark(library), before);
        EXPECT_EQ(OpenKeyFile(folder.Path(L"orders.kzt")).Text(L"appname"), L"orders");
        EXPECT_EQ(OpenKeyFile(workspace).Open(L"Targets").Text(L"0"), L"orders.kzt");
    }

    ide.Start(L"/w orders.kzw /p window /l orders.kzl /o w_orders");
    ide.Sheet(L"w_orders");
}

} // namespace
} // namespace kz::test
