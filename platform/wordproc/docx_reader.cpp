// Word-processing documents in the zipped XML format: the main text's paragraphs with their alignment, indents
// and spacing, and its runs with their character formats. Tables come in as their cells' paragraphs; styles other
// than the document's defaults, headers, footers, pictures and notes are left out.

#include "platform/wordproc/transfer.h"
#include "platform/wordproc/zip_archive.h"
#include "support/handles.h"
#include "support/path.h"

#include <shlwapi.h>
#include <wrl/client.h>
#include <xmllite.h>

#include <cwchar>

namespace kz::wp {

namespace {

using Microsoft::WRL::ComPtr;

constexpr GUID kXmlReaderId = {0x7279FC81, 0x709D, 0x4095, {0xB6, 0x3D, 0x69, 0xFE, 0x4B, 0x0D, 0x90, 0x30}};
constexpr size_t kMostPartSize = 64u << 20;

// A part of the package, as XML in the reader.
class PartReader {
public:
    bool Open(const std::string& xml)
    {
        m_library.reset(LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        auto* create = FindExport<decltype(CreateXmlReader)>(m_library.get(), "CreateXmlReader");
        ComPtr<IStream> stream;
        stream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(xml.data()), static_cast<UINT>(xml.size())));
        return create && stream && SUCCEEDED(create(kXmlReaderId, &m_reader, nullptr))
               && SUCCEEDED(m_reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit))
               && SUCCEEDED(m_reader->SetInput(stream.Get()));
    }

    IXmlReader& operator*() { return *m_reader.Get(); }
    IXmlReader* operator->() { return m_reader.Get(); }

    std::wstring LocalName()
    {
        const wchar_t* name = nullptr;
        m_reader->GetLocalName(&name, nullptr);
        return name ? name : L"";
    }

    // The element's attribute of that local name, whatever its prefix; nothing when it has none.
    std::optional<std::wstring> Attribute(const wchar_t* wanted)
    {
        std::optional<std::wstring> found;
        for (HRESULT at = m_reader->MoveToFirstAttribute(); at == S_OK; at = m_reader->MoveToNextAttribute())
            if (LocalName() == wanted) {
                const wchar_t* value = nullptr;
                m_reader->GetValue(&value, nullptr);
                found = value ? value : L"";
            }
        m_reader->MoveToElement();
        return found;
    }

private:
    UniqueModule m_library;
    ComPtr<IXmlReader> m_reader;
};

int Number(const std::optional<std::wstring>& text, int otherwise)
{
    return text && !text->empty() ? static_cast<int>(std::wcstol(text->c_str(), nullptr, 10)) : otherwise;
}

// On/off properties are on unless their value says otherwise.
bool Switch(const std::optional<std::wstring>& value)
{
    return !value || !(*value == L"0" || *value == L"false" || *value == L"off" || *value == L"none");
}

// Character properties (w:rPr), as the runs and the document's defaults give them.
bool TakeRunProperty(PartReader& reader, const std::wstring& name, CharFormat& format)
{
    if (name == L"b") {
        format.bold = Switch(reader.Attribute(L"val"));
    } else if (name == L"i") {
        format.italic = Switch(reader.Attribute(L"val"));
    } else if (name == L"u") {
        format.underline = Switch(reader.Attribute(L"val"));
    } else if (name == L"strike" || name == L"dstrike") {
        format.strike = Switch(reader.Attribute(L"val"));
    } else if (name == L"sz") {
        const int size = Number(reader.Attribute(L"val"), 0);
        if (size > 0 && size <= 3276)
            format.sizeHalfPoints = size;
    } else if (name == L"rFonts") {
        for (const wchar_t* which : {L"ascii", L"hAnsi", L"cs"})
            if (auto font = reader.Attribute(which); font && !font->empty()) {
                format.font = *font;
                break;
            }
    } else if (name == L"color") {
        const auto value = reader.Attribute(L"val");
        if (value && value->size() == 6 && value->find_first_not_of(L"0123456789abcdefABCDEF") == std::wstring::npos) {
            const unsigned rgb = static_cast<unsigned>(std::wcstoul(value->c_str(), nullptr, 16));
            format.color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        } else {
            format.color = kAutoColor;
        }
    } else if (name == L"vertAlign") {
        const auto value = reader.Attribute(L"val");
        format.baseline = value == L"superscript" ? 1 : value == L"subscript" ? -1 : 0;
    } else {
        return false;
    }
    return true;
}

void TakeParagraphProperty(PartReader& reader, const std::wstring& name, ParagraphFormat& format)
{
    if (name == L"jc") {
        const std::wstring value = reader.Attribute(L"val").value_or(L"");
        format.align = value == L"center"                           ? Align::Center
                       : value == L"right" || value == L"end"       ? Align::Right
                       : value == L"both" || value == L"distribute" ? Align::Justify
                                                                    : Align::Left;
    } else if (name == L"ind") {
        format.leftIndent = Number(reader.Attribute(L"left"), Number(reader.Attribute(L"start"), 0));
        format.rightIndent = Number(reader.Attribute(L"right"), Number(reader.Attribute(L"end"), 0));
        const int hanging = Number(reader.Attribute(L"hanging"), 0);
        format.firstIndent = hanging ? -hanging : Number(reader.Attribute(L"firstLine"), 0);
    } else if (name == L"spacing") {
        format.spaceBefore = Number(reader.Attribute(L"before"), 0);
        format.spaceAfter = Number(reader.Attribute(L"after"), 0);
        const auto rule = reader.Attribute(L"lineRule");
        const int line = Number(reader.Attribute(L"line"), 0);
        // Only proportional spacing is kept: 240 is one line.
        if (line > 0 && (!rule || *rule == L"auto"))
            format.lineSpacing = (line * 100 + 120) / 240;
    }
}

