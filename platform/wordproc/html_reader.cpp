// HTML in: paragraphs, headings, lists, line breaks, tables, pictures given as data, and the character formats of
// the common inline tags and style declarations. What a page asks of a browser beyond that (scripts, style sheets,
// frames, outside pictures) is left out; the text it holds still comes in.

#include "platform/wordproc/transfer.h"
#include "support/encoding.h"

#include <wincrypt.h>

#include <cwctype>

namespace kz::wp {

namespace {

// Turns the bytes of a page into text, character formats and paragraphs in a document's main
// story, in one forward pass without building a tree. ReadHtml picks the encoding and hands the
// decoded page to HtmlReader, whose loop takes a tag or a run of text at a time from a shared
// position. Tags change the open formats, the paragraph format, and the list and table state; text
// is then written with whatever is current. A paragraph gets its format when it ends, so a block
// must end the paragraph in hand before it changes that state. The document's main story must
// already hold a paragraph.
struct Tag {
    std::wstring name; // lower case, without the slash
    bool closing = false;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;

    // The first attribute of that name wins when a tag repeats it. An absent attribute and an
    // empty one both give an empty string, so callers test for empty and treat the two alike. The
    // name must be given in lower case, as Parse stores it.
    std::wstring Attribute(std::wstring_view wanted) const
    {
        for (const auto& [name, value] : attributes)
            if (name == wanted)
                return value;
        return {};
    }
};

std::wstring Lower(std::wstring text)
{
    for (auto& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring Trim(std::wstring_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return std::wstring(text.substr(first, last - first));
}

bool IsHex(wchar_t c)
{
    return std::iswxdigit(c) != 0;
}

// "#rrggbb", "#rgb", "rgb(r, g, b)" or one of a few names.
bool ParseColor(std::wstring value, COLORREF& color)
{
    value = Lower(Trim(value));
    if (value.starts_with(L'#')) {
        std::wstring hex = value.substr(1);
        // The short form doubles each digit: "#f80" becomes "ff8800", which is RGB(255, 136, 0).
        if (hex.size() == 3)
            hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        // The digits are checked first because wcstoul would stop quietly at the first bad
        // character and return what it had so far.
        if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), IsHex))
            return false;
        const unsigned long rgb = std::wcstoul(hex.c_str(), nullptr, 16);
        // COLORREF keeps red in the low byte, the reverse of the page's order, so the parts are
        // taken out singly and put together again with RGB.
        color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return true;
    }
    if (value.starts_with(L"rgb(")) {
        int r = 0, g = 0, b = 0;
        if (swscanf(value.c_str(), L"rgb(%d,%d,%d)", &r, &g, &b) != 3
            && swscanf(value.c_str(), L"rgb(%d, %d, %d)", &r, &g, &b) != 3)
            return false;
        // Out-of-range parts are pulled to the nearest end, so "rgb(300,0,0)" is full red; RGB
        // would otherwise cut 300 down to its low byte, 44.
        color = RGB(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        return true;
    }
    static const std::pair<const wchar_t*, COLORREF> kNames[] = {
        {L"black", RGB(0, 0, 0)},      {L"white", RGB(255, 255, 255)}, {L"red", RGB(255, 0, 0)},
        {L"green", RGB(0, 128, 0)},    {L"blue", RGB(0, 0, 255)},      {L"yellow", RGB(255, 255, 0)},
        {L"gray", RGB(128, 128, 128)}, {L"grey", RGB(128, 128, 128)},  {L"navy", RGB(0, 0, 128)},
        {L"maroon", RGB(128, 0, 0)},   {L"purple", RGB(128, 0, 128)},  {L"silver", RGB(192, 192, 192)},
    };
    for (const auto& [name, rgb] : kNames)
        if (value == name) {
            color = rgb;
            return true;
        }
    return false;
}

// A style attribute's declarations, as property and value pairs in lower case.
std::vector<std::pair<std::wstring, std::wstring>> Declarations(const std::wstring& style)
{
    std::vector<std::pair<std::wstring, std::wstring>> found;
    size_t at = 0;
    while (at < style.size()) {
        size_t end = style.find(L';', at);
        if (end == std::wstring::npos)
            end = style.size();
        const std::wstring declaration = style.substr(at, end - at);
        // The split is at the first colon, so later colons stay in the value. A piece without a
        // colon, such as the blank after a last semicolon, is dropped.
        if (const size_t colon = declaration.find(L':'); colon != std::wstring::npos)
            found.emplace_back(Lower(Trim(declaration.substr(0, colon))), Trim(declaration.substr(colon + 1)));
        at = end + 1;
    }
    return found;
}

// Decodes in two calls, the first to learn the room needed and the second to fill it. Text that
// does not decode gives an empty string.
std::string FromBase64(std::string_view text)
{
    DWORD length = 0;
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, nullptr, &length,
                              nullptr, nullptr))
        return {};
    std::string bytes(length, '\0');
    if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                              reinterpret_cast<BYTE*>(bytes.data()), &length, nullptr, nullptr))
        return {};
    // The second call sets length to the count of bytes really written, so the string is cut to
    // it.
    bytes.resize(length);
    return bytes;
}

