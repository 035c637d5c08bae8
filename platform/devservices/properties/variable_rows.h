#pragma once

#include "kz/devservices/type_model.h"
#include "platform/devservices/properties/descriptor.h"

namespace kz {

// How a variable is edited: what its type implies, refined by its descriptor attribute. Nothing for a variable that
// is not listed: only the system's described properties and an ancestor's public instance variables are.
std::optional<Descriptor> DescribeVariable(IMT_VariableQuery& variable, const std::wstring& name);

} // namespace kz
