/*
 * Keeps the state of one print run and places text on its pages. Item sends short texts to the
 * next column or to a new line, and Block feeds long texts line by line through Wrapped, with a
 * RoomCheck between lines. Page breaks come either from RoomCheck or from the print layer itself,
 * so the run compares the layer's page number with its own record to keep the printed numbers
 * right. StartEntry must set the library, name and page count before a header is printed.
 */
#include "painters/reports/report_run.h"

#include "kz/shell/message_boxes.h"
#include "kz/shell/util.h"
#include "painters/reports/cancel_window.h"
#include "painters/reports/report_resources.h"
#include "support/text.h"

#include <algorithm>
#include <array>

namespace kz {
namespace {

constexpr wchar_t kSection[] = L"library";
constexpr int kTabWidth = 300;
// Left edges of the columns, in the units of the job's x position; Column looks for the first one
// beyond the current position.
constexpr std::array kColumnStops = {0, 2000, 4000, 6000};

struct OptionKey {
    std::uint16_t option;
    TextId key;
};

constexpr OptionKey kOptionKeys[] = {
    {report_option::WindowPicture, text::WindowPictureKey},
    {report_option::WindowAttributes, text::WindowAttributesKey},
    {report_option::WindowScripts, text::WindowScriptsKey},
    {report_option::WindowObjects, text::WindowObjectsKey},
    {report_option::WindowObjectsAttributes, text::WindowObjectsAttributesKey},
    {report_option::WindowObjectsScripts, text::WindowObjectsScriptsKey},
    {report_option::MenuAttributes, text::MenuAttributesKey},
    {report_option::MenuScripts, text::MenuScriptsKey},
    {report_option::ApplicationScripts, text::ApplicationScriptsKey},
    {report_option::ApplicationExplosion, text::ApplicationExplosionKey},
};

// Null for None, which makes KindHeader print nothing and start no page.
const wchar_t* KindTitle(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Window: return L"Window: %s";
    case ReportKind::Menu: return L"Menu: %s";
    case ReportKind::Application: return L"Application: %s";
    case ReportKind::Function: return L"Function:  %s";
    case ReportKind::UserObject: return L"User Object: %s";
    case ReportKind::Structure: return L"Structure:  %s";
    case ReportKind::None: break;
    }
    return nullptr;
}

} // namespace

std::uint16_t ReadReportOptions()
{
    std::uint16_t options = report_option::All;
    // The default of -1 stands for a missing key, so only an explicit 0 clears a bit. With 0 for
    // the window scripts alone, 0x3FF becomes 0x3FB.
    for (const OptionKey& row : kOptionKeys)
        if (KZ_UtilGetProfInt(nullptr, kSection, LoadText(row.key).c_str(), -1) == 0)
            options &= ~row.option;
    return options;
}

int KeywordMatch(std::wstring_view text, std::wstring_view keyword, size_t length)
{
    size_t skipped = 0;
    // Blanks are skipped only for a keyword that does not itself begin with one: "end event" is
    // found in "  end event" with result 2, while " variables" must match from the first character
    // on. TABs are not skipped.
    if (!keyword.empty() && keyword.front() != L' ')
        while (skipped < text.size() && text[skipped] == L' ')
            ++skipped;
    const std::wstring_view wanted = keyword.substr(0, std::min(length, keyword.size()));
    const std::wstring_view rest = text.substr(skipped);
    if (rest.size() < wanted.size())
        return -1;
    for (size_t at = 0; at < wanted.size(); ++at)
        if (towlower(rest[at]) != towlower(wanted[at]))
            return -1;
    return static_cast<int>(skipped);
}

ReportRun::ReportRun(tagThis* context, HWND owner, PrintJob* job)
    : m_context(context), m_owner(owner), m_job(job), m_options(ReadReportOptions())
{
    wchar_t date[kDateTimeTextLength] = L"";
    wchar_t time[kDateTimeTextLength] = L"";
    // Taken once for the run, so the headers of a long job all show the same time.
    shr_GetDateTimeText(date, time);
    m_date = date;
    m_time = time;
    m_pageWidth = shr_PrintGetMetric(job, PrintMetric::PageWidth);
    m_pageHeight = shr_PrintGetMetric(job, PrintMetric::PageHeight);
    // At least 1, because RoomCheck multiplies by it and a 0 would make any number of lines seem
    // to fit.
    m_spacing = std::max(shr_PrintGetMetric(job, PrintMetric::Spacing), 1);
}

