/*
 * Prints a window from its open painter through the File > Print command, then prints the same
 * library entry with PW_Print, and expects equal page texts from both. A sample workspace with one
 * window is written and built before the shared IDE opens it. Both jobs are collected by the same
 * PrintedPages object, one after the other, and compared without their time lines.
 */
#include "kz/painters/reports.h"
#include "kz/shared/profile.h"
#include "kz/shell/commands.h"
#include "tests/harness/ide.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/sample_workspace.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// The page texts without the line that holds the time, which differs between two runs.
std::string Timeless(const std::vector<std::string>& pages)
{
    std::string all;
    for (const std::string& page : pages) {
        for (size_t start = 0; start < page.size();) {
            // A last line without a line break ends at the page's size; start then moves past the
            // end and the loop stops.
            const size_t end = std::min(page.find('\n', start), page.size());
            const std::string line = page.substr(start, end - start);
            if (line.find("Time:") == std::string::npos)
                all += line + "\n";
            start = end + 1;
        }
        // The form feed marks each page's end, so the same lines broken over pages differently
        // compare as different.
        all += "\f";
    }
    return all;
}

TEST(PainterPrint, FilePrintInTheWindowPainterPrintsTheWindowsReport)
{
    std::wstring library;
    HostedIde& ide = HostedIde::Shared([&](HostedIde& hosted) {
        shr_ProfilePutString(L"kz", L"StartDialog", L"0");
        const SampleWorkspace sample(hosted.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main", L"", L"event clicked;Close(Parent)\nend event\n"));
        sample.Build();
        // The path is carried out of the callback because the list print further down names the
        // library by it.
        library = sample.LibraryPath();
        return sample.ArgumentsToOpen(L"w_main.srw");
    });
    ide.Sheet(L"w_main");
    PrintedPages printed;
    ide.Command(cmd::Print);
    const std::wstring fromPainter = printed.WaitForJob();
    ASSERT_FALSE(fromPainter.empty()) << "File > Print printed nothing";
    const std::string painterPages = Timeless(PrintedPages::PageTexts(fromPainter));
    EXPECT_NE(painterPages.find("CommandButton: cb_1"), std::string::npos) << painterPages;
    PrintedPages::SavePictures(fromPainter, L"painter-print-window");

    // The library's own list of the entry gives the same pages.
    ide.Run([&](tagThis* root) {
        tagThis* context = KZ_GetKzThis();
        ASSERT_NE(context, root) << "the target's context has the session";
        // The list item holds plain pointers into this string and into library, so both must live
        // until PW_Print returns.
        const std::wstring entry = L"w_main.srw";
        const PrintListItem item{library.c_str(), entry.c_str()};
        const PrintList list{&item, 1};
        PW_Print(context, root->hwndFrame, &list, 1);
    });
    const std::wstring fromList = printed.WaitForJob();
    ASSERT_FALSE(fromList.empty());
    EXPECT_EQ(Timeless(PrintedPages::PageTexts(fromList)), painterPages);
}

} // namespace
} // namespace kz::test
