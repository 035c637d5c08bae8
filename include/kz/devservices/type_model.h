#pragma once

// The descriptions of types, methods and variables that design objects, the properties view and code
// completion share. Values travel as text. An operation that a kind of description lacks answers E_NOTIMPL.

#include "kz/base.h"

#include <cwchar>

namespace kz {

struct IKZ_String;
struct IKZ_List;
struct IMT_MethodQuery;
struct IMT_VariableQuery;

struct EnumValue {
    IKZ_String* name; // ends in "!"
    int32_t value;
};

struct ArrayBounds {
    int32_t lower;
    int32_t upper;
};

#define KZ_UNUSED_SLOT(number, result)                                                                                 \
    virtual HRESULT KZ_CALL Reserved##number()                                                                         \
    {                                                                                                                  \
        return result;                                                                                                 \
    }

struct IMT_TypeQuery : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    KZ_UNUSED_SLOT(4, E_NOTIMPL)
    virtual HRESULT KZ_CALL GetAncestorType(REFIID, void**) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL GetParentType(REFIID, void**) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(7, E_NOTIMPL)
    KZ_UNUSED_SLOT(8, E_NOTIMPL)
    KZ_UNUSED_SLOT(9, E_NOTIMPL)
    KZ_UNUSED_SLOT(10, E_NOTIMPL)
    KZ_UNUSED_SLOT(11, E_NOTIMPL)
    virtual HRESULT KZ_CALL GetVariable(IKZ_String* /*name*/, REFIID, void**) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(13, E_NOTIMPL)
    // The enumerators hand out pointers of the interface asked for.
    virtual HRESULT KZ_CALL EnumVariables(REFIID, IEnumUnknown**) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(15, E_NOTIMPL)
    virtual HRESULT KZ_CALL EnumFunctionsByName(IKZ_String* /*name*/, REFIID, IEnumUnknown**) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(17, E_NOTIMPL)
    KZ_UNUSED_SLOT(18, E_NOTIMPL)
    virtual HRESULT KZ_CALL GetEventByName(IKZ_String* /*name*/, REFIID, void**) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL GetMethodById(uint32_t /*id*/, REFIID, void**) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(21, E_NOTIMPL)
    virtual HRESULT KZ_CALL EnumMethods(REFIID, IEnumUnknown**) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL GetEnumCount(uint32_t* /*count*/) { return E_NOTIMPL; }
    // The caller releases each name.
    virtual HRESULT KZ_CALL GetEnumValues(uint32_t /*capacity*/, EnumValue*) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL GetArrayDimensionCount(uint32_t* /*count*/) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL GetArrayBounds(uint32_t /*capacity*/, ArrayBounds*, REFIID, void** /*elementType*/)
    {
        return E_NOTIMPL;
    }
    KZ_UNUSED_SLOT(27, E_NOTIMPL)
    KZ_UNUSED_SLOT(28, E_NOTIMPL)
    KZ_UNUSED_SLOT(29, E_NOTIMPL)
};
KZ_INTERFACE_ID(IMT_TypeQuery, "{0E53B5C0-9107-11D1-8459-00805F8AF032}")

struct IMT_TypeModify : IUnknown {
    virtual HRESULT KZ_CALL SetName(IKZ_String* /*name*/) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(4, E_NOTIMPL)
    KZ_UNUSED_SLOT(5, E_NOTIMPL)
    virtual HRESULT KZ_CALL AddVariable(IMT_VariableQuery*) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL RemoveVariable(IMT_VariableQuery*) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(8, E_NOTIMPL)
    virtual HRESULT KZ_CALL AddMethod(IMT_MethodQuery*) { return E_NOTIMPL; }
    KZ_UNUSED_SLOT(10, E_NOTIMPL)
    KZ_UNUSED_SLOT(11, E_NOTIMPL)
    KZ_UNUSED_SLOT(12, E_NOTIMPL)
    KZ_UNUSED_SLOT(13, E_NOTIMPL)
    KZ_UNUSED_SLOT(14, E_NOTIMPL)
    KZ_UNUSED_SLOT(15, E_NOTIMPL)
    KZ_UNUSED_SLOT(16, E_NOTIMPL)
    KZ_UNUSED_SLOT(17, E_NOTIMPL)
};
KZ_INTERFACE_ID(IMT_TypeModify, "{B1159710-9333-11D1-845A-00805F8AF032}")

