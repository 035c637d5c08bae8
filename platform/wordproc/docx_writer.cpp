// Word-processing documents out in the zipped XML format: the text with its paragraph and character formats,
// tables, fields and pictures, the header and footer, and the page, as ReadDocx takes them back.

#include "platform/wordproc/transfer.h"
#include "platform/wordproc/zip_archive.h"
#include "support/encoding.h"

#include <algorithm>
#include <cstdio>

namespace kz::wp {

namespace {

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kNamespaces[] = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                               " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                               " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                               " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
constexpr char kRelationships[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr char kMainType[] = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
constexpr int kEmuPerTwip = 635;

// The result is cut at 511 characters. snprintf returns the length the full text would have had,
// or a negative number on failure, so the clamp keeps the string within the buffer and turns a
// failure into an empty one.
std::string Format(const char* format, auto... values)
{
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer, std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1));
}

// Text as XML character data or an attribute value; characters that XML cannot hold are left out.
std::string Escaped(std::wstring_view text)
{
    std::wstring kept;
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': kept += L"&amp;"; break;
        case L'<': kept += L"&lt;"; break;
        case L'>': kept += L"&gt;"; break;
        case L'"': kept += L"&quot;"; break;
        default:
            // Tabs and line ends fall below 0x20 and are left out as well, so WriteParagraph
            // writes tabs and breaks as elements of their own. Both halves of a surrogate pair
            // pass and are converted together afterwards.
            if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF)
                kept += c;
        }
    }
    return ToUtf8(kept);
}

