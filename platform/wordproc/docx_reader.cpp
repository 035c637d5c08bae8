// Word-processing documents in the zipped XML format: the main text, the default header and footer, with their
// paragraphs (alignment, indents, spacing), runs (character formats), paragraph and character styles, tables,
// fields, pictures and the page's size and margins. Notes, comments and numbering are left out.

#include "platform/wordproc/transfer.h"
#include "platform/wordproc/zip_archive.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/path.h"

#include <shlwapi.h>
#include <wrl/client.h>
#include <xmllite.h>

#include <cwchar>
#include <map>

namespace kz::wp {

namespace {

using Microsoft::WRL::ComPtr;

constexpr GUID kXmlReaderId = {0x7279FC81, 0x709D, 0x4095, {0xB6, 0x3D, 0x69, 0xFE, 0x4B, 0x0D, 0x90, 0x30}};
// 67,108,864 bytes. WalkPart turns a longer part away before parsing, which also keeps the size
// within the UINT that PartReader::Open casts it to.
constexpr size_t kMostPartSize = 64u << 20;
// Styles based on styles deeper than this are taken as a loop.
constexpr int kMostStyleDepth = 16;
// An inch is 914,400 EMU or 1,440 twips, and 914400 / 1440 = 635.
constexpr int kEmuPerTwip = 635;

// An element as it was read: its local name and its attributes by local name.
struct Element {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;

    std::optional<std::wstring> Attribute(const wchar_t* wanted) const
    {
        for (const auto& [name, value] : attributes)
            if (name == wanted)
                return value;
        return std::nullopt;
    }
};

// A part of the package, as XML in the reader.
class PartReader {
public:
    bool Open(const std::string& xml)
    {
        m_library.reset(LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        auto* create = FindExport<decltype(CreateXmlReader)>(m_library.get(), "CreateXmlReader");
        ComPtr<IStream> stream;
        stream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(xml.data()), static_cast<UINT>(xml.size())));
        // The chain stops at the first failure, so a missing export or a null stream is not used.
        // Document type definitions are prohibited before the input is set; a part that has one
        // fails in Read, and WalkPart returns false.
        return create && stream && SUCCEEDED(create(kXmlReaderId, &m_reader, nullptr))
               && SUCCEEDED(m_reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit))
               && SUCCEEDED(m_reader->SetInput(stream.Get()));
    }

    IXmlReader* operator->() { return m_reader.Get(); }

    std::wstring LocalName()
    {
        const wchar_t* name = nullptr;
        m_reader->GetLocalName(&name, nullptr);
        return name ? name : L"";
    }

    // The element the reader stands on, with its attributes.
    Element Current()
    {
        Element element{LocalName(), {}};
        // Without attributes, or after the last one, the moves return S_FALSE, which SUCCEEDED
        // would accept, so the loop tests for S_OK. The strings belong to the reader and hold
        // until it moves, hence the copies.
        for (HRESULT at = m_reader->MoveToFirstAttribute(); at == S_OK; at = m_reader->MoveToNextAttribute()) {
            const wchar_t* value = nullptr;
            m_reader->GetValue(&value, nullptr);
            element.attributes.emplace_back(LocalName(), value ? value : L"");
        }
        m_reader->MoveToElement();
        return element;
    }

    std::wstring Value()
    {
        const wchar_t* text = nullptr;
        UINT length = 0;
        m_reader->GetValue(&text, &length);
        return text ? std::wstring(text, length) : std::wstring();
    }

private:
    // Must stay declared before m_reader: members are destroyed in reverse order, and releasing
    // the reader runs code inside this library.
    UniqueModule m_library;
    ComPtr<IXmlReader> m_reader;
};