struct IMT_MethodQuery : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    KZ_UNUSED_SLOT(4, E_NOTIMPL)
    KZ_UNUSED_SLOT(5, E_NOTIMPL)
    // The list holds the variable descriptions in order, and an empty entry, answering no variable interface,
    // where a variable argument list begins; the count is the list's. S_FALSE, and no list, for a method without
    // arguments.
    // The first and the last argument are not used.
    virtual HRESULT KZ_CALL GetArguments(void* reserved, uint32_t* count, IKZ_List** arguments, void* reserved2) = 0;
    virtual HRESULT KZ_CALL QueryReturnType(REFIID iid, void** type) = 0;
    KZ_UNUSED_SLOT(8, E_NOTIMPL)
    virtual HRESULT KZ_CALL GetPrototypeText(IKZ_String** text) = 0;
    KZ_UNUSED_SLOT(10, E_NOTIMPL)
    KZ_UNUSED_SLOT(11, E_NOTIMPL)
    virtual HRESULT KZ_CALL QueryOwner(REFIID iid, void** owner) = 0;
    KZ_UNUSED_SLOT(13, E_NOTIMPL)
    KZ_UNUSED_SLOT(14, E_NOTIMPL)
    KZ_UNUSED_SLOT(15, E_NOTIMPL)
    virtual HRESULT KZ_CALL GetMethodId(uint32_t* id) = 0;
    KZ_UNUSED_SLOT(17, E_NOTIMPL)
    KZ_UNUSED_SLOT(18, E_NOTIMPL)
    KZ_UNUSED_SLOT(19, E_NOTIMPL)
};
KZ_INTERFACE_ID(IMT_MethodQuery, "{3636B520-910A-11D1-8459-00805F8AF032}")

struct IMT_MethodModify : IUnknown {
    KZ_UNUSED_SLOT(3, E_FAIL)
    KZ_UNUSED_SLOT(4, E_NOTIMPL)
    virtual HRESULT KZ_CALL SetArguments(uint32_t count, IMT_VariableQuery* const* arguments, BOOL variableCount) = 0;
    virtual HRESULT KZ_CALL SetReturnType(IMT_TypeQuery* type) = 0;
    KZ_UNUSED_SLOT(7, E_NOTIMPL)
    KZ_UNUSED_SLOT(8, E_NOTIMPL)
    KZ_UNUSED_SLOT(9, E_NOTIMPL)
    KZ_UNUSED_SLOT(10, E_NOTIMPL)
    virtual HRESULT KZ_CALL SetMethodId(uint32_t id) = 0;
    KZ_UNUSED_SLOT(12, E_NOTIMPL)
    KZ_UNUSED_SLOT(13, E_NOTIMPL)
    KZ_UNUSED_SLOT(14, E_NOTIMPL)
};
KZ_INTERFACE_ID(IMT_MethodModify, "{EF3AA720-9335-11D1-845A-00805F8AF032}")

struct IMT_VariableQuery : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    virtual HRESULT KZ_CALL QueryType(REFIID iid, void** type) = 0;
    KZ_UNUSED_SLOT(5, E_FAIL)
    // The three getters fail for a variable of a class type and for one that has no value.
    virtual HRESULT KZ_CALL GetValue(IKZ_String** value) = 0;
    virtual HRESULT KZ_CALL GetInteger(int32_t* value) = 0;
    virtual HRESULT KZ_CALL GetBoolean(int32_t* value) = 0;
    KZ_UNUSED_SLOT(9, E_FAIL)
    virtual HRESULT KZ_CALL QueryOwner(REFIID iid, void** owner) = 0;
    KZ_UNUSED_SLOT(11, E_FAIL)
};
KZ_INTERFACE_ID(IMT_VariableQuery, "{88314E40-910A-11D1-8459-00805F8AF032}")

