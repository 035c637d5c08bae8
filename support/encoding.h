#pragma once

// Between wide text and the bytes of files.

#include <optional>
#include <string>
#include <string_view>

namespace kz {

enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };

std::string ToUtf8(std::wstring_view text);
void AppendUtf8(std::wstring_view text, std::string& bytes);
std::wstring FromUtf8(std::string_view bytes);
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);

// Without a byte order mark. What the encoding cannot hold is replaced.
std::string Encode(std::wstring_view text, Encoding encoding);
std::wstring Decode(std::string_view bytes, Encoding encoding);
bool CanEncode(std::wstring_view text, Encoding encoding);
// The offset of the first byte that does not begin or continue a well-formed UTF-8 sequence (an overlong form, an
// encoded surrogate, a code past U+10FFFF, a cut sequence), or null when all are well formed.
std::optional<size_t> FirstInvalidUtf8(std::string_view bytes);

// Empty for Ansi.
std::string_view ByteOrderMark(Encoding encoding);
// Takes the mark off the bytes, when they have one.
std::optional<Encoding> TakeByteOrderMark(std::string_view& bytes);

// Two capital digits a byte.
std::wstring ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::wstring_view digits);

} // namespace kz
