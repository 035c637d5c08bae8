// The type description that a form control shows in the properties view. A form control is no class of its own, so
// it offers a fixed choice of variables taken from the engine's settings of the whole control, the control's own
// type and, for a freeform control, the form window's type.
#pragma once

#include <vector>

#include "kz/devservices/type_model.h"
#include "support/com_object.h"

namespace kz {

class CDS_FormType final : public ComObject<IMT_TypeQuery> {
public:
    // `window` is given for a freeform control alone; any source may be null.
    CDS_FormType(IMT_TypeQuery* propertySet, IMT_TypeQuery* own, IMT_TypeQuery* window);

    HRESULT KZ_CALL GetName(IKZ_String** name) override;
    // E_FAIL for a name that is not offered, though a source may know it.
    HRESULT KZ_CALL GetVariable(IKZ_String* name, REFIID iid, void** variable) override;
    HRESULT KZ_CALL EnumVariables(REFIID iid, IEnumUnknown** variables) override;

private:
    // Made on the first request and kept: what is offered is settled by the sources given.
    const std::vector<ComPtr<IMT_VariableQuery>>& Variables();

    ComPtr<IMT_TypeQuery> m_window;
    ComPtr<IMT_TypeQuery> m_propertySet;
    ComPtr<IMT_TypeQuery> m_own;
    std::vector<ComPtr<IMT_VariableQuery>> m_variables;
    bool m_collected = false;
    // Nothing gives a form control a name of its own yet; without one it is called "Form".
    ComPtr<IKZ_String> m_name;
};

} // namespace kz
