#pragma once

#include "kz/devservices/view.h"
#include "support/com_object.h"

namespace kz {

// Makes the view of a view code for a painter's view service.
class CKZWS_ViewFactory : public ComObject<IVS_ViewFactory> {
public:
    explicit CKZWS_ViewFactory(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL CreateView(IVS_ViewPane* pane, HWND parent, IKZ_String* code, IVS_ViewWindow** view) override;

private:
    IKZ_ServiceTable* m_services; // not held: the painter outlives the factory's use
};

} // namespace kz
