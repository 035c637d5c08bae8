// The designer variant with a Ravelin builder project on its command line.

#include <thread>

#include "kz/runtime/commands.h"
#include "kz/shell/docking.h"
#include "kz/shell/frame.h"
#include "kz/shell/messages.h"
#include "kz/shell/workspace.h"
#include "shell/workspace/texts.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/window.h"
#include "tests/harness/control.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

TEST(RavelinProject, TheDesignerOpensTheProjectOfItsCommandLineAndRefusesOtherFiles)
{
    Ide ide;
    const SampleWorkspace sample(ide.Folder());
    const std::wstring project =
        ide.Folder().Write(L"orders.rvp", "Korvane keys 1\nappname = \"sample\"\napplib = \"sample.kzl\"\nend\n");
    sample.Write(L"d_staff.srd", L"ravelin(style=grid)\nheader(height=20)\ndetail(height=20)\n"
                                 L"table(column=(type=long name=id key=yes))\n"
                                 L"column(band=detail id=1 name=id x=0 width=40)");
    ide.Start(L"-designer /project " + project);
    EXPECT_NE(ide.Frame().Text().find(L"orders"), std::wstring::npos) << ide.Frame().Text();
    // The Project tab shows the project, its libraries and what they hold.
    const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    const std::wstring folder = FolderOf(project);
    EXPECT_BECOMES(tree.Items(), (Texts{L"orders (" + folder + L")", L"sample.kzl", L"sample", L"d_staff"}));
    SaveScreenshot(L"RavelinProject.ProjectTab");
    EXPECT_EQ(ide.Frame().Item(dock::SystemTree).OfClass(WC_TABCONTROLW).Items(), Texts{L"Project"});
    // The project's library list, in the designer's own sheet, from the project's menu in the tree.
    RightClickAt(tree.ItemPoint(L"orders (" + folder + L")"));
    Press('L');
    const Control sheet = WaitForDialog(L"Library List");
    const std::wstring list = sheet.Item(library_list_page::ListEdit).Text();
    EXPECT_NE(list.find(sample.LibraryPath() + L";"), std::wstring::npos) << list;
    SaveScreenshot(L"RavelinProject.LibraryList");
    sheet.Push(L"Cancel");
    EXPECT_EQ(ide.Exit(), 0u);

    // A project of the command line that does not open ends the start, with what is wrong with it first.
    const std::wstring other = ide.Folder().Write(L"orders.txt", "not a project");
    ide.Launch(L"-designer /project " + other);
    const std::wstring shown = AnswerDialog(L"is not a Ravelin project.");
    EXPECT_NE(shown.find(L"\"" + other + L"\" is not a Ravelin project."), std::wstring::npos) << shown;
    EXPECT_EQ(shown.substr(0, 20), L"Open Ravelin Project") << "the box's caption";
    AnswerDialog(L"Could not open the project \"" + other + L"\".");
    EXPECT_EQ(ide.WaitForExit(), 1u);
    const std::wstring damaged = ide.Folder().Write(L"damaged.rvp", std::string("\x01\xff\0keys", 7));
    ide.Launch(L"-designer /project " + damaged);
    AnswerDialog(L"Could not open the project \"" + damaged + L"\".");
    EXPECT_EQ(ide.WaitForExit(), 1u);

    ide.Start(L"-designer");
    EXPECT_EQ(ide.Frame().Text(), L"Ravelin Designer");
    // Without a project the tree says so, and its menu opens one.
    const Control empty = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    EXPECT_BECOMES(empty.Items(), Texts{L"No Project"});
    RightClickAt(empty.ItemPoint(L"No Project"));
    SaveScreenshot(L"RavelinProject.NoProjectMenu");
    Press('O');
    const Control open = WaitForDialog(L"Open Ravelin Project");
    open.OfClass(L"Edit").SetText(project);
    open.Command(IDOK);
    EXPECT_BECOMES(empty.Items(), (Texts{L"orders (" + folder + L")", L"sample.kzl", L"sample", L"d_staff"}));
    EXPECT_NE(ide.Frame().Text().find(L"orders"), std::wstring::npos) << ide.Frame().Text();
    ide.Command(cmd::CloseProject);
    EXPECT_BECOMES(empty.Items(), Texts{L"No Project"});
    EXPECT_EQ(ide.Frame().Text(), L"Ravelin Designer");

    // Another program asks for a project and one of its entries, or for the project alone. A Ravelin object on its
    // own has no painter: the entry ends in the message that says where such objects are edited, which the request
    // waits for.
    for (const std::wstring entry : {L"", L"d_staff"}) {
        std::wstring request = project + L'\t' + sample.LibraryPath() + L'\t' + entry;
        const COPYDATASTRUCT copy = {msg::OpenEntry, static_cast<DWORD>((request.size() + 1) * sizeof(wchar_t)),
                                     request.data()};
        LRESULT taken = FALSE;
        std::thread requester([&] { taken = ide.Frame().Send(WM_COPYDATA, 0, AsParam(&copy)); });
        if (!entry.empty()) {
            EXPECT_NE(AnswerDialog(L"d_staff is a Ravelin object").find(L"window painter"), std::wstring::npos);
        }
        requester.join();
        EXPECT_TRUE(taken);
        EXPECT_BECOMES(empty.Items(), (Texts{L"orders (" + folder + L")", L"sample.kzl", L"sample", L"d_staff"}))
            << ToUtf8(entry);
        ide.Command(cmd::CloseProject);
        EXPECT_BECOMES(empty.Items(), Texts{L"No Project"});
    }

    // A second project takes the place of the open one; a file that is not a project leaves the open one as it is.
    const std::wstring second =
        ide.Folder().Write(L"second.rvp", "Korvane keys 1\nappname = \"sample\"\napplib = \"sample.kzl\"\nend\n");
    const auto ask = [&](const std::wstring& file, const wchar_t* answer, const wchar_t* then = nullptr) {
        std::wstring request = file + L"\t\t";
        const COPYDATASTRUCT copy = {msg::OpenEntry, static_cast<DWORD>((request.size() + 1) * sizeof(wchar_t)),
                                     request.data()};
        std::thread requester([&] { ide.Frame().Send(WM_COPYDATA, 0, AsParam(&copy)); });
        std::wstring shown;
        if (answer)
            shown = AnswerDialog(answer);
        if (then)
            AnswerDialog(then);
        requester.join();
        return shown;
    };
    ask(project, nullptr);
    EXPECT_BECOMES(empty.Items(), (Texts{L"orders (" + folder + L")", L"sample.kzl", L"sample", L"d_staff"}));
    ask(second, nullptr);
    EXPECT_BECOMES(empty.Items(), (Texts{L"second (" + folder + L")", L"sample.kzl", L"sample", L"d_staff"}));
    EXPECT_NE(ask(other, L"is not a Ravelin project.", L"The specified project cannot be opened.")
                  .find(L"\"" + other + L"\" is not a Ravelin project."),
              std::wstring::npos);
    EXPECT_BECOMES(empty.Items(), (Texts{L"second (" + folder + L")", L"sample.kzl", L"sample", L"d_staff"}));
    EXPECT_EQ(ide.Exit(), 0u);
}

