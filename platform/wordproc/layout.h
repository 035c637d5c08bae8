#pragma once

// Lays a story out into lines and pages, in twips, the same for the screen and for paper. Fonts are measured at
// one twip a pixel, so the widths do not depend on the resolution of the device that shows them.

#include "platform/wordproc/document.h"

#include <map>
#include <memory>
#include <vector>

namespace kz::wp {

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // A font whose size is in twips; the caller neither keeps nor deletes it.
    HFONT Get(const CharFormat& format);
    HDC Measuring() const { return m_dc; }
    struct Metrics {
        int ascent = 0;
        int descent = 0;
    };
    Metrics MetricsOf(const CharFormat& format);
    // How far to the right, in the device context's logical units, a run is drawn a second time so that it shows
    // bold: 0 unless the run is bold and its face's own bold draws hardly heavier than its regular weight at the
    // size the device shows it (some faces carry a bold that keeps the regular strokes at the wider bold widths).
    int Overstrike(const CharFormat& format, HDC device);

private:
    struct Entry {
        HFONT font = nullptr;
        Metrics metrics;
    };
    Entry& Find(const CharFormat& format);
    bool BoldLooksRegular(const CharFormat& format, int pixels);
    HDC m_dc = nullptr;
    std::map<std::wstring, Entry> m_fonts;
    // By face, slant and size in device pixels.
    std::map<std::wstring, bool> m_thinBold;
};

struct Line {
    int start = 0; // characters [start, end) of the story
    int end = 0;
    int left = 0; // twips from the page's left edge to the first character
    int top = 0;  // from the top of the page
    int height = 0;
    int baseline = 0; // from the line's top
    int page = 0;
    int justifyExtra = 0; // twips added to each blank of a justified line
    int blanks = 0;
};

class Layout {
public:
    Layout(const Document& document, StoryId story, Fonts& fonts);

    // Paragraphs [first, first + removed] were replaced by [first, first + added].
    void Changed(int first, int removed, int added);
    void ChangedAll();
    // Lays out what changed and pages everything again. The area is where the story goes on each page.
    void Update();

    int PageCount() const { return m_pageCount; }
    const std::vector<Line>& Lines() const { return m_lines; }
    // The line that shows the position: at a wrap the following one.
    int LineOf(int position) const;
    int LineAtPoint(int page, int y) const;
    int FirstLineOfPage(int page) const;

    // Twips from the page's left edge to the character's left edge.
    int XOf(const Line& line, int position) const;
    int PositionAtX(const Line& line, int x) const;
    int Advance(int position) const;
    int Height() const;

    // Where lines go: the page's content, or the header or footer band.
    int AreaTop() const;
    int AreaHeight() const;

private:
    struct Box {
        bool dirty = true;
        std::vector<int> widths; // of each character of the paragraph, its mark aside
        std::vector<Line> lines; // positions from the paragraph's start, tops from its top
        int height = 0;
        bool pageBreakAfter = false;
        std::vector<int> cellBottoms;
    };

    void LayOut(int paragraph, Box& box);
    void BreakLines(int paragraph, int start, int end, int left, int width, int firstIndent, Box& box, int& y);
    void Paginate();

    const Document& m_document;
    StoryId m_story;
    Fonts& m_fonts;
    std::vector<Box> m_boxes;
    std::vector<Line> m_lines;
    std::vector<int> m_lineParagraph;
    std::vector<int> m_pageFirstLine;
    int m_pageCount = 1;
    bool m_allDirty = true;
};

} // namespace kz::wp
