#pragma once

// The control's files, in the encodings of wed::encoding.

#include <windows.h>

#include <optional>
#include <string>

namespace kz::wed {

struct TextFile {
    std::wstring text;
    int encoding;
};

// Fails also for bytes that are no text in their encoding: saving would not bring them back.
std::optional<TextFile> ReadTextFile(const wchar_t* path);

// Answers as the SaveFile message does. An unknown encoding code means UTF-16LE, which loses nothing.
LRESULT WriteTextFile(const wchar_t* path, std::wstring_view text, int encodingCode);

} // namespace kz::wed