// Returns 0 for a name it does not know, which tells DecodeEntities to keep the ampersand as text.
// Names are compared with their case, since "auml" and "Auml" are different letters.
wchar_t Entity(std::wstring_view name)
{
    static const std::pair<const wchar_t*, wchar_t> kEntities[] = {
        {L"amp", L'&'},      {L"lt", L'<'},       {L"gt", L'>'},       {L"quot", L'"'},    {L"apos", L'\''},
        {L"nbsp", 0x00A0},   {L"copy", 0x00A9},   {L"reg", 0x00AE},    {L"euro", 0x20AC},  {L"mdash", 0x2014},
        {L"ndash", 0x2013},  {L"hellip", 0x2026}, {L"laquo", 0x00AB},  {L"raquo", 0x00BB}, {L"bull", 0x2022},
        {L"auml", 0x00E4},   {L"ouml", 0x00F6},   {L"uuml", 0x00FC},   {L"szlig", 0x00DF}, {L"eacute", 0x00E9},
        {L"egrave", 0x00E8}, {L"agrave", 0x00E0}, {L"ccedil", 0x00E7}, {L"Auml", 0x00C4},  {L"Ouml", 0x00D6},
        {L"Uuml", 0x00DC},   {L"deg", 0x00B0},    {L"times", 0x00D7},
    };
    if (name.starts_with(L'#')) {
        const bool hex = name.size() > 1 && (name[1] == L'x' || name[1] == L'X');
        const std::wstring digits(name.substr(hex ? 2 : 1));
        if (digits.empty())
            return 0;
        const unsigned long code = std::wcstoul(digits.c_str(), nullptr, hex ? 16 : 10);
        // The result is a single 16-bit unit, so a number that is 0 or does not fit becomes the
        // replacement character: "#x20AC" gives the euro sign, while "#128512" gives 0xFFFD.
        return code > 0 && code < 0xFFFF ? static_cast<wchar_t>(code) : 0xFFFD;
    }
    for (const auto& [known, c] : kEntities)
        if (name == known)
            return c;
    return 0;
}

class HtmlReader {
public:
    HtmlReader(std::wstring_view html, Document& into) : m_html(html), m_document(into)
    {
        // The document's default format lies at the bottom of the stack and is never popped, so
        // m_formats.back() is valid throughout.
        m_formats.push_back(into.defaultFormat);
    }

    // Each turn of the loop moves m_at forward, in ReadTag past the bracket and in ReadText by at
    // least one character, so the loop ends on broken pages too.
    void Read()
    {
        while (m_at < m_html.size()) {
            if (m_html[m_at] == L'<' && TagStarts())
                ReadTag();
            else
                ReadText();
        }
        Story& story = m_document.story(StoryId::Main);
        // A page that ends with a closed block leaves an empty paragraph behind it. That paragraph
        // goes together with the mark before it, and the four arrays shrink as one to stay in
        // step. A sole paragraph is kept even when empty.
        if (story.ParagraphCount() > 1 && story.text.size() == static_cast<size_t>(story.paragraphStarts.back())) {
            story.text.pop_back();
            story.formats.pop_back();
            story.paragraphs.pop_back();
            story.paragraphStarts.pop_back();
        }
    }

private:
    bool TagStarts() const { return TagStartsAt(m_at); }