void ReportRun::StartEntry(const std::wstring& library, const std::wstring& displayName)
{
    m_library = library;
    m_displayName = displayName;
    m_pageNumber = 1;
    // Takes the layer's page as the new starting point, so that pages of the entry before are not
    // added to this one's count.
    m_layerPage = shr_PrintPageNumber(m_job);
    m_columnMode = false;
    m_bodyFont = 0;
}

void ReportRun::Status(const std::wstring& text)
{
    ReportCancelStatus(FormatText(text::PrintingStatus, text));
}

void ReportRun::ReportFailure() const
{
    _KZ_UtilMsgBox(m_context, m_owner, LoadText(text::PrintErrorCaption).c_str(), MB_ICONERROR | MB_OK, ThisModule(),
                   text::ReportTerminated);
}

void ReportRun::NewPageIfUsed()
{
    // Pages that the layer began by itself have to be counted before the position is tested and a
    // further page is added.
    CountLayerPages();
    if (shr_PrintGetY(m_job) > 0 || shr_PrintGetX(m_job) > 0) {
        shr_PrintNewPage(m_job);
        ++m_pageNumber;
    }
    // Records the page just started; otherwise the next CountLayerPages would count it a second
    // time.
    m_layerPage = shr_PrintPageNumber(m_job);
}

bool ReportRun::CountLayerPages()
{
    const int layerPage = shr_PrintPageNumber(m_job);
    if (layerPage <= m_layerPage)
        return false;
    // With a record of 3, a layer page of 5 and page number 2, the number becomes 4. The record
    // moves along, so a second call returns false until the layer goes on again.
    m_pageNumber += layerPage - m_layerPage;
    m_layerPage = layerPage;
    return true;
}

int ReportRun::Text(std::wstring_view text)
{
    return shr_PrintText(m_job, std::wstring(text).c_str());
}

void ReportRun::PageHeader(const std::wstring& title)
{
    // Comes first because it may raise m_pageNumber, which the "Page:" text below prints.
    NewPageIfUsed();
    Text(title);
    const std::wstring page = Format(L"Page:  %i", m_pageNumber);
    // Sets the page number flush with the right edge: a text 600 wide on a page of 7500 starts at
    // 6900. One wider than the page starts at 0.
    const int x = std::max(m_pageWidth - shr_PrintTextWidth(m_job, page.c_str()), 0);
    shr_PrintTextAt(m_job, page.c_str(), x, 0, 0);
    Text(L"\r\nLibrary: " + m_library + L"\r\n");
    Text(L"Date: " + m_date + L"    Time: " + m_time + L"\r\n\r\n");
}

void ReportRun::KindHeader(ReportKind kind)
{
    const wchar_t* title = KindTitle(kind);
    if (!title)
        return;
    const bool ownFont = kind == ReportKind::Window || kind == ReportKind::UserObject;
    // A page break can come while another font is selected, so the header borrows the body font
    // and then puts the former one back for the text that follows.
    const int current = shr_PrintGetMetric(m_job, PrintMetric::CurrentFont);
    if (ownFont)
        shr_PrintSelectFont(m_job, m_bodyFont);
    PageHeader(Format(title, m_displayName));
    if (ownFont)
        shr_PrintSelectFont(m_job, current);
}

bool ReportRun::RoomCheck(ReportKind kind, int lines)
{
    // A page that the print layer began by itself and that holds nothing yet starts with the header all the same.
    if (CountLayerPages() && kind != ReportKind::None && shr_PrintGetX(m_job) == 0 && shr_PrintGetY(m_job) == 0) {
        KindHeader(kind);
        return true;
    }
    // The spacing counts in tenths of a line: 3 lines of height 100 at spacing 12 need 3 * 100 *
    // 12 / 10 = 360.
    const int needed = lines * shr_PrintLineHeight(m_job) * m_spacing / 10;
    if (needed <= m_pageHeight - shr_PrintGetY(m_job))
        return false;
    // Without a kind there is no header to repeat, only a new page. KindHeader starts its page
    // through PageHeader.
    if (kind == ReportKind::None)
        NewPageIfUsed();
    else
        KindHeader(kind);
    return true;
}

