#pragma once

// The per-painter cache of type descriptions, and what those descriptions offer beyond the type model.

#include "kz/devservices/type_model.h"
#include "kz/runtime/types.h"

namespace kz {

// The text forms of a type's values. Class types lack it. Decimals, dates and times travel as value cells.
struct IDS_Convert : IUnknown {
    virtual HRESULT KZ_CALL IntegerToText(int32_t value, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL BooleanToText(int32_t value, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL DoubleToText(double value, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL DecimalToText(const tagValueCell* value, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL RealToText(float value, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL DateToText(const tagValueCell* value, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL DateTimeToText(const tagValueCell* value, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL TimeToText(const tagValueCell* value, IKZ_String** text) = 0;
    // The numeric parses answer S_FALSE when characters are left over.
    virtual HRESULT KZ_CALL TextToInteger(IKZ_String* text, int32_t* value) = 0;
    virtual HRESULT KZ_CALL TextToBoolean(IKZ_String* text, int32_t* value) = 0;
    virtual HRESULT KZ_CALL TextToDouble(IKZ_String* text, double* value) = 0;
    virtual HRESULT KZ_CALL TextToDecimal(IKZ_String* text, tagValueCell* value) = 0;
    virtual HRESULT KZ_CALL TextToReal(IKZ_String* text, float* value) = 0;
};
KZ_INTERFACE_ID(IDS_Convert, "{00E541B7-AF00-11D1-BB3E-000086095DDA}")

// Answered by class types. Filling in values tells the variables' sinks but records nothing for undo.
struct IDS_InitialValues : IUnknown {
    virtual HRESULT KZ_CALL LoadInitialValues(RuntimeObject* instance) = 0;
    virtual HRESULT KZ_CALL CopyValuesFrom(IMT_TypeQuery* other) = 0;
    virtual HRESULT KZ_CALL GetClassHandle(ClassHandle* handle) = 0;
    // Clearing a flag makes the next enumeration read the class again.
    virtual HRESULT KZ_CALL SetVariablesLoaded(BOOL loaded) = 0;
    virtual HRESULT KZ_CALL SetMethodsLoaded(BOOL loaded) = 0;
};
KZ_INTERFACE_ID(IDS_InitialValues, "{00E541B9-AF00-11D1-BB3E-000086095DDA}")

// There is one description for each built-in type, enumerated type and class.
struct IDS_EditableSession : IUnknown {
    virtual HRESULT KZ_CALL GetTypeByName(IKZ_String* name, IMT_TypeQuery** type) = 0;
    virtual HRESULT KZ_CALL GetTypeByHandle(ClassHandle handle, IMT_TypeQuery** type) = 0;
    virtual HRESULT KZ_CALL GetSimpleType(TypeId code, IMT_TypeQuery** type) = 0;
    virtual HRESULT KZ_CALL GetEnumType(ClassHandle handle, IMT_TypeQuery** type) = 0;
    virtual HRESULT KZ_CALL GetClassType(ClassHandle handle, IMT_TypeQuery** type) = 0;
    virtual HRESULT KZ_CALL CreateArrayType(IMT_TypeQuery* element, uint32_t dimensions, const ArrayBounds* bounds,
                                            IMT_TypeQuery** type) = 0;
    // Deletes the class from its group, unless an object on the surface uses it. S_FALSE when it is not cached.
    virtual HRESULT KZ_CALL DropClassType(ClassHandle handle) = 0;
    // After a save: the descriptions of the old main class's group follow their classes into the new one's.
    virtual HRESULT KZ_CALL RefreshTypes(ClassHandle oldClass, ClassHandle newClass) = 0;
};
KZ_INTERFACE_ID(IDS_EditableSession, "{00E541B6-AF00-11D1-BB3E-000086095DDA}")

} // namespace kz
