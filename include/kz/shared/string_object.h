#pragma once

// The immutable, reference-counted text that crosses libraries. Hold it in a KZStringPtr (support/string_ptr.h).

#include "kz/base.h"

namespace kz {

struct IKZ_String : IUnknown {
    // The order is negative, 0 or positive.
    virtual HRESULT KZ_CALL Compare(IKZ_String* other, int* order) = 0;
    virtual HRESULT KZ_CALL CompareNoCase(IKZ_String* other, int* order) = 0;
    // The text stays the object's.
    virtual HRESULT KZ_CALL GetText(const wchar_t** text) = 0;
    virtual HRESULT KZ_CALL GetLength(int* length) = 0;
    virtual HRESULT KZ_CALL GetChar(int index, wchar_t* character) = 0;
    // A count that is negative or too large means the rest.
    virtual HRESULT KZ_CALL Substring(int start, int count, IKZ_String** part) = 0;
    virtual HRESULT KZ_CALL Concatenate(IKZ_String* other, IKZ_String** joined) = 0;
    // The position is -1 when the text does not occur.
    virtual HRESULT KZ_CALL Find(IKZ_String* other, int* position) = 0;
    // The text as an item for a collection; the item answers IKZ_String.
    virtual HRESULT KZ_CALL GetValue(IUnknown** value) = 0;
};
KZ_INTERFACE_ID(IKZ_String, "{5CEEEEB0-6118-11D1-9E97-0000F8778DC6}")

KZ_API HRESULT shr_StrObjCreate(const wchar_t* text, IKZ_String** string);
KZ_API HRESULT shr_StrObjCreateCounted(const wchar_t* text, size_t length, IKZ_String** string);

} // namespace kz
