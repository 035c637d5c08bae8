#pragma once

// One document on a printer's device context, laid out in page units (thousandths of an inch) inside the margins.

#include "kz/shared/printing.h"
#include "support/handles.h"

#include <array>
#include <string>
#include <string_view>

namespace kz {

class PrintCancelWindow;

struct PrintJob {
public:
    // Takes the document as started; the page is not. Margins below 0 are the job's own.
    PrintJob(UniqueDC printer, RECT margins);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    bool Finish();
    void Abort();
    bool Failed() const { return m_failed || m_cancelled; }

    void SetScale(int scale) { m_scale = scale > 0 ? scale : kDefaultScale; }
    int ToDevice(int value, PrintAxis axis) const;
    int Metric(PrintMetric which) const;

    bool DefineFont(int slot, const LOGFONTW& font);
    int SelectFont(int slot);
    int TextWidth(std::wstring_view text);
    int LineHeight() const { return m_lineHeight; }

    int Text(std::wstring_view text);
    int TextAt(std::wstring_view text, int x, int y, bool stay);
    int TextAtColumn(int x, std::wstring_view text);
    int X() const { return m_x; }
    int Y() const { return m_y; }
    int NewPage();
    int PageNumber() const { return m_pageNumber; }
    void SetPageHeader(std::wstring_view text);

    int Box(const PrintRect& rect, int lineWidth);
    int RoundRect(const PrintRect& rect, int cornerWidth, int cornerHeight, int lineWidth);
    int Ellipse(const PrintRect& rect, int lineWidth);
    int Polyline(const POINT* points, int count, int lineWidth);
    int Picture(const wchar_t* file, const PrintRect& rect);
    HDC DrawingContext();
    bool PrintsOn(HDC dc) const { return dc && dc == DC(); }

    HWND ShowCancel(HWND owner, const wchar_t* status);
    void SetStatus(const wchar_t* status);
    bool Cancelled() const { return m_cancelled; }
    void Cancel() { m_cancelled = true; }

    // A LOGFONT height for a height in page units, or in points when negative.
    static LONG FontHeight(int height);

private:
    static constexpr int kUnitsPerInch = 1000;
    static constexpr int kMargin = 500;
    static constexpr int kTabStop = 300;
    static constexpr int kDefaultScale = 300;

    HDC DC() const { return m_printer.get(); }
    bool EnsurePage();
    void ApplyPageState();
    void EndLine();
    int PageTop() const { return m_header.empty() ? 0 : 2 * m_lineHeight; }
    void PrintPageHeader();
    void KeepAnswering();
    // Prints as much of one line's run as fits from the current position; gives the characters it took.
    size_t PrintRun(std::wstring_view run);
    // The printer's own face that the text is drawn in, or null when it is drawn in the defined one.
    HFONT DrawingFont(std::wstring_view text) const;
    // `inside`: the text is known to lie within the page, which then need not clip it.
    bool Out(int x, int y, std::wstring_view text, bool inside = false);
    // Text clipped to a rectangle, in the printer's own face when the current font has one that can show it.
    void Draw(int x, int y, const RECT& clip, std::wstring_view text, bool clipped = true);
    UniqueFont PrinterFontFor(const LOGFONTW& font) const;
    // Selects the font unless it is selected already: lines in the printer's face follow each other in it.
    void UseFont(HFONT font);
    HFONT DefinedFont() const { return m_fonts[m_currentFont].get(); }
    int Result() const { return Failed() ? -1 : 0; }
    UniquePen LinePen(int lineWidth) const;

    UniqueDC m_printer;
    std::array<LOGFONTW, kPrintFontSlots> m_fontDescriptions{};
    std::array<bool, kPrintFontSlots> m_fontDefined{};
    std::array<UniqueFont, kPrintFontSlots> m_fonts;
    std::array<UniqueFont, kPrintFontSlots> m_printerFonts;
    int m_currentFont = 0;
    HFONT m_selectedFont = nullptr;
    int m_lineHeight = 0;
    int m_ascent = 0;
    POINT m_origin{}; // of the area inside the margins, in device pixels
    SIZE m_resolution{};
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_scale = kDefaultScale;
    int m_x = 0;
    int m_y = 0;
    int m_pageNumber = 1;
    bool m_pageOpen = false;
    // Whether any page was started: a job without one sends nothing, not a blank sheet.
    bool m_anyPage = false;
    bool m_failed = false;
    bool m_cancelled = false;
    int m_linesSincePump = 0;
    PrintCancelWindow* m_cancelWindow = nullptr;
    std::wstring m_header;
};

} // namespace kz
