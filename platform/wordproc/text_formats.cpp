/*
 * Turns a range of a document into plain text or HTML, turns plain text into a fragment for a
 * document, and finds the kind and pixel size of a picture from its leading bytes. Both writers
 * pass their extent through SpanOf for clamped bounds, then walk the characters and translate the
 * control characters among them: paragraph marks, line breaks, cell ends and picture placeholders.
 * The HTML writer goes paragraph by paragraph and, within a paragraph, by runs of equal format,
 * with pictures embedded as base64. PlainTextFragment alone takes a document it can change,
 * because it interns a format there.
 */
#include "platform/wordproc/transfer.h"

#include <wincrypt.h>

#include <cstdio>

namespace kz::wp {

namespace {

struct Span {
    const Story* story;
    int start;
    int end;
};

// Out-of-range extents are cut to the story instead of failing. With 10 characters, start 8 and
// length 5 give 8 to 10; start 50 gives the empty span 10 to 10. The span points into the
// document, so the document must outlive it.
Span SpanOf(const Document& document, const Extent& extent)
{
    const Story& story = document.story(extent.Whole() ? StoryId::Main : extent.story);
    const int start = extent.Whole() ? 0 : std::clamp(extent.start, 0, story.Length());
    const int end = extent.Whole() ? story.Length() : std::clamp(start + extent.length, start, story.Length());
    return {&story, start, end};
}

// Reads four bytes without a bounds check: the caller has to make sure that at + 3 lies within the
// bytes.
uint32_t ReadBig32(std::string_view bytes, size_t at)
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24)
           | (static_cast<unsigned char>(bytes[at + 1]) << 16) | (static_cast<unsigned char>(bytes[at + 2]) << 8)
           | static_cast<unsigned char>(bytes[at + 3]);
}

int32_t ReadLittle32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return static_cast<int32_t>(value);
}

std::string Base64(std::string_view bytes)
{
    DWORD length = 0;
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    // Called without a buffer, the function reports the room needed including the terminating
    // null. The second call reports the length without it, so the resize afterwards drops the null
    // from the string.
    if (!CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &length))
        return {};
    std::string text(length, '\0');
    if (!CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, text.data(), &length))
        return {};
    text.resize(length);
    return text;
}

void AppendEscaped(std::string& out, std::wstring_view text)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        switch (c) {
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'&': escaped += L"&amp;"; break;
        case L'"': escaped += L"&quot;"; break;
        case ch::LineBreak: escaped += L"<br>"; break;
        // Picture placeholders and page breaks have no character in HTML, so they are dropped
        // here; WriteHtml writes the pictures itself.
        case ch::Object:
        case ch::PageBreak: break;
        default: escaped += c;
        }
    }
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), bytes.data(), length, nullptr,
                        nullptr);
    out += bytes;
}

std::string CssColor(COLORREF color)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return buffer;
}

} // namespace

std::wstring WritePlainText(const Document& document, const Extent& extent)
{
    const Span span = SpanOf(document, extent);
    std::wstring text;
    text.reserve(span.end - span.start + span.story->ParagraphCount());
    for (int i = span.start; i < span.end; ++i) {
        const wchar_t c = span.story->text[i];
        switch (c) {
        case ch::Paragraph: text += L"\r\n"; break;
        case ch::LineBreak: text += L"\r\n"; break;
        case ch::CellEnd: text += L'\t'; break;
        case ch::Object: break;
        default: text += c;
        }
    }
    return text;
}

// CR LF, a lone CR and a lone LF each become one paragraph mark, so "a\r\nb\nc" gives three
// paragraphs. Nulls, picture placeholders and cell ends are left out, because in a story they
// would stand for structure that plain text does not have.
Fragment PlainTextFragment(Document& document, std::wstring_view text, uint16_t format)
{
    std::wstring clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            clean += ch::Paragraph;
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else if (c == L'\n') {
            clean += ch::Paragraph;
        } else if (c == 0 || c == ch::Object || c == ch::CellEnd) {
            continue;
        } else {
            clean += c;
        }
    }
    CharFormat plain = document.format(format);
    // The format may come from a picture's character; without this the new text would refer to
    // that picture.
    plain.object = -1;
    return document.MakeText(clean, document.Intern(plain));
}

