#include "libaccess/export_text.h"

#include "kz/libaccess/kzkelp.h"
#include "libaccess/texts.h"
#include "support/encoding.h"
#include "support/text.h"

namespace kz::libaccess {
namespace {

constexpr wchar_t kLineEnd[] = L"\r\n";
constexpr std::wstring_view kBinaryStart = L"Start of Korvane Binary Data Section : Do NOT Edit";
constexpr std::wstring_view kBinaryEnd = L"End of Korvane Binary Data Section : No Source Expected After This Point";
constexpr size_t kBytesPerLine = 1996;

constexpr std::wstring_view kEscapeStart = L"&#x";
constexpr size_t kEscapeDigits = 4;

std::string EscapeToAscii(std::wstring_view text)
{
    std::string ascii;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0x80 || text.substr(i).starts_with(kEscapeStart))
            ascii += ToAnsi(Format(L"&#x%04X;", text[i]));
        else
            ascii += static_cast<char>(text[i]);
    }
    return ascii;
}

std::wstring UnescapeFromAscii(std::wstring_view ascii)
{
    constexpr size_t kEscapeLength = kEscapeStart.size() + kEscapeDigits + 1;
    std::wstring text;
    while (!ascii.empty()) {
        const bool escaped =
            ascii.starts_with(kEscapeStart) && ascii.size() >= kEscapeLength && ascii[kEscapeLength - 1] == L';';
        const auto code = escaped ? FromHex(ascii.substr(kEscapeStart.size(), kEscapeDigits)) : std::nullopt;
        text += code ? Decode(*code, Encoding::Utf16BE).front() : ascii.front();
        ascii.remove_prefix(code ? kEscapeLength : 1);
    }
    return text;
}

Encoding PlainEncoding(int encoding)
{
    switch (encoding) {
    case KZKELP_UTF8: return Encoding::Utf8;
    case KZKELP_ASCII:
    case KZKELP_CODE_PAGE: return Encoding::Ansi;
    default: return Encoding::Utf16LE;
    }
}

std::wstring_view TakeLine(std::wstring_view& text)
{
    const std::wstring_view line = text.substr(0, std::min(text.find(L'\n'), text.size() - 1) + 1);
    text.remove_prefix(line.size());
    return line;
}

// A comments line second marks the two lines as a header whatever the first holds; a header line alone goes too.
std::wstring WithoutHeader(std::wstring_view text)
{
    std::wstring_view afterFirst = text;
    const std::wstring_view first = TakeLine(afterFirst);
    std::wstring_view afterSecond = afterFirst;
    const std::wstring_view second = TakeLine(afterSecond);
    if (second.find(LoadText(libaccess_text::ExportCommentsTag)) != second.npos)
        return std::wstring(afterSecond);
    if (first.find(LoadText(libaccess_text::ExportHeaderTag)) != first.npos)
        return std::wstring(afterFirst);
    return std::wstring(text);
}

// The lines are the start mark, the entry's name, the data and the end mark.
std::optional<std::string> ParseBinarySection(std::wstring_view section)
{
    const std::vector<std::wstring> lines = SplitLines(Trim(section));
    if (lines.size() < 3 || lines.back() != kBinaryEnd)
        return std::nullopt;
    return FromHex(Join(std::span(lines).subspan(2, lines.size() - 3), L""));
}

// The mark must end its line, so that a script may mention it.
size_t FindBinarySection(std::wstring_view text)
{
    const size_t start = text.rfind(kBinaryStart);
    const bool endsLine = start != text.npos && text.find_first_of(kLineEnd, start) == start + kBinaryStart.size();
    const bool startsLine = endsLine && (start == 0 || text[start - 1] == L'\n');
    return startsLine || (endsLine && Trim(text).ends_with(kBinaryEnd)) ? start : text.npos;
}

} // namespace

std::wstring ExportHeader(const std::wstring& entry, const std::wstring& comment)
{
    const std::wstring oneLine = ReplaceAll(ReplaceAll(comment, L"\r", L"~r"), L"\n", L"~n");
    return LoadText(libaccess_text::ExportHeaderTag) + entry + kLineEnd + LoadText(libaccess_text::ExportCommentsTag)
           + oneLine + kLineEnd;
}

std::wstring BinarySection(const std::wstring& entry, std::string_view data)
{
    std::wstring text = std::wstring(kBinaryStart) + kLineEnd + entry + kLineEnd;
    for (size_t at = 0; at < data.size(); at += kBytesPerLine)
        text += ToHex(data.substr(at, kBytesPerLine)) + kLineEnd;
    return text.append(kBinaryEnd).append(kLineEnd);
}

size_t EstimateBinarySection(const std::wstring& entry, size_t dataSize)
{
    constexpr size_t kRoomPerLine = 2 * kBytesPerLine + 4;
    constexpr size_t kRoomForMarks = 172;
    const size_t lines = (dataSize + kBytesPerLine - 1) / kBytesPerLine;
    return (lines * kRoomPerLine + 2 * entry.size() + kRoomForMarks) * sizeof(wchar_t);
}

std::optional<ImportedText> ParseExportText(std::wstring_view text)
{
    const size_t section = FindBinarySection(text);
    ImportedText imported{WithoutHeader(text.substr(0, section))};
    if (section != text.npos && !(imported.binary = ParseBinarySection(text.substr(section))))
        return std::nullopt;
    return imported;
}

std::optional<std::string> EncodeExport(std::wstring_view text, int encoding)
{
    if (encoding == KZKELP_ASCII)
        return EscapeToAscii(text);
    if (encoding == KZKELP_CODE_PAGE && !CanEncode(text, Encoding::Ansi))
        return std::nullopt;
    return Encode(text, PlainEncoding(encoding));
}

std::optional<std::wstring> DecodeImport(std::string_view bytes, int encoding)
{
    if (bytes.starts_with(ExportFileMark(encoding)))
        bytes.remove_prefix(ExportFileMark(encoding).size());
    std::wstring text = Decode(bytes, PlainEncoding(encoding));
    // Callers may count the terminator, or pass the whole buffer it ends; text after a NUL would be cut off unseen.
    text.erase(text.find_last_not_of(L'\0') + 1);
    if (text.find(L'\0') != text.npos)
        return std::nullopt;
    return encoding == KZKELP_ASCII ? UnescapeFromAscii(text) : text;
}

std::string_view ExportFileMark(int encoding)
{
    return ByteOrderMark(PlainEncoding(encoding));
}

} // namespace kz::libaccess
