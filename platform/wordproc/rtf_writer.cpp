/*
 * Turns a document, or a selected stretch of one story, into a single RTF string. The body is
 * built first, story by story and character by character, and the fonts and colours it uses
 * collect in two lists shared by the whole run. Each list position becomes a number in the body
 * text, so the header tables can only be written once the body is finished. The result is joined
 * as header, font table, colour table and body inside one outer group.
 */
#include "platform/wordproc/transfer.h"

#include <algorithm>
#include <cstdio>

namespace kz::wp {

namespace {

class RtfWriter {
public:
    explicit RtfWriter(const Document& document) : m_document(document) {}

    // Fonts and colours are numbered as the body meets them, so their tables go in front of it at the end.
    std::string Write(const Extent& extent)
    {
        std::string body;
        // A whole document also carries page geometry, header and footer. A partial extent writes
        // only its own range, so pasted text brings no page setup with it.
        if (extent.Whole()) {
            const auto& page = m_document.page;
            body += Format("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d\\headery%d\\footery%d\n",
                           page.width, page.height, page.marginLeft, page.marginRight, page.marginTop,
                           page.marginBottom, page.headerDistance, page.footerDistance);
            if (m_document.headerFooter) {
                body += "{\\header ";
                WriteStory(body, StoryId::Header, 0, m_document.story(StoryId::Header).Length());
                body += "}\n{\\footer ";
                WriteStory(body, StoryId::Footer, 0, m_document.story(StoryId::Footer).Length());
                body += "}\n";
            }
            WriteStory(body, StoryId::Main, 0, m_document.story(StoryId::Main).Length());
        } else {
            WriteStory(body, extent.story, extent.start, extent.length);
        }
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (size_t i = 0; i < m_fonts.size(); ++i) {
            out += Format("{\\f%d\\fnil\\fcharset0 ", static_cast<int>(i));
            AppendText(out, m_fonts[i]);
            out += ";}";
        }
        // The lone semicolon is an empty entry 0, the reader's automatic colour, so the first
        // stored colour is entry 1.
        out += "}\n{\\colortbl;";
        for (COLORREF color : m_colors)
            out += Format("\\red%d\\green%d\\blue%d;", GetRValue(color), GetGValue(color), GetBValue(color));
        out += "}\n";
        out += body;
        out += "}";
        return out;
    }

private:
    static std::string Format(const char* format, auto... values)
    {
        char buffer[256];
        // snprintf returns the length it wanted to write, not what fitted, and a negative value on
        // error. The clamp turns these into at most 255 characters or an empty string. Text of
        // unbounded length goes through AppendText instead.
        const int length = std::snprintf(buffer, sizeof buffer, format, values...);
        return std::string(buffer, std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1));
    }

    int FontIndex(const std::wstring& font)
    {
        const auto found = std::find(m_fonts.begin(), m_fonts.end(), font);
        if (found != m_fonts.end())
            return static_cast<int>(found - m_fonts.begin());
        m_fonts.push_back(font);
        return static_cast<int>(m_fonts.size() - 1);
    }

    int ColorIndex(COLORREF color)
    {
        // Automatic colour maps to 0 and takes no table slot. Other colours are numbered one above
        // their position in the list: the first is 1, the second 2.
        if (color == kAutoColor)
            return 0;
        const auto found = std::find(m_colors.begin(), m_colors.end(), color);
        if (found != m_colors.end())
            return static_cast<int>(found - m_colors.begin()) + 1;
        m_colors.push_back(color);
        return static_cast<int>(m_colors.size());
    }

    static void AppendText(std::string& out, std::wstring_view text)
    {
        for (wchar_t c : text) {
            if (c == L'\\' || c == L'{' || c == L'}') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c == L'\t') {
                out += "\\tab ";
            } else if (c >= 0x20 && c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                // Remaining control characters are dropped; tab was handled above, so this test
                // must stay after it.
                continue;
            } else {
                out += Format("\\u%d?", static_cast<int>(static_cast<int16_t>(c)));
            }
        }
    }

    void WriteCharFormat(std::string& out, const CharFormat& f)
    {
        // \plain clears earlier character properties, so only those that are switched on need
        // writing below.
        out += Format("\\plain\\f%d\\fs%d", FontIndex(f.font), f.sizeHalfPoints);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        if (f.underline)
            out += "\\ul";
        if (f.strike)
            out += "\\strike";
        if (f.protect)
            out += "\\protect";
        if (f.baseline > 0)
            out += "\\super";
        if (f.baseline < 0)
            out += "\\sub";
        if (f.color != kAutoColor)
            out += Format("\\cf%d", ColorIndex(f.color));
        if (f.back != kAutoColor)
            out += Format("\\highlight%d", ColorIndex(f.back));
        // The space ends the last control word and is swallowed by the reader. Without it, text
        // starting with a digit would run into a number such as the one after \fs.
        out += ' ';
    }

