#pragma once

// The text of an exported object: two header lines, the source, and a section with its binary part.

#include <optional>
#include <string>

namespace kz::libaccess {

std::wstring ExportHeader(const std::wstring& entry, const std::wstring& comment);
std::wstring BinarySection(const std::wstring& entry, std::string_view data);
// In bytes. The section is never longer.
size_t EstimateBinarySection(const std::wstring& entry, size_t dataSize);

struct ImportedText {
    std::wstring source;
    std::optional<std::string> binary;
};

// Nothing when the text has a binary section that is damaged.
std::optional<ImportedText> ParseExportText(std::wstring_view text);

// The encodings are the KZKELP_Encoding values. Nothing when the encoding cannot hold the text.
std::optional<std::string> EncodeExport(std::wstring_view text, int encoding);
// Drops a byte order mark and the terminators at the end. Nothing when a NUL stands before the end of the text.
std::optional<std::wstring> DecodeImport(std::string_view bytes, int encoding);
std::string_view ExportFileMark(int encoding);

} // namespace kz::libaccess