int ReportRun::Wrapped(std::wstring_view line)
{
    // What reaches the right edge goes on the next line, as often as it must; a broken part loses its TABs.
    for (;;) {
        // Only the part before the CR is measured; the line end goes out with the last piece.
        const size_t end = std::min(line.find(L'\r'), line.size());
        // The measured copy is measured whole, as it is drawn: widths of single letters added up fall short of it,
        // and its last letter would stand past the edge.
        const int start = shr_PrintGetX(m_job);
        int tabs = 0;
        std::wstring measured;
        size_t breakAt = 0;
        for (size_t at = 0; at < end && !breakAt; ++at) {
            const wchar_t character = line[at];
            const int x = character == L'\t' ? start + (tabs + kTabWidth) + shr_PrintTextWidth(m_job, measured.c_str())
                                             : start + tabs + shr_PrintTextWidth(m_job, (measured + character).c_str());
            // The first character is accepted even if it does not fit, so each pass takes at least
            // one and the loop ends. It also keeps 0 free to mean "no break". With letters 100
            // wide from x = 0 on a page of 1000, the tenth reaches the edge and nine are printed.
            if (x >= m_pageWidth && at > 0)
                breakAt = at;
            else if (character == L'\t')
                tabs += kTabWidth;
            else
                measured += character;
        }
        if (!breakAt)
            return Text(line);
        if (Text(measured + L"\r\n") < 0)
            return -1;
        // Counts characters of the line, not of the measured copy, so the TABs left out of the
        // copy are consumed too.
        line.remove_prefix(breakAt);
    }
}

int ReportRun::Item(std::wstring_view text)
{
    if (m_columnMode)
        return Column(text);
    // An item leaves its line open, and the next one closes it here.
    if (shr_PrintGetX(m_job) > 0)
        Text(L"\r\n");
    return Wrapped(text);
}

int ReportRun::Column(std::wstring_view text)
{
    std::wstring item(text);
    // A line end inside a row would break the columns, so up to two such characters are cut. An
    // item of one or two characters is left alone, which lets a bare line end through.
    if (item.size() > 2)
        for (int place = 0; place < 2 && !item.empty() && (item.back() == L'\r' || item.back() == L'\n'); ++place)
            item.pop_back();
    const int x = shr_PrintGetX(m_job);
    if (x == 0)
        return Text(item);
    // The stop must lie strictly beyond the position: both 2000 and 2100 lead to 4000. Past 6000
    // there is none, and the item starts a new row, as it does when it would pass the right edge.
    const auto stop = std::ranges::find_if(kColumnStops, [x](int at) { return at > x; });
    if (stop == kColumnStops.end() || *stop + shr_PrintTextWidth(m_job, item.c_str()) > m_pageWidth)
        return Text(L"\r\n" + item);
    shr_PrintTextAtColumn(m_job, *stop, L"", 0);
    return Text(item);
}

int ReportRun::Block(std::wstring_view text, ReportKind kind)
{
    while (!text.empty()) {
        const size_t end = text.find_first_of(L"\r\n");
        const bool last = end == std::wstring_view::npos;
        // Whatever ended the line in the source, CR, LF or both, it is printed with CR LF. A last
        // line without an end stays open.
        const std::wstring line = last ? std::wstring(text) : std::wstring(text.substr(0, end)) + L"\r\n";
        if (Wrapped(line) < 0) {
            ReportFailure();
            return -1;
        }
        if (last)
            break;
        // CR LF counts as one line end; taking only the CR would print an extra blank line for the
        // LF.
        text.remove_prefix(end + (text.substr(end, 2) == L"\r\n" ? 2 : 1));
        RoomCheck(kind, 3);
    }
    return 0;
}

} // namespace kz