    void WriteParagraphFormat(std::string& out, const ParagraphFormat& p)
    {
        // A table row is one paragraph: its right cell edges are declared here, before the row's
        // content.
        if (p.IsTableRow()) {
            out += "\\trowd";
            for (int right : p.cellRight)
                out += Format("\\cellx%d", right);
            out += "\\pard\\intbl";
        } else {
            out += "\\pard";
        }
        // Indexed by the numeric value of the alignment, so the order must match that enumeration.
        static const char* const kAlign[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        out += kAlign[static_cast<int>(p.align)];
        if (p.leftIndent)
            out += Format("\\li%d", p.leftIndent);
        if (p.rightIndent)
            out += Format("\\ri%d", p.rightIndent);
        if (p.firstIndent)
            out += Format("\\fi%d", p.firstIndent);
        if (p.spaceBefore)
            out += Format("\\sb%d", p.spaceBefore);
        if (p.spaceAfter)
            out += Format("\\sa%d", p.spaceAfter);
        // Spacing is a percentage, and with \slmult1 a value of 240 means single: 150 becomes 360.
        // Plain 100 is the default and is left out.
        if (p.lineSpacing != 100)
            out += Format("\\sl%d\\slmult1", p.lineSpacing * 240 / 100);
        out += ' ';
    }

    void WritePicture(std::string& out, int index)
    {
        const auto& pictures = m_document.pictures();
        // An index outside the picture list writes nothing, leaving the surrounding text intact.
        if (index < 0 || index >= static_cast<int>(pictures.size()))
            return;
        const Picture& picture = pictures[index];
        std::string_view bytes = picture.bytes;
        const char* kind = "\\pngblip";
        if (picture.kind == PictureKind::Jpeg)
            kind = "\\jpegblip";
        if (picture.kind == PictureKind::Bitmap) {
            kind = "\\dibitmap0";
            bytes.remove_prefix(std::min<size_t>(14, bytes.size())); // the file header; RTF keeps the bitmap only
        }
        out += Format("{\\pict%s\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\\picscalex%d\\picscaley%d\n", kind,
                      picture.pixelWidth, picture.pixelHeight, picture.width, picture.height, picture.scaleX,
                      picture.scaleY);
        static const char kDigits[] = "0123456789abcdef";
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
            // Breaks the hex after every 64 bytes, or 128 digits; readers skip the line breaks.
            if (i % 64 == 63)
                out += '\n';
        }
        out += "}";
    }

    void WriteStory(std::string& out, StoryId id, int start, int length)
    {
        const Story& story = m_document.story(id);
        start = std::clamp(start, 0, story.Length());
        const int end = std::clamp(start + length, start, story.Length());
        int paragraph = story.ParagraphAt(start);
        WriteParagraphFormat(out, story.paragraphs[paragraph]);
        int lastFormat = -1;
        std::vector<const Field*> open;
        // Runs one step past the last character so that fields ending exactly at the end are
        // closed; the break below comes before any text is read.
        for (int i = start; i <= end; ++i) {
            while (!open.empty() && open.back()->end <= i) {
                out += "}}}";
                open.pop_back();
                // Closing a group restores the formatting from before it, so the next character
                // must state its format again.
                lastFormat = -1;
            }
            if (i == end)
                break;
            for (const auto& field : story.fields)
                if (field.start == i && field.end <= end && (open.empty() || field.end <= open.back()->end)) {
                    out +=
                        Format("{\\field{\\*\\fldinst{\\kzfldtype%d\\kzfldedit%d ", field.type, field.editable ? 1 : 0);
                    AppendText(out, field.data);
                    // Three groups were opened above; this closes two and opens two, so three stay
                    // open until the field ends, matching the three closing braces.
                    out += "}}{\\fldrslt{";
                    open.push_back(&field);
                    lastFormat = -1;
                    if (field.start == field.end) {
                        out += "}}}";
                        open.pop_back();
                    }
                }
            const wchar_t c = story.text[i];
            if (c == ch::Paragraph) {
                // Cell marks separate cells and the paragraph mark ends the last one, so a
                // two-cell row gives two \cell and then \row.
                out += story.paragraphs[paragraph].IsTableRow() ? "\\cell\\row\n" : "\\par\n";
                ++paragraph;
                WriteParagraphFormat(out, story.paragraphs[paragraph]);
                lastFormat = -1;
                continue;
            }
            if (story.formats[i] != lastFormat) {
                lastFormat = story.formats[i];
                WriteCharFormat(out, m_document.format(story.formats[i]));
            }
            switch (c) {
            case ch::LineBreak: out += "\\line "; break;
            case ch::PageBreak: out += "\\page "; break;
            case ch::CellEnd: out += "\\cell "; break;
            case ch::Object: WritePicture(out, m_document.format(story.formats[i]).object); break;
            default: AppendText(out, std::wstring_view(&c, 1));
            }
        }
        // The last paragraph's own mark lies outside the range, so it is ended here.
        out += story.paragraphs[paragraph].IsTableRow() ? "\\cell\\row\n" : "\\par\n";
    }

    // Held by reference, so the document must outlive the writer.
    const Document& m_document;
    std::vector<std::wstring> m_fonts;
    std::vector<COLORREF> m_colors;
};

} // namespace

std::string WriteRtf(const Document& document, const Extent& extent)
{
    return RtfWriter(document).Write(extent);
}

} // namespace kz::wp
