/*
 * Wraps a registry-like key interface so that callers work with standard strings and optionals. A
 * Key may hold no interface: its readers then give null or an empty list and its writers
 * E_POINTER, so a chain of Open calls needs no check between steps. Registry, Open and Create drop
 * the HRESULT, so a failure shows only in the Key they return.
 */
#include "support/key.h"

#include "support/string_ptr.h"

namespace kz {

Key Key::Registry(HKEY root, const std::wstring& path, REGSAM access)
{
    Key key;
    shr_RegKeyOpen(root, path.c_str(), access, key.Out());
    return key;
}

Key Key::Open(std::wstring_view name, REGSAM access) const
{
    // Opening from an empty Key gives another empty one.
    Key key;
    if (m_key)
        m_key->OpenKey(KZStringPtr(name), access, key.Out());
    return key;
}

Key Key::Create(std::wstring_view name) const
{
    Key key;
    if (m_key)
        m_key->CreateKey(KZStringPtr(name), KEY_ALL_ACCESS, key.Out());
    return key;
}

HRESULT Key::DeleteKey(std::wstring_view name) const
{
    return m_key ? m_key->DeleteKey(KZStringPtr(name)) : E_POINTER;
}

std::vector<std::wstring> Key::KeyNames() const
{
    std::vector<std::wstring> names;
    KZStringPtr name;
    // The count so far is the next index, and the first failure of any kind ends the list.
    while (m_key && SUCCEEDED(m_key->EnumKey(static_cast<int>(names.size()), name.Out())))
        names.push_back(name.ToString());
    return names;
}

std::optional<std::wstring> Key::Text(std::wstring_view name) const
{
    KZStringPtr text;
    if (!m_key || FAILED(m_key->GetText(KZStringPtr(name), text.Out())))
        return std::nullopt;
    return text.ToString();
}

// Null sets a missing or unreadable value apart from a stored 0.
std::optional<int> Key::Int(std::wstring_view name) const
{
    int value = 0;
    if (!m_key || FAILED(m_key->GetInt(KZStringPtr(name), &value)))
        return std::nullopt;
    return value;
}

std::optional<std::string> Key::Bytes(std::wstring_view name) const
{
    DWORD size = 0;
    // The first call has no buffer and only asks for the size; the second fills the bytes.
    if (!m_key || FAILED(m_key->GetValue(KZStringPtr(name), nullptr, nullptr, &size)))
        return std::nullopt;
    std::string bytes(size, 0);
    if (FAILED(m_key->GetValue(KZStringPtr(name), nullptr, bytes.data(), &size)))
        return std::nullopt;
    return bytes;
}

HRESULT Key::SetText(std::wstring_view name, std::wstring_view text) const
{
    return m_key ? m_key->SetText(KZStringPtr(name), KZStringPtr(text)) : E_POINTER;
}

HRESULT Key::SetInt(std::wstring_view name, int value) const
{
    return m_key ? m_key->SetInt(KZStringPtr(name), value) : E_POINTER;
}

HRESULT Key::SetBytes(std::wstring_view name, std::string_view bytes) const
{
    return m_key ? m_key->SetValue(KZStringPtr(name), REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()))
                 : E_POINTER;
}

HRESULT Key::DeleteValue(std::wstring_view name) const
{
    return m_key ? m_key->DeleteValue(KZStringPtr(name)) : E_POINTER;
}

std::vector<std::wstring> Key::ValueNames() const
{
    std::vector<std::wstring> names;
    KZStringPtr name;
    while (m_key && SUCCEEDED(m_key->EnumValue(static_cast<int>(names.size()), name.Out(), nullptr)))
        names.push_back(name.ToString());
    return names;
}

std::vector<std::wstring> Key::NumberedTexts() const
{
    std::vector<std::wstring> texts;
    // Reads the values named "0", "1" and on until one is missing, so 0, 1 and 3 give two texts
    // and the 3 is not reached.
    while (auto text = Text(std::to_wstring(texts.size())))
        texts.push_back(std::move(*text));
    return texts;
}

HRESULT Key::Flush() const
{
    if (!m_key)
        return E_POINTER;
    const auto file = QueryAs<IKZ_KeyFlush>(m_key);
    // A key without the flush interface has nothing to ask for and counts as success.
    return file ? file->Flush() : S_OK;
}

} // namespace kz
