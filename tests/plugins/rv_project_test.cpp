// The designer variant with a Ravelin builder project on its command line.

#include "kz/shell/commands.h"
#include "kz/shell/workspace.h"
#include "tests/harness/ide.h"
#include "tests/harness/sample_workspace.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(RavelinProject, TheDesignerOpensTheProjectOfItsCommandLineAndRefusesOtherFiles)
{
    Ide ide;
    // Needed before the start, because the project written below names this library.
    const SampleWorkspace sample(ide.Folder());
    const std::wstring project =
        ide.Folder().Write(L"orders.rvp", "Korvane keys 1\nappname = \"sample\"\napplib = \"sample.kzl\"\nend\n");
    ide.Start(L"-designer /project " + project);
    EXPECT_NE(ide.Frame().Text().find(L"orders"), std::wstring::npos) << ide.Frame().Text();
    // The project's library list, in the designer's own sheet.
    ide.Command(cmd::LibraryList);
    const Control sheet = WaitForDialog(L"Library List");
    const std::wstring list = sheet.Item(1037).Text();
    // The project gives only a bare file name; the sheet must show the full path, ended by a
    // semicolon.
    EXPECT_NE(list.find(sample.LibraryPath() + L";"), std::wstring::npos) << list;
    SaveScreenshot(L"RavelinProject.LibraryList");
    sheet.Push(L"Cancel");
    EXPECT_EQ(ide.Exit(), 0u);

    const std::wstring other = ide.Folder().Write(L"orders.txt", "not a project");
    ide.Launch(L"-designer /project " + other);
    // The refusal comes up while the program starts, so it is answered before the wait for the
    // frame.
    const std::wstring shown = AnswerDialog(L"is not a Ravelin project.");
    EXPECT_NE(shown.find(L"\"" + other + L"\" is not a Ravelin project."), std::wstring::npos) << shown;
    // The caption has 20 characters and comes first in the text that AnswerDialog returns.
    EXPECT_EQ(shown.substr(0, 20), L"Open Ravelin Project") << "the box's caption";
    ide.WaitForFrame();
    EXPECT_EQ(ide.Frame().Text(), L"Ravelin Designer");
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(LibraryList, EachLibraryOnceTrimmedAndEndedBySemicolons)
{
    // Names that differ only in case are the same library, and the first spelling stays. Empty
    // entries and the bare x drop out, and an empty list gets no semicolon.
    const std::pair<std::wstring, std::wstring> kCases[] = {
        {L"a.kzl;A.KZL;b.kzl", L"a.kzl;b.kzl;"},
        {L" a.kzl ;\tb.kzl", L"a.kzl;b.kzl;"},
        {L"a.kzl;;x;b.kzl;", L"a.kzl;b.kzl;"},
        {L"", L""},
    };
    for (const auto& [given, expected] : kCases) {
        std::wstring list = given;
        // The list is rewritten in the string's own buffer, so the string keeps its old size.
        // Reading it through c_str() stops at the new end.
        KZ_LibDedupList(nullptr, list.data());
        EXPECT_EQ(std::wstring(list.c_str()), expected) << given;
    }
}

} // namespace
} // namespace kz::test
