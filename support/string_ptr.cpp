#include "support/string_ptr.h"

#include "support/com_object.h"

namespace kz {

KZStringPtr::KZStringPtr(IKZ_String* string) : m_string(string)
{
    if (m_string)
        m_string->AddRef();
}

IKZ_String** KZStringPtr::Out()
{
    Clear();
    return &m_string;
}

void KZStringPtr::AssignText(const wchar_t* text)
{
    // The text may be the held object's own.
    KZStringPtr assigned;
    if (text)
        shr_StrObjCreate(text, &assigned.m_string);
    *this = std::move(assigned);
}

void KZStringPtr::Clear()
{
    if (IKZ_String* string = Detach())
        string->Release();
}

HRESULT KZStringPtr::CopyTo(IKZ_String** out) const
{
    return Answer(out, out ? KZStringPtr(*this).Detach() : nullptr);
}

HRESULT KZStringPtr::AssignTextRet(IKZ_String** out, const wchar_t* text)
{
    AssignText(text);
    return CopyTo(out);
}

HRESULT KZStringPtr::AssignRaw(IKZ_String** out, const wchar_t* text)
{
    Clear();
    if (text)
        shr_StrObjCreate(text, &m_string);
    return CopyTo(out);
}

HRESULT KZStringPtr::Copy(IKZ_String** out, const KZStringPtr& other)
{
    if (this != &other)
        *this = other;
    return CopyTo(out);
}

const wchar_t* KZStringPtr::Text() const
{
    return m_string ? View().data() : nullptr;
}

std::wstring_view KZStringPtr::View() const
{
    return TextOf(m_string);
}

wchar_t KZStringPtr::CharAt(int index) const
{
    wchar_t character = 0;
    if (m_string)
        m_string->GetChar(index, &character);
    return character;
}

BSTR KZStringPtr::ToBStr() const
{
    return View().empty() ? nullptr : SysAllocStringLen(Text(), Length());
}

bool KZStringPtr::IsEqual(IKZ_String* other) const
{
    int order = 0;
    return m_string && SUCCEEDED(m_string->Compare(other, &order)) && order == 0;
}

HRESULT KZStringPtr::Compare2(IKZ_String* other, int* order) const
{
    return m_string ? m_string->CompareNoCase(other, order) : E_POINTER;
}

HRESULT KZStringPtr::Mid(int start, int count, KZStringPtr& part) const
{
    const KZStringPtr whole = *this;
    return whole ? whole.m_string->Substring(start, count, part.Out()) : E_POINTER;
}

HRESULT KZStringPtr::GetValue(IUnknown** value) const
{
    return m_string ? m_string->GetValue(value) : E_POINTER;
}

KZStringPtr KZStringPtr::Concat(IKZ_String* other) const
{
    if (!m_string)
        return other;
    KZStringPtr joined;
    m_string->Concatenate(other, joined.Out());
    return joined;
}

std::wstring_view TextOf(IKZ_String* string)
{
    const wchar_t* text = L"";
    int length = 0;
    if (string) {
        string->GetText(&text);
        string->GetLength(&length);
    }
    return {text, static_cast<size_t>(length)};
}

HRESULT ReturnText(std::wstring_view text, IKZ_String** out)
{
    return shr_StrObjCreateCounted(text.data(), text.size(), out);
}

} // namespace kz
