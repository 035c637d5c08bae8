/*
 * Lays out text, lines and pictures on printer pages in logical units that do not depend on the
 * printer's resolution. Text flows from a cursor, wrapping at the page width and moving to a new
 * page when the next line would not fit; other output takes its own coordinates. A page is started
 * by the first output that needs it, through EnsurePage, which also sets the context up again and
 * prints the header. Failure is remembered, and later calls test it and stop. Finish or Abort
 * closes the document, and the cancel window is answered between lines and pages.
 */
#include "platform/shared/print_job.h"

#include "kz/shared/pictures.h"
#include "platform/shared/print_cancel.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr wchar_t kDefaultFace[] = L"Courier New";
// TrueType faces and the printer fonts with the same widths, which a PostScript printer holds itself. A run of text
// that the printer font can show is drawn in it: the driver names its characters and sends no outlines.
constexpr std::pair<const wchar_t*, const wchar_t*> kPrinterTwins[] = {
    {L"Courier New", L"Courier"}, {L"Arial", L"Helvetica"}, {L"Times New Roman", L"Times"}};
constexpr int kDefaultPoints = 10;
constexpr int kSingleSpacing = 10;
// The cancel window is answered after this many lines, and at every page.
constexpr int kLinesPerAnswer = 8;

// The result is gathered over all fonts reported, and returning 1 keeps the enumeration going.
int CALLBACK NoteDeviceFont(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found)
{
    *reinterpret_cast<bool*>(found) |= (type & DEVICE_FONTTYPE) != 0;
    return 1;
}

bool PrinterHasFont(HDC dc, const wchar_t* face)
{
    LOGFONTW wanted{.lfCharSet = DEFAULT_CHARSET};
    CopyText(wanted.lfFaceName, face);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteDeviceFont, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The Latin characters that every printer font has.
bool InPrinterCharacterSet(std::wstring_view text)
{
    // Control characters and the range from 0x7F to 0x9F are refused. An e with an acute accent
    // (0xE9) passes; the euro sign (0x20AC) sends the whole run to the TrueType font.
    return std::ranges::all_of(text, [](wchar_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF); });
}

} // namespace

PrintJob::PrintJob(UniqueDC printer, RECT margins) : m_printer(std::move(printer))
{
    m_resolution = {GetDeviceCaps(DC(), LOGPIXELSX), GetDeviceCaps(DC(), LOGPIXELSY)};
    const POINT offset{GetDeviceCaps(DC(), PHYSICALOFFSETX), GetDeviceCaps(DC(), PHYSICALOFFSETY)};
    SIZE paper{GetDeviceCaps(DC(), PHYSICALWIDTH), GetDeviceCaps(DC(), PHYSICALHEIGHT)};
    const SIZE printable{GetDeviceCaps(DC(), HORZRES), GetDeviceCaps(DC(), VERTRES)};
    // If the driver reports no paper size, it is worked out from the printable area with equal
    // unprintable edges on both sides.
    if (paper.cx <= 0 || paper.cy <= 0)
        paper = {printable.cx + 2 * offset.x, printable.cy + 2 * offset.y};
    // The margins are measured from the paper's edge, but never reach into what the printer cannot print.
    const auto across = [&](LONG margin) -> LONG {
        // A negative margin stands for the default one.
        return MulDiv(margin < 0 ? kMargin : margin, m_resolution.cx, kUnitsPerInch);
    };
    const auto down = [&](LONG margin) -> LONG {
        return MulDiv(margin < 0 ? kMargin : margin, m_resolution.cy, kUnitsPerInch);
    };
    const LONG left = std::max(across(margins.left), offset.x);
    const LONG top = std::max(down(margins.top), offset.y);
    const LONG right = std::min(paper.cx - across(margins.right), offset.x + printable.cx);
    const LONG bottom = std::min(paper.cy - down(margins.bottom), offset.y + printable.cy);
    // Device coordinates start at the corner of the printable area, not of the paper. With a
    // margin of 300 pixels and an unprintable edge of 100, the origin is at 200.
    m_origin = {left - offset.x, top - offset.y};
    // At least one pixel is kept, so margins that meet or cross do not give a negative size.
    m_pageWidth = MulDiv(std::max(right - left, 1L), kUnitsPerInch, m_resolution.cx);
    m_pageHeight = MulDiv(std::max(bottom - top, 1L), kUnitsPerInch, m_resolution.cy);

    LOGFONTW font{.lfHeight = FontHeight(-kDefaultPoints),
                  .lfWeight = FW_NORMAL,
                  .lfCharSet = DEFAULT_CHARSET,
                  .lfPitchAndFamily = FIXED_PITCH | FF_MODERN};
    CopyText(font.lfFaceName, kDefaultFace);
    // The mapping must be set before a font is selected, because SelectFont measures the line
    // height in logical units.
    ApplyPageState();
    DefineFont(0, font);
    SelectFont(0);
}

