// Fills in the value texts of a class type's variables, from an instance or from another type.

#include "kz/devservices/undo.h"
#include "kz/runtime/objects.h"
#include "painters/surface/source_text.h"
#include "painters/typemodel/class_type.h"
#include "painters/typemodel/runtime_list.h"

namespace kz {
namespace {

constexpr wchar_t kInternalNameMark = L'\x01';

struct Field {
    RuntimeSession* session;
    RuntimeObject* instance;
    int index;

    template <class Getter>
    auto Read(Getter getter) const
    {
        return getter(session, instance, index);
    }
};

KZStringPtr CharacterText(int64_t code)
{
    const wchar_t text[] = {static_cast<wchar_t>(code), L'\0'};
    return KZStringPtr(text);
}

// Empty for a type whose values have no text.
KZStringPtr ScalarText(const Field& field, TypeId type, IDS_Convert& convert)
{
    KZStringPtr text;
    switch (type) {
    case datatype::Integer: convert.IntegerToText(field.Read(vm_ObjectGetInt), text.Out()); break;
    case datatype::Long: convert.IntegerToText(field.Read(vm_ObjectGetLong), text.Out()); break;
    case datatype::UnsignedInteger: convert.IntegerToText(field.Read(vm_ObjectGetUInt), text.Out()); break;
    case datatype::Byte: convert.IntegerToText(field.Read(vm_ObjectGetByte), text.Out()); break;
    case datatype::Boolean: convert.BooleanToText(field.Read(vm_ObjectGetInt), text.Out()); break;
    case datatype::Real: convert.RealToText(field.Read(vm_ObjectGetReal), text.Out()); break;
    case datatype::UnsignedLong: return KZStringPtr(std::to_wstring(field.Read(vm_ObjectGetULong)));
    case datatype::Character: return CharacterText(field.Read(vm_ObjectGetInt));
    case datatype::String: return KZStringPtr(OrEmpty(field.Read(vm_ObjectGetString)));
    case datatype::Double:
    case datatype::Decimal:
    case datatype::LongLong:
    case datatype::Date:
    case datatype::Time:
    case datatype::DateTime:
        text.AssignText(field.Read(vm_ObjectGetString));
        if (!text && type == datatype::Double)
            convert.DoubleToText(0, text.Out());
        break;
    }
    return text;
}

std::optional<std::wstring> ElementText(const tagValueCell& cell, TypeId type)
{
    switch (type) {
    case datatype::Integer:
    case datatype::Long:
    case datatype::Boolean:
    case datatype::UnsignedInteger:
    case datatype::UnsignedLong:
    case datatype::LongLong:
    case datatype::Byte: return std::to_wstring(cell.integer);
    case datatype::Character: return CharacterText(cell.integer).ToString();
    case datatype::String: return L'"' + KZWS_SourceEscapeString(cell.isNull ? L"" : OrEmpty(cell.text)) + L'"';
    default: return std::nullopt;
    }
}

KZStringPtr ArrayText(const Field& field, TypeId elementType)
{
    int count = 0;
    RuntimeArray* array = vm_ObjectGetArray(field.session, field.instance, field.index, &count);
    std::vector<std::wstring> elements;
    for (int number = 1; array && number <= count; ++number) {
        auto text = ElementText(vm_ArrayGetElement(field.session, array, number), elementType);
        if (!text)
            return {};
        elements.push_back(std::move(*text));
    }
    return KZStringPtr(L'{' + Join(elements, L",") + L'}');
}

KZStringPtr FieldText(const Field& field, const tagVariableInfo& record, IMT_VariableQuery& variable)
{
    ComPtr<IDS_Convert> convert;
    if (FAILED(variable.QueryType(IID_PPV_ARGS(&convert))))
        return {};
    if (record.flags & variableflag::Array) {
        const bool literal = record.type.IsBuiltIn() && !(record.flags & variableflag::MultiDimensional);
        return literal ? ArrayText(field, record.type.index) : KZStringPtr();
    }
    // What is left besides the built-in types is enumerated, and converts its number to its name.
    return ScalarText(field, record.type.IsBuiltIn() ? record.type.index : datatype::Integer, *convert.Get());
}

class QuietUndo {
public:
    explicit QuietUndo(IKZ_ServiceTable* services) : m_undo(FindService<IUndoService>(services))
    {
        if (m_undo)
            m_suspension.emplace(*m_undo.Get());
    }

private:
    ComPtr<IUndoService> m_undo;
    std::optional<UndoSuspension> m_suspension;
};

void SetValue(IMT_VariableQuery* variable, IKZ_String* text)
{
    if (const auto modify = QueryAs<IMT_VariableModify>(text ? variable : nullptr))
        modify->SetFromString(text);
}

} // namespace

HRESULT CDS_TypeClass::LoadInitialValues(RuntimeObject* instance)
{
    const QuietUndo quiet(m_services.Get());
    Field field{m_session, instance, 0};
    for (const tagVariableInfo& record : RuntimeList(vm_ObjectListVariables, m_session, instance)) {
        if (IMT_VariableQuery* variable = record.name[0] == kInternalNameMark ? nullptr : FindVariable(record.name))
            SetValue(variable, FieldText(field, record, *variable));
        ++field.index;
    }
    return S_OK;
}

HRESULT CDS_TypeClass::CopyValuesFrom(IMT_TypeQuery* other)
{
    ComPtr<IEnumUnknown> variables;
    KZ_RETURN_IF_FAILED(other->EnumVariables(IID_IMT_VariableQuery, &variables));
    const QuietUndo quiet(m_services.Get());
    for (const auto& source : ItemsOf<IMT_VariableQuery>(variables.Get())) {
        KZStringPtr name, value;
        if (SUCCEEDED(source->GetName(name.Out())) && SUCCEEDED(source->GetValue(value.Out())))
            SetValue(FindVariable(name.View()), value);
    }
    return S_OK;
}

} // namespace kz
