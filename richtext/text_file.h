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
    // The whole file, its lines joined by the separator; false when it is not open or cannot be read.
    bool ReadAll(std::wstring& text, const std::wstring& separator);
    void Close();

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    TextEncoding m_encoding = TextEncoding::Ansi;
    std::string m_bytes;
    size_t m_start = 0;
};

class CTextFileWrite {
public:
    CTextFileWrite(const std::wstring& path, TextEncoding encoding);
    ~CTextFileWrite();
    CTextFileWrite(const CTextFileWrite&) = delete;
    CTextFileWrite& operator=(const CTextFileWrite&) = delete;

    bool IsOpen() const { return !m_closed; }
    bool Write(const std::wstring& text);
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