// Walks a part: each element with the names of the elements it stands in, each text with them too.
template <class OnElement, class OnEnd, class OnText>
bool WalkPart(const std::string& xml, OnElement onElement, OnEnd onEnd, OnText onText)
{
    PartReader reader;
    if (xml.size() > kMostPartSize || !reader.Open(xml))
        return false;
    // The names of the enclosing elements, outermost first. An element is pushed after its
    // onElement call and popped before its onEnd call, so both calls see the same list, without
    // the element itself; a text sees its own element last.
    std::vector<std::wstring> open;
    XmlNodeType node;
    HRESULT status;
    // Read returns S_FALSE at the end of the input and a failure code on malformed XML. By the
    // time this function returns false, the callbacks may already have taken in part of the text.
    while ((status = reader->Read(&node)) == S_OK) {
        if (node == XmlNodeType_Element) {
            // An element closed in its own tag gets no EndElement node, so onEnd is called at once
            // and handlers see it start and end like the others.
            const bool empty = reader->IsEmptyElement();
            const Element element = reader.Current();
            onElement(element, open);
            if (empty)
                onEnd(element.name, open);
            else
                open.push_back(element.name);
        } else if (node == XmlNodeType_EndElement) {
            if (open.empty())
                return false;
            const std::wstring name = std::move(open.back());
            open.pop_back();
            onEnd(name, open);
        } else if (node == XmlNodeType_Text || node == XmlNodeType_Whitespace || node == XmlNodeType_CDATA) {
            onText(reader.Value(), open);
        }
    }
    return SUCCEEDED(status);
}

// Tells whether the element that many levels out has the name, 1 being the innermost. With body,
// p, pPr, rPr open, rPr is at 1 and pPr at 2. The size test keeps the subtraction from wrapping;
// up must be at least 1.
bool Under(const std::vector<std::wstring>& open, const wchar_t* name, size_t up = 1)
{
    return open.size() >= up && open[open.size() - up] == name;
}

// The fallback covers a missing or empty value. Text that is there is read as far as it is a whole
// number: 12.5 gives 12, and a word such as auto gives 0, not the fallback.
int Number(const std::optional<std::wstring>& text, int otherwise)
{
    return text && !text->empty() ? static_cast<int>(std::wcstol(text->c_str(), nullptr, 10)) : otherwise;
}

// On/off properties are on unless their value says otherwise.
bool Switch(const std::optional<std::wstring>& value)
{
    return !value || !(*value == L"0" || *value == L"false" || *value == L"off" || *value == L"none");
}

