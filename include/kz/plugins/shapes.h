#pragma once

// The shapes that interfaces of both type libraries share. Each interface is its own type with its own id, made from
// one of these with itself as the argument, so that its operations hand out objects of its own kind.

#include "kz/base.h"

#include <oaidl.h>

namespace kz {

// A registry key. A missing key or value, and the end of a list, give S_FALSE.
template <typename Self>
struct PropertySetOf : IDispatch {
    virtual HRESULT KZ_CALL CreateSubSet(BSTR name, Self** set) = 0;
    virtual HRESULT KZ_CALL OpenSubSet(BSTR name, Self** set) = 0;
    virtual HRESULT KZ_CALL DeleteSubSet(BSTR name) = 0;
    virtual HRESULT KZ_CALL EnumSubSets(long index, BSTR* name) = 0;
    virtual HRESULT KZ_CALL EnumValues(long index, BSTR* name, BSTR* text) = 0;
    virtual HRESULT KZ_CALL SetString(BSTR name, BSTR text) = 0;
    virtual HRESULT KZ_CALL SetInteger(BSTR name, long value) = 0;
    virtual HRESULT KZ_CALL GetString(BSTR name, BSTR* text) = 0;
    virtual HRESULT KZ_CALL GetInteger(BSTR name, long* value) = 0;
    virtual HRESULT KZ_CALL DeleteValue(BSTR name) = 0;
};

// S_FALSE and a null item at the end.
template <typename Self, typename Item>
struct EnumeratorOf : IDispatch {
    virtual HRESULT KZ_CALL Next(Item** item) = 0;
    virtual HRESULT KZ_CALL Skip(ULONG count) = 0;
    virtual HRESULT KZ_CALL Reset() = 0;
    virtual HRESULT KZ_CALL Clone(Self** clone) = 0;
    virtual HRESULT KZ_CALL NextMany(ULONG count, Item** items, ULONG* fetched) = 0;
};

// A table of services by the braced text of their class or service ids.
struct ServiceTableShape : IDispatch {
    virtual HRESULT KZ_CALL CountServices(long* count) = 0;
    virtual HRESULT KZ_CALL RevokeService(BSTR id) = 0;
    // The table keeps a reference of its own.
    virtual HRESULT KZ_CALL RegisterService(BSTR id, IDispatch* service) = 0;
    virtual HRESULT KZ_CALL HasService(BSTR id, VARIANT_BOOL* registered) = 0;
    virtual HRESULT KZ_CALL GetService(BSTR id, IUnknown** service) = 0;
    // Releases every service.
    virtual HRESULT KZ_CALL Shutdown() = 0;
};

// A sink of the environment's events.
struct ApplicationEventsShape : IDispatch {
    virtual HRESULT KZ_CALL OnIdle(long reserved) = 0;
    virtual HRESULT KZ_CALL OnFontChanged(LONG_PTR font) = 0;
    // Null when the object is of a kind that has no source.
    virtual HRESULT KZ_CALL OnObjectSaved(BSTR url) = 0;
};

} // namespace kz
