#pragma once

#include "kz/devservices/type_model.h"
#include "painters/framework/extra_props.h"

namespace kz {

// Gives a placed non-visual object its Name row in the properties view.
class CKZWS_NVOExtraProps : public CKZWS_ExtraProps {
public:
    explicit CKZWS_NVOExtraProps(SurfaceContext& surface);

    void AddNameProperty(PropertiesViewRecord& record);
    void RefreshName() const;

    HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem* item) override;
    HRESULT KZ_CALL PropertyDialog(IKZ_PropertyItem*, BOOL, IKZ_String**) override { return S_OK; }

private:
    void Rename(const std::wstring& name);
    // The text that says why the name cannot be given, or 0.
    TextId ValidateName(const std::wstring& name) const;

    SurfaceContext& m_surface;
    ComPtr<IMT_TypeQuery> m_object;
    ComPtr<IKZ_PropertyItem> m_nameRow;
};

std::wstring NameOfType(IMT_TypeQuery& type);
ClassHandle HandleOfType(IMT_TypeQuery& type);

} // namespace kz