    void ReadTag()
    {
        // Comments are handled before the bracket search because they may hold tags and ">"
        // themselves. One that is never closed takes the rest of the page.
        if (m_html.substr(m_at, 4) == L"<!--") {
            const size_t end = m_html.find(L"-->", m_at + 4);
            m_at = end == std::wstring_view::npos ? m_html.size() : end + 3;
            return;
        }
        // Up to the closing bracket, which quotes do not end.
        size_t end = m_at + 1;
        // Holds the quote character that is open, or 0. The other kind is plain text inside it, so
        // title="it's > 1" is passed over whole.
        wchar_t quote = 0;
        while (end < m_html.size() && (quote || m_html[end] != L'>')) {
            if (quote && m_html[end] == quote)
                quote = 0;
            else if (!quote && (m_html[end] == L'"' || m_html[end] == L'\''))
                quote = m_html[end];
            ++end;
        }
        const std::wstring_view body = m_html.substr(m_at + 1, end - m_at - 1);
        // A tag that is never closed leaves end at the page's size, and one more would lie outside
        // it.
        m_at = std::min(end + 1, m_html.size());
        if (body.starts_with(L'!') || body.starts_with(L'?'))
            return;
        const Tag tag = Parse(body);
        if (!tag.closing
            && (tag.name == L"script" || tag.name == L"style" || tag.name == L"head" || tag.name == L"title"
                || tag.name == L"noscript")) {
            // The content of these is not page text, and a script may hold "<" that would be read
            // as tags, so it is jumped over without parsing.
            SkipPast(tag.name);
            return;
        }
        Apply(tag);
    }

    // Takes what stands between the brackets. A slash ends a name, so "br/" gives "br", while an
    // unquoted value runs to the next whitespace and may contain slashes.
    static Tag Parse(std::wstring_view body)
    {
        Tag tag;
        size_t at = 0;
        if (at < body.size() && body[at] == L'/') {
            tag.closing = true;
            ++at;
        }
        while (at < body.size() && !std::iswspace(body[at]) && body[at] != L'/')
            tag.name += static_cast<wchar_t>(std::towlower(body[at++]));
        while (at < body.size()) {
            while (at < body.size() && (std::iswspace(body[at]) || body[at] == L'/'))
                ++at;
            std::wstring name;
            while (at < body.size() && !std::iswspace(body[at]) && body[at] != L'=' && body[at] != L'/')
                name += static_cast<wchar_t>(std::towlower(body[at++]));
            while (at < body.size() && std::iswspace(body[at]))
                ++at;
            std::wstring value;
            if (at < body.size() && body[at] == L'=') {
                ++at;
                while (at < body.size() && std::iswspace(body[at]))
                    ++at;
                if (at < body.size() && (body[at] == L'"' || body[at] == L'\'')) {
                    const wchar_t quote = body[at++];
                    while (at < body.size() && body[at] != quote)
                        value += body[at++];
                    // Steps over the closing quote. When the quote is missing this goes one past
                    // the end, which the loops allow for by testing at before each use.
                    ++at;
                } else {
                    while (at < body.size() && !std::iswspace(body[at]))
                        value += body[at++];
                }
            }
            // Trailing blanks or a slash leave an empty name, which is not stored.
            if (!name.empty())
                tag.attributes.emplace_back(std::move(name), DecodeEntities(value));
        }
        return tag;
    }

    // Makes one pass and does not look again at what it wrote, so "&amp;lt;" becomes the text
    // "&lt;" and not "<".
    static std::wstring DecodeEntities(std::wstring_view text)
    {
        std::wstring out;
        for (size_t at = 0; at < text.size(); ++at) {
            if (text[at] == L'&') {
                const size_t semicolon = text.find(L';', at);
                // The semicolon must follow within ten characters, so a lone ampersand in running
                // text does not pair with one far away. In "a & b; c" it is near enough, but " b"
                // is no known name and the ampersand stays.
                if (semicolon != std::wstring_view::npos && semicolon - at <= 10) {
                    if (const wchar_t c = Entity(text.substr(at + 1, semicolon - at - 1))) {
                        out += c;
                        // The loop's own increment then steps over the semicolon.
                        at = semicolon;
                        continue;
                    }
                }
            }
            out += text[at];
        }
        return out;
    }

