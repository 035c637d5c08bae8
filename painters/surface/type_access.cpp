#include "painters/surface/type_access.h"

#include "support/collections.h"
#include "support/services.h"

namespace kz {

ComPtr<IMT_TypeQuery> TypeOf(IKZ_ServiceTable* services, ClassHandle handle)
{
    ComPtr<IMT_TypeQuery> type;
    if (const auto session = FindService<IDS_EditableSession>(services); session && handle)
        session->GetClassType(handle, &type);
    return type;
}

ClassHandle HandleOf(IMT_TypeQuery& type)
{
    ClassHandle handle = kNoClass;
    if (const auto values = QueryAs<IDS_InitialValues>(&type))
        values->GetClassHandle(&handle);
    return handle;
}

ComPtr<IMT_TypeQuery> AncestorOf(IMT_TypeQuery& type)
{
    ComPtr<IMT_TypeQuery> ancestor;
    type.GetAncestorType(IID_PPV_ARGS(&ancestor));
    return ancestor;
}

std::vector<ComPtr<IMT_VariableQuery>> VariablesOf(IMT_TypeQuery& type)
{
    ComPtr<IEnumUnknown> variables;
    type.EnumVariables(IID_IMT_VariableQuery, &variables);
    return ItemsOf<IMT_VariableQuery>(variables.Get());
}

HRESULT RenameType(IMT_TypeQuery& type, const std::wstring& name)
{
    const auto modify = QueryAs<IMT_TypeModify>(&type);
    return modify ? modify->SetName(KZStringPtr(name)) : E_NOINTERFACE;
}

void LoadValues(IMT_TypeQuery& type, RuntimeObject* instance)
{
    if (const auto values = QueryAs<IDS_InitialValues>(&type); values && instance)
        values->LoadInitialValues(instance);
}

PropertyValues ReadValues(IMT_TypeQuery& type)
{
    PropertyValues values;
    for (const auto& variable : VariablesOf(type)) {
        KZStringPtr text;
        if (SUCCEEDED(variable->GetValue(text.Out())))
            values.push_back({NameOf(*variable.Get()), text.ToString()});
    }
    return values;
}

void WriteValues(IMT_TypeQuery& type, const PropertyValues& values)
{
    for (const auto& [name, text] : values) {
        ComPtr<IMT_VariableQuery> variable;
        if (FAILED(type.GetVariable(KZStringPtr(name), IID_PPV_ARGS(&variable))) || !variable)
            continue;
        KZStringPtr present;
        variable->GetValue(present.Out());
        if (const auto modify = QueryAs<IMT_VariableModify>(variable); modify && present.View() != text)
            modify->SetFromString(KZStringPtr(text));
    }
}

} // namespace kz