// A project whose application library is missing still opens; the designer does not ask for another project then.
// Started hidden, for embedding or with a single sheet, the designer still docks its project tree.
TEST(RavelinProject, TheDesignerDocksItsProjectTreeAlsoWhenStartedHidden)
{
    Ide ide;
    const SampleWorkspace sample(ide.Folder());
    const std::wstring project =
        ide.Folder().Write(L"orders.rvp", "Korvane keys 1\nappname = \"sample\"\napplib = \"sample.kzl\"\nend\n");
    for (const wchar_t* start : {L"/embedding", L"/sdi"}) {
        ide.Launch(std::wstring(L"-designer ") + start + L" /project " + project);
        HWND frame = nullptr;
        WaitFor(L"the frame", [&] { return (frame = FindWindowW(kFrameClass, nullptr)) != nullptr; });
        EXPECT_FALSE(IsWindowVisible(frame)) << ToUtf8(start);
        // Hidden windows, which the harness's finders pass over: the tree is a descendant of the docked pane.
        const auto projectRows = [frame] {
            HWND tree = nullptr;
            if (const HWND pane = GetDlgItem(frame, dock::SystemTree))
                EnumChildWindows(
                    pane,
                    [](HWND child, LPARAM found) {
                        if (WindowClassName(child) != WC_TREEVIEWW)
                            return TRUE;
                        *reinterpret_cast<HWND*>(found) = child;
                        return FALSE;
                    },
                    reinterpret_cast<LPARAM>(&tree));
            return tree ? SendMessageW(tree, TVM_GETCOUNT, 0, 0) : -1;
        };
        EXPECT_BECOMES(projectRows(), 3) << ToUtf8(start);
        PostMessageW(frame, WM_CLOSE, 0, 0);
        EXPECT_EQ(ide.WaitForExit(), 0u) << ToUtf8(start);
    }
}

TEST(RavelinProject, AProjectWhoseApplicationIsMissingStaysOpenWithoutAskingForAnother)
{
    Ide ide;
    const std::wstring project =
        ide.Folder().Write(L"lost.rvp", "Korvane keys 1\nappname = \"gone\"\napplib = \"nowhere.kzl\"\nend\n");
    ide.Start(L"-designer /project " + project);
    EXPECT_NE(ide.Frame().Text().find(L"lost"), std::wstring::npos) << ide.Frame().Text();
    ide.Settle();
    for (const Control& window : TopLevelWindows())
        EXPECT_FALSE(IsWindowVisible(window) && window.Text() == L"Open Ravelin Project");
    EXPECT_EQ(ide.Exit(), 0u);
}

