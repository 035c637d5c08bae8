/*
 * Descriptions of the simple types, which double as converters between a value and its text.
 * CDS_SimpleType declares the conversions in pairs, to text and back, and the derived classes
 * replace the ones that differ for them: the boolean sends its integer conversions to its boolean
 * ones, void refuses with E_FAIL, and the enumeration works from a list of names and numbers. The
 * array keeps its element type and its bounds and gives no name. Callers such as CDS_Variable
 * reach the conversions through IDS_Convert.
 */
#pragma once

// The descriptions of the built-in, enumerated and array types.

#include "painters/typemodel/description.h"

#include <span>

namespace kz {

// Decimals, dates and times travel in a tagValueCell, the other values as plain C++ types. The
// outcome is in the HRESULT, the value or text in the last argument.
class CDS_SimpleType : public Description<IMT_TypeQuery, IMT_TypeModify, IDS_Convert> {
public:
    CDS_SimpleType(IKZ_ServiceTable* services, IKZ_String* name) : Description(services, name) {}

    HRESULT KZ_CALL IntegerToText(int32_t value, IKZ_String** text) override;
    HRESULT KZ_CALL BooleanToText(int32_t value, IKZ_String** text) override;
    HRESULT KZ_CALL DoubleToText(double value, IKZ_String** text) override;
    HRESULT KZ_CALL DecimalToText(const tagValueCell* value, IKZ_String** text) override;
    HRESULT KZ_CALL RealToText(float value, IKZ_String** text) override;
    HRESULT KZ_CALL DateToText(const tagValueCell* value, IKZ_String** text) override;
    HRESULT KZ_CALL DateTimeToText(const tagValueCell* value, IKZ_String** text) override;
    HRESULT KZ_CALL TimeToText(const tagValueCell* value, IKZ_String** text) override;
    HRESULT KZ_CALL TextToInteger(IKZ_String* text, int32_t* value) override;
    HRESULT KZ_CALL TextToBoolean(IKZ_String* text, int32_t* value) override;
    HRESULT KZ_CALL TextToDouble(IKZ_String* text, double* value) override;
    HRESULT KZ_CALL TextToDecimal(IKZ_String* text, tagValueCell* value) override;
    HRESULT KZ_CALL TextToReal(IKZ_String* text, float* value) override;
};

class CDS_TypeBoolean : public CDS_SimpleType {
public:
    explicit CDS_TypeBoolean(IKZ_ServiceTable* services);

    // Forwarding keeps one rule for both entries: a variable set through SetInteger gets the same
    // text as through SetBoolean.
    HRESULT KZ_CALL IntegerToText(int32_t value, IKZ_String** text) override { return BooleanToText(value, text); }
    HRESULT KZ_CALL BooleanToText(int32_t value, IKZ_String** text) override;
    HRESULT KZ_CALL TextToInteger(IKZ_String* text, int32_t* value) override { return TextToBoolean(text, value); }
    HRESULT KZ_CALL TextToBoolean(IKZ_String* text, int32_t* value) override;
};

// It has no values, and nothing can be stored on it.
class CDS_TypeVoid : public CDS_SimpleType {
public:
    explicit CDS_TypeVoid(IKZ_ServiceTable* services);

    // Only the integer and boolean conversions are refused here; those for decimals, floating
    // point values and dates are inherited.
    HRESULT KZ_CALL IntegerToText(int32_t, IKZ_String**) override { return E_FAIL; }
    HRESULT KZ_CALL BooleanToText(int32_t, IKZ_String**) override { return E_FAIL; }
    HRESULT KZ_CALL TextToInteger(IKZ_String*, int32_t*) override { return E_FAIL; }
    HRESULT KZ_CALL TextToBoolean(IKZ_String*, int32_t*) override { return E_FAIL; }
    HRESULT KZ_CALL Put(IKZ_String*, IKZ_String*) override { return E_FAIL; }
    HRESULT KZ_CALL PutInt(IKZ_String*, int) override { return E_FAIL; }
    HRESULT KZ_CALL PutObjectValue(IKZ_String*, IUnknown*) override { return E_FAIL; }
};

class CDS_TypeEnum : public CDS_SimpleType {
public:
    CDS_TypeEnum(IKZ_ServiceTable* services, RuntimeSession* session, ClassHandle handle);

    // Tells a caller how large an array GetEnumValues can fill.
    HRESULT KZ_CALL GetEnumCount(uint32_t* count) override { return Answer(count, m_values.size()); }
    HRESULT KZ_CALL GetEnumValues(uint32_t capacity, EnumValue* values) override;
    HRESULT KZ_CALL IntegerToText(int32_t value, IKZ_String** text) override;
    HRESULT KZ_CALL TextToInteger(IKZ_String* text, int32_t* value) override;

private:
    // One member of the enumeration; the name is held through a KZStringPtr.
    struct Value {
        KZStringPtr name;
        int32_t number;
    };

    std::vector<Value> m_values;
};

class CDS_TypeArray : public CDS_SimpleType {
public:
    CDS_TypeArray(IKZ_ServiceTable* services, IMT_TypeQuery* element, std::span<const ArrayBounds> bounds);

    // The null pointer makes HandOut answer as it does for a missing name.
    HRESULT KZ_CALL GetName(IKZ_String** name) override { return HandOut<IKZ_String, IKZ_String>(nullptr, name); }
    // One entry of m_bounds per dimension, so a 2 by 3 array answers 2.
    HRESULT KZ_CALL GetArrayDimensionCount(uint32_t* count) override { return Answer(count, m_bounds.size()); }
    HRESULT KZ_CALL GetArrayBounds(uint32_t capacity, ArrayBounds* bounds, REFIID iid, void** elementType) override;

private:
    // The reference keeps the element type alive as long as the array's description.
    ComPtr<IMT_TypeQuery> m_element;
    std::vector<ArrayBounds> m_bounds;
};

} // namespace kz