    // Expects m_at behind the opening tag and leaves it behind the matching closing tag, compared
    // without regard to case. With no closing tag the rest of the page is skipped.
    void SkipPast(const std::wstring& name)
    {
        const std::wstring closing = L"</" + name;
        while (m_at < m_html.size()) {
            const size_t found = m_html.find(L"</", m_at);
            if (found == std::wstring_view::npos) {
                m_at = m_html.size();
                return;
            }
            // Moving past this "</" first makes the next search go on from here when the name does
            // not match.
            m_at = found + 2;
            if (Lower(std::wstring(m_html.substr(found, closing.size()))) == closing) {
                const size_t end = m_html.find(L'>', found);
                m_at = end == std::wstring_view::npos ? m_html.size() : end + 1;
                return;
            }
        }
    }

    void ReadText()
    {
        // The first character is taken unseen: it may be a "<" that starts no tag, and stopping on
        // it would leave Read in place for ever.
        size_t end = m_at + 1;
        while (end < m_html.size() && !(m_html[end] == L'<' && TagStartsAt(end)))
            ++end;
        // Entities are decoded after the text has been cut out, so "&lt;b&gt;" comes in as visible
        // characters and not as a tag.
        const std::wstring text = DecodeEntities(m_html.substr(m_at, end - m_at));
        m_at = end;
        for (wchar_t c : text) {
            if (m_preformatted) {
                // Dropping the carriage return makes a CR LF pair end one paragraph instead of
                // two.
                if (c == L'\r')
                    continue;
                if (c == L'\n')
                    EndParagraph();
                else
                    Append(c);
                continue;
            }
            if (c == L'\r' || c == L'\n' || c == L'\t' || c == L' ') {
                // Whitespace is only noted here and written as one space before the next visible
                // character. The flag outlives the run of text, so the space in "one <b>two</b>"
                // is kept, and a block that ends the paragraph discards it.
                m_space = true;
                continue;
            }
            if (m_space && !AtParagraphStart())
                Append(L' ');
            m_space = false;
            // A no-break space becomes an ordinary one only after the test above, so several in a
            // row are all kept.
            Append(c == 0x00A0 ? L' ' : c);
        }
    }

    // Looks only at the character after the position; the caller has already found the "<". In "a
    // < b" or "x<3" the bracket stays text, as does one at the very end of the page.
    bool TagStartsAt(size_t at) const
    {
        if (at + 1 >= m_html.size())
            return false;
        const wchar_t next = m_html[at + 1];
        return std::iswalpha(next) || next == L'/' || next == L'!' || next == L'?';
    }

    Story& Main() { return m_document.story(StoryId::Main); }

    // Also true after a line break or a cell end, because a collapsed space is unwanted there as
    // well. It therefore does not mean that the paragraph is empty.
    bool AtParagraphStart()
    {
        const Story& story = Main();
        if (story.text.size() == static_cast<size_t>(story.paragraphStarts.back()))
            return true;
        const wchar_t last = story.text.back();
        return last == ch::LineBreak || last == ch::CellEnd;
    }

    // Adds one format entry for each character; text and formats must stay equally long.
    void Append(wchar_t c)
    {
        Story& story = Main();
        story.text += c;
        story.formats.push_back(m_document.Intern(m_formats.back()));
    }

    void EndParagraph() { EndParagraph(m_paragraph); }

    // Ends the paragraph in hand with the format given; the next one starts with the current paragraph format.
    void EndParagraph(const ParagraphFormat& format)
    {
        Story& story = Main();
        // The format is stored at the end of the paragraph and replaces the one it started with,
        // so m_paragraph must still describe the old paragraph at this point.
        story.paragraphs.back() = format;
        story.text += ch::Paragraph;
        story.formats.push_back(m_document.Intern(m_formats.back()));
        story.paragraphs.push_back(m_paragraph);
        // Taken after the mark has been added, so that the next paragraph starts behind it.
        story.paragraphStarts.push_back(story.Length());
        m_space = false;
    }

    // A block starts or ends: the paragraph in hand ends unless it is empty.
    void Break()
    {
        // A table row is a single paragraph with its cells parted by marks, so a block inside a
        // cell must not end it. EndRow does that.
        if (m_row)
            return;
        // A paragraph holding just a line break counts as a start for spaces but is not empty,
        // which is why the length is compared too.
        if (!AtParagraphStart() || Main().text.size() > static_cast<size_t>(Main().paragraphStarts.back()))
            EndParagraph();
        m_space = false;
    }

