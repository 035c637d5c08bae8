#pragma once

// Text files in a Windows code page, UTF-8 or UTF-16 in either byte order, told apart by their byte-order marks.

#include <windows.h>

#include <string>

namespace kz::rtc {

enum class TextEncoding { Ansi = 0, Utf16BE = 1, Utf16LE = 2, Utf8 = 3 };

class CTextFileRead {
public:
    explicit CTextFileRead(const std::wstring& path);
    ~CTextFileRead();
    CTextFileRead(const CTextFileRead&) = delete;
    CTextFileRead& operator=(const CTextFileRead&) = delete;

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    TextEncoding Encoding() const { return m_encoding; }
    // The next line without its break; false after the last. CR LF, a lone CR and a lone LF each end a line, a
    // file that ends in a break ends in an empty line, and a NUL reads as a blank. An 8-bit line of a Unicode file
    // is in the ANSI code page, a wide line of an 8-bit file from it.
    bool ReadLine(std::wstring& line);
    bool ReadLine(std::string& line);
    // The whole file, its lines joined by the separator; false when it is not open or cannot be read.
    bool ReadAll(std::wstring& text, const std::wstring& separator);
    bool ReadAll(std::string& text, const std::string& separator);
    void Close();

private:
    template <typename Line>
    bool NextLine(Line& line);
    HANDLE m_file = INVALID_HANDLE_VALUE;
    TextEncoding m_encoding = TextEncoding::Ansi;
    std::string m_bytes;
    size_t m_start = 0;
    // The lines read so far, as characters of the file's own width.
    std::wstring m_text;
    bool m_decoded = false;
    size_t m_next = 0;
    bool m_atEnd = false;
};

class CTextFileWrite {
public:
    CTextFileWrite(const std::wstring& path, TextEncoding encoding);
    ~CTextFileWrite();
    CTextFileWrite(const CTextFileWrite&) = delete;
    CTextFileWrite& operator=(const CTextFileWrite&) = delete;

    // Not open when the file cannot be made: its folder is missing.
    bool IsOpen() const { return !m_closed; }
    bool Write(const std::wstring& text);
    // 8-bit text in the ANSI code page: as it is into an 8-bit file, else as its wide text.
    bool Write(const std::string& text);
    bool Write(wchar_t c) { return Write(std::wstring(1, c)); }
    bool Write(char c) { return Write(std::string(1, c)); }
    // Puts the whole text in place of the file at once, so that a write cut short leaves the file as it was; false
    // when it could not.
    bool Close();

private:
    std::wstring m_path;
    bool m_closed = false;
    TextEncoding m_encoding;
    std::string m_buffer;
    bool m_failed = false;
};

// Bytes to code units and back, by encoding. Four-byte UTF-8 sequences become surrogate pairs and pairs become them
// again; a lone surrogate or a broken sequence becomes U+FFFD.
std::wstring DecodeText(const std::string& bytes, TextEncoding encoding);
std::string EncodeText(const std::wstring& text, TextEncoding encoding);

} // namespace kz::rtc
