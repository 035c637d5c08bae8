#pragma once

#include "kz/devservices/editable_session.h"
#include "support/services.h"

#include <unordered_map>
#include <vector>

namespace kz {

class CDS_TypeClass;

// Makes and keeps a painter's type descriptions. The interned names exist for as long as any session does.
class CDS_EditableSession : public ComObject<IDS_EditableSession> {
public:
    explicit CDS_EditableSession(IKZ_ServiceTable* services);
    ~CDS_EditableSession() override;

    // E_OUTOFMEMORY, with a null session, when it cannot be made.
    static HRESULT Create(IKZ_ServiceTable* services, IDS_EditableSession** session);

    HRESULT KZ_CALL GetTypeByName(IKZ_String* name, IMT_TypeQuery** type) override;
    HRESULT KZ_CALL GetTypeByHandle(ClassHandle handle, IMT_TypeQuery** type) override;
    HRESULT KZ_CALL GetSimpleType(TypeId code, IMT_TypeQuery** type) override;
    HRESULT KZ_CALL GetEnumType(ClassHandle handle, IMT_TypeQuery** type) override;
    HRESULT KZ_CALL GetClassType(ClassHandle handle, IMT_TypeQuery** type) override;
    HRESULT KZ_CALL CreateArrayType(IMT_TypeQuery* element, uint32_t dimensions, const ArrayBounds* bounds,
                                    IMT_TypeQuery** type) override;
    HRESULT KZ_CALL DropClassType(ClassHandle handle) override;
    HRESULT KZ_CALL RefreshTypes(ClassHandle oldClass, ClassHandle newClass) override;

    // Forgets every class, when the painter turns to another object.
    void ForgetClasses();

private:
    bool IsUsedOnSurface(ClassHandle handle) const;

    ComPtr<IKZ_ServiceTable> m_services;
    RuntimeSession* m_session;
    // By packed handle.
    std::unordered_map<uint32_t, ComPtr<IMT_TypeQuery>> m_simpleTypes;
    std::unordered_map<uint32_t, ComPtr<CDS_TypeClass>> m_classes;
    std::vector<ComPtr<IMT_TypeQuery>> m_arrayTypes;
};

} // namespace kz