// The run properties of the document's defaults.
CharFormat DefaultFormat(std::string_view package)
{
    CharFormat format;
    const auto styles = ZipMember(package, "word/styles.xml");
    PartReader reader;
    if (!styles || !reader.Open(*styles))
        return format;
    std::vector<std::wstring> open;
    XmlNodeType node;
    while (reader->Read(&node) == S_OK) {
        if (node == XmlNodeType_EndElement && !open.empty()) {
            open.pop_back();
        } else if (node == XmlNodeType_Element) {
            const std::wstring name = reader.LocalName();
            if (open.size() >= 2 && open.back() == L"rPr" && open[open.size() - 2] == L"rPrDefault")
                TakeRunProperty(reader, name, format);
            if (!reader->IsEmptyElement())
                open.push_back(name);
            if (name == L"style")
                break; // the defaults come first
        }
    }
    return format;
}

class BodyReader {
public:
    BodyReader(Document& document, CharFormat base) : m_document(document), m_base(std::move(base)) {}

    bool Read(PartReader& reader)
    {
        XmlNodeType node;
        HRESULT status;
        while ((status = reader->Read(&node)) == S_OK) {
            if (node == XmlNodeType_Element) {
                const bool empty = reader->IsEmptyElement();
                const std::wstring name = reader.LocalName();
                Start(reader, name);
                if (empty)
                    End(name);
                else
                    m_open.push_back(name);
            } else if (node == XmlNodeType_EndElement) {
                if (m_open.empty())
                    return false;
                const std::wstring name = std::move(m_open.back());
                m_open.pop_back();
                End(name);
            } else if ((node == XmlNodeType_Text || node == XmlNodeType_Whitespace || node == XmlNodeType_CDATA)
                       && !m_open.empty() && m_open.back() == L"t" && In(L"r")) {
                const wchar_t* text = nullptr;
                UINT length = 0;
                reader->GetValue(&text, &length);
                for (UINT i = 0; text && i < length; ++i)
                    Append(text[i] == L'\r' || text[i] == L'\n' ? L' ' : text[i]);
            }
        }
        if (FAILED(status) || !m_sawBody)
            return false;
        Story& story = m_document.story(StoryId::Main);
        if (story.ParagraphCount() > 1 && story.text.size() == static_cast<size_t>(story.paragraphStarts.back())) {
            story.text.pop_back();
            story.formats.pop_back();
            story.paragraphs.pop_back();
            story.paragraphStarts.pop_back();
        }
        return true;
    }

private:
    bool Parent(const wchar_t* name, size_t up = 1) const
    {
        return m_open.size() >= up && m_open[m_open.size() - up] == name;
    }

    bool In(const wchar_t* name) const { return std::ranges::find(m_open, name) != m_open.end(); }

    void Start(PartReader& reader, const std::wstring& name)
    {
        if (name == L"body")
            m_sawBody = true;
        if (!m_sawBody)
            return;
        if (name == L"p") {
            m_paragraph = {};
        } else if (name == L"r") {
            m_run = m_base;
        } else if (Parent(L"rPr") && Parent(L"r", 2)) {
            TakeRunProperty(reader, name, m_run);
        } else if (Parent(L"pPr") && Parent(L"p", 2)) {
            TakeParagraphProperty(reader, name, m_paragraph);
        } else if (Parent(L"r") && name == L"tab") {
            Append(L'\t');
        } else if (Parent(L"r") && (name == L"br" || name == L"cr")) {
            Append(reader.Attribute(L"type") == L"page" ? ch::PageBreak : ch::LineBreak);
        } else if (Parent(L"r") && name == L"noBreakHyphen") {
            Append(L'-');
        }
    }

    void End(const std::wstring& name)
    {
        if (m_sawBody && name == L"p" && !In(L"pPr")) {
            Story& story = m_document.story(StoryId::Main);
            story.paragraphs.back() = m_paragraph;
            story.text += ch::Paragraph;
            story.formats.push_back(m_document.Intern(m_base));
            story.paragraphs.emplace_back();
            story.paragraphStarts.push_back(story.Length());
        }
    }

    void Append(wchar_t c)
    {
        Story& story = m_document.story(StoryId::Main);
        story.text += c;
        story.formats.push_back(m_document.Intern(m_run));
    }

    Document& m_document;
    CharFormat m_base;
    CharFormat m_run;
    ParagraphFormat m_paragraph;
    std::vector<std::wstring> m_open;
    bool m_sawBody = false;
};

} // namespace

bool ReadDocx(std::string_view package, Document& into)
{
    const auto body = ZipMember(package, "word/document.xml");
    PartReader reader;
    if (!body || body->size() > kMostPartSize || !reader.Open(*body))
        return false;
    const CharFormat base = DefaultFormat(package);
    into.defaultFormat = base;
    if (!BodyReader(into, base).Read(reader))
        return false;
    into.ClearUndo();
    into.Touch();
    return true;
}

} // namespace kz::wp
