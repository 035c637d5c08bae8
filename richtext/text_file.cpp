#include "richtext/text_file.h"

#include "support/file.h"

namespace kz::rtc {

namespace {

void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUnit(std::wstring& out, uint32_t code)
{
    if (code >= 0x10000 && code <= 0x10FFFF) {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else if (code >= 0xD800 && code <= 0xDFFF) {
        out += L'\xFFFD';
    } else {
        out += static_cast<wchar_t>(code);
    }
}

std::wstring DecodeUtf8(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        int count = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
        if (count < 0 || i + count >= bytes.size() + (count == 0 ? 1 : 0)) {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        uint32_t code = count == 0 ? b0 : b0 & (0x3F >> count);
        bool broken = false;
        for (int k = 1; k <= count; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80) {
                broken = true;
                break;
            }
            code = (code << 6) | (b & 0x3F);
        }
        if (broken) {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        AppendUnit(out, code);
        i += count + 1;
    }
    return out;
}

} // namespace

std::wstring DecodeText(const std::string& bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return DecodeUtf8(bytes);
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LE: {
        std::wstring out;
        out.reserve(bytes.size() / 2);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            out += static_cast<wchar_t>(encoding == TextEncoding::Utf16BE ? (a << 8) | b : (b << 8) | a);
        }
        return out;
    }
    default: {
        std::wstring out(bytes.size(), L'\0');
        out.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                                       static_cast<int>(out.size())));
        return out;
    }
    }
}

std::string EncodeText(const std::wstring& text, TextEncoding encoding)
{
    std::string out;
    switch (encoding) {
    case TextEncoding::Utf8:
        for (size_t i = 0; i < text.size(); ++i) {
            uint32_t code = text[i];
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
                && text[i + 1] <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            AppendUtf8(out, code);
        }
        return out;
    case TextEncoding::Utf16BE:
    case TextEncoding::Utf16LE:
        for (wchar_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            out += encoding == TextEncoding::Utf16BE ? high : low;
            out += encoding == TextEncoding::Utf16BE ? low : high;
        }
        return out;
    default:
        out.resize(text.size() * 2 + 1);
        out.resize(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                       static_cast<int>(out.size()), nullptr, nullptr));
        return out;
    }
}

CTextFileRead::CTextFileRead(const std::wstring& path)
{
    m_file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (!IsOpen())
        return;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(m_file, &size) || size.QuadPart > 512LL * 1024 * 1024) {
        Close();
        return;
    }
    m_bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!m_bytes.empty()
        && (!ReadFile(m_file, m_bytes.data(), static_cast<DWORD>(m_bytes.size()), &read, nullptr)
            || read != m_bytes.size())) {
        Close();
        return;
    }
    const auto byte = [&](size_t i) { return i < m_bytes.size() ? static_cast<unsigned char>(m_bytes[i]) : 0u; };
    if (byte(0) == 0xFF && byte(1) == 0xFE)
        m_encoding = TextEncoding::Utf16LE, m_start = 2;
    else if (byte(0) == 0xFE && byte(1) == 0xFF)
        m_encoding = TextEncoding::Utf16BE, m_start = 2;
    else if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        m_encoding = TextEncoding::Utf8, m_start = 3;
}

CTextFileRead::~CTextFileRead()
{
    Close();
}

void CTextFileRead::Close()
{
    if (IsOpen())
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

template <typename Line>
bool CTextFileRead::NextLine(Line& line)
{
    if (!IsOpen() || m_atEnd)
        return false;
    // An 8-bit file is split on its bytes, which an 8-bit line takes as they are.
    constexpr bool narrow = sizeof(typename Line::value_type) == 1;
    if (!m_decoded) {
        m_text = m_encoding == TextEncoding::Ansi && narrow ? std::wstring(m_bytes.begin(), m_bytes.end())
                                                            : DecodeText(m_bytes.substr(m_start), m_encoding);
        if (m_encoding == TextEncoding::Ansi && narrow)
            for (wchar_t& c : m_text)
                c = static_cast<wchar_t>(static_cast<unsigned char>(c));
        m_decoded = true;
    }
    std::wstring read;
    size_t at = m_next;
    while (at < m_text.size() && m_text[at] != L'\r' && m_text[at] != L'\n') {
        read += m_text[at] == 0 ? L' ' : m_text[at];
        ++at;
    }
    if (at >= m_text.size())
        m_atEnd = true;
    else
        at += m_text[at] == L'\r' && at + 1 < m_text.size() && m_text[at + 1] == L'\n' ? 2 : 1;
    m_next = at;
    if constexpr (narrow) {
        if (m_encoding == TextEncoding::Ansi)
            line.assign(read.begin(), read.end());
        else
            line = EncodeText(read, TextEncoding::Ansi);
    } else {
        line = read;
    }
    return true;
}

bool CTextFileRead::ReadLine(std::wstring& line)
{
    return NextLine(line);
}

bool CTextFileRead::ReadLine(std::string& line)
{
    return NextLine(line);
}

bool CTextFileRead::ReadAll(std::string& text, const std::string& separator)
{
    if (!IsOpen())
        return false;
    text.clear();
    std::string line;
    for (bool first = true; ReadLine(line); first = false)
        text += (first ? std::string() : separator) + line;
    return true;
}

bool CTextFileRead::ReadAll(std::wstring& text, const std::wstring& separator)
{
    if (!IsOpen())
        return false;
    const std::wstring decoded = DecodeText(m_bytes.substr(m_start), m_encoding);
    text.clear();
    text.reserve(decoded.size() + decoded.size() / 16);
    // CR LF, a lone CR and a lone LF each end a line; a NUL reads as a blank.
    for (size_t i = 0; i < decoded.size(); ++i) {
        const wchar_t c = decoded[i];
        if (c == L'\r' || c == L'\n') {
            text += separator;
            if (c == L'\r' && i + 1 < decoded.size() && decoded[i + 1] == L'\n')
                ++i;
        } else {
            text += c == 0 ? L' ' : c;
        }
    }
    return true;
}

CTextFileWrite::CTextFileWrite(const std::wstring& path, TextEncoding encoding) : m_path(path), m_encoding(encoding)
{
    static const char* const kMarks[] = {"", "\xFE\xFF", "\xFF\xFE", "\xEF\xBB\xBF"};
    m_buffer = kMarks[static_cast<int>(encoding)];
    // The file is put in place at close; a folder that is not there leaves the writer not open from the start.
    std::wstring folder =
        path.substr(0, path.find_last_of(L"\\/") == std::wstring::npos ? 0 : path.find_last_of(L"\\/"));
    if (!folder.empty() && folder.back() == L':')
        folder += L'\\';
    const DWORD attributes = folder.empty() ? FILE_ATTRIBUTE_DIRECTORY : GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        m_closed = true;
        m_failed = true;
    }
}

CTextFileWrite::~CTextFileWrite()
{
    Close();
}

bool CTextFileWrite::Write(const std::wstring& text)
{
    if (!IsOpen())
        return false;
    m_buffer += EncodeText(text, m_encoding);
    return true;
}

bool CTextFileWrite::Write(const std::string& text)
{
    if (!IsOpen())
        return false;
    if (m_encoding == TextEncoding::Ansi)
        m_buffer += text;
    else
        m_buffer += EncodeText(DecodeText(text, TextEncoding::Ansi), m_encoding);
    return true;
}

bool CTextFileWrite::Close()
{
    if (!IsOpen())
        return !m_failed;
    m_closed = true;
    m_failed = FAILED(SaveFile(m_path, m_buffer));
    m_buffer.clear();
    return !m_failed;
}

} // namespace kz::rtc