    // Starts from a copy of the current format, so nested tags add up. An entry is pushed even
    // when the tag changes nothing, since PopFormat needs it to match the closing tag.
    void PushFormat(const Tag& tag)
    {
        CharFormat format = m_formats.back();
        const std::wstring& name = tag.name;
        if (name == L"b" || name == L"strong" || name == L"th")
            format.bold = true;
        else if (name == L"i" || name == L"em" || name == L"cite" || name == L"var")
            format.italic = true;
        else if (name == L"u" || name == L"ins")
            format.underline = true;
        else if (name == L"s" || name == L"strike" || name == L"del")
            format.strike = true;
        else if (name == L"sup")
            format.baseline = 1;
        else if (name == L"sub")
            format.baseline = -1;
        else if (name == L"code" || name == L"tt" || name == L"pre" || name == L"kbd")
            format.font = L"Courier New";
        else if (name.size() == 2 && name[0] == L'h' && name[1] >= L'1' && name[1] <= L'6') {
            static const int kPoints[] = {24, 18, 14, 12, 10, 8};
            format.bold = true;
            // Sizes are kept in half points: h2 takes 18 points and stores 36.
            format.sizeHalfPoints = kPoints[name[1] - L'1'] * 2;
        }
        if (name == L"font") {
            if (const std::wstring face = tag.Attribute(L"face"); !face.empty())
                format.font = Trim(face.substr(0, face.find(L',')));
            if (const std::wstring size = tag.Attribute(L"size"); !size.empty()) {
                static const int kPoints[] = {8, 10, 12, 14, 18, 24, 36};
                int step = _wtoi(size.c_str());
                // A signed size counts from 3, so "+1" gives step 4, 14 points, stored as 28. The
                // clamp keeps the table index in range for any number.
                if (size[0] == L'+' || size[0] == L'-')
                    step += 3;
                format.sizeHalfPoints = kPoints[std::clamp(step, 1, 7) - 1] * 2;
            }
            ParseColor(tag.Attribute(L"color"), format.color);
        }
        // The style comes last and so overrides the tag: a b tag with font-weight normal is not
        // bold.
        ApplyStyle(tag.Attribute(L"style"), format);
        m_formats.push_back(format);
        m_open.push_back(name);
    }

    void ApplyStyle(const std::wstring& style, CharFormat& format)
    {
        for (const auto& [property, value] : Declarations(style)) {
            const std::wstring lower = Lower(value);
            // A keyword that is not a number reads as 0, so "normal" turns bold off, while "700"
            // turns it on.
            if (property == L"font-weight")
                format.bold = lower == L"bold" || lower == L"bolder" || _wtoi(lower.c_str()) >= 600;
            else if (property == L"font-style")
                format.italic = lower == L"italic" || lower == L"oblique";
            else if (property == L"text-decoration") {
                // Both flags are set from the one value, so "none" clears an inherited underline
                // and strike.
                format.underline = lower.find(L"underline") != std::wstring::npos;
                format.strike = lower.find(L"line-through") != std::wstring::npos;
            } else if (property == L"color")
                ParseColor(value, format.color);
            else if (property == L"background-color" || property == L"background")
                ParseColor(value, format.back);
            else if (property == L"font-size") {
                const double number = _wtof(lower.c_str());
                // "16px" gives 12 points, stored as 24 half points. A word such as "large" reads
                // as 0, fails the range test and leaves the inherited size.
                const double points = lower.ends_with(L"px") ? number * 0.75 : number;
                if (points > 0 && points < 1000)
                    format.sizeHalfPoints = static_cast<int>(points * 2 + 0.5);
            } else if (property == L"font-family") {
                // Of a list of faces the first is used, and its surrounding quotes are taken off
                // below.
                std::wstring face = Trim(value.substr(0, value.find(L',')));
                if (face.size() >= 2 && (face.front() == L'\'' || face.front() == L'"'))
                    face = face.substr(1, face.size() - 2);
                if (!face.empty())
                    format.font = face;
            }
        }
    }

    void PopFormat(const std::wstring& name)
    {
        // Closes the innermost open tag of that name and those opened after it; a stray closing tag is ignored.
        for (size_t index = m_open.size(); index-- > 0;) {
            if (m_open[index] != name)
                continue;
            m_open.resize(index);
            // One entry more than m_open, for the default format at the bottom. With b and i open,
            // closing b leaves m_open empty and one format; the later closing i then finds nothing
            // to close.
            m_formats.resize(index + 1);
            return;
        }
    }

