#include "painters/typemodel/simple_types.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/debug.h"
#include "painters/designobjects/names.h"
#include "painters/typemodel/runtime_list.h"

namespace kz {
namespace {

constexpr int kLongestValueText = 100;

HRESULT CellToText(tagValueCell cell, TypeId type, IKZ_String** text)
{
    wchar_t buffer[kLongestValueText + 1];
    cell.type = type;
    return vm_ValueToText(nullptr, &cell, buffer, ARRAYSIZE(buffer)) ? ReturnText(buffer, text) : E_FAIL;
}

HRESULT FloatingToText(double value, TypeId type, IKZ_String** text)
{
    tagValueCell cell;
    cell.real = value;
    return CellToText(cell, type, text);
}

HRESULT ParseResult(const wchar_t* rest)
{
    return *rest ? S_FALSE : S_OK;
}

} // namespace

HRESULT CDS_SimpleType::IntegerToText(int32_t value, IKZ_String** text)
{
    wchar_t digits[16];
    return ReturnText(_itow(value, digits, 10), text);
}

HRESULT CDS_SimpleType::BooleanToText(int32_t value, IKZ_String** text)
{
    return CDS_SimpleType::IntegerToText(value, text);
}

HRESULT CDS_SimpleType::DoubleToText(double value, IKZ_String** text)
{
    return FloatingToText(value, datatype::Double, text);
}

HRESULT CDS_SimpleType::DecimalToText(const tagValueCell* value, IKZ_String** text)
{
    return CellToText(*value, datatype::Decimal, text);
}

HRESULT CDS_SimpleType::RealToText(float value, IKZ_String** text)
{
    return FloatingToText(value, datatype::Real, text);
}

HRESULT CDS_SimpleType::DateToText(const tagValueCell* value, IKZ_String** text)
{
    return CellToText(*value, datatype::Date, text);
}

HRESULT CDS_SimpleType::DateTimeToText(const tagValueCell* value, IKZ_String** text)
{
    return CellToText(*value, datatype::DateTime, text);
}

HRESULT CDS_SimpleType::TimeToText(const tagValueCell* value, IKZ_String** text)
{
    return CellToText(*value, datatype::Time, text);
}

HRESULT CDS_SimpleType::TextToInteger(IKZ_String* text, int32_t* value)
{
    // Wide, so that an unsigned long such as a colour keeps its bits.
    wchar_t* rest = nullptr;
    *value = static_cast<int32_t>(_wcstoi64(TextOf(text).data(), &rest, 10));
    return ParseResult(rest);
}

HRESULT CDS_SimpleType::TextToBoolean(IKZ_String* text, int32_t* value)
{
    return CDS_SimpleType::TextToInteger(text, value);
}

HRESULT CDS_SimpleType::TextToDouble(IKZ_String* text, double* value)
{
    wchar_t* rest = nullptr;
    *value = wcstod(TextOf(text).data(), &rest);
    return ParseResult(rest);
}

HRESULT CDS_SimpleType::TextToDecimal(IKZ_String* text, tagValueCell* value)
{
    if (!vm_ValueFromText(TextOf(text).data(), datatype::Decimal, value))
        vm_ValueFromText(L"0", datatype::Decimal, value);
    return S_OK;
}

HRESULT CDS_SimpleType::TextToReal(IKZ_String* text, float* value)
{
    return Answer(value, wcstod(TextOf(text).data(), nullptr));
}

CDS_TypeBoolean::CDS_TypeBoolean(IKZ_ServiceTable* services) : CDS_SimpleType(services, type_name::Boolean)
{
    Attributes();
}

HRESULT CDS_TypeBoolean::BooleanToText(int32_t value, IKZ_String** text)
{
    return HandOut<IKZ_String, IKZ_String>(value ? qualifier::True : qualifier::False, text);
}

HRESULT CDS_TypeBoolean::TextToBoolean(IKZ_String* text, int32_t* value)
{
    return Answer(value, EqualsNoCase(TextOf(text), L"true"));
}

CDS_TypeVoid::CDS_TypeVoid(IKZ_ServiceTable* services) : CDS_SimpleType(services, type_name::Void)
{
    Attributes();
}

CDS_TypeEnum::CDS_TypeEnum(IKZ_ServiceTable* services, RuntimeSession* session, ClassHandle handle)
    : CDS_SimpleType(services, KZStringPtr(OrEmpty(vm_ClassGetName(session, handle))))
{
    for (const EnumValueInfo& value : RuntimeList(vm_EnumListValues, session, handle))
        m_values.push_back({KZStringPtr(std::wstring(value.name) + L'!'), value.value});
    Attributes();
}

HRESULT CDS_TypeEnum::GetEnumValues(uint32_t capacity, EnumValue* values)
{
    for (size_t index = 0; index < std::min<size_t>(capacity, m_values.size()); ++index) {
        m_values[index].name.CopyTo(&values[index].name);
        values[index].value = m_values[index].number;
    }
    return S_OK;
}

HRESULT CDS_TypeEnum::IntegerToText(int32_t value, IKZ_String** text)
{
    const auto found = std::ranges::find(m_values, value, &Value::number);
    return found == m_values.end() ? E_FAIL : found->name.CopyTo(text);
}

HRESULT CDS_TypeEnum::TextToInteger(IKZ_String* text, int32_t* value)
{
    const auto found = std::ranges::find_if(
        m_values, [&](const Value& entry) { return EqualsNoCase(entry.name.View(), TextOf(text)); });
    return found == m_values.end() ? E_FAIL : Answer(value, found->number);
}

CDS_TypeArray::CDS_TypeArray(IKZ_ServiceTable* services, IMT_TypeQuery* element, std::span<const ArrayBounds> bounds)
    : CDS_SimpleType(services, type_name::Array), m_element(element), m_bounds(bounds.begin(), bounds.end())
{
    Attributes();
}

HRESULT CDS_TypeArray::GetArrayBounds(uint32_t capacity, ArrayBounds* bounds, REFIID iid, void** elementType)
{
    std::copy_n(m_bounds.begin(), std::min<size_t>(capacity, m_bounds.size()), bounds);
    return QueryOptional(m_element.Get(), iid, elementType);
}

} // namespace kz
