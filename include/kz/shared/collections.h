#pragma once

// Lists, keyed collections and attribute sets of objects. Each holds a reference to its items, and every enumerator
// walks a snapshot. support/collections.h turns them into standard containers.

#include "kz/shared/string_object.h"

#include <objidl.h>

namespace kz {

// Items are compared by the pointer that was added.
struct IKZ_List : IUnknown {
    virtual HRESULT KZ_CALL AddFirst(IUnknown* item) = 0;
    virtual HRESULT KZ_CALL Add(IUnknown* item) = 0;
    virtual HRESULT KZ_CALL GetFirst(IUnknown** item) = 0;
    virtual HRESULT KZ_CALL GetLast(IUnknown** item) = 0;
    virtual HRESULT KZ_CALL GetAt(int index, IUnknown** item) = 0;
    virtual HRESULT KZ_CALL InsertBefore(IUnknown* before, IUnknown* item) = 0;
    virtual HRESULT KZ_CALL InsertAfter(IUnknown* after, IUnknown* item) = 0;
    // The index is -1 when the list lacks the item.
    virtual HRESULT KZ_CALL IndexOf(IUnknown* item, int* index) = 0;
    virtual HRESULT KZ_CALL Remove(IUnknown* item) = 0;
    virtual HRESULT KZ_CALL RemoveAt(int index) = 0;
    virtual HRESULT KZ_CALL Enumerate(IEnumUnknown** items) = 0;
    virtual HRESULT KZ_CALL Count(int* count) = 0;
    virtual HRESULT KZ_CALL IsEmpty(BOOL* empty) = 0;
    virtual HRESULT KZ_CALL Clear() = 0;
};
KZ_INTERFACE_ID(IKZ_List, "{7C1B5A10-52E4-4B7D-9A31-6E0F4D2C8B03}")

// Items by name. Names ignore case. A name may have several items, of which a search finds the one added last.
struct IKZ_Collection : IUnknown {
    virtual HRESULT KZ_CALL Add(IKZ_String* key, IUnknown* item) = 0;
    // A null item removes all of that key.
    virtual HRESULT KZ_CALL Remove(IKZ_String* key, IUnknown* item) = 0;
    virtual HRESULT KZ_CALL Count(int* count) = 0;
    // The two searches fail when the key is absent.
    virtual HRESULT KZ_CALL FindByText(const wchar_t* key, IUnknown** item) = 0;
    virtual HRESULT KZ_CALL EnumerateKeys(IEnumUnknown** keys) = 0;
    virtual HRESULT KZ_CALL Find(IKZ_String* key, IUnknown** item) = 0;
    virtual HRESULT KZ_CALL EnumerateItemsOf(IKZ_String* key, IEnumUnknown** items) = 0;
    virtual HRESULT KZ_CALL Enumerate(IEnumUnknown** items) = 0;
    virtual HRESULT KZ_CALL Clear() = 0;
};
KZ_INTERFACE_ID(IKZ_Collection, "{7C1B5A10-52E4-4B7D-9A31-6E0F4D2C8B04}")

// Named attributes, each a text, a number or an object. Names ignore case; reading an absent one fails.
struct IKZ_PropertySet : IUnknown {
    virtual HRESULT KZ_CALL Get(IKZ_String* key, IKZ_String** value) = 0;
    virtual HRESULT KZ_CALL Put(IKZ_String* key, IKZ_String* value) = 0;
    virtual HRESULT KZ_CALL Remove(IKZ_String* key) = 0;
    virtual HRESULT KZ_CALL EnumerateKeys(IEnumUnknown** keys) = 0;
    virtual HRESULT KZ_CALL GetInt(IKZ_String* key, int* value) = 0;
    virtual HRESULT KZ_CALL PutInt(IKZ_String* key, int value) = 0;
    virtual HRESULT KZ_CALL GetObjectValue(IKZ_String* key, IUnknown** value) = 0;
    virtual HRESULT KZ_CALL PutObjectValue(IKZ_String* key, IUnknown* value) = 0;
};
KZ_INTERFACE_ID(IKZ_PropertySet, "{C025C04B-9402-11D1-9847-0060B01AC697}")

KZ_API HRESULT shr_StrListCreate(IKZ_List** list);
// The kind and the flags choose among the kinds of keyed collection that callers ask for by number (101 with flags 1
// for the entry URLs and the property states). This library makes one kind for them all, whose keys ignore case.
namespace collection {
constexpr int UrlKeys = 101;
constexpr DWORD UrlKeysFlags = 1;
} // namespace collection
KZ_API HRESULT shr_PropBagCreate(int kind, DWORD flags, IKZ_Collection** collection);
// A keyed collection of the default kind.
KZ_API HRESULT shr_PropBagCreateDefault(IKZ_Collection** collection);
KZ_API HRESULT shr_CollectionCreate(IKZ_PropertySet** attributes);

// An entry URL is "service://path?key=value&key=value"; "service:" may stand for "service://". The collection holds
// string objects, the first two parts under "service" and "path". The two functions are inverses.
KZ_API HRESULT shr_UrlParse(IKZ_String* url, IKZ_Collection** keys);
KZ_API HRESULT shr_UrlFormat(IKZ_Collection* keys, IKZ_String** url);

} // namespace kz
