/*
 * Implements the calls of IKZ_Key on top of a few virtual operations that derived keys supply.
 * Names are turned into plain strings, and values travel as a KeyValue, a registry type with its
 * raw bytes. Text and numbers convert into each other on reading, so a caller needn't know which
 * type was stored. A value that is absent and one that can't be converted both give kKeyNotFound.
 */
#include "platform/shared/key_base.h"

#include "support/bytes.h"
#include "support/encoding.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <cstring>

namespace kz {
namespace {

constexpr HRESULT kNoMoreItems = __HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);

const wchar_t* NameOf(IKZ_String* name)
{
    return TextOf(name).data();
}

} // namespace

KeyValue KeyValue::FromText(std::wstring_view text)
{
    // The text and its terminator, in one piece.
    std::string data((text.size() + 1) * sizeof(wchar_t), '\0');
    // For "ab" the buffer has (2 + 1) * 2 = 6 bytes; the copy fills 4, and the last two remain as
    // the terminator.
    std::memcpy(data.data(), text.data(), text.size() * sizeof(wchar_t));
    return {REG_SZ, std::move(data)};
}

KeyValue KeyValue::FromInt(int number)
{
    ByteWriter writer;
    writer.Put(number);
    return {REG_DWORD, writer.Bytes()};
}

std::optional<std::wstring> KeyValue::Text() const
{
    // The number is signed, so a DWORD with all bits set reads "-1". Int turns to Text only for
    // other types, so the two can't call each other endlessly.
    if (type == REG_DWORD)
        return std::to_wstring(*Int());
    // c_str() cuts the text at its first null, which drops the stored terminator. References to
    // environment variables are not expanded.
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return Decode(data, Encoding::Utf16LE).c_str();
    return std::nullopt;
}

std::optional<int> KeyValue::Int() const
{
    return type == REG_DWORD ? ByteReader(data).Get<int>() : ParseInt(Text().value_or(L""));
}

HRESULT KeyBase::CreateKey(IKZ_String* name, REGSAM access, IKZ_Key** key)
{
    // Clears the caller's pointer first, so it is null if Subkey fails before setting it.
    KZ_RETURN_IF_FAILED(Answer(key, nullptr));
    return Subkey(NameOf(name), access, true, key);
}

HRESULT KeyBase::OpenKey(IKZ_String* name, REGSAM access, IKZ_Key** key)
{
    KZ_RETURN_IF_FAILED(Answer(key, nullptr));
    return Subkey(NameOf(name), access, false, key);
}

HRESULT KeyBase::DeleteKey(IKZ_String* name)
{
    // Without a name the registry would empty this very key.
    return TextOf(name).empty() ? E_INVALIDARG : RemoveSubkey(NameOf(name));
}

HRESULT KeyBase::EnumKey(int index, IKZ_String** name)
{
    const auto found = KeyName(index);
    return found ? ReturnText(*found, name) : kNoMoreItems;
}

HRESULT KeyBase::EnumValue(int index, IKZ_String** name, IKZ_String** text)
{
    const auto found = ValueName(index);
    if (!found)
        return kNoMoreItems;
    // The value is read only if its text is wanted. One that has no text form, such as binary
    // data, yields an empty text and doesn't end the enumeration.
    if (text)
        ReturnText(Read(found->c_str()).value_or(KeyValue()).Text().value_or(L""), text);
    return name ? ReturnText(*found, name) : S_OK;
}

HRESULT KeyBase::CountValues(int* count)
{
    size_t index = 0;
    // Counts by asking for names until one is missing, so ValueName must number the values from 0
    // without gaps.
    while (ValueName(index))
        ++index;
    return Answer(count, index);
}

HRESULT KeyBase::SetText(IKZ_String* name, IKZ_String* text)
{
    return Write(NameOf(name), KeyValue::FromText(TextOf(text)));
}

HRESULT KeyBase::SetInt(IKZ_String* name, int value)
{
    return Write(NameOf(name), KeyValue::FromInt(value));
}

HRESULT KeyBase::SetValue(IKZ_String* name, DWORD type, const void* data, DWORD size)
{
    // The bytes are kept as given: for text, size has to include the terminator.
    return Write(NameOf(name), {type, data ? std::string(static_cast<const char*>(data), size) : std::string()});
}

HRESULT KeyBase::GetText(IKZ_String* name, IKZ_String** text)
{
    KZ_RETURN_IF_FAILED(Answer(text, nullptr));
    const auto value = Read(NameOf(name));
    const auto found = value ? value->Text() : std::nullopt;
    return found ? ReturnText(*found, text) : kKeyNotFound;
}

HRESULT KeyBase::GetInt(IKZ_String* name, int* number)
{
    const auto value = Read(NameOf(name));
    const auto found = value ? value->Int() : std::nullopt;
    return found ? Answer(number, *found) : kKeyNotFound;
}

HRESULT KeyBase::GetValue(IKZ_String* name, DWORD* type, void* data, DWORD* size)
{
    if (!size)
        return E_POINTER;
    const auto value = Read(NameOf(name));
    if (!value)
        return kKeyNotFound;

    Answer(type, value->type);
    // Size goes in as the room and comes out as the size needed. With room 4 for a value of 6
    // bytes, the caller gets 6 and ERROR_MORE_DATA, and nothing is copied. Null data just asks for
    // the size.
    const DWORD room = std::exchange(*size, static_cast<DWORD>(value->data.size()));
    if (data && room < *size)
        return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    if (data)
        value->data.copy(static_cast<char*>(data), *size);
    return S_OK;
}

HRESULT KeyBase::DeleteValue(IKZ_String* name)
{
    return Remove(NameOf(name));
}

} // namespace kz