std::string WriteHtml(const Document& document, const Extent& extent)
{
    const Span span = SpanOf(document, extent);
    const Story& story = *span.story;
    std::string out = "<!DOCTYPE html>\r\n<html>\r\n<head><meta charset=\"utf-8\"></head>\r\n<body>\r\n";
    static const char* const kAlign[] = {"left", "right", "center", "justify"};
    int i = span.start;
    bool inTable = false;
    // The test includes span.end so that an empty story still gives one paragraph: with start and
    // end 0 the body runs once and then i is 1.
    while (i <= span.end) {
        const int paragraph = story.ParagraphAt(i);
        const ParagraphFormat& format = story.paragraphs[paragraph];
        const int end = std::min(story.ParagraphEnd(paragraph), span.end);
        // Neighbouring table rows share one table element: it opens at the first row after
        // ordinary text and closes at the next ordinary paragraph, or after the loop if the text
        // ends in a row.
        if (format.IsTableRow() != inTable) {
            out += inTable ? "</table>\r\n" : "<table border=\"1\">\r\n";
            inTable = !inTable;
        }
        out += inTable ? "<tr><td>"
                       : std::string("<p style=\"text-align:") + kAlign[static_cast<int>(format.align)] + "\">";
        int run = i;
        while (run < end) {
            if (story.text[run] == ch::CellEnd) {
                out += "</td><td>";
                ++run;
                continue;
            }
            int next = run;
            while (next < end && story.formats[next] == story.formats[run] && story.text[next] != ch::CellEnd)
                ++next;
            const CharFormat& f = document.format(story.formats[run]);
            if (f.object >= 0 && f.object < static_cast<int>(document.pictures().size())) {
                const Picture& picture = document.pictures()[f.object];
                static const char* const kTypes[] = {"image/png", "image/jpeg", "image/bmp"};
                char size[64];
                // Sizes are kept in twips. CSS has 96 pixels to the inch and an inch is 1440
                // twips, so 15 twips make one pixel: 3000 becomes 200.
                std::snprintf(size, sizeof size, "\" width=\"%d\" height=\"%d\">", picture.width / 15,
                              picture.height / 15);
                for (int k = run; k < next; ++k)
                    out += std::string("<img src=\"data:") + kTypes[static_cast<int>(picture.kind)] + ";base64,"
                           + Base64(picture.bytes) + size;
                run = next;
                continue;
            }
            char style[160];
            std::snprintf(style, sizeof style, "font-size:%.1fpt;", f.sizeHalfPoints / 2.0);
            out += "<span style=\"font-family:'";
            AppendEscaped(out, f.font);
            out += std::string("';") + style;
            if (f.bold)
                out += "font-weight:bold;";
            if (f.italic)
                out += "font-style:italic;";
            if (f.underline || f.strike)
                out += std::string("text-decoration:") + (f.underline ? "underline " : "")
                       + (f.strike ? "line-through" : "") + ";";
            if (f.color != kAutoColor)
                out += "color:" + CssColor(f.color) + ";";
            if (f.back != kAutoColor)
                out += "background-color:" + CssColor(f.back) + ";";
            out += "\">";
            AppendEscaped(out, std::wstring_view(story.text).substr(run, next - run));
            out += "</span>";
            run = next;
        }
        out += inTable ? "</td></tr>\r\n" : "</p>\r\n";
        // Steps over the paragraph mark at end, which also guarantees progress for an empty
        // paragraph.
        i = end + 1;
    }
    if (inTable)
        out += "</table>\r\n";
    out += "</body>\r\n</html>\r\n";
    return out;
}

// The size checks come before any fixed offset is read. The outputs count only when the result is
// true; kind may already be set when it is false.
bool ReadPictureSize(std::string_view bytes, PictureKind& kind, int& width, int& height)
{
    if (bytes.size() >= 24 && bytes.starts_with("\x89PNG\r\n\x1a\n")) {
        kind = PictureKind::Png;
        width = static_cast<int>(ReadBig32(bytes, 16));
        height = static_cast<int>(ReadBig32(bytes, 20));
        return width > 0 && height > 0;
    }
    if (bytes.size() >= 26 && bytes.starts_with("BM")) {
        kind = PictureKind::Bitmap;
        width = ReadLittle32(bytes, 18);
        // A negative height in a bitmap header means that the rows are stored from the top down;
        // the size is its absolute value.
        height = std::abs(ReadLittle32(bytes, 22));
        return width > 0 && height > 0;
    }
    if (bytes.size() >= 4 && bytes.starts_with("\xFF\xD8")) {
        kind = PictureKind::Jpeg;
        size_t at = 2;
        // Walks the JPEG segments from just after the start marker. The bound leaves room to read
        // up to at + 8, the last byte of the width.
        while (at + 9 < bytes.size()) {
            if (static_cast<unsigned char>(bytes[at]) != 0xFF)
                return false;
            const auto marker = static_cast<unsigned char>(bytes[at + 1]);
            const size_t length =
                (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
            // The frame headers hold the size, height first. C4, C8 and CC lie in the same range
            // but are not frame headers, so they are skipped like other segments.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                height = (static_cast<unsigned char>(bytes[at + 5]) << 8) | static_cast<unsigned char>(bytes[at + 6]);
                width = (static_cast<unsigned char>(bytes[at + 7]) << 8) | static_cast<unsigned char>(bytes[at + 8]);
                return width > 0 && height > 0;
            }
            // The stored length counts its own two bytes but not the two of the marker: a length
            // of 16 moves on by 18.
            at += 2 + length;
        }
    }
    return false;
}

} // namespace kz::wp
