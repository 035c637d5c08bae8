// The type descriptions of the editable session, spoken to in standard strings.
#pragma once

#include <string>
#include <vector>

#include "kz/devservices/editable_session.h"
#include "support/com_object.h"
#include "support/string_ptr.h"

namespace kz {

struct IKZ_ServiceTable;

struct PropertyValue {
    std::wstring name;
    std::wstring text;
};

using PropertyValues = std::vector<PropertyValue>;

// Of a type or a variable; empty for an array type.
template <class Description>
std::wstring NameOf(Description& description)
{
    KZStringPtr name;
    description.GetName(name.Out());
    return name.ToString();
}

// From the editable session of a painter's service table; null for no class.
ComPtr<IMT_TypeQuery> TypeOf(IKZ_ServiceTable* services, ClassHandle handle);
ClassHandle HandleOf(IMT_TypeQuery& type);
ComPtr<IMT_TypeQuery> AncestorOf(IMT_TypeQuery& type);
std::vector<ComPtr<IMT_VariableQuery>> VariablesOf(IMT_TypeQuery& type);

HRESULT RenameType(IMT_TypeQuery& type, const std::wstring& name);
void LoadValues(IMT_TypeQuery& type, RuntimeObject* instance);

// The variables that hold objects have no value, and are left out.
PropertyValues ReadValues(IMT_TypeQuery& type);
// Sets those that the type has and that differ.
void WriteValues(IMT_TypeQuery& type, const PropertyValues& values);

} // namespace kz
