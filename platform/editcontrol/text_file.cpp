/*
 * Reads a file into UTF-16 text together with the code of its encoding, and writes text back in
 * the encoding a code names. One table translates between codes and encodings in both directions.
 */
#include "platform/editcontrol/text_file.h"

#include "kz/editcontrol/edit_control.h"
#include "support/file.h"

#include <algorithm>

namespace kz::wed {

namespace {

struct EncodingCode {
    int code;
    Encoding encoding;
};

constexpr EncodingCode kEncodings[] = {
    {encoding::Ansi, Encoding::Ansi},
    {encoding::Utf8, Encoding::Utf8},
    {encoding::Utf16LE, Encoding::Utf16LE},
    {encoding::Utf16BE, Encoding::Utf16BE},
};

} // namespace

std::optional<TextFile> ReadTextFile(const wchar_t* path)
{
    std::string file;
    if (FAILED(kz::LoadFile(path, file)))
        return std::nullopt;
    std::string_view bytes = file;
    // Only a byte order mark selects another encoding; without one the bytes are taken as ANSI.
    const Encoding found = TakeByteOrderMark(bytes).value_or(Encoding::Ansi);
    std::wstring text = Decode(bytes, found);
    // Encoding the text again must give exactly the same bytes, or the file is refused.
    if (Encode(text, found) != bytes)
        return std::nullopt;
    return TextFile{std::move(text), std::ranges::find(kEncodings, found, &EncodingCode::encoding)->code};
}

LRESULT WriteTextFile(const wchar_t* path, std::wstring_view text, int encodingCode)
{
    const auto* row = std::ranges::find(kEncodings, encodingCode, &EncodingCode::code);
    const Encoding chosen = row != std::end(kEncodings) ? row->encoding : Encoding::Utf16LE;
    // Checked before saving, so a refusal leaves the existing file as it was.
    if (chosen == Encoding::Ansi && !CanEncode(text, chosen))
        return kNotAnsi;
    const HRESULT result = SaveTextFile(path, text, chosen);
    if (SUCCEEDED(result))
        return kSaved;
    // These two errors are reported as failed writing, every other failure as failed creation.
    const bool whileWriting =
        result == HRESULT_FROM_WIN32(ERROR_DISK_FULL) || result == HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
    return whileWriting ? kCannotWrite : kCannotCreate;
}

} // namespace kz::wed
