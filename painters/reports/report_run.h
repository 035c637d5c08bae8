#pragma once

// One print run of library reports: the job, the options read from the profile, the page header, and the two line
// printers that every report prints through.

#include "kz/shared/printing.h"
#include "kz/shell/context.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kz {

struct ob_this;
using RuntimeSession = ob_this;

namespace report_option {
constexpr std::uint16_t WindowPicture = 0x001;
constexpr std::uint16_t WindowAttributes = 0x002;
constexpr std::uint16_t WindowScripts = 0x004;
constexpr std::uint16_t WindowObjects = 0x008;
constexpr std::uint16_t WindowObjectsAttributes = 0x010;
constexpr std::uint16_t WindowObjectsScripts = 0x020;
constexpr std::uint16_t MenuAttributes = 0x040;
constexpr std::uint16_t MenuScripts = 0x080;
constexpr std::uint16_t ApplicationScripts = 0x100;
constexpr std::uint16_t ApplicationExplosion = 0x200;
constexpr std::uint16_t All = 0x3FF;
} // namespace report_option

// Which page header a page break repeats.
enum class ReportKind : int {
    None = 0,
    Window = 1,
    Menu = 2,
    Application = 3,
    Function = 4,
    UserObject = 5,
    Structure = 6
};

// The report options of the profile's "library" section: a key set to 0 turns its part off.
std::uint16_t ReadReportOptions();

class ReportRun {
public:
    ReportRun(tagThis* context, HWND owner, PrintJob* job);

    tagThis* Context() const { return m_context; }
    RuntimeSession* Session() const { return m_context->session; }
    HWND Owner() const { return m_owner; }
    PrintJob* Job() const { return m_job; }
    bool Has(std::uint16_t option) const { return (m_options & option) != 0; }
    bool Cancelled() const { return shr_PrintIsCancelled(m_job) != FALSE; }
    int PageWidth() const { return m_pageWidth; }
    // The date and time of the run's start, as its page headers show them.
    const std::wstring& Date() const { return m_date; }
    const std::wstring& Time() const { return m_time; }

    void StartEntry(const std::wstring& library, const std::wstring& displayName);
    const std::wstring& Library() const { return m_library; }
    const std::wstring& DisplayName() const { return m_displayName; }

    // "Printing <text> . . ." in the cancel window.
    void Status(const std::wstring& text);
    void ReportFailure() const;

    void SetColumnMode(bool on) { m_columnMode = on; }
    bool ColumnMode() const { return m_columnMode; }
    void SetBodyFont(int slot) { m_bodyFont = slot; }

    int Text(std::wstring_view text);
    // A text on a new line (with column mode off) or in the next column (with it on).
    int Item(std::wstring_view text);
    // A text of many lines, line by line, with room checks; -1 after a failure, which it reports.
    int Block(std::wstring_view text, ReportKind kind);
    // Starts a new page under the kind's header when fewer than `lines` lines fit; true when it did.
    bool RoomCheck(ReportKind kind, int lines);
    void PageHeader(const std::wstring& title);
    // The header of that kind, in the report's body font.
    void KindHeader(ReportKind kind);
    // Prints one line: a line that would pass the right edge is broken there, again and again until it fits.
    int Wrapped(std::wstring_view line);

    int PageNumber() const { return m_pageNumber; }
    void NewPageIfUsed();

private:
    int Column(std::wstring_view text);
    // Counts the pages that the print layer began by itself since the report last looked; true when there were any.
    bool CountLayerPages();

    tagThis* m_context;
    HWND m_owner;
    PrintJob* m_job;
    std::uint16_t m_options;
    std::wstring m_date;
    std::wstring m_time;
    std::wstring m_library;
    std::wstring m_displayName;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_spacing = 10;
    int m_pageNumber = 1;
    // The print layer's page when the report last knew where it was: a page that the layer begins by itself, a line
    // having run past the bottom, still counts and gets its header.
    int m_layerPage = 0;
    int m_bodyFont = 0;
    bool m_columnMode = false;
};

// Where the keyword begins, after the blanks that the text has and the keyword has not; -1 when it does not match
// the first `length` characters of the keyword, ignoring case.
int KeywordMatch(std::wstring_view text, std::wstring_view keyword, size_t length = std::wstring_view::npos);

} // namespace kz
