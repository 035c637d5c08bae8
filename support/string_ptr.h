#pragma once

#include "kz/shared/string_object.h"

#include <string>
#include <string_view>
#include <utility>

namespace kz {

// Owns one reference to a string object, or nothing. It converts to IKZ_String*, so a temporary serves as an
// argument: key->GetText(KZStringPtr(L"name"), value.Out()).
class KZStringPtr {
public:
    KZStringPtr() = default;
    explicit KZStringPtr(const wchar_t* text) { AssignText(text); }
    explicit KZStringPtr(std::wstring_view text) { shr_StrObjCreateCounted(text.data(), text.size(), &m_string); }
    KZStringPtr(IKZ_String* string);
    KZStringPtr(const KZStringPtr& other) : KZStringPtr(other.m_string) {}
    KZStringPtr(KZStringPtr&& other) noexcept : m_string(other.Detach()) {}
    ~KZStringPtr() { Clear(); }

    KZStringPtr& operator=(KZStringPtr other) noexcept
    {
        std::swap(m_string, other.m_string);
        return *this;
    }

    operator IKZ_String*() const { return m_string; }
    IKZ_String* Get() const { return m_string; }
    IKZ_String* Detach() { return std::exchange(m_string, nullptr); }
    // Empties the holder, for use as an out argument.
    IKZ_String** Out();

    // A null text empties the holder.
    void AssignText(const wchar_t* text);
    void Clear();
    // Gives the caller a reference of its own.
    HRESULT CopyTo(IKZ_String** out) const;
    // Each holds the new object afterwards and gives the caller a reference of its own to it. The raw form makes the
    // object from the caller's text itself; Copy onto the holder itself changes nothing.
    HRESULT AssignTextRet(IKZ_String** out, const wchar_t* text);
    HRESULT AssignRaw(IKZ_String** out, const wchar_t* text);
    HRESULT Copy(IKZ_String** out, const KZStringPtr& other);

    // Null for an empty holder, where View and ToString give an empty text.
    const wchar_t* Text() const;
    std::wstring_view View() const;
    std::wstring ToString() const { return std::wstring(View()); }
    int Length() const { return static_cast<int>(View().size()); }
    wchar_t CharAt(int index) const;
    // Null for an empty text.
    BSTR ToBStr() const;

    bool IsEqual(IKZ_String* other) const;
    // Orders the two texts, ignoring case.
    HRESULT Compare2(IKZ_String* other, int* order) const;
    HRESULT Mid(int start, int count, KZStringPtr& part) const;
    HRESULT GetValue(IUnknown** value) const;
    KZStringPtr Concat(IKZ_String* other) const;
    void Append(IKZ_String* other) { *this = Concat(other); }

private:
    IKZ_String* m_string = nullptr;
};

// Empty for null. Valid while the object lives, and terminated.
std::wstring_view TextOf(IKZ_String* string);

// Answers an out argument with a new string object.
HRESULT ReturnText(std::wstring_view text, IKZ_String** out);

} // namespace kz