std::string Hex(COLORREF color)
{
    // A COLORREF has red in its low byte, the attribute has red first: 0x000080FF is written as
    // FF8000, which the reader's HexColor turns back.
    return Format("%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
}

// Builds the package in memory. While Write goes through the stories, Drawing and Relate gather
// pictures and relationships on the side, so the parts made from m_media, m_relations and
// m_overrides have to come after the stories. These members are not reset, so an object serves one
// Write. Below Write, WriteStory splits a range into paragraphs and table rows, WriteRow splits a
// row into cells, and WriteParagraph writes the runs of either.
class DocxWriter {
public:
    explicit DocxWriter(const Document& document) : m_document(document) {}

    std::string Write(const Extent& extent)
    {
        std::vector<std::pair<std::string, std::string>> parts;
        std::string body = std::string(kXmlHead) + "<w:document" + kNamespaces + "><w:body>";
        const bool whole = extent.Whole();
        const StoryId id = whole ? StoryId::Main : extent.story;
        const int length = whole ? m_document.story(id).Length() : extent.length;
        WriteStory(body, id, whole ? 0 : extent.start, length);
        std::string section = "<w:sectPr>";
        if (whole && m_document.headerFooter) {
            for (const auto& [story, root, name] :
                 {std::tuple{StoryId::Header, "hdr", "header"}, std::tuple{StoryId::Footer, "ftr", "footer"}}) {
                std::string xml = std::string(kXmlHead) + "<w:" + root + kNamespaces + ">";
                WriteStory(xml, story, 0, m_document.story(story).Length());
                xml += std::string("</w:") + root + ">";
                parts.emplace_back(std::string("word/") + name + "1.xml", std::move(xml));
                const std::string relation = Relate(name, std::string(name) + "1.xml");
                // The references are added to the section before the page size and margins, as the
                // schema wants them first in sectPr.
                section += Format("<w:%sReference w:type=\"default\" r:id=\"%s\"/>", name, relation.c_str());
                m_overrides +=
                    Format("<Override PartName=\"/word/%s1.xml\" ContentType=\"%s%s+xml\"/>", name, kMainType, name);
            }
        }
        const PageSetup& page = m_document.page;
        section += Format("<w:pgSz w:w=\"%d\" w:h=\"%d\"%s/>", page.width, page.height,
                          page.width > page.height ? " w:orient=\"landscape\"" : "");
        section += Format("<w:pgMar w:top=\"%d\" w:right=\"%d\" w:bottom=\"%d\" w:left=\"%d\" w:header=\"%d\" "
                          "w:footer=\"%d\" w:gutter=\"0\"/>",
                          page.marginTop, page.marginRight, page.marginBottom, page.marginLeft, page.headerDistance,
                          page.footerDistance);
        body += section + "</w:sectPr></w:body></w:document>";
        parts.emplace(parts.begin(), "word/document.xml", std::move(body));
        parts.emplace_back("word/styles.xml", Styles());
        // Has to run before m_relations is copied into document.xml.rels below, or the styles part
        // would have no relationship.
        Relate("styles", "styles.xml");
        parts.insert(parts.end(), m_media.begin(), m_media.end());
        parts.emplace_back(
            "word/_rels/document.xml.rels",
            std::string(kXmlHead)
                + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + m_relations
                + "</Relationships>");
        parts.emplace_back(
            "_rels/.rels",
            std::string(kXmlHead)
                + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\""
                + kRelationships + "officeDocument\" Target=\"word/document.xml\"/></Relationships>");
        // Made last, when m_overrides is complete, but put at the front of the package.
        parts.emplace(parts.begin(), "[Content_Types].xml", ContentTypes());
        return ZipStored(parts);
    }

private:
    std::string Relate(const char* type, const std::string& target)
    {
        // One count serves all kinds of relationship, so ids do not repeat. A body with two
        // pictures takes rId1 and rId2, a header and footer without pictures rId3 and rId4, and
        // the styles rId5.
        const std::string id = Format("rId%d", ++m_relationCount);
        m_relations += Format("<Relationship Id=\"%s\" Type=\"%s%s\" Target=\"%s\"/>", id.c_str(), kRelationships, type,
                              target.c_str());
        return id;
    }

    std::string ContentTypes() const
    {
        // Pictures are typed by their extension, so the ones listed here must cover those in
        // Drawing's kExtensions. The XML parts under word get an override by name.
        return std::string(kXmlHead)
               + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" "
                 "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                 "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                 "<Default Extension=\"bmp\" ContentType=\"image/bmp\"/>"
                 "<Override PartName=\"/word/document.xml\" ContentType=\""
               + kMainType + "document.main+xml\"/><Override PartName=\"/word/styles.xml\" ContentType=\"" + kMainType
               + "styles+xml\"/>" + m_overrides + "</Types>";
    }

    // The defaults that every run and paragraph starts from.
    std::string Styles() const
    {
        const CharFormat& base = m_document.defaultFormat;
        const std::string font = Escaped(base.font);
        return std::string(kXmlHead) + "<w:styles" + kNamespaces + "><w:docDefaults><w:rPrDefault><w:rPr>"
               + Format("<w:rFonts w:ascii=\"%s\" w:hAnsi=\"%s\" w:cs=\"%s\"/><w:sz w:val=\"%d\"/>", font.c_str(),
                        font.c_str(), font.c_str(), base.sizeHalfPoints)
               + "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" "
                 "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults></w:styles>";
    }

    // Writes the range, cut to the story's length. A paragraph starting exactly at the end is
    // still written, empty if need be, so an empty range gives one paragraph. The range A, mark
    // gives two paragraphs, A and an empty one; StoryReader drops the last mark, which gives A,
    // mark again. The ends of open fields go in before the last closing paragraph tag, and so
    // inside a paragraph even when a table has just been closed.
    void WriteStory(std::string& out, StoryId id, int start, int length)
    {
        const Story& story = m_document.story(id);
        start = std::clamp(start, 0, story.Length());
        const int end = std::clamp(start + length, start, story.Length());
        bool inTable = false;
        for (int paragraph = story.ParagraphAt(start); paragraph < story.ParagraphCount(); ++paragraph) {
            const int from = std::max(start, story.paragraphStarts[paragraph]);
            if (from > end)
                break;
            const int to = std::min(end, story.ParagraphEnd(paragraph));
            const ParagraphFormat& format = story.paragraphs[paragraph];
            // A table is opened or closed where rows and ordinary paragraphs meet. Neighbouring
            // rows share one table, whose grid comes from the first of them.
            if (format.IsTableRow() != inTable) {
                out += inTable ? "</w:tbl>" : TableStart(format);
                inTable = format.IsTableRow();
            }
            if (inTable)
                WriteRow(out, story, format, from, to);
            else
                WriteParagraph(out, story, format, from, to);
        }
        if (inTable)
            out += "</w:tbl>";
        // Fields still open at the end of the range close there.
        for (; !m_openFields.empty(); m_openFields.pop_back())
            out.insert(out.rfind("</w:p>"), "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
    }

    static std::string TableStart(const ParagraphFormat& row)
    {
        std::string out = "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>";
        // The format holds right edges, the grid wants widths: edges 1000 and 3000 give 1000 and
        // 2000, which StoryReader adds up again. A width is at least 1.
        int left = 0;
        for (const int right : row.cellRight) {
            out += Format("<w:gridCol w:w=\"%d\"/>", std::max(right - left, 1));
            left = right;
        }
        return out + "</w:tblGrid>";
    }

    void WriteRow(std::string& out, const Story& story, const ParagraphFormat& row, int from, int to)
    {
        out += "<w:tr>";
        int left = 0;
        // For the text A, CellEnd, B the first cell ends at the CellEnd and the second starts one
        // after it. A row with fewer CellEnd characters than edges gets empty cells for the rest,
        // each with a paragraph, since a cell must hold one. With more of them, the last cell
        // takes all that is left.
        int cellStart = from;
        for (size_t cell = 0; cell < row.cellRight.size(); ++cell) {
            int cellEnd = cellStart;
            while (cellEnd < to && story.text[cellEnd] != ch::CellEnd)
                ++cellEnd;
            // The last cell takes whatever the row has left.
            if (cell + 1 == row.cellRight.size())
                cellEnd = to;
            out += Format("<w:tc><w:tcPr><w:tcW w:w=\"%d\" w:type=\"dxa\"/></w:tcPr>",
                          std::max(row.cellRight[cell] - left, 1));
            WriteParagraph(out, story, row, cellStart, cellEnd);
            out += "</w:tc>";
            left = row.cellRight[cell];
            cellStart = std::min(cellEnd + 1, to);
        }
        out += "</w:tr>";
    }

    void WriteParagraph(std::string& out, const Story& story, const ParagraphFormat& p, int from, int to)
    {
        // Indexed by the value of Align, so the order must follow that enumeration.
        static const char* const kAlign[] = {"left", "right", "center", "both"};
        // In the order the format's schema gives them: spacing, indents, alignment, the mark's run properties.
        out += Format("<w:p><w:pPr><w:spacing w:before=\"%d\" w:after=\"%d\" w:line=\"%d\" w:lineRule=\"auto\"/>",
                      p.spaceBefore, p.spaceAfter, p.lineSpacing * 240 / 100);
        // The sign of firstIndent picks the attribute and the number is written without it: -360
        // becomes hanging 360, which the reader stores as -360 again.
        if (p.leftIndent || p.rightIndent || p.firstIndent)
            out += Format(p.firstIndent < 0 ? "<w:ind w:left=\"%d\" w:right=\"%d\" w:hanging=\"%d\"/>"
                                            : "<w:ind w:left=\"%d\" w:right=\"%d\" w:firstLine=\"%d\"/>",
                          p.leftIndent, p.rightIndent, std::abs(p.firstIndent));
        out += Format("<w:jc w:val=\"%s\"/>", kAlign[static_cast<int>(p.align)]);
        // The paragraph's mark has a format of its own.
        int mark = to;
        // For a cell, or a range that stops inside a paragraph, the mark lies further on, so the
        // search goes ahead to it; all cells of a row thus get the format of the row's mark. The
        // story's last paragraph may have no mark, and then nothing is written.
        while (mark < story.Length() && story.text[mark] != ch::Paragraph)
            ++mark;
        if (mark < story.Length())
            out += RunProperties(story.formats[mark]);
        out += "</w:pPr>";
        std::wstring pending;
        int pendingFormat = -1;
        // Neighbouring characters with the same format index are gathered into one run. Anything
        // else added to out must be preceded by a flush, or the waiting text would land after it.
        // The space attribute keeps blanks at either end of the text.
        const auto flush = [&] {
            if (!pending.empty())
                out += RunStart(pendingFormat) + "<w:t xml:space=\"preserve\">" + Escaped(pending) + "</w:t></w:r>";
            pending.clear();
        };
        // Goes one step past the last character, so that fields ending at the end of the range are
        // closed, and empty fields there are written, before the loop stops.
        for (int i = from; i <= to; ++i) {
            for (const Field& field : story.fields) {
                // Looks the field up among the open ones, so a field that began before the range
                // gets no end without a beginning. The list lasts from paragraph to paragraph, as
                // a field may span several.
                if (field.end == i && std::ranges::find(m_openFields, field.id) != m_openFields.end()) {
                    flush();
                    out += "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
                    std::erase(m_openFields, field.id);
                }
                if (field.start == i && i < to + (field.start == field.end ? 1 : 0)) {
                    flush();
                    out += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> "
                           + Escaped(Instruction(field))
                           + " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
                    // An empty field is closed at once, because the test for its end at this
                    // position has already been passed.
                    if (field.start == field.end)
                        out += "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
                    else
                        m_openFields.push_back(field.id);
                }
            }
            if (i == to)
                break;
            const wchar_t c = story.text[i];
            // Must come before pendingFormat changes, since flush writes the waiting text with the
            // old format.
            if (story.formats[i] != pendingFormat)
                flush();
            pendingFormat = story.formats[i];
            switch (c) {
            case L'\t':
                flush();
                out += RunStart(pendingFormat) + "<w:tab/></w:r>";
                break;
            case ch::LineBreak:
                flush();
                out += RunStart(pendingFormat) + "<w:br/></w:r>";
                break;
            case ch::PageBreak:
                flush();
                out += RunStart(pendingFormat) + "<w:br w:type=\"page\"/></w:r>";
                break;
            case ch::Object:
                flush();
                out += RunStart(pendingFormat) + Drawing(m_document.format(story.formats[i]).object) + "</w:r>";
                break;
            // Marks and cell ends are expressed by the paragraph and cell elements, so the
            // characters themselves are not written.
            case ch::Paragraph:
            case ch::CellEnd: break;
            default: pending += c;
            }
        }
        flush();
        out += "</w:p>";
    }

    // A merge field's name and further parts are words of its instruction.
    static std::wstring Instruction(const Field& field)
    {
        if (field.type != 7 || !field.data.starts_with(L"MERGEFIELD\t"))
            return field.data;
        std::wstring instruction = L"MERGEFIELD";
        // The reverse of the reader's MergeField. 11 is the length of MERGEFIELD and its tab. The
        // parts First Name and x give MERGEFIELD "First Name" x; a part with a space is quoted, or
        // it would be read back as two words.
        for (size_t at = 11; at <= field.data.size();) {
            const size_t tab = std::min(field.data.find(L'\t', at), field.data.size());
            const std::wstring part = field.data.substr(at, tab - at);
            instruction += part.find(L' ') == std::wstring::npos ? L" " + part : L" \"" + part + L"\"";
            at = tab + 1;
        }
        return instruction;
    }

    std::string RunStart(int index) const { return "<w:r>" + RunProperties(index); }

    // Serves runs and paragraph marks alike. Font and size are written each time, whether or not
    // they equal the document's defaults.
    std::string RunProperties(int index) const
    {
        const CharFormat& f = m_document.format(static_cast<uint16_t>(index));
        const CharFormat& base = m_document.defaultFormat;
        const std::string font = Escaped(f.font);
        std::string out = Format("<w:rPr><w:rFonts w:ascii=\"%s\" w:hAnsi=\"%s\" w:cs=\"%s\"/>", font.c_str(),
                                 font.c_str(), font.c_str());
        for (const auto& [on, wanted, tag] :
             {std::tuple{f.bold, base.bold, "b"}, {f.italic, base.italic, "i"}, {f.strike, base.strike, "strike"}})
            if (on != wanted)
                out += Format("<w:%s w:val=\"%d\"/>", tag, on ? 1 : 0);
        // In the schema's order: fonts, bold, italic, strike, colour, size, underline, shading, baseline.
        if (f.color != kAutoColor)
            out += "<w:color w:val=\"" + Hex(f.color) + "\"/>";
        out += Format("<w:sz w:val=\"%d\"/>", f.sizeHalfPoints);
        if (f.underline != base.underline)
            out += f.underline ? "<w:u w:val=\"single\"/>" : "<w:u w:val=\"none\"/>";
        if (f.back != kAutoColor)
            out += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"" + Hex(f.back) + "\"/>";
        if (f.baseline)
            out += f.baseline > 0 ? "<w:vertAlign w:val=\"superscript\"/>" : "<w:vertAlign w:val=\"subscript\"/>";
        return out + "</w:rPr>";
    }

    std::string Drawing(int index)
    {
        const auto& pictures = m_document.pictures();
        if (index < 0 || index >= static_cast<int>(pictures.size()))
            return {};
        const Picture& picture = pictures[index];
        // In the order of the picture kind's values, which index it.
        static const char* const kExtensions[] = {"png", "jpeg", "bmp"};
        // The count is taken before the picture is added, so the first is image1. The number used
        // further down is taken afterwards and comes out the same.
        const std::string name = Format("media/image%d.%s", static_cast<int>(m_media.size()) + 1,
                                        kExtensions[static_cast<int>(picture.kind)]);
        m_media.emplace_back("word/" + name, picture.bytes);
        const std::string relation = Relate("image", name);
        // Twips times percent, then to EMU, in 64 bits so that large pictures do not overflow:
        // 3000 twips at 50 percent give 1500 * 635 = 952500. The reader divides by 635 and gets
        // 1500, again 50 percent of 3000.
        const long long cx = static_cast<long long>(picture.width) * picture.scaleX / 100 * kEmuPerTwip;
        const long long cy = static_cast<long long>(picture.height) * picture.scaleY / 100 * kEmuPerTwip;
        const int number = static_cast<int>(m_media.size());
        // Two calls, because the whole element is longer than the 511 characters Format can
        // return.
        return Format("<w:drawing><wp:inline><wp:extent cx=\"%lld\" cy=\"%lld\"/><wp:docPr id=\"%d\" name=\"Picture "
                      "%d\"/><a:graphic><a:graphicData "
                      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr><pic:"
                      "cNvPr id=\"%d\" name=\"Picture %d\"/><pic:cNvPicPr/></pic:nvPicPr>",
                      cx, cy, number, number, number, number)
               + Format("<pic:blipFill><a:blip r:embed=\"%s\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%lld\" cy=\"%lld\"/></a:xfrm>"
                        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
                        "</a:graphic></wp:inline></w:drawing>",
                        relation.c_str(), cx, cy);
    }

    const Document& m_document;
    std::string m_relations;
    std::string m_overrides;
    int m_relationCount = 0;
    std::vector<int> m_openFields; // ids of the fields begun and not ended yet
    std::vector<std::pair<std::string, std::string>> m_media;
};

} // namespace

std::string WriteDocx(const Document& document, const Extent& extent)
{
    return DocxWriter(document).Write(extent);
}

} // namespace kz::wp
