#pragma once

#include "kz/devservices/type_model.h"
#include "painters/surface/surface_context.h"
#include "support/com_object.h"

namespace kz {

struct IKZWS_NVOList : IUnknown {};
KZ_INTERFACE_ID(IKZWS_NVOList, "E45545E0-68F6-11D2-90F1-00104BA076F2")

// The non-visual objects placed on the painted object. Each is an instance variable whose class is declared
// inside the painted object and marked with a descriptor; the list holds the descriptions of those classes.
class CKZWS_NVOList : public ComObject<IKZWS_NVOList> {
public:
    using Objects = std::vector<ComPtr<IMT_TypeQuery>>;

    explicit CKZWS_NVOList(SurfaceContext& surface) : m_surface(surface) {}

    // Fills the list from the opened object.
    void Attach(ClassHandle ownerClass, IMT_TypeQuery* ownerType, RuntimeObject* instance,
                RuntimeObject* ancestorInstance);
    // Lets go of every description, when the surface closes.
    void Detach();

    // Declares a new object in the owner, without adding it to the list. Null when there is no such class.
    ComPtr<IMT_TypeQuery> CreateObject(const std::wstring& name, const std::wstring& className, ClassHandle owner);

    // Position 0 appends.
    void Insert(IMT_TypeQuery* object, size_t position = 0);
    void Remove(IMT_TypeQuery* object);

    size_t GetCount() const { return m_objects.size(); }
    Objects Enumerate() const { return m_objects; }
    // Null past the end.
    IMT_TypeQuery* At(size_t index) const { return index < m_objects.size() ? m_objects[index].Get() : nullptr; }
    HRESULT QueryOwner(REFIID iid, void** owner) const;

    // These append a line or two for each object that is not inherited.
    void WriteForwardDecls(std::wstring& out, const std::wstring& ownerName) const;
    void WriteInstanceDecls(std::wstring& out) const;
    void WriteCreateLines(std::wstring& out) const;
    void WriteDestroyLines(std::wstring& out) const;

    // Hands the runtime the declaration and the create and destroy events of each object.
    void WriteTypes(const std::wstring& ownerName) const;

private:
    std::vector<std::wstring> OwnNames() const;
    void WriteType(IMT_TypeQuery& object, const std::wstring& ownerName) const;

    SurfaceContext& m_surface;
    ComPtr<IMT_TypeQuery> m_owner;
    Objects m_objects;
};

// The painter registers the list in its service table, under the id of IKZWS_NVOList.
ComPtr<CKZWS_NVOList> KZWS_NVOListCreate(SurfaceContext& surface);

CKZWS_NVOList& NonVisualObjects(const SurfaceContext& surface);

} // namespace kz