    void Align(const Tag& tag)
    {
        std::wstring align = Lower(tag.Attribute(L"align"));
        // The style is read after the attribute and wins over it. Any other value, or none, leaves
        // the alignment as it stands.
        for (const auto& [property, value] : Declarations(tag.Attribute(L"style")))
            if (property == L"text-align")
                align = Lower(value);
        if (align == L"center")
            m_paragraph.align = wp::Align::Center;
        else if (align == L"right")
            m_paragraph.align = wp::Align::Right;
        else if (align == L"justify")
            m_paragraph.align = wp::Align::Justify;
        else if (align == L"left")
            m_paragraph.align = wp::Align::Left;
    }

    void Picture(const Tag& tag)
    {
        const std::wstring source = tag.Attribute(L"src");
        const size_t comma = source.find(L',');
        if (!source.starts_with(L"data:") || comma == std::wstring::npos
            || source.substr(0, comma).find(L";base64") == std::wstring::npos)
            return; // a picture of another file or server is not fetched
        wp::Picture picture;
        picture.bytes = FromBase64(ToUtf8(source.substr(comma + 1)));
        // The size and kind come from the bytes themselves and not from the type the page states;
        // data that is not recognized adds nothing to the document.
        if (!ReadPictureSize(picture.bytes, picture.kind, picture.pixelWidth, picture.pixelHeight))
            return;
        const int width = _wtoi(tag.Attribute(L"width").c_str());
        const int height = _wtoi(tag.Attribute(L"height").c_str());
        // Each measure falls back to the picture's own pixels separately when the tag gives none.
        // A width of 200 is stored as 3000.
        picture.width = (width > 0 ? width : picture.pixelWidth) * 15;
        picture.height = (height > 0 ? height : picture.pixelHeight) * 15;
        // The picture hangs on the format of one placeholder character. A copy is used so that the
        // text after it does not carry the object.
        CharFormat format = m_formats.back();
        format.object = m_document.AddPicture(std::move(picture));
        Story& story = Main();
        story.text += ch::Object;
        story.formats.push_back(m_document.Intern(format));
        m_space = false;
    }

    // Does nothing outside a row, so it can be called wherever a row might still be open.
    void EndRow()
    {
        if (!m_row)
            return;
        const int cells = std::max(1, m_cells);
        const int area = m_document.page.width - m_document.page.marginLeft - m_document.page.marginRight;
        ParagraphFormat row = m_paragraph;
        row.cellRight.clear();
        // Each edge is worked out from the whole width, so rounding does not add up and the last
        // edge equals area: 9026 in three cells gives 3008, 6017 and 9026.
        for (int cell = 1; cell <= cells; ++cell)
            row.cellRight.push_back(area * cell / cells);
        // Calls EndParagraph directly because Break does nothing while m_row is set. The cell
        // edges stay with this row, as the next paragraph starts from m_paragraph.
        EndParagraph(row);
        m_row = false;
        m_cells = 0;
    }