PrintJob::~PrintJob()
{
    // The job owns the cancel window, and deleting it gives the owner window back if the user has
    // not already closed it.
    delete m_cancelWindow;
}

LONG PrintJob::FontHeight(int height)
{
    // A negative height is in points, a positive one already in logical units; both come out
    // negative, as a character height. -72 points give exactly minus kUnitsPerInch, and 40 gives
    // -40.
    return -(height < 0 ? MulDiv(-height, kUnitsPerInch, 72) : height);
}

void PrintJob::ApplyPageState()
{
    // The extents take effect only in a mode that allows scaling, so the mode is set first. One
    // inch of logical units then covers one inch of device pixels on each axis.
    SetMapMode(DC(), MM_ANISOTROPIC);
    SetWindowExtEx(DC(), kUnitsPerInch, kUnitsPerInch, nullptr);
    SetViewportExtEx(DC(), m_resolution.cx, m_resolution.cy, nullptr);
    SetViewportOrgEx(DC(), m_origin.x, m_origin.y, nullptr);
    SetBkMode(DC(), TRANSPARENT);
    SetTextAlign(DC(), TA_TOP | TA_LEFT | TA_NOUPDATECP);
    SelectObject(DC(), GetStockObject(NULL_BRUSH));
    // The remembered font may no longer be the one in the context. Clearing it makes UseFont
    // select again instead of skipping the call.
    m_selectedFont = nullptr;
    if (DefinedFont())
        UseFont(DefinedFont());
}

bool PrintJob::EnsurePage()
{
    if (Failed())
        return false;
    if (!m_pageOpen) {
        if (StartPage(DC()) <= 0) {
            m_failed = true;
            return false;
        }
        // The page counts as open before the header is printed. The header is drawn with Draw,
        // which does not come back here.
        m_pageOpen = true;
        m_anyPage = true;
        // Some drivers reset the device context at each page.
        ApplyPageState();
        PrintPageHeader();
    }
    return true;
}

int PrintJob::NewPage()
{
    KeepAnswering();
    if (Failed())
        return -1;
    // EndPage is called just for a page that was really started. One without output sends nothing,
    // but the page number still goes up.
    if (std::exchange(m_pageOpen, false) && EndPage(DC()) <= 0)
        m_failed = true;
    m_x = 0;
    m_y = PageTop();
    ++m_pageNumber;
    // The counter is set to its limit so that the next call answers the window at once, whatever
    // the line count was.
    m_linesSincePump = kLinesPerAnswer;
    KeepAnswering();
    return Result();
}

bool PrintJob::Finish()
{
    if (Failed()) {
        Abort();
        return false;
    }
    if (m_pageOpen && EndPage(DC()) <= 0)
        m_failed = true;
    m_pageOpen = false;
    if (m_failed) {
        AbortDoc(DC());
        return false;
    }
    // A job that never started a page is dropped instead of sent as an empty document, and that
    // counts as success.
    if (!m_anyPage) {
        AbortDoc(DC());
        return true;
    }
    return EndDoc(DC()) > 0;
}

void PrintJob::Abort()
{
    m_pageOpen = false;
    AbortDoc(DC());
}

void PrintJob::SetPageHeader(std::wstring_view text)
{
    // The position is compared with PageTop before the header changes. A cursor still at the top
    // of an unstarted page is then placed by the new PageTop; any other stays where it is.
    const bool atTop = m_y == PageTop() && m_x == 0;
    m_header = text;
    if (atTop && !m_pageOpen)
        m_y = PageTop();
}

void PrintJob::PrintPageHeader()
{
    if (m_header.empty())
        return;
    const RECT clip{0, 0, m_pageWidth, m_pageHeight};
    const std::wstring page = L"Page: " + std::to_wstring(m_pageNumber);
    const int pageWidth = TextWidth(page);
    const RECT left{0, 0, std::max(m_pageWidth - pageWidth - m_lineHeight, 0), m_lineHeight};
    Draw(0, 0, left, m_header);
    Draw(m_pageWidth - pageWidth, 0, clip, page);
}