std::optional<COLORREF> HexColor(const std::optional<std::wstring>& value)
{
    if (!value || value->size() != 6 || value->find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
        return std::nullopt;
    const auto rgb = static_cast<unsigned>(std::wcstoul(value->c_str(), nullptr, 16));
    // The text has red first, while a COLORREF has red in its low byte: FF8000 becomes RGB(255,
    // 128, 0), which is 0x000080FF.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Character properties (w:rPr), as runs, styles and the document's defaults give them.
void TakeRunProperty(const Element& e, CharFormat& format)
{
    // Changes the one field the element stands for and ignores names it does not know. That lets
    // defaults, base style, style and direct formatting be laid over each other by calling this in
    // that order.
    const std::wstring& name = e.name;
    if (name == L"b") {
        format.bold = Switch(e.Attribute(L"val"));
    } else if (name == L"i") {
        format.italic = Switch(e.Attribute(L"val"));
    } else if (name == L"u") {
        format.underline = Switch(e.Attribute(L"val"));
    } else if (name == L"strike" || name == L"dstrike") {
        format.strike = Switch(e.Attribute(L"val"));
    } else if (name == L"sz") {
        const int size = Number(e.Attribute(L"val"), 0);
        if (size > 0 && size <= 3276)
            format.sizeHalfPoints = size;
    } else if (name == L"rFonts") {
        for (const wchar_t* which : {L"ascii", L"hAnsi", L"cs"})
            if (auto font = e.Attribute(which); font && !font->empty()) {
                format.font = *font;
                break;
            }
    } else if (name == L"color") {
        format.color = HexColor(e.Attribute(L"val")).value_or(kAutoColor);
    } else if (name == L"shd") {
        format.back = HexColor(e.Attribute(L"fill")).value_or(kAutoColor);
    } else if (name == L"vertAlign") {
        const auto value = e.Attribute(L"val");
        format.baseline = value == L"superscript" ? 1 : value == L"subscript" ? -1 : 0;
    }
}

void TakeParagraphProperty(const Element& e, ParagraphFormat& format)
{
    const std::wstring& name = e.name;
    if (name == L"jc") {
        const std::wstring value = e.Attribute(L"val").value_or(L"");
        format.align = value == L"center"                           ? Align::Center
                       : value == L"right" || value == L"end"       ? Align::Right
                       : value == L"both" || value == L"distribute" ? Align::Justify
                                                                    : Align::Left;
    } else if (name == L"ind") {
        format.leftIndent = Number(e.Attribute(L"left"), Number(e.Attribute(L"start"), format.leftIndent));
        format.rightIndent = Number(e.Attribute(L"right"), Number(e.Attribute(L"end"), format.rightIndent));
        // One signed field holds both kinds of first-line indent: hanging 360 is stored as -360,
        // firstLine 360 as 360. A hanging value other than zero wins over firstLine.
        if (const int hanging = Number(e.Attribute(L"hanging"), 0))
            format.firstIndent = -hanging;
        else
            format.firstIndent = Number(e.Attribute(L"firstLine"), format.firstIndent);
    } else if (name == L"spacing") {
        format.spaceBefore = Number(e.Attribute(L"before"), format.spaceBefore);
        format.spaceAfter = Number(e.Attribute(L"after"), format.spaceAfter);
        const auto rule = e.Attribute(L"lineRule");
        // Stored as a percentage, rounded by adding 120, half the divisor: 360 gives 36120 / 240 =
        // 150, and 259 gives 26020 / 240 = 108. Exact and minimum heights leave the spacing as it
        // was.
        const int line = Number(e.Attribute(L"line"), 0);
        // Only proportional spacing is kept: 240 is one line.
        if (line > 0 && (!rule || *rule == L"auto"))
            format.lineSpacing = (line * 100 + 120) / 240;
    }
}

// The package's styles: the document's defaults, and each style's own properties over those of its base.
class Styles {
public:
    // A style's properties are kept as elements and replayed in Apply, because a finished format
    // would not show which fields the style sets and which it leaves to its base. Without this
    // part both defaults stay as constructed; if the part breaks off, what was read until then is
    // kept.
    void Read(std::string_view package)
    {
        const auto xml = ZipMember(package, "word/styles.xml");
        if (!xml)
            return;
        Style* style = nullptr;
        WalkPart(
            *xml,
            [&](const Element& e, const std::vector<std::wstring>& open) {
                if (e.name == L"style") {
                    const std::wstring id = e.Attribute(L"styleId").value_or(L"");
                    style = &m_styles[id];
                    style->paragraph = e.Attribute(L"type").value_or(L"paragraph") == L"paragraph";
                    if (style->paragraph && e.Attribute(L"default") == L"1")
                        m_defaultParagraph = id;
                } else if (e.name == L"basedOn" && style && Under(open, L"style")) {
                    style->basedOn = e.Attribute(L"val").value_or(L"");
                } else if (Under(open, L"rPr") && Under(open, L"rPrDefault", 2)) {
                    TakeRunProperty(e, base);
                } else if (Under(open, L"pPr") && Under(open, L"pPrDefault", 2)) {
                    TakeParagraphProperty(e, baseParagraph);
                } else if (style && Under(open, L"rPr") && Under(open, L"style", 2)) {
                    style->run.push_back(e);
                } else if (style && Under(open, L"pPr") && Under(open, L"style", 2)) {
                    style->paragraphs.push_back(e);
                }
            },
            [&](const std::wstring& name, const std::vector<std::wstring>&) {
                if (name == L"style")
                    style = nullptr;
            },
            [](const std::wstring&, const std::vector<std::wstring>&) {});
    }

    // A paragraph of that style (the default one when empty): its format and the format its runs start from.
    void ApplyParagraph(const std::wstring& id, ParagraphFormat& paragraph, CharFormat& run) const
    {
        // Adds to what it is given: the caller first sets paragraph and run to baseParagraph and
        // base, as StoryReader::Start does. An unknown id changes nothing.
        Apply(id.empty() ? m_defaultParagraph : id, &paragraph, run, 0);
    }

    void ApplyRun(const std::wstring& id, CharFormat& run) const { Apply(id, nullptr, run, 0); }

    CharFormat base;
    ParagraphFormat baseParagraph;

private:
    struct Style {
        bool paragraph = true;
        std::wstring basedOn;
        std::vector<Element> run;
        std::vector<Element> paragraphs;
    };

    // Goes down the basedOn chain first and applies on the way back, so a style overrides its
    // base. The depth test ends a chain that loops: a style based on itself is applied 17 times,
    // at depths 0 to 16, with the same result as once.
    void Apply(const std::wstring& id, ParagraphFormat* paragraph, CharFormat& run, int depth) const
    {
        const auto found = m_styles.find(id);
        if (id.empty() || found == m_styles.end() || depth > kMostStyleDepth)
            return;
        const Style& style = found->second;
        Apply(style.basedOn, paragraph, run, depth + 1);
        if (paragraph)
            for (const Element& e : style.paragraphs)
                TakeParagraphProperty(e, *paragraph);
        for (const Element& e : style.run)
            TakeRunProperty(e, run);
    }

    std::map<std::wstring, Style> m_styles;
    std::wstring m_defaultParagraph;
};

// The document part's relationships: id to the member it names.
std::map<std::wstring, std::string> ReadRelationships(std::string_view package)
{
    std::map<std::wstring, std::string> targets;
    const auto xml = ZipMember(package, "word/_rels/document.xml.rels");
    if (!xml)
        return targets;
    WalkPart(
        *xml,
        [&](const Element& e, const std::vector<std::wstring>&) {
            if (e.name != L"Relationship" || e.Attribute(L"TargetMode") == L"External")
                return;
            std::wstring target = e.Attribute(L"Target").value_or(L"");
            // Targets are relative to the document part's folder, or absolute in the package.
            target = target.starts_with(L'/') ? target.substr(1) : L"word/" + target;
            // No folder steps are resolved here, so a target with them is left out and its id
            // stays unknown. Otherwise media/image1.png and /word/media/image1.png both become
            // word/media/image1.png.
            if (target.find(L"..") == std::wstring::npos)
                targets[e.Attribute(L"Id").value_or(L"")] = ToUtf8(target);
        },
        [](const std::wstring&, const std::vector<std::wstring>&) {},
        [](const std::wstring&, const std::vector<std::wstring>&) {});
    return targets;
}

// Where a part's paragraphs go, and what they need of the rest of the package.
struct Package {
    // Views and references, not copies: bytes belongs to ReadDocx's caller, the other two are
    // ReadDocx's locals, and they must all outlive the StoryReader that uses them.
    std::string_view bytes;
    const Styles& styles;
    const std::map<std::wstring, std::string>& targets;
};

// A merge field's words as the control keeps them: the name and its further parts, tab-separated, without the
// switches (words from the first backslash on); quoted words keep what stands between their quotes.
std::wstring MergeField(std::wstring_view words)
{
    // The words "First Name" x \* Upper give MERGEFIELD, First Name and x, with a tab before each
    // of the last two. Without words the result is MERGEFIELD alone.
    std::wstring kept = L"MERGEFIELD";
    size_t at = 0;
    while (at < words.size()) {
        at = words.find_first_not_of(L" \t", at);
        if (at == std::wstring_view::npos || words[at] == L'\\')
            break;
        size_t end;
        std::wstring_view word;
        if (words[at] == L'"') {
            // The minimum turns a failed search into the end of the text, so an unclosed quote
            // takes all that is left. The step past the quote then puts end one beyond the text,
            // which ends the loop.
            end = std::min(words.find(L'"', at + 1), words.size());
            word = words.substr(at + 1, end - at - 1);
            ++end;
        } else {
            end = std::min(words.find_first_of(L" \t", at), words.size());
            word = words.substr(at, end - at);
        }
        kept += L'\t';
        kept += word;
        at = end;
    }
    return kept;
}

// Builds one story of the document from one part, driven by WalkPart: Start sets the current
// formats and gathers fields and pictures, Text adds characters, End closes paragraphs, cells,
// rows and fields. The story's text and formats grow together, one format index for each
// character, so code that adds or removes a character must do the same to formats. The last entry
// of paragraphs and paragraphStarts is the paragraph still open. An object serves one Read, since
// its state is not reset.
class StoryReader {
public:
    StoryReader(Document& document, StoryId story, const Package& package)
        : m_document(document), m_story(story), m_package(package)
    {
    }

    bool Read(const std::string& xml)
    {
        using Open = const std::vector<std::wstring>&;
        const bool read = WalkPart(
            xml, [&](const Element& e, Open open) { Start(e, open); },
            [&](const std::wstring& name, Open open) { End(name, open); },
            [&](const std::wstring& text, Open open) { Text(text, open); });
        if (!read || !m_sawRoot)
            return false;
        Story& story = Target();
        // EndParagraph opens a new paragraph after each mark, so an empty one is left over. For
        // paragraphs A and B the text is A, mark, B, mark with starts 0, 2 and 4; dropping the
        // last mark and start leaves B as the last paragraph, without a mark. The count test keeps
        // at least one paragraph.
        if (story.ParagraphCount() > 1 && story.text.size() == static_cast<size_t>(story.paragraphStarts.back())) {
            story.text.pop_back();
            story.formats.pop_back();
            story.paragraphs.pop_back();
            story.paragraphStarts.pop_back();
        }
        return true;
    }

    // The page of the body's last section; the parts it names for its header and footer.
    std::string headerPart;
    std::string footerPart;

private:
    struct OpenField {
        Field field;
        bool separated = false;
    };

    Story& Target() { return m_document.story(m_story); }

    void Start(const Element& e, const std::vector<std::wstring>& open)
    {
        const std::wstring& name = e.name;
        if (name == L"body" || name == L"hdr" || name == L"ftr")
            m_sawRoot = true;
        if (!m_sawRoot)
            return;
        // The first match in this chain wins. pStyle and rStyle are tested ahead of the general
        // paragraph and run property branches, which would match them too and ignore them. The
        // outermost table alone gives the grid.
        if (name == L"tbl") {
            ++m_tableDepth;
            if (m_tableDepth == 1)
                m_grid.clear();
        } else if (name == L"gridCol" && m_tableDepth == 1) {
            m_grid.push_back(Number(e.Attribute(L"w"), 1440));
        } else if (name == L"p" || (name == L"pStyle" && Under(open, L"pPr"))) {
            // A p has no val attribute, so it gets the default style; a pStyle starts again from
            // the document's defaults, so nothing of the default style remains. Because it resets
            // the format, it has to come before the paragraph's other properties, which is where
            // the schema puts it.
            m_paragraph = m_package.styles.baseParagraph;
            m_paragraphRun = m_package.styles.base;
            m_package.styles.ApplyParagraph(e.Attribute(L"val").value_or(L""), m_paragraph, m_paragraphRun);
            m_markRun = m_paragraphRun;
        } else if (Under(open, L"rPr") && Under(open, L"pPr", 2)) {
            TakeRunProperty(e, m_markRun);
        } else if (Under(open, L"pPr") && Under(open, L"p", 2)) {
            TakeParagraphProperty(e, m_paragraph);
        } else if (name == L"r") {
            m_run = m_paragraphRun;
        } else if (name == L"rStyle" && Under(open, L"rPr")) {
            m_package.styles.ApplyRun(e.Attribute(L"val").value_or(L""), m_run);
        } else if (Under(open, L"rPr") && Under(open, L"r", 2)) {
            TakeRunProperty(e, m_run);
        } else if (Under(open, L"r") && name == L"tab") {
            // A tab directly in a run is a character. Tab stops use the same element name but
            // stand in tabs, so they are not taken for text.
            Append(L'\t');
        } else if (Under(open, L"r") && (name == L"br" || name == L"cr")) {
            Append(e.Attribute(L"type") == L"page" ? ch::PageBreak : ch::LineBreak);
        } else if (Under(open, L"r") && name == L"noBreakHyphen") {
            Append(L'-');
        } else if (name == L"fldSimple") {
            m_fields.push_back({FieldOf(e.Attribute(L"instr").value_or(L"")), true});
        } else if (name == L"fldChar") {
            FieldChar(e.Attribute(L"fldCharType").value_or(L""));
        } else if (name == L"extent" && std::ranges::find(open, L"drawing") != open.end()) {
            m_pictureSize = {Number(e.Attribute(L"cx"), 0) / kEmuPerTwip, Number(e.Attribute(L"cy"), 0) / kEmuPerTwip};
        } else if (name == L"blip" || (name == L"imagedata" && std::ranges::find(open, L"pict") != open.end())) {
            m_pictureId = e.Attribute(name == L"blip" ? L"embed" : L"id").value_or(L"");
        } else if ((name == L"headerReference" || name == L"footerReference") && Under(open, L"sectPr")) {
            // The default part, else the first one named.
            std::string& part = name == L"headerReference" ? headerPart : footerPart;
            const auto target = m_package.targets.find(e.Attribute(L"id").value_or(L""));
            if (target != m_package.targets.end() && (part.empty() || e.Attribute(L"type") == L"default"))
                part = target->second;
        } else if (name == L"pgSz" && Under(open, L"sectPr")) {
            m_document.page.width = Number(e.Attribute(L"w"), m_document.page.width);
            m_document.page.height = Number(e.Attribute(L"h"), m_document.page.height);
        } else if (name == L"pgMar" && Under(open, L"sectPr")) {
            PageSetup& page = m_document.page;
            page.marginLeft = Number(e.Attribute(L"left"), page.marginLeft);
            page.marginRight = Number(e.Attribute(L"right"), page.marginRight);
            page.marginTop = Number(e.Attribute(L"top"), page.marginTop);
            page.marginBottom = Number(e.Attribute(L"bottom"), page.marginBottom);
            page.headerDistance = Number(e.Attribute(L"header"), page.headerDistance);
            page.footerDistance = Number(e.Attribute(L"footer"), page.footerDistance);
        }
    }

    void End(const std::wstring& name, const std::vector<std::wstring>& open)
    {
        if (!m_sawRoot)
            return;
        Story& story = Target();
        if (name == L"p" && std::ranges::find(open, L"pPr") == open.end()) {
            if (m_tableDepth == 0)
                EndParagraph(m_paragraph);
            else
                Append(ch::LineBreak); // a cell's paragraphs are lines of its part of the row
        } else if (name == L"tc" && m_tableDepth == 1) {
            // The cell's last paragraph has just added a line break, which CellEnd replaces: A,
            // break, B, break becomes A, break, B, CellEnd. The comparison with the row's start
            // keeps the removal from reaching into the paragraph before.
            if (!story.text.empty() && story.text.back() == ch::LineBreak
                && story.text.size() > static_cast<size_t>(story.paragraphStarts.back())) {
                story.text.pop_back();
                story.formats.pop_back();
            }
            Append(ch::CellEnd);
        } else if (name == L"tr" && m_tableDepth == 1) {
            // The paragraph mark ends the last cell, so its CellEnd goes: a row of A and B is
            // stored as A, CellEnd, B, mark. DocxWriter::WriteRow splits it the same way.
            if (!story.text.empty() && story.text.back() == ch::CellEnd
                && story.text.size() > static_cast<size_t>(story.paragraphStarts.back())) {
                story.text.pop_back();
                story.formats.pop_back();
            }
            // The row is one paragraph with the format of the last paragraph read, plus the
            // columns' right edges as running sums: widths 1000 and 2000 give 1000 and 3000.
            // Widths below 1 count as 1, so the edges keep rising. Without a grid the row is one
            // cell of 2880 twips.
            ParagraphFormat row = m_paragraph;
            int right = 0;
            for (const int width : m_grid)
                row.cellRight.push_back(right += std::max(width, 1));
            if (row.cellRight.empty())
                row.cellRight = {2880};
            EndParagraph(row);
        } else if (name == L"tbl") {
            m_tableDepth = std::max(0, m_tableDepth - 1);
        } else if (name == L"fldSimple" && !m_fields.empty()) {
            CloseField();
        } else if ((name == L"drawing" || name == L"pict") && !m_pictureId.empty()) {
            AddPicture();
        }
    }

    void Text(const std::wstring& text, const std::vector<std::wstring>& open)
    {
        if (Under(open, L"instrText") && !m_fields.empty() && !m_fields.back().separated) {
            m_fields.back().field.data += text;
        } else if (Under(open, L"t") && std::ranges::find(open, L"r") != open.end()) {
            for (const wchar_t c : text)
                Append(c == L'\r' || c == L'\n' ? L' ' : c);
        }
    }

    // Fields of instructions: a merge field names a column; anything else keeps its instruction.
    Field FieldOf(std::wstring instruction)
    {
        Field field;
        field.start = Target().Length();
        field.data = std::move(instruction);
        return field;
    }

    void FieldChar(const std::wstring& kind)
    {
        // At separate the field is made anew with the gathered instruction, so its start is where
        // the result begins. The right side of that assignment is evaluated first, so the
        // instruction is moved out before the entry is overwritten.
        if (kind == L"begin")
            m_fields.push_back({FieldOf(L""), false});
        else if (kind == L"separate" && !m_fields.empty())
            m_fields.back() = {FieldOf(std::move(m_fields.back().field.data)), true};
        else if (kind == L"end" && !m_fields.empty())
            CloseField();
    }

    void CloseField()
    {
        Field field = std::move(m_fields.back().field);
        m_fields.pop_back();
        field.end = std::max(field.start, Target().Length());
        // Passes a copy, because TakeInstruction writes field.data while the instruction is a view
        // that must not change under it.
        TakeInstruction(field, std::wstring(field.data));
        field.id = m_document.NewFieldId();
        Target().fields.push_back(field);
    }

    void AddPicture()
    {
        const std::wstring id = std::exchange(m_pictureId, {});
        const auto size = std::exchange(m_pictureSize, {});
        const auto target = m_package.targets.find(id);
        if (target == m_package.targets.end())
            return;
        auto bytes = ZipMember(m_package.bytes, target->second);
        Picture picture;
        if (!bytes || !ReadPictureSize(*bytes, picture.kind, picture.pixelWidth, picture.pixelHeight))
            return;
        picture.bytes = std::move(*bytes);
        // At 96 pixels to the inch a pixel is 1440 / 96 = 15 twips. A picture 200 pixels wide is
        // 3000 twips; shown at 1500 it gets 1500 * 100 / 3000 = 50 percent below.
        picture.width = picture.pixelWidth * 15;
        picture.height = picture.pixelHeight * 15;
        // The shown size becomes the scale of the picture's own size, within what the control offers.
        if (size.first > 0 && size.second > 0) {
            picture.scaleX = std::clamp(size.first * 100 / std::max(picture.width, 1), 10, 250);
            picture.scaleY = std::clamp(size.second * 100 / std::max(picture.height, 1), 10, 250);
        }
        // The text gets one Object character, and that character's format holds the picture's
        // index. Append would store m_run, which lacks the index, so text and formats are extended
        // here.
        CharFormat format = m_run;
        format.object = m_document.AddPicture(std::move(picture));
        Story& story = Target();
        story.text += ch::Object;
        story.formats.push_back(m_document.Intern(format));
    }

    void EndParagraph(const ParagraphFormat& format)
    {
        Story& story = Target();
        // The format goes to the paragraph that was open; after its mark an empty one is opened at
        // the new end of the text. The length must be taken after the mark is added, or the new
        // start would be one too small.
        story.paragraphs.back() = format;
        story.text += ch::Paragraph;
        story.formats.push_back(m_document.Intern(m_markRun));
        story.paragraphs.emplace_back();
        story.paragraphStarts.push_back(story.Length());
    }

    void Append(wchar_t c)
    {
        Story& story = Target();
        story.text += c;
        story.formats.push_back(m_document.Intern(m_run));
    }

    Document& m_document;
    StoryId m_story;
    const Package& m_package;
    CharFormat m_paragraphRun;
    CharFormat m_markRun;
    CharFormat m_run;
    ParagraphFormat m_paragraph;
    std::vector<OpenField> m_fields;
    std::vector<int> m_grid;
    int m_tableDepth = 0;
    std::wstring m_pictureId;
    std::pair<int, int> m_pictureSize;
    bool m_sawRoot = false;
};

} // namespace

void TakeInstruction(Field& field, std::wstring_view instruction)
{
    // DocxWriter puts a space on each side of an instruction. Trimming both ends keeps a round
    // trip from making it longer.
    const size_t first = instruction.find_first_not_of(L' ');
    instruction.remove_prefix(first == std::wstring_view::npos ? instruction.size() : first);
    if (instruction.starts_with(L"MERGEFIELD")) {
        // Type 7 marks a merge field, and DocxWriter::Instruction tests for the same number; other
        // instructions leave the type as it was. The 10 below is the length of MERGEFIELD.
        field.type = 7;
        field.data = MergeField(instruction.substr(10));
        return;
    }
    while (!instruction.empty() && instruction.back() == L' ')
        instruction.remove_suffix(1);
    field.data = instruction;
}

bool ReadDocx(std::string_view bytes, Document& into)
{
    const auto body = ZipMember(bytes, "word/document.xml");
    if (!body)
        return false;
    // The order matters: the text needs styles and targets from its first paragraph on, and the
    // main story is read before the header and footer because it names their parts.
    Styles styles;
    styles.Read(bytes);
    const auto targets = ReadRelationships(bytes);
    const Package package{bytes, styles, targets};
    into.defaultFormat = styles.base;
    StoryReader main(into, StoryId::Main, package);
    if (!main.Read(*body))
        return false;
    // A header or footer that cannot be read is left out; the text stands without it.
    for (const auto& [part, story] :
         {std::pair{main.headerPart, StoryId::Header}, {main.footerPart, StoryId::Footer}}) {
        const auto xml = part.empty() ? std::nullopt : ZipMember(bytes, part);
        if (!xml)
            continue;
        // A part that fails is replaced by an empty story, so no half-read text stays.
        // headerFooter is set when at least one of the two has text.
        if (!StoryReader(into, story, package).Read(*xml))
            into.story(story) = Story();
        else if (into.story(story).Length() > 0)
            into.headerFooter = true;
    }
    into.ClearUndo();
    into.Touch();
    return true;
}

} // namespace kz::wp