struct IMT_VariableModify : IUnknown {
    virtual HRESULT KZ_CALL SetName(IKZ_String* name) = 0;
    KZ_UNUSED_SLOT(4, E_FAIL)
    // Tells the sinks and records an undo item; E_FAIL, with the old value back, when a sink refuses.
    virtual HRESULT KZ_CALL SetFromString(IKZ_String* value) = 0;
    virtual HRESULT KZ_CALL SetInteger(int32_t value) = 0;
    virtual HRESULT KZ_CALL SetBoolean(int32_t value) = 0;
    KZ_UNUSED_SLOT(8, E_FAIL)
    KZ_UNUSED_SLOT(9, E_FAIL)
};
KZ_INTERFACE_ID(IMT_VariableModify, "{720D5E10-9335-11D1-845A-00805F8AF032}")

// Registers the sinks of a type, method or variable. A sink is not held: it unadvises before it goes.
struct IMT_Notify : IUnknown {
    using Cookie = void*;
    virtual HRESULT KZ_CALL Advise(REFIID sinkId, IUnknown* sink, Cookie* cookie) = 0;
    virtual HRESULT KZ_CALL Unadvise(Cookie cookie) = 0;
};
KZ_INTERFACE_ID(IMT_Notify, "{7AA03550-9339-11D1-845A-00805F8AF032}")

struct IMT_VariableCallback : IUnknown {
    KZ_UNUSED_SLOT(3, E_NOTIMPL)
    virtual HRESULT KZ_CALL OnChanging(IMT_VariableQuery*) { return E_NOTIMPL; }
    // Any result but 0 refuses the new value.
    virtual HRESULT KZ_CALL OnValueChanged(IMT_VariableQuery* variable) = 0;
    KZ_UNUSED_SLOT(6, E_NOTIMPL)
    KZ_UNUSED_SLOT(7, E_NOTIMPL)
    KZ_UNUSED_SLOT(8, E_NOTIMPL)
};
KZ_INTERFACE_ID(IMT_VariableCallback, "{6CF9BA60-A3E5-11D1-8463-00805F8AF032}")

// Of the sink's operations only the rename is ever called.
struct IMT_TypeCallback : IUnknown {
    KZ_UNUSED_SLOT(3, E_NOTIMPL)
    KZ_UNUSED_SLOT(4, E_NOTIMPL)
    KZ_UNUSED_SLOT(5, E_NOTIMPL)
    KZ_UNUSED_SLOT(6, E_NOTIMPL)
    KZ_UNUSED_SLOT(7, E_NOTIMPL)
    KZ_UNUSED_SLOT(8, E_NOTIMPL)
    KZ_UNUSED_SLOT(9, E_NOTIMPL)
    KZ_UNUSED_SLOT(10, E_NOTIMPL)
    KZ_UNUSED_SLOT(11, E_NOTIMPL)
    KZ_UNUSED_SLOT(12, E_NOTIMPL)
    KZ_UNUSED_SLOT(13, E_NOTIMPL)
    KZ_UNUSED_SLOT(14, E_NOTIMPL)
    virtual HRESULT KZ_CALL OnNameChanged(IMT_TypeQuery* type) = 0;
};
KZ_INTERFACE_ID(IMT_TypeCallback, "{F6DF1D20-9339-11D1-845A-00805F8AF032}")

struct IMT_MethodCallback : IUnknown {};
KZ_INTERFACE_ID(IMT_MethodCallback, "{EA1F3E00-A3E4-11D1-8463-00805F8AF032}")

#undef KZ_UNUSED_SLOT

// A new menu, user object or window goes by its initial and a number until it is saved.
inline bool IsTemporaryName(const wchar_t* name)
{
    return !*name || (wcschr(L"muw", *name) && name[1] && !name[1 + wcsspn(name + 1, L"0123456789")]);
}

} // namespace kz
