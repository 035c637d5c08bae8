/*
 * Converts between UTF-16 text and bytes in ANSI, UTF-8 or either UTF-16 order, and between bytes
 * and hex digits. The ANSI and UTF-8 paths share Narrow and Widen, which leave the work to
 * Windows; the UTF-16 paths copy memory and swap bytes where needed. Conversion itself reports no
 * error, so CanEncode and FirstInvalidUtf8 are the ways to learn that something would be lost.
 */
#include "support/encoding.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace kz {
namespace {

constexpr std::wstring_view kHexDigits = L"0123456789ABCDEF";

// Runs the conversion twice, first to measure and then to write behind what bytes already holds.
// Empty text measures as 0 and adds nothing.
void AppendNarrowed(std::wstring_view text, UINT codePage, std::string& bytes)
{
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    const size_t start = bytes.size();
    bytes.resize(start + size);
    WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data() + start, size, nullptr, nullptr);
}

std::string Narrow(std::wstring_view text, UINT codePage)
{
    std::string bytes;
    AppendNarrowed(text, codePage, bytes);
    return bytes;
}

std::wstring Widen(std::string_view bytes, UINT codePage)
{
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(length, 0);
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
    return text;
}

// Swaps in place, pair by pair; an odd last byte stays where it is.
void SwapBytes(char* bytes, size_t size)
{
    for (size_t i = 0; i + 1 < size; i += 2)
        std::swap(bytes[i], bytes[i + 1]);
}

} // namespace

std::string ToUtf8(std::wstring_view text)
{
    return Narrow(text, CP_UTF8);
}

void AppendUtf8(std::wstring_view text, std::string& bytes)
{
    AppendNarrowed(text, CP_UTF8, bytes);
}

std::wstring FromUtf8(std::string_view bytes)
{
    return Widen(bytes, CP_UTF8);
}

std::string ToAnsi(std::wstring_view text)
{
    return Narrow(text, CP_ACP);
}

std::wstring FromAnsi(std::string_view bytes)
{
    return Widen(bytes, CP_ACP);
}

std::string Encode(std::wstring_view text, Encoding encoding)
{
    if (encoding == Encoding::Ansi || encoding == Encoding::Utf8)
        return Narrow(text, encoding == Encoding::Ansi ? CP_ACP : CP_UTF8);

    // Windows keeps wchar_t as two little-endian bytes, so this copy is already UTF-16LE and only
    // big-endian needs the swap.
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    if (encoding == Encoding::Utf16BE)
        SwapBytes(bytes.data(), bytes.size());
    return bytes;
}

std::wstring Decode(std::string_view bytes, Encoding encoding)
{
    if (encoding == Encoding::Ansi || encoding == Encoding::Utf8)
        return Widen(bytes, encoding == Encoding::Ansi ? CP_ACP : CP_UTF8);

    // Whole units only: 5 bytes give 2 characters, and the fifth is dropped.
    std::wstring text(bytes.size() / sizeof(wchar_t), 0);
    const size_t size = bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
    if (encoding == Encoding::Utf16BE)
        SwapBytes(reinterpret_cast<char*>(text.data()), size);
    return text;
}

std::optional<size_t> FirstInvalidUtf8(std::string_view bytes)
{
    // The lead byte gives the length and the range of the byte after it, which rules out overlong forms, surrogates
    // and codes past U+10FFFF; the others continue in 80..BF.
    struct Lead {
        unsigned char first, last;
        size_t length;
        unsigned char secondFirst, secondLast;
    };
    // For example E0 80 80 fails because E0 needs A0..BF next, and ED A0 80, a surrogate, fails
    // because ED allows only 80..9F.
    static constexpr Lead kLeads[] = {
        {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
        {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
        {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
    };
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    for (size_t at = 0; at < bytes.size();) {
        const unsigned char lead = byte(at);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const auto* found = std::find_if(std::begin(kLeads), std::end(kLeads), [lead](const Lead& entry) {
            return lead >= entry.first && lead <= entry.last;
        });
        // Continuation bytes 80..BF, C0, C1 and F5..FF match no row.
        if (found == std::end(kLeads))
            return at;
        for (size_t next = 1; next < found->length; ++next) {
            const unsigned char low = next == 1 ? found->secondFirst : 0x80;
            const unsigned char high = next == 1 ? found->secondLast : 0xBF;
            // Reports the lead, not the byte that broke the sequence: 41 E2 82 gives 1, since the
            // third byte of the sequence is missing.
            if (at + next >= bytes.size() || byte(at + next) < low || byte(at + next) > high)
                return at;
        }
        at += found->length;
    }
    return std::nullopt;
}

// Compares a round trip, since a character the encoding lacks comes back as a substitute.
bool CanEncode(std::wstring_view text, Encoding encoding)
{
    return Decode(Encode(text, encoding), encoding) == text;
}

std::string_view ByteOrderMark(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return "\xEF\xBB\xBF";
    case Encoding::Utf16LE: return "\xFF\xFE";
    case Encoding::Utf16BE: return "\xFE\xFF";
    default: return "";
    }
}

std::optional<Encoding> TakeByteOrderMark(std::string_view& bytes)
{
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16LE, Encoding::Utf16BE}) {
        // No mark is the start of another, so the order of the tries does not matter.
        if (bytes.starts_with(ByteOrderMark(encoding))) {
            bytes.remove_prefix(ByteOrderMark(encoding).size());
            return encoding;
        }
    }
    return std::nullopt;
}

std::wstring ToHex(std::string_view bytes)
{
    std::wstring digits;
    digits.reserve(bytes.size() * 2);
    // Unsigned, because a negative char would index outside the digits.
    for (const unsigned char byte : bytes) {
        digits += kHexDigits[byte / 16];
        digits += kHexDigits[byte % 16];
    }
    return digits;
}

// Takes either case; "4a" gives 4 * 16 + 10 = 74. An odd count or a foreign character gives null,
// while empty input gives empty bytes.
std::optional<std::string> FromHex(std::wstring_view digits)
{
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const size_t high = kHexDigits.find(towupper(digits[i]));
        const size_t low = kHexDigits.find(towupper(digits[i + 1]));
        if (high == kHexDigits.npos || low == kHexDigits.npos)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace kz