    void Apply(const Tag& tag)
    {
        const std::wstring& name = tag.name;
        const bool heading = name.size() == 2 && name[0] == L'h' && name[1] >= L'1' && name[1] <= L'6';
        const bool block = heading || name == L"p" || name == L"div" || name == L"blockquote" || name == L"pre"
                           || name == L"ul" || name == L"ol" || name == L"center" || name == L"address";
        if (name == L"table") {
            // Acts on the outermost table alone. Rows and cells of a nested table are passed over
            // below, and their text falls into the outer cell.
            if (tag.closing ? --m_tables == 0 : m_tables++ == 0) {
                // The row must end first, since Break has no effect inside one.
                EndRow();
                Break();
            }
            return;
        }
        if (m_tables == 1 && (name == L"tr" || name == L"td" || name == L"th")) {
            if (name == L"tr") {
                // Ends a row whose closing tag was left out; after a proper closing tag there is
                // none open and nothing happens.
                EndRow();
                if (!tag.closing) {
                    Break();
                    m_row = true;
                    m_cells = 0;
                }
            } else if (!tag.closing) {
                // A cell without a row tag opens the row itself.
                if (!m_row) {
                    Break();
                    m_row = true;
                }
                // The mark goes between cells, so three cells hold two marks and the last one ends
                // with the paragraph.
                if (m_cells++ > 0)
                    Append(ch::CellEnd);
                m_space = false;
                if (name == L"th")
                    PushFormat(tag);
            } else if (name == L"th") {
                PopFormat(name);
            }
            return;
        }
        if (name == L"br") {
            // Inside a row a space stands in for the line break.
            Append(m_row ? L' ' : ch::LineBreak);
            m_space = false;
            return;
        }
        if (name == L"img") {
            Picture(tag);
            return;
        }
        if (name == L"hr") {
            Break();
            return;
        }
        if (name == L"li") {
            if (tag.closing)
                return;
            // Comes before the indent is changed, which would otherwise be stored on the previous
            // item.
            Break();
            // Indents by depth, 720 in a list within a list. An item outside any list is treated
            // as depth one.
            m_paragraph.leftIndent = 360 * std::max<int>(1, static_cast<int>(m_lists.size()));
            if (!m_lists.empty() && m_lists.back() > 0) {
                // The marker is ordinary text in the paragraph. The number is written and then
                // raised, so the first item shows "1. " and leaves 2 behind.
                for (wchar_t c : std::to_wstring(m_lists.back()++) + L". ")
                    Append(c);
            } else {
                Append(0x2022);
                Append(L' ');
            }
            return;
        }
        if (block) {
            Break();
            if (tag.closing) {
                if (name == L"ul" || name == L"ol") {
                    if (!m_lists.empty())
                        m_lists.pop_back();
                    // Back to the depth that remains: closing a bulleted list inside a numbered
                    // one at 3 leaves the indent at 360, and the next item is "3. ".
                    m_paragraph.leftIndent = 360 * static_cast<int>(m_lists.size());
                }
                if (name == L"pre")
                    m_preformatted = false;
                PopFormat(name);
                m_paragraph.align = wp::Align::Left;
                return;
            }
            if (name == L"ul")
                m_lists.push_back(0);
            else if (name == L"ol")
                m_lists.push_back(1);
            else if (name == L"pre")
                m_preformatted = true;
            if (name == L"center")
                m_paragraph.align = wp::Align::Center;
            // Runs after the center case so that the tag's own align or style can override it.
            Align(tag);
            PushFormat(tag);
            return;
        }
        static const wchar_t* const kInline[] = {L"b",      L"strong", L"i",   L"em",   L"u",    L"ins",   L"s",
                                                 L"strike", L"del",    L"sup", L"sub",  L"font", L"span",  L"code",
                                                 L"tt",     L"kbd",    L"a",   L"cite", L"var",  L"small", L"big"};
        // Tags such as span and a have no format of their own but may carry a style. A tag not
        // listed here is ignored, and its text is still read.
        for (const wchar_t* known : kInline) {
            if (name != known)
                continue;
            if (tag.closing)
                PopFormat(name);
            else
                PushFormat(tag);
            return;
        }
    }

    // A view only: the decoded page must outlive the reader.
    std::wstring_view m_html;
    Document& m_document;
    size_t m_at = 0;
    // Always one longer than m_open; m_formats[i + 1] belongs to m_open[i].
    std::vector<CharFormat> m_formats;
    std::vector<std::wstring> m_open;
    std::vector<int> m_lists; // 0 a bulleted list, else the next number
    ParagraphFormat m_paragraph;
    // Whitespace has been seen but not yet written.
    bool m_space = false;
    bool m_preformatted = false;
    // Depth of open tables; rows and cells count at depth 1.
    int m_tables = 0;
    bool m_row = false;
    // Cells begun in the open row, from which EndRow divides the width.
    int m_cells = 0;
};

} // namespace

// Returns false before touching the document when the first 4096 characters hold no "<".
bool ReadHtml(std::string_view bytes, Document& into)
{
    std::string_view rest = bytes;
    std::optional<Encoding> encoding = TakeByteOrderMark(rest);
    if (!encoding) {
        // A page says how it is written near its top; without that it is in the code page.
        std::string head(rest.substr(0, 1024));
        for (auto& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Any mention of "utf-8" in the first 1024 bytes is enough, in whatever case. A byte order
        // mark, when found, decides before this.
        encoding = head.find("utf-8") != std::string::npos ? Encoding::Utf8 : Encoding::Ansi;
    }
    const std::wstring html = Decode(rest, *encoding);
    const std::wstring lower = Lower(html.substr(0, 4096));
    if (lower.find(L'<') == std::wstring::npos)
        return false;
    HtmlReader(html, into).Read();
    into.ClearUndo();
    into.Touch();
    return true;
}

} // namespace kz::wp
