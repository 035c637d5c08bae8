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

// The same lines and pages, drawn straight on the printer's device context in the printer's own face, as the layer
// draws them: what the driver itself allows.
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
    const int perPage = std::max(shr_PrintGetMetric(job, PrintMetric::PageHeight) / lineHeight - 1, 1);
    int pages = 1;
    for (int line = 1; line <= lines; ++line) {
        if (line % perPage == 0) {
            EndPage(dc);
            StartPage(dc);
            ++pages;
        }
        const std::wstring text =
            Format(L"    ll_total = ll_total + f_price(%d, \"line %d\") // a comment", line, line);
        ExtTextOutW(dc, 0, (line % perPage + 1) * lineHeight, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
                    nullptr);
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

TEST(Printing, PagesOfALongScriptIntoTheSpooler)
{
    int pages = 0;
    const double seconds = MedianSeconds(3, [&] { pages = PrintScript(10000); });
    ASSERT_GT(pages, 0) << "no printer";
    ReportAtLeast("Pages of a 10,000-line script into the spooler", pages / seconds, 200, "pages/s");
}

TEST(Printing, PagesOfTheSameLinesStraightOnTheDevice)
{
    int pages = 0;
    const double seconds = MedianSeconds(3, [&] { pages = PrintScriptStraight(10000); });
    ASSERT_GT(pages, 0) << "no printer";
    ReportAtLeast("The same pages, drawn straight on the printer's device context", pages / seconds, 200, "pages/s");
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
