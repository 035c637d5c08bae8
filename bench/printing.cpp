#include "kz/shared/printing.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"

#include <psapi.h>

#include <algorithm>

namespace kz::test {
namespace {

// A script as the editor prints it: a header on every page, then line by line.
int PrintScript(int lines)
{
    PrintJob* job = shr_PrintOpen(nullptr, L"Benchmark script");
    if (!job)
        return 0;
    shr_PrintSetPageHeader(job, L"Script: w_bench");
    for (int line = 1; line <= lines; ++line)
        shr_PrintText(
            job, Format(L"    ll_total = ll_total + f_price(%d, \"line %d\") // a comment\r\n", line, line).c_str());
    const int pages = shr_PrintPageNumber(job);
    shr_PrintClose(job);
    return pages;
}

// The same lines and pages with their headers, drawn by a bare loop straight on the printer's device context in the
// printer's own face, as the layer draws them: what the driver itself allows.
int PrintScriptStraight(int lines)
{
    PrintJob* job = shr_PrintOpen(nullptr, L"Benchmark script");
    if (!job)
        return 0;
    const HDC dc = shr_PrintGetJobHandle(job);
    LOGFONTW face{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof face, &face);
    wcscpy(face.lfFaceName, L"Courier");
    const HFONT printerFont = CreateFontIndirectW(&face);
    const HGDIOBJ jobFont = SelectObject(dc, printerFont);
    const int lineHeight = shr_PrintLineHeight(job);
    const int width = shr_PrintGetMetric(job, PrintMetric::PageWidth);
    const int perPage = std::max(shr_PrintGetMetric(job, PrintMetric::PageHeight) / lineHeight - 1, 1);
    const auto draw = [dc](int x, int y, const std::wstring& text) {
        ExtTextOutW(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
    };
    const auto header = [&](int page) {
        draw(0, 0, L"Script: w_bench");
        draw(width - 8 * lineHeight, 0, Format(L"Page: %d", page));
    };
    int pages = 1;
    header(pages);
    for (int line = 1; line <= lines; ++line) {
        if (line % perPage == 0) {
            EndPage(dc);
            StartPage(dc);
            header(++pages);
        }
        draw(0, (line % perPage + 1) * lineHeight,
             Format(L"    ll_total = ll_total + f_price(%d, \"line %d\") // a comment", line, line));
    }
    SelectObject(dc, jobFont);
    DeleteObject(printerFont);
    shr_PrintClose(job);
    return pages;
}

size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters.PrivateUsage;
}

// The layer and the bare loop take turns, so that both see the machine and the queue under the same load.
TEST(Printing, PagesOfALongScriptBesideABareLoop)
{
    constexpr int kLines = 10000;
    int pages = 0, barePages = 0;
    const Ratio taken = MedianRatio(
        5, [&] { pages = PrintScript(kLines); }, [&] { barePages = PrintScriptStraight(kLines); });
    ASSERT_GT(pages, 0) << "no printer";
    ASSERT_GT(barePages, 0) << "no printer";
    printf("%d pages through the layer in %.3f s, %d by the bare loop in %.3f s\n", pages, taken.seconds, barePages,
           taken.floorSeconds);
    ReportAtLeast("Pages of a 10,000-line script into the spooler, against a bare loop of the same lines",
                  double(pages) / barePages / taken.ratio, 0.95, "times");
    ReportReference("Pages of a 10,000-line script into the spooler", pages / taken.seconds, "at least", 200,
                    "pages/s");
    ReportReference("The same pages, drawn straight on the printer's device context", barePages / taken.floorSeconds,
                    "at least", 200, "pages/s");
}

TEST(Printing, MemoryStaysFlatInTheNumberOfPages)
{
    PrintScript(2000);
    const size_t before = PrivateBytes();
    PrintScript(2000);
    const size_t afterShort = PrivateBytes();
    PrintScript(20000);
    const size_t afterLong = PrivateBytes();
    ReportAtMost("Memory kept by a job of 20,000 lines, against one of 2,000",
                 static_cast<double>(afterLong > afterShort ? afterLong - afterShort : 0) / 1024.0,
                 static_cast<double>(afterShort > before ? afterShort - before : 0) / 1024.0 + 256.0, "KB");
}

} // namespace
} // namespace kz::test