// Returns null when the text must be drawn in the TrueType font, either for want of a printer twin
// or because of its characters.
HFONT PrintJob::DrawingFont(std::wstring_view text) const
{
    const HFONT printerFont = m_printerFonts[m_currentFont].get();
    return printerFont && InPrinterCharacterSet(text) ? printerFont : nullptr;
}

void PrintJob::Draw(int x, int y, const RECT& clip, std::wstring_view text, bool clipped)
{
    // A driver writes a clip of its own around each clipped line.
    const UINT options = clipped ? ETO_CLIPPED : 0;
    const RECT* within = clipped ? &clip : nullptr;
    const HFONT printerFont = DrawingFont(text);
    if (!printerFont) {
        UseFont(DefinedFont());
        ExtTextOutW(DC(), x, y, options, within, text.data(), static_cast<UINT>(text.size()), nullptr);
        return;
    }
    // On the TrueType face's baseline, so that both kinds of line stand alike.
    UseFont(printerFont);
    SetTextAlign(DC(), TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    ExtTextOutW(DC(), x, y + m_ascent, options, within, text.data(), static_cast<UINT>(text.size()), nullptr);
    // The other drawing code counts on text hanging from its top edge, so the alignment is put
    // back.
    SetTextAlign(DC(), TA_TOP | TA_LEFT | TA_NOUPDATECP);
}

int PrintJob::ToDevice(int value, PrintAxis) const
{
    // The scale is a percentage: 200 at a scale of 50 gives 100. Both axes are treated alike.
    return MulDiv(value, m_scale, 100);
}

int PrintJob::Metric(PrintMetric which) const
{
    switch (which) {
    case PrintMetric::PageWidth: return m_pageWidth;
    case PrintMetric::PageHeight: return m_pageHeight;
    case PrintMetric::Spacing: return kSingleSpacing;
    case PrintMetric::CurrentFont: return m_currentFont;
    }
    return 0;
}

bool PrintJob::DefineFont(int slot, const LOGFONTW& font)
{
    if (slot < 0 || slot >= kPrintFontSlots)
        return false;
    LOGFONTW description = font;
    // A description without a face takes that of slot 0, or the default while slot 0 has none.
    if (!description.lfFaceName[0])
        CopyText(description.lfFaceName,
                 m_fontDescriptions[0].lfFaceName[0] ? m_fontDescriptions[0].lfFaceName : kDefaultFace);
    // The new font is made before anything changes, so a failure leaves the slot as it was.
    UniqueFont created(CreateFontIndirectW(&description));
    if (!created)
        return false;
    // No font that is about to be replaced may stay selected.
    if (DefinedFont())
        UseFont(DefinedFont());
    if (slot == m_currentFont)
        UseFont(created.get());
    m_fonts[slot] = std::move(created);
    m_printerFonts[slot] = PrinterFontFor(description);
    m_fontDescriptions[slot] = description;
    m_fontDefined[slot] = true;
    // Redefining the font in use changes its metrics, so line height and ascent are read again.
    // The slot has to be marked as defined by then, or SelectFont would fall back to slot 0.
    if (slot == m_currentFont)
        SelectFont(slot);
    return true;
}

UniqueFont PrintJob::PrinterFontFor(const LOGFONTW& font) const
{
    const auto twin = std::ranges::find_if(kPrinterTwins,
                                           [&](const auto& pair) { return EqualsNoCase(font.lfFaceName, pair.first); });
    if (twin == std::end(kPrinterTwins) || !PrinterHasFont(DC(), twin->second))
        return nullptr;
    LOGFONTW printerFont = font;
    CopyText(printerFont.lfFaceName, twin->second);
    return UniqueFont(CreateFontIndirectW(&printerFont));
}

int PrintJob::SelectFont(int slot)
{
    // An unknown or undefined slot falls back to slot 0, which the constructor fills.
    if (slot < 0 || slot >= kPrintFontSlots || !m_fontDefined[slot])
        slot = 0;
    m_currentFont = slot;
    UseFont(DefinedFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(DC(), &metrics);
    // At least one unit, so that EndLine moves down even if the metrics come back empty.
    m_lineHeight = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    m_ascent = metrics.tmAscent;
    return metrics.tmHeight;
}

// A text is measured in the face it is drawn in: the printer's twin of a face is not always as wide to the last
// unit, and a line measured in the other one would stand past the right edge.
int PrintJob::TextWidth(std::wstring_view text)
{
    SIZE size{};
    const HFONT drawing = DrawingFont(text);
    UseFont(drawing ? drawing : DefinedFont());
    GetTextExtentPoint32W(DC(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void PrintJob::KeepAnswering()
{
    // Lines are counted just while a cancel window exists.
    if (m_cancelWindow && ++m_linesSincePump >= kLinesPerAnswer) {
        m_linesSincePump = 0;
        m_cancelWindow->Answer();
    }
}

void PrintJob::EndLine()
{
    m_x = 0;
    m_y += m_lineHeight;
    // The next line must fit whole, else it starts the next page.
    if (m_y + m_lineHeight > m_pageHeight)
        NewPage();
    else
        KeepAnswering();
}

bool PrintJob::Out(int x, int y, std::wstring_view text, bool inside)
{
    // Empty text does not start a page.
    if (text.empty())
        return !Failed();
    if (!EnsurePage())
        return false;
    Draw(x, y, {0, 0, m_pageWidth, m_pageHeight}, text, !inside);
    return true;
}

// Prints as much of the run as the line holds and returns the number of characters used up; Text
// calls again with the rest. After a failure it claims the whole run, so that the caller's loop
// ends.
size_t PrintJob::PrintRun(std::wstring_view run)
{
    int fits = 0;
    SIZE size{};
    const HFONT drawing = DrawingFont(run);
    UseFont(drawing ? drawing : DefinedFont());
    GetTextExtentExPointW(DC(), run.data(), static_cast<int>(run.size()), std::max(m_pageWidth - m_x, 0), &fits,
                          nullptr, &size);
    size_t taken = static_cast<size_t>(fits);
    // What was measured to fit the line, on a line that fits the page.
    const bool lineInside = m_x >= 0 && m_y >= 0 && m_y + m_lineHeight <= m_pageHeight;
    if (taken < run.size()) {
        // Break after the last blank that fits; a word longer than the line breaks where the line ends.
        const size_t blank = run.substr(0, taken).find_last_of(L' ');
        // If 13 characters of "alpha beta gamma" fit, the last blank among them is at 10. So 11
        // are taken, and "gamma" starts the next line.
        if (blank != std::wstring_view::npos && blank > 0)
            taken = blank + 1;
        else if (taken == 0 && m_x == 0)
            taken = 1;
        // A character forced onto the line is wider than what was measured to fit, so it is drawn
        // clipped.
        if (taken > 0 && !Out(m_x, m_y, run.substr(0, taken), lineInside && taken <= static_cast<size_t>(fits)))
            return run.size();
        EndLine();
        return taken;
    }
    if (!Out(m_x, m_y, run, lineInside))
        return run.size();
    // The size covers the whole run, since all of it fitted.
    m_x += size.cx;
    return run.size();
}

int PrintJob::Text(std::wstring_view text)
{
    while (!text.empty() && !Failed()) {
        const wchar_t first = text.front();
        if (first == L'\n') {
            EndLine();
            text.remove_prefix(1);
        } else if (first == L'\r') {
            // Carriage returns are skipped, so "\r\n" makes a single line break.
            text.remove_prefix(1);
        } else if (first == L'\t') {
            // Moves to the next stop even from a position exactly on one, so a tab has width
            // wherever it stands.
            m_x = (m_x / kTabStop + 1) * kTabStop;
            if (m_x >= m_pageWidth)
                EndLine();
            text.remove_prefix(1);
        } else {
            const size_t end = std::min(text.find_first_of(L"\r\n\t"), text.size());
            text.remove_prefix(PrintRun(text.substr(0, end)));
        }
    }
    return Result();
}

int PrintJob::TextAt(std::wstring_view text, int x, int y, bool stay)
{
    // Text at a fixed place is neither wrapped nor moved to a new page; what passes the page area
    // is clipped.
    if (!Out(x, y, text))
        return -1;
    if (!stay) {
        m_x = x + TextWidth(text);
        m_y = y;
    }
    return Result();
}

int PrintJob::TextAtColumn(int x, std::wstring_view text)
{
    m_x = std::clamp(x, 0, m_pageWidth);
    return Text(text);
}

UniquePen PrintJob::LinePen(int lineWidth) const
{
    // Line widths are in 1/300 inch, with one as the least: a width of 3 gives a hundredth of an
    // inch in logical units.
    return UniquePen(CreatePen(PS_SOLID, std::max(lineWidth, 1) * kUnitsPerInch / 300, RGB(0, 0, 0)));
}

int PrintJob::Box(const PrintRect& rect, int lineWidth)
{
    // The first corner is repeated at the end because Polyline does not close the figure.
    const POINT corners[] = {{rect.x, rect.y},
                             {rect.x + rect.width, rect.y},
                             {rect.x + rect.width, rect.y + rect.height},
                             {rect.x, rect.y + rect.height},
                             {rect.x, rect.y}};
    return Polyline(corners, 5, lineWidth);
}

int PrintJob::RoundRect(const PrintRect& rect, int cornerWidth, int cornerHeight, int lineWidth)
{
    if (!EnsurePage())
        return -1;
    const UniquePen pen = LinePen(lineWidth);
    // The interior stays unfilled, because ApplyPageState has selected the null brush.
    const HGDIOBJ old = SelectObject(DC(), pen.get());
    ::RoundRect(DC(), rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, cornerWidth, cornerHeight);
    // The pen must leave the context before its owner deletes it at the end of the method.
    SelectObject(DC(), old);
    return Result();
}

int PrintJob::Ellipse(const PrintRect& rect, int lineWidth)
{
    if (!EnsurePage())
        return -1;
    const UniquePen pen = LinePen(lineWidth);
    const HGDIOBJ old = SelectObject(DC(), pen.get());
    ::Ellipse(DC(), rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
    SelectObject(DC(), old);
    return Result();
}

int PrintJob::Polyline(const POINT* points, int count, int lineWidth)
{
    // Too few points draw nothing and do not start a page, yet count as a failure only if the job
    // has already failed.
    if (!points || count < 2)
        return Result();
    if (!EnsurePage())
        return -1;
    const UniquePen pen = LinePen(lineWidth);
    const HGDIOBJ old = SelectObject(DC(), pen.get());
    ::Polyline(DC(), points, count);
    SelectObject(DC(), old);
    return Result();
}

int PrintJob::Picture(const wchar_t* file, const PrintRect& rect)
{
    if (!file || !*file || rect.width <= 0 || rect.height <= 0)
        return -1;
    const UniqueBitmap bitmap(shr_PictureLoad(file));
    // The file is loaded first, so an unreadable picture does not start a page.
    if (!bitmap || !EnsurePage())
        return -1;
    BITMAP shape{};
    GetObjectW(bitmap.get(), sizeof shape, &shape);
    const UniqueDC memory(CreateCompatibleDC(DC()));
    const HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    SetStretchBltMode(DC(), HALFTONE);
    const bool drawn = StretchBlt(DC(), rect.x, rect.y, rect.width, rect.height, memory.get(), 0, 0, shape.bmWidth,
                                  shape.bmHeight, SRCCOPY);
    SelectObject(memory.get(), old);
    return drawn ? 0 : -1;
}

void PrintJob::UseFont(HFONT font)
{
    // Skips needless selections by remembering the last one. Selecting a font in the context by
    // another way would make that memory wrong.
    if (font != m_selectedFont) {
        SelectObject(DC(), font);
        m_selectedFont = font;
    }
}

// Whoever draws on the context finds the job's font in it.
HDC PrintJob::DrawingContext()
{
    if (!EnsurePage())
        return nullptr;
    UseFont(DefinedFont());
    return DC();
}

HWND PrintJob::ShowCancel(HWND owner, const wchar_t* status)
{
    // A second call reuses the window and just changes its status. The window holds a pointer to
    // m_cancelled, through which the user's answer reaches the job.
    if (!m_cancelWindow)
        m_cancelWindow = new PrintCancelWindow(owner, &m_cancelled);
    m_cancelWindow->SetStatus(status);
    m_cancelWindow->Answer();
    // Null if the user cancelled while the messages were being answered just above, or if the
    // window could not be created.
    return m_cancelWindow->Window();
}

void PrintJob::SetStatus(const wchar_t* status)
{
    if (m_cancelWindow) {
        m_cancelWindow->SetStatus(status);
        m_cancelWindow->Answer();
    }
}

} // namespace kz
