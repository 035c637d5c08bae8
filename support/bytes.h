#pragma once

// Packed little-endian records for files and the clipboard: the same bytes in both builds.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace kz {

class ByteWriter {
public:
    template <typename T>
    requires std::is_trivially_copyable_v<T> &&(!std::is_pointer_v<T>)void Put(const T& value)
    {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    void PutBytes(std::string_view bytes) { m_bytes += bytes; }

    // A 32-bit length, then the characters.
    void PutText(std::wstring_view text)
    {
        Put(static_cast<uint32_t>(text.size()));
        m_bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    }

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Reading past the end gives zeros and empty texts, and marks the reader as failed.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_rest(bytes) {}

    bool Failed() const { return m_failed; }
    size_t Remaining() const { return m_rest.size(); }

    std::string_view GetBytes(uint64_t size)
    {
        m_failed = m_failed || size > m_rest.size();
        const std::string_view bytes = m_rest.substr(0, m_failed ? 0 : static_cast<size_t>(size));
        m_rest.remove_prefix(m_failed ? m_rest.size() : bytes.size());
        return bytes;
    }

    template <typename T>
    requires std::is_trivially_copyable_v<T> T Get()
    {
        T value{};
        GetBytes(sizeof value).copy(reinterpret_cast<char*>(&value), sizeof value);
        return value;
    }

    std::wstring GetText()
    {
        const std::string_view bytes = GetBytes(uint64_t{Get<uint32_t>()} * sizeof(wchar_t));
        std::wstring text(bytes.size() / sizeof(wchar_t), 0);
        bytes.copy(reinterpret_cast<char*>(text.data()), bytes.size());
        return text;
    }

private:
    std::string_view m_rest;
    bool m_failed = false;
};

} // namespace kz
