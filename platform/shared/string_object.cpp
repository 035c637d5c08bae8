#include "kz/shared/string_object.h"

#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

class StringObject final : public ComObject<IKZ_String> {
public:
    explicit StringObject(std::wstring text) : m_text(std::move(text)) {}

    HRESULT KZ_CALL Compare(IKZ_String* other, int* order) override
    {
        return other ? Answer(order, m_text.compare(TextOf(other))) : E_POINTER;
    }

    HRESULT KZ_CALL CompareNoCase(IKZ_String* other, int* order) override
    {
        return other ? Answer(order, kz::CompareNoCase(m_text, TextOf(other))) : E_POINTER;
    }

    HRESULT KZ_CALL GetText(const wchar_t** text) override { return Answer(text, m_text.c_str()); }
    HRESULT KZ_CALL GetLength(int* length) override { return Answer(length, m_text.size()); }

    HRESULT KZ_CALL GetChar(int index, wchar_t* character) override
    {
        return static_cast<size_t>(index) < m_text.size() ? Answer(character, m_text[index]) : E_INVALIDARG;
    }

    HRESULT KZ_CALL Substring(int start, int count, IKZ_String** part) override
    {
        if (static_cast<size_t>(start) > m_text.size())
            return E_INVALIDARG;
        return CreateCom<StringObject>(part, m_text.substr(start, static_cast<size_t>(count)));
    }

    HRESULT KZ_CALL Concatenate(IKZ_String* other, IKZ_String** joined) override
    {
        return CreateCom<StringObject>(joined, std::wstring(m_text).append(TextOf(other)));
    }

    HRESULT KZ_CALL Find(IKZ_String* other, int* position) override
    {
        return Answer(position, m_text.find(TextOf(other)));
    }

    HRESULT KZ_CALL GetValue(IUnknown** value) override { return HandOut(Identity(), value); }

private:
    const std::wstring m_text;
};

} // namespace

KZ_API HRESULT shr_StrObjCreate(const wchar_t* text, IKZ_String** string)
{
    return CreateCom<StringObject>(string, OrEmpty(text));
}

KZ_API HRESULT shr_StrObjCreateCounted(const wchar_t* text, size_t length, IKZ_String** string)
{
    return CreateCom<StringObject>(string, std::wstring(OrEmpty(text), text ? length : 0));
}

} // namespace kz
