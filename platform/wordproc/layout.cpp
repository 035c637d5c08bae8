/*
 * Measures a story's characters, breaks its paragraphs into lines and stacks the lines on pages,
 * all in twips. Update drives it: LayOut fills the box of each dirty paragraph with widths and
 * lines through BreakLines, then Paginate copies the lines of the boxes into one list with story
 * positions, tops and page numbers. The lookups by position or point read that list and the stored
 * widths, so they fit the document only once Update has run after an edit. Fonts supplies the
 * measuring device context and keeps the fonts and metrics it has made, shared by whoever holds
 * the same Fonts object.
 */
#include "platform/wordproc/layout.h"

#include "support/handles.h"

#include <algorithm>
#include <cstdlib>

namespace kz::wp {

namespace {

// Tab stops repeat at this distance in twips, which is half an inch.
constexpr int kTabStop = 720;
// Kept free on both sides of a cell, so a cell 2880 twips wide leaves 2880 - 216 = 2664 for its
// text.
constexpr int kCellPadding = 108;

// Colour and protection stay out of the key because they do not change the font, so runs that
// differ only in those share one entry. Face F at 24 half-points in bold italic gives F|24bi.
std::wstring FontKey(const CharFormat& f)
{
    return f.font + L'|' + std::to_wstring(f.sizeHalfPoints) + (f.bold ? L"b" : L"") + (f.italic ? L"i" : L"")
           + (f.underline ? L"u" : L"") + (f.strike ? L"s" : L"") + (f.baseline ? L"^" : L"");
}

// A bold weight is taken for one when its strokes ink at least this much more than the regular weight's, in
// hundredths.
constexpr long long kBoldInk = 120;
// Past this height in pixels a face is drawn from its outlines alone, alike at every size, so larger sizes are
// compared at it.
constexpr int kLargestComparison = 120;
// Glyphs with straight stems, by which a weight's strokes are compared.
constexpr wchar_t kStems[] = L"HIlmn";

// The face of the run at a height in pixels, without underline or strike, which would ink alike in both weights.
LOGFONTW FaceOf(const CharFormat& format, int pixels, bool bold)
{
    // The zeroed fields leave the rest to GDI's defaults. The negative height asks for the size of
    // the characters themselves, without the leading in their cell, and lstrcpynW cuts a face name
    // to 31 characters and its terminator.
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = format.italic;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(font.lfFaceName, format.font.c_str(), LF_FACESIZE);
    return font;
}

// How much darker than white the stems come out in the font, summed over their pixels.
long long StemInk(HDC dc, const LOGFONTW& description)
{
    // The picture is six heights wide and two high, which leaves space around the letters: 720 by
    // 240 pixels at the largest height compared.
    const int height = std::abs(static_cast<int>(description.lfHeight));
    const int width = height * 6;
    BITMAPINFO info{};
    // The negative height stores the rows from the top down, and 32 bits a pixel need no padding
    // at a row's end, so the loop below can walk the picture as one array.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height * 2, 1, 32, BI_RGB};
    void* bits = nullptr;
    const UniqueBitmap picture(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // No picture counts as no ink, and BoldLooksRegular never calls a bold thin when the regular
    // weight gave none.
    if (!picture)
        return 0;
    const UniqueFont font(CreateFontIndirectW(&description));
    {
        const SelectedObject selectedPicture(dc, picture.get());
        const SelectedObject selectedFont(dc, font.get());
        const RECT all{0, 0, width, height * 2};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_TOP | TA_LEFT);
        ExtTextOutW(dc, height / 4, height / 4, 0, nullptr, kStems, static_cast<UINT>(std::size(kStems) - 1), nullptr);
        // GDI may hold drawing calls back in a batch, so they must be finished before the pixels
        // are read straight from memory.
        GdiFlush();
    }
    // A white pixel adds 0 and a black one 3 * 255 = 765, with the greys of the smoothed edges in
    // between. The three channels are summed, so their order in the pixel does not matter.
    long long ink = 0;
    const auto* pixel = static_cast<const DWORD*>(bits);
    for (int i = 0; i < width * height * 2; ++i)
        ink += 765 - GetRValue(pixel[i]) - GetGValue(pixel[i]) - GetBValue(pixel[i]);
    return ink;
}

// The run's font height in twips: a raised or lowered run is drawn smaller.
int HeightOf(const CharFormat& format)
{
    // Half-points times 10 are twips: 24 half-points give 240, and 160 when raised or lowered,
    // since 24 * 2 / 3 is 16. The floor of 1 matters because GDI reads a height of 0 as a request
    // for its default size.
    const int size = format.baseline ? format.sizeHalfPoints * 2 / 3 : format.sizeHalfPoints;
    return std::max(1, size * 10);
}

// Such a character stays in the line it ends, as its last one, and LayOut gives it no width.
bool IsBreak(wchar_t c)
{
    return c == ch::LineBreak || c == ch::PageBreak;
}

} // namespace

// In MM_TEXT one logical unit is one pixel, so a font made 240 units high is measured in pixels
// that can be read directly as twips.
Fonts::Fonts() : m_dc(CreateCompatibleDC(nullptr))
{
    SetMapMode(m_dc, MM_TEXT);
}

// The fonts belong to the map. Find and LayOut put the earlier font back after measuring, so none
// of these is still selected into the context when it is deleted.
Fonts::~Fonts()
{
    for (auto& [key, entry] : m_fonts)
        DeleteObject(entry.font);
    DeleteDC(m_dc);
}

// Makes the font and reads its metrics at the first request for a key, then answers from the map.
// The reference stays good while other fonts are added, because a std::map does not move its
// entries.
Fonts::Entry& Fonts::Find(const CharFormat& format)
{
    const std::wstring key = FontKey(format);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    LOGFONTW font{};
    font.lfHeight = -HeightOf(format);
    font.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = format.italic;
    font.lfUnderline = format.underline;
    font.lfStrikeOut = format.strike;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(font.lfFaceName, format.font.c_str(), LF_FACESIZE);
    Entry entry;
    entry.font = CreateFontIndirectW(&font);
    // Metrics can only be read from a font that is selected, and it is taken out again at once so
    // that the destructor may delete it.
    const HGDIOBJ old = SelectObject(m_dc, entry.font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    SelectObject(m_dc, old);
    entry.metrics = {metrics.tmAscent, metrics.tmDescent};
    // A raised run needs space above by a third of its full size, a lowered one space below by a
    // quarter. At 24 half-points that is 80 twips more ascent or 60 more descent.
    if (format.baseline > 0)
        entry.metrics.ascent += format.sizeHalfPoints * 10 / 3;
    if (format.baseline < 0)
        entry.metrics.descent += format.sizeHalfPoints * 10 / 4;
    return m_fonts.emplace(key, entry).first->second;
}

HFONT Fonts::Get(const CharFormat& format)
{
    return Find(format).font;
}

Fonts::Metrics Fonts::MetricsOf(const CharFormat& format)
{
    return Find(format).metrics;
}

// Draws the same stems in both weights and compares their ink, once for each face, slant and
// height. With 1000 for the regular weight, a bold of 1190 counts as thin and one of 1200 does
// not.
bool Fonts::BoldLooksRegular(const CharFormat& format, int pixels)
{
    // The cap comes before the key is built, so heights of 200 and 500 pixels share one entry and
    // one comparison.
    pixels = std::min(pixels, kLargestComparison);
    const std::wstring key = format.font + (format.italic ? L"|i|" : L"||") + std::to_wstring(pixels);
    if (const auto found = m_thinBold.find(key); found != m_thinBold.end())
        return found->second;
    const long long regular = StemInk(m_dc, FaceOf(format, pixels, false));
    const long long bold = StemInk(m_dc, FaceOf(format, pixels, true));
    const bool thin = regular > 0 && bold * 100 < regular * kBoldInk;
    return m_thinBold.emplace(key, thin).first->second;
}

int Fonts::Overstrike(const CharFormat& format, HDC device)
{
    if (!format.bold)
        return 0;
    const int height = HeightOf(format);
    // The height is converted as the distance between two points, so that the context's origin
    // drops out, and the absolute value allows for an axis that runs upwards.
    POINT span[] = {{0, 0}, {0, height}};
    LPtoDP(device, span, 2);
    const int pixels = std::abs(static_cast<int>(span[1].y - span[0].y));
    if (pixels < 1 || !BoldLooksRegular(format, pixels))
        return 0;
    // A twenty-fourth of the height, as a synthesized bold widens its strokes, and never less than a device pixel.
    POINT pixel[] = {{0, 0}, {1, 0}};
    // One device pixel is turned back into logical units. For a 240-twip run in a context mapped
    // to twips at 96 pixels an inch, a pixel is 15 units, which wins over 240 / 24 = 10.
    DPtoLP(device, pixel, 2);
    return std::max(height / 24, std::max(1, std::abs(static_cast<int>(pixel[1].x - pixel[0].x))));
}

// The document and the fonts are held by reference and must outlive the layout. There are no lines
// until the first Update.
Layout::Layout(const Document& document, StoryId story, Fonts& fonts)
    : m_document(document), m_story(story), m_fonts(fonts)
{
}

// Swaps the boxes of the replaced paragraphs for dirty ones, so that the boxes after them keep
// their finished lines and still match their paragraphs. Typing inside paragraph 3 is (3, 0, 0),
// and splitting it in two is (3, 0, 1). Several edits must be reported in the order they were
// made, since each counts paragraphs as the one before left them.
void Layout::Changed(int first, int removed, int added)
{
    // Update will replace every box anyway.
    if (m_allDirty)
        return;
    first = std::clamp(first, 0, static_cast<int>(m_boxes.size()));
    const int last = std::min(static_cast<int>(m_boxes.size()), first + removed + 1);
    m_boxes.erase(m_boxes.begin() + first, m_boxes.begin() + last);
    m_boxes.insert(m_boxes.begin() + first, added + 1, Box{});
}

void Layout::ChangedAll()
{
    m_allDirty = true;
}

// A footer grows upwards from its distance to the page's bottom edge, so its top depends on Height
// and is right only after Update. On a page 15840 high, with a distance of 720 and a footer 480
// high, it starts at 14640.
int Layout::AreaTop() const
{
    const PageSetup& page = m_document.page;
    switch (m_story) {
    case StoryId::Header: return page.headerDistance;
    case StoryId::Footer: return page.height - page.footerDistance - Height();
    default: return page.marginTop;
    }
}

int Layout::AreaHeight() const
{
    const PageSetup& page = m_document.page;
    // The floor keeps an area to fill even when the margins take up the whole page.
    return std::max(720, page.height - page.marginTop - page.marginBottom);
}

// Adds up the paragraphs as one unbroken column, without regard to pages.
int Layout::Height() const
{
    int height = 0;
    for (const auto& box : m_boxes)
        height += box.height;
    return height;
}

void Layout::Update()
{
    const Story& story = m_document.story(m_story);
    // If the number of boxes no longer matches the paragraphs, there is no telling which box
    // belongs to which, so all are laid out anew.
    if (m_allDirty || static_cast<int>(m_boxes.size()) != story.ParagraphCount()) {
        m_boxes.assign(story.ParagraphCount(), Box{});
        m_allDirty = false;
    }
    for (int i = 0; i < story.ParagraphCount(); ++i)
        if (m_boxes[i].dirty)
            LayOut(i, m_boxes[i]);
    // This runs even when a single paragraph changed, since its new length and height move the
    // positions, tops and pages of all that follow.
    Paginate();
}

// Measures every character, then breaks the paragraph, or each cell of a table row, into lines.
// Tabs get their final width only in BreakLines, because it depends on where they fall in the
// line.
void Layout::LayOut(int paragraph, Box& box)
{
    const Story& story = m_document.story(m_story);
    const ParagraphFormat& format = story.paragraphs[paragraph];
    const int start = story.paragraphStarts[paragraph];
    const int end = story.ParagraphEnd(paragraph);
    const PageSetup& page = m_document.page;
    box = Box{};
    box.dirty = false;
    box.widths.assign(end - start, 0);

    // Widths of the runs, measured in one call a run.
    HDC dc = m_fonts.Measuring();
    std::vector<int> extents;
    for (int run = start; run < end;) {
        // A run here is a stretch of characters with the same format index.
        int next = run;
        while (next < end && story.formats[next] == story.formats[run])
            ++next;
        const CharFormat& f = m_document.format(story.formats[run]);
        // An object index with no picture behind it falls through and is measured as text.
        if (f.object >= 0 && f.object < static_cast<int>(m_document.pictures().size())) {
            const Picture& picture = m_document.pictures()[f.object];
            for (int i = run; i < next; ++i)
                box.widths[i - start] = picture.width * picture.scaleX / 100;
        } else {
            const HGDIOBJ old = SelectObject(dc, m_fonts.Get(f));
            extents.assign(next - run, 0);
            SIZE size{};
            // Without a count of what fits, every character's extent is given.
            GetTextExtentExPointW(dc, story.text.data() + run, next - run, 0, nullptr, extents.data(), &size);
            SelectObject(dc, old);
            // The extents run from the start of the run, so each width is the difference from the
            // one before: 100, 250, 330 become 100, 150, 80.
            int previous = 0;
            for (int i = run; i < next; ++i) {
                box.widths[i - start] = extents[i - run] - previous;
                previous = extents[i - run];
            }
        }
        run = next;
    }
    // These characters only divide the text, so whatever the font measured for them is dropped.
    for (int i = start; i < end; ++i)
        if (IsBreak(story.text[i]) || story.text[i] == ch::CellEnd)
            box.widths[i - start] = 0;

    // The space before counts into the first line's top and, through y, into the box's height.
    int y = format.spaceBefore;
    const int contentLeft = page.marginLeft;
    const int contentWidth = std::max(1440, page.width - page.marginLeft - page.marginRight);
    // Cells are separated by CellEnd and the last one has none after it, so two such characters
    // make three cells. All cells start at the same y, and the tallest sets the row's height.
    if (format.IsTableRow()) {
        int cellStart = start;
        int cellLeft = 0;
        int rowHeight = 0;
        // With <= an empty last cell, or the single cell of an empty row, still gets its line.
        for (size_t cell = 0; cellStart <= end; ++cell) {
            int cellEnd = cellStart;
            while (cellEnd < end && story.text[cellEnd] != ch::CellEnd)
                ++cellEnd;
            // Right edges count from the row's left indent. A cell without a stored edge is made
            // 1440 wide.
            const int right = cell < format.cellRight.size() ? format.cellRight[cell] : cellLeft + 1440;
            // A copy, because BreakLines moves it down past the cell's lines and the next cell
            // must begin at y again.
            int cellY = y;
            BreakLines(paragraph, cellStart, cellEnd, contentLeft + format.leftIndent + cellLeft + kCellPadding,
                       std::max(144, right - cellLeft - 2 * kCellPadding), 0, box, cellY);
            rowHeight = std::max(rowHeight, cellY - y);
            cellLeft = right;
            // The value kept is the x on the page of the cell's right edge.
            box.cellBottoms.push_back(contentLeft + format.leftIndent + right);
            cellStart = cellEnd + 1;
        }
        y += rowHeight;
    } else {
        BreakLines(paragraph, start, end, contentLeft + format.leftIndent,
                   std::max(144, contentWidth - format.leftIndent - format.rightIndent), format.firstIndent, box, y);
    }
    box.height = y + format.spaceAfter;
    // The paragraph's lines count from its start, so that edits before it leave them right.
    for (Line& line : box.lines) {
        line.start -= start;
        line.end -= start;
    }
}

// Fills lines from start to end and moves y below the last of them. Positions here are the
// story's, and LayOut makes them relative afterwards. The loop runs at least once, so an empty
// paragraph or cell still has a line for the caret and a height.
void Layout::BreakLines(int paragraph, int start, int end, int left, int width, int firstIndent, Box& box, int& y)
{
    const Story& story = m_document.story(m_story);
    const ParagraphFormat& format = story.paragraphs[paragraph];
    const int paragraphStart = story.paragraphStarts[paragraph];
    int at = start;
    bool first = true;
    do {
        const int indent = first ? firstIndent : 0;
        const int lineLeft = left + indent;
        const int room = std::max(144, width - indent);
        int x = 0;
        // The position after the latest blank, tab or hyphen, where the line may be cut.
        int lastBreak = -1;
        int i = at;
        bool forced = false;
        for (; i < end; ++i) {
            const wchar_t c = story.text[i];
            if (IsBreak(c)) {
                forced = true;
                ++i;
                break;
            }
            // A reference, so that the width a tab gets here is stored in the box, where the
            // alignment below, Advance and XOf find it.
            int& w = box.widths[i - paragraphStart];
            if (c == L'\t')
                w = kTabStop - (lineLeft - left + x + indent) % kTabStop;
            // A blank may hang over the edge and never wraps. Requiring i > at puts at least one
            // character on each line, so the loop moves on even when a picture is wider than the
            // room.
            if (x + w > room && c != L' ' && i > at) {
                // The line goes back to the last place it could be cut, and a word longer than the
                // line is split where it stands. With a room of 1000 and characters 300 wide, "ab
                // cd" overflows at c and is cut after the blank.
                if (lastBreak > at)
                    i = lastBreak;
                break;
            }
            x += w;
            if (c == L' ' || c == L'\t' || c == L'-')
                lastBreak = i + 1;
        }
        Line line;
        line.start = at;
        line.end = i;
        line.left = lineLeft;
        line.top = y;
        // Heights come from the characters' fonts, or from the mark's for an empty line.
        int ascent = 0, descent = 0;
        const int last = std::max(line.start, line.end);
        for (int k = line.start; k <= last && k <= end; ++k) {
            // A position at the end of the story has no format of its own. Only in an empty story
            // does format 0 serve here.
            if (k < story.Length() || story.Length() == 0) {
                const uint16_t index = k < story.Length() ? story.formats[k] : 0;
                const CharFormat& f = m_document.format(index);
                if (f.object >= 0 && f.object < static_cast<int>(m_document.pictures().size())) {
                    const Picture& picture = m_document.pictures()[f.object];
                    ascent = std::max(ascent, picture.height * picture.scaleY / 100);
                } else {
                    const auto metrics = m_fonts.MetricsOf(f);
                    ascent = std::max(ascent, metrics.ascent);
                    descent = std::max(descent, metrics.descent);
                }
            }
            if (k == line.end)
                break;
        }
        // An empty last paragraph finds no character to take a height from, so it gets that of
        // format 0.
        if (ascent == 0) {
            const auto metrics = m_fonts.MetricsOf(m_document.format(0));
            ascent = metrics.ascent;
            descent = metrics.descent;
        }
        // Spacing is in percent, and the extra is split above and below the text. An ascent of 190
        // and a descent of 50 at 150 percent give a height of 360 and a baseline at 190 + 60 =
        // 250.
        line.height = (ascent + descent) * format.lineSpacing / 100;
        line.baseline = ascent + (line.height - ascent - descent) / 2;
        // Alignment, without the blanks that end the line.
        int used = 0, trailing = 0;
        // Any other character sets the trailing sum back to 0, so at the end it holds only the
        // last blanks.
        for (int k = line.start; k < line.end; ++k) {
            const int w = box.widths[k - paragraphStart];
            used += w;
            trailing = story.text[k] == L' ' ? trailing + w : 0;
        }
        const int visible = used - trailing;
        const int slack = std::max(0, room - visible);
        switch (format.align) {
        case Align::Right: line.left += slack; break;
        case Align::Center: line.left += slack / 2; break;
        case Align::Justify:
            // Lines ended by a break and the last line of the paragraph keep their natural width.
            if (line.end < end && !forced) {
                int blanks = 0;
                int lastVisible = line.end;
                // Blanks that hang at the end get no share, as they would draw the visible text
                // away from the right edge.
                while (lastVisible > line.start && story.text[lastVisible - 1] == L' ')
                    --lastVisible;
                for (int k = line.start; k < lastVisible; ++k)
                    blanks += story.text[k] == L' ';
                if (blanks > 0) {
                    line.blanks = blanks;
                    // The division drops the rest: a slack of 150 over 4 blanks adds 37 to each
                    // and leaves 2 twips at the right.
                    line.justifyExtra = slack / blanks;
                }
            }
            break;
        default: break;
        }
        y += line.height;
        box.lines.push_back(line);
        // The -1 is only a signal to Paginate, which writes the real page number into its own copy
        // of the line.
        if (forced && story.text[i - 1] == ch::PageBreak)
            box.lines.back().page = -1; // the next line starts a page
        at = i;
        first = false;
        if (forced && at == end) {
            // A break that ends the paragraph leaves an empty line after it.
            Line empty = line;
            empty.start = empty.end = end;
            empty.left = left;
            empty.top = y;
            empty.justifyExtra = empty.blanks = 0;
            empty.page = 0;
            y += line.height;
            box.lines.push_back(empty);
            break;
        }
    } while (at < end);
}

// Rebuilds the line list from the boxes without changing them. Only the main story is split into
// pages; a header or footer stays one column on page 0.
void Layout::Paginate()
{
    m_lines.clear();
    m_lineParagraph.clear();
    // Each entry is the index of a page's first line, so a page ends where the next entry begins.
    m_pageFirstLine.assign(1, 0);
    const int area = AreaHeight();
    const bool paged = m_story == StoryId::Main;
    int page = 0;
    int y = 0;
    for (size_t p = 0; p < m_boxes.size(); ++p) {
        const Box& box = m_boxes[p];
        const bool row = m_document.story(m_story).paragraphs[p].IsTableRow();
        // A row that does not fit moves to a new page, but one already at the top stays there even
        // if it is taller than the page.
        if (row && paged && y > 0 && y + box.height > area) { // rows stay whole
            ++page;
            y = 0;
            m_pageFirstLine.push_back(static_cast<int>(m_lines.size()));
        }
        const int top = y;
        // What to take from the tops of the paragraph's remaining lines once it has gone over to
        // another page.
        int shift = 0;
        bool newPage = false;
        const int paragraphStart = m_document.story(m_story).paragraphStarts[p];
        for (const Line& source : box.lines) {
            // A copy, since the box keeps its positions relative to the paragraph for the next
            // run.
            Line line = source;
            line.start += paragraphStart;
            line.end += paragraphStart;
            if (paged && !row) {
                // A line opens a page after a page break, or when it would pass the bottom. The
                // latter needs a page that already holds a line, so one taller than the page does
                // not leave an empty page before it.
                if (newPage
                    || (top + line.top - shift + line.height > area && top + line.top - shift > 0
                        && m_lines.size() > static_cast<size_t>(m_pageFirstLine.back()))) {
                    ++page;
                    m_pageFirstLine.push_back(static_cast<int>(m_lines.size()));
                    shift = top + line.top;
                    y = 0;
                }
                newPage = source.page == -1;
            }
            line.top = top + line.top - shift;
            line.page = page;
            m_lines.push_back(line);
            m_lineParagraph.push_back(static_cast<int>(p));
        }
        y = top + box.height - shift;
        if (newPage && paged) {
            ++page;
            m_pageFirstLine.push_back(static_cast<int>(m_lines.size()));
            y = 0;
        }
    }
    m_pageCount = page + 1;
}

// Finds the line by binary search, which works because the lines lie in text order and their
// starts never go down. The answer is -1 without any lines and 0 for a position before the first.
int Layout::LineOf(int position) const
{
    if (m_lines.empty())
        return -1;
    // The last line that starts at or before the position.
    auto after = std::upper_bound(m_lines.begin(), m_lines.end(), position,
                                  [](int value, const Line& line) { return value < line.start; });
    int index = static_cast<int>(after - m_lines.begin()) - 1;
    // Cells of a row start further on the same rows, so several lines may start before it; take the one holding it.
    while (index > 0 && m_lines[index].start == m_lines[index - 1].start && m_lines[index].end == m_lines[index].start)
        --index;
    return std::max(0, index);
}

int Layout::FirstLineOfPage(int page) const
{
    page = std::clamp(page, 0, static_cast<int>(m_pageFirstLine.size()) - 1);
    return m_pageFirstLine[page];
}

// The y counts as Line::top does, from 0 at the top of the area. Above the first line the page's
// first line answers, and in a gap or below the text the last one that starts above the point. Of
// cells side by side, the first line at that height is taken.
int Layout::LineAtPoint(int page, int y) const
{
    if (m_lines.empty())
        return -1;
    const int first = FirstLineOfPage(page);
    const int last = page + 1 < static_cast<int>(m_pageFirstLine.size()) ? m_pageFirstLine[page + 1]
                                                                         : static_cast<int>(m_lines.size());
    int best = first;
    for (int i = first; i < last; ++i) {
        if (y >= m_lines[i].top)
            best = i;
        if (y < m_lines[i].top + m_lines[i].height && y >= m_lines[i].top)
            return i;
    }
    return std::min(best, static_cast<int>(m_lines.size()) - 1);
}

// The stored width, or 0 for a paragraph mark, a position outside the story or a paragraph that
// has no box yet after an edit.
int Layout::Advance(int position) const
{
    const Story& story = m_document.story(m_story);
    if (position < 0 || position >= story.Length())
        return 0;
    const int paragraph = story.ParagraphAt(position);
    if (paragraph >= static_cast<int>(m_boxes.size()))
        return 0;
    const auto& widths = m_boxes[paragraph].widths;
    const size_t at = position - story.paragraphStarts[paragraph];
    return at < widths.size() ? widths[at] : 0;
}

// Walks from the line's start and adds the widths and the extra on the blanks. A position past the
// line's end gives the x of its right end.
int Layout::XOf(const Line& line, int position) const
{
    const Story& story = m_document.story(m_story);
    int x = line.left;
    for (int i = line.start; i < position && i < line.end; ++i) {
        x += Advance(i);
        if (line.justifyExtra && story.text[i] == L' ')
            x += line.justifyExtra;
    }
    return x;
}

// Picks the boundary between characters nearest to x.
int Layout::PositionAtX(const Line& line, int x) const
{
    const Story& story = m_document.story(m_story);
    int left = line.left;
    int end = line.end;
    // A position behind the break would show on the next line, so a point beyond the text stops in
    // front of it.
    while (end > line.start
           && (IsBreak(story.text[end - 1]) || (end == story.Length() ? false : story.text[end - 1] == ch::CellEnd)))
        --end;
    // A wrapped line's last position is the next line's first.
    const bool wrapped = end == line.end && end < story.Length() && story.text[end] != ch::Paragraph
                         && story.text[end] != ch::CellEnd && end > line.start;
    // Stopping before the last blank keeps the caret on the line that was pointed at.
    if (wrapped && story.text[end - 1] == L' ')
        --end;
    for (int i = line.start; i < end; ++i) {
        int w = Advance(i) + (line.justifyExtra && story.text[i] == L' ' ? line.justifyExtra : 0);
        // The middle of a character decides: one at 1000 that is 200 wide gives its own position
        // up to 1099 and the following one from 1100.
        if (x < left + w / 2)
            return i;
        left += w;
    }
    return end;
}

} // namespace kz::wp