// The reporting variant's sheet: the styles' list, whose first and last library stay around what the user edits, and
// the queries' list, which starts with the library that new queries go into.
TEST(LibraryList, TheReportingStylePageKeepsTheFirstAndLastLibraryAroundTheEdit)
{
    Ide ide;
    const SampleWorkspace sample(ide.Folder());
    sample.Build();
    const std::wstring second = ide.Folder().Path(L"second.kzl");
    const std::wstring third = ide.Folder().Path(L"third.kzl");
    for (const std::wstring& copy : {second, third})
        ASSERT_TRUE(CopyFileW(sample.LibraryPath().c_str(), copy.c_str(), FALSE));
    ide.Start(L"-reporting /appname sample /library " + sample.LibraryPath());

    // The page titles are the shell's strings 10223 and 10224.
    const HMODULE shell = LoadLibraryExW(L"kzsys170.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(shell);
    for (const auto& [id, title] : {std::pair{10223u, L"Style"}, std::pair{10224u, L"Query"}}) {
        wchar_t loaded[32] = {};
        LoadStringW(shell, id, loaded, 32);
        EXPECT_STREQ(loaded, title) << id;
    }
    FreeLibrary(shell);

    const auto styleList = [&](const std::wstring& edited) {
        ide.Command(cmd::LibraryList);
        const Control sheet = WaitForDialog(L"Library List");
        EXPECT_EQ(sheet.OfClass(WC_TABCONTROLW).Items(), (std::vector<std::wstring>{L"Style", L"Query"}));
        const Control edit = sheet.Item(library_list_page::ListEdit);
        const std::wstring shown = edit.Text();
        if (edited.empty()) {
            sheet.Push(L"Cancel");
            return shown;
        }
        edit.SetText(edited);
        sheet.Push(L"OK");
        ide.Settle();
        return shown;
    };
    EXPECT_EQ(styleList(second), sample.LibraryPath() + L";");
    EXPECT_EQ(styleList(third), sample.LibraryPath() + L";" + second + L";");
    EXPECT_EQ(styleList(L""), sample.LibraryPath() + L";" + third + L";" + second + L";")
        << "the first and the last stay, though the edit held neither";

    ide.Command(cmd::LibraryList);
    const Control sheet = WaitForDialog(L"Library List");
    sheet.OfClass(WC_TABCONTROLW).Select(L"Query");
    EXPECT_EQ(sheet.OfClass(L"Edit").Text(), sample.LibraryPath() + L";" + third + L";" + second + L";");
    SaveScreenshot(L"LibraryList.QueryPage");
    // The sheet has its Apply button beside OK and Cancel; nothing is changed yet.
    const Control apply = sheet.Item(0x3021);
    EXPECT_TRUE(IsWindowVisible(apply));
    EXPECT_FALSE(IsWindowEnabled(apply));
    // An emptied list is refused with a word, and the sheet stays open on its page.
    sheet.OfClass(L"Edit").SetText(L"");
    sheet.Push(L"OK");
    EXPECT_NE(AnswerDialog(L"The library list is empty.").find(L"Name at least one library."), std::wstring::npos);
    EXPECT_TRUE(IsWindowVisible(sheet));
    // A library that cannot be read is refused by the list's editor, which says which.
    const std::wstring missing = ide.Folder().Path(L"missing.kzl");
    sheet.OfClass(L"Edit").SetText(second + L";" + missing);
    sheet.Push(L"OK");
    EXPECT_NE(AnswerDialog(L"Could not open the library").find(missing), std::wstring::npos);
    EXPECT_TRUE(IsWindowVisible(sheet));
    // A list it takes is the session's, led by the application's library.
    sheet.OfClass(L"Edit").SetText(second + L";");
    sheet.Push(L"OK");
    ide.Settle();
    ide.Command(cmd::LibraryList);
    const Control again = WaitForDialog(L"Library List");
    again.OfClass(WC_TABCONTROLW).Select(L"Query");
    EXPECT_EQ(again.OfClass(L"Edit").Text(), sample.LibraryPath() + L";" + second + L";");
    again.Push(L"Cancel");
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST(LibraryList, EachLibraryOnceTrimmedAndEndedBySemicolons)
{
    const std::pair<std::wstring, std::wstring> kCases[] = {
        {L"a.kzl;A.KZL;b.kzl", L"a.kzl;b.kzl;"},
        {L" a.kzl ;\tb.kzl", L"a.kzl;b.kzl;"},
        {L"a.kzl;;x;b.kzl;", L"a.kzl;b.kzl;"},
        {L"", L""},
        // The text is rewritten in place: a last entry without its ';' keeps none rather than run past the end.
        {L"a.kzl;b.kzl", L"a.kzl;b.kzl"},
    };
    for (const auto& [given, expected] : kCases) {
        std::wstring list = given;
        KZ_LibDedupList(nullptr, list.data());
        EXPECT_EQ(std::wstring(list.c_str()), expected) << given;
    }
}

} // namespace
} // namespace kz::test
