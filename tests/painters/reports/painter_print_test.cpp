/*
 * Prints one sample window by different routes and asks for the same pages from each. One test
 * compares the painter's print command with a direct PW_Print of the library entry, the other
 * compares File > Print with the system tree's menu, both by mouse. The pages are read back as
 * text and pass through Timeless before they are compared, as two runs differ in their time.
 */
#include "kz/painters/reports.h"
#include "kz/runtime/commands.h"
#include "kz/shared/profile.h"
#include "kz/shell/docking.h"
#include "support/encoding.h"
#include "support/window.h"
#include "tests/harness/control.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// The page texts without the line that holds the time, which differs between two runs.
std::string Timeless(const std::vector<std::string>& pages)
{
    std::string all;
    for (const std::string& page : pages) {
        for (size_t start = 0; start < page.size();) {
            // A page's last line may lack its LF: find then gives npos, the page's size is taken
            // instead, and start moves to size + 1, which ends the loop.
            const size_t end = std::min(page.find('\n', start), page.size());
            const std::string line = page.substr(start, end - start);
            if (line.find("Time:") == std::string::npos)
                all += line + "\n";
            start = end + 1;
        }
        // Marks where a page ends, so equal lines that break over pages at different places do not
        // compare equal.
        all += "\f";
    }
    return all;
}

// The menu that shows, as a popup of the menu bar or on its own.
HMENU WaitForShownMenu()
{
    HMENU shown = nullptr;
    WaitFor(L"a menu that shows", [&] {
        for (const Control& window : TopLevelWindows()) {
            // #32768 is the system's window class for menus. The loop does not stop at a match, so
            // the last visible menu it meets counts.
            if (window.ClassName() == L"#32768" && IsWindowVisible(window))
                shown = FromParam<HMENU__>(window.Send(MN_GETHMENU));
        }
        return shown != nullptr;
    });
    return shown;
}

// Clicks the item whose text, without its access key and shortcut, is the label.
void ClickMenuItem(HMENU menu, const std::wstring& label)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        // A text of "&Print", a tab and "Ctrl+P" is cut at the tab and loses its ampersand, which
        // leaves "Print".
        std::wstring text = MenuItemText(menu, position, true);
        text = text.substr(0, text.find(L'\t'));
        std::erase(text, L'&');
        if (text != label)
            continue;
        RECT item{};
        // With no window given, the system finds the popup that shows the menu. A failure here
        // leaves this helper, not the test that called it.
        ASSERT_TRUE(GetMenuItemRect(nullptr, menu, position, &item));
        ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        return;
    }
    ADD_FAILURE() << "no menu item " << ToUtf8(label);
}

TEST(PainterPrint, FilePrintInTheWindowPainterPrintsTheWindowsReport)
{
    std::wstring library;
    HostedIde& ide = HostedIde::Shared([&](HostedIde& hosted) {
        shr_ProfilePutString(L"kz", L"StartDialog", L"0");
        const SampleWorkspace sample(hosted.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main", L"", L"event clicked;Close(Parent)\nend event\n"));
        sample.Build();
        library = sample.LibraryPath();
        return sample.ArgumentsToOpen(L"w_main.srw");
    });
    ide.Sheet(L"w_main");
    // Stands before the first print and takes both jobs, one with each WaitForJob.
    PrintedPages printed;
    ide.Command(cmd::Print);
    const std::wstring fromPainter = printed.WaitForJob();
    ASSERT_FALSE(fromPainter.empty()) << "File > Print printed nothing";
    const std::string painterPages = Timeless(PrintedPages::PageTexts(fromPainter));
    EXPECT_NE(painterPages.find("CommandButton: cb_1"), std::string::npos) << painterPages;
    PrintedPages::SavePictures(fromPainter, L"painter-print-window");

    // The library's own list of the entry gives the same pages.
    ide.Run([&](tagThis* root) {
        // PW_Print takes the target's context, while the owner window comes from the root's.
        tagThis* context = KZ_GetKzThis();
        ASSERT_NE(context, root) << "the target's context has the session";
        const std::wstring entry = L"w_main.srw";
        const PrintListItem item{library.c_str(), entry.c_str()};
        const PrintList list{&item, 1};
        PW_Print(context, root->hwndFrame, &list, 1);
    });
    const std::wstring fromList = printed.WaitForJob();
    ASSERT_FALSE(fromList.empty());
    EXPECT_EQ(Timeless(PrintedPages::PageTexts(fromList)), painterPages);
}

// With the mouse, as a user prints: File > Print in the painter, then Print on the entry's menu in the system tree.
TEST(PainterPrint, WithTheMouseThePainterAndTheSystemTreePrintTheSamePages)
{
    HostedIde& ide = HostedIde::Shared([&](HostedIde& hosted) {
        shr_ProfilePutString(L"kz", L"StartDialog", L"0");
        const SampleWorkspace sample(hosted.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main", L"", L"event clicked;Close(Parent)\nend event\n"));
        sample.Build();
        return sample.ArgumentsToOpen(L"w_main.srw");
    });
    ide.Sheet(L"w_main");
    // The clicks below are real mouse input, so the frame has to be in front.
    SetForegroundWindow(ide.Frame());
    ide.Settle();
    PrintedPages printed;
    RECT file{};
    ASSERT_TRUE(GetMenuItemRect(ide.Frame(), GetMenu(ide.Frame()), 0, &file));
    ClickAt({(file.left + file.right) / 2, (file.top + file.bottom) / 2});
    // The popup opens some time after the click, so its handle is waited for rather than asked for
    // at once.
    ClickMenuItem(WaitForShownMenu(), L"Print");
    const std::wstring fromPainter = printed.WaitForJob();
    ASSERT_FALSE(fromPainter.empty()) << "File > Print printed nothing";
    const std::string painterPages = Timeless(PrintedPages::PageTexts(fromPainter));
    EXPECT_NE(painterPages.find("Window: w_main"), std::string::npos) << painterPages;

    const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    RightClickAt(tree.ItemPoint(L"w_main"));
    ClickMenuItem(WaitForShownMenu(), L"Print");
    const std::wstring fromTree = printed.WaitForJob();
    ASSERT_FALSE(fromTree.empty()) << "the system tree's Print printed nothing";
    EXPECT_EQ(Timeless(PrintedPages::PageTexts(fromTree)), painterPages);
}

} // namespace
} // namespace kz::test
