#include "painters/typemodel/editable_session.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/session.h"
#include "kz/shell/context.h"
#include "painters/designobjects/design_object.h"
#include "painters/surface/surface_context.h"
#include "painters/typemodel/class_type.h"

#include <new>

namespace kz {
namespace {

// By type code.
constexpr InternedName kBuiltInNames[datatype::Last + 1] = {
    type_name::Void,         type_name::Integer, type_name::Long,      type_name::Real,      type_name::Double,
    type_name::Decimal,      type_name::String,  type_name::Boolean,   type_name::Any,       type_name::UnsignedInteger,
    type_name::UnsignedLong, type_name::Blob,    type_name::Date,      type_name::Time,      type_name::DateTime,
    type_name::Cursor,       type_name::DbProc,  type_name::BasicType, type_name::Character, type_name::ObjHandle,
    type_name::LongLong,     type_name::Byte,
};

int g_liveSessions = 0;

ComPtr<IMT_TypeQuery> MakeBuiltInType(IKZ_ServiceTable* services, TypeId code)
{
    if (code == datatype::Void)
        return MakeCom<CDS_TypeVoid>(services).Get();
    if (code == datatype::Boolean)
        return MakeCom<CDS_TypeBoolean>(services).Get();
    return MakeCom<CDS_SimpleType>(services, kBuiltInNames[code]).Get();
}

HRESULT NoType(IMT_TypeQuery** type)
{
    return HandOut<IMT_TypeQuery, IMT_TypeQuery>(nullptr, type);
}

void RemoveFromParent(CDS_TypeClass& type)
{
    ComPtr<IMT_TypeQuery> parent;
    ComPtr<IMT_VariableQuery> member;
    if (SUCCEEDED(type.GetParentType(IID_PPV_ARGS(&parent)))
        && SUCCEEDED(parent->GetVariable(KZStringPtr(type.Name()), IID_PPV_ARGS(&member))))
        QueryAs<IMT_TypeModify>(parent)->RemoveVariable(member.Get());
}

} // namespace

CDS_EditableSession::CDS_EditableSession(IKZ_ServiceTable* services)
    : m_services(services), m_session(FindService<tagThis>(services)->session)
{
    if (g_liveSessions++ == 0) {
        CDS_InitTypeNames();
        CDS_InitQualifierNames();
        CDS_InitPropertyNames();
    }
}

HRESULT CDS_EditableSession::Create(IKZ_ServiceTable* services, IDS_EditableSession** session)
{
    if (!session)
        return E_POINTER;
    *session = new (std::nothrow) CDS_EditableSession(services);
    return *session ? S_OK : E_OUTOFMEMORY;
}

CDS_EditableSession::~CDS_EditableSession()
{
    ForgetClasses();
    m_arrayTypes.clear();
    if (--g_liveSessions == 0) {
        CDS_FreeQualifierNames();
        CDS_FreePropertyNames();
        CDS_FreeTypeNames();
    }
}

HRESULT CDS_EditableSession::GetTypeByName(IKZ_String* name, IMT_TypeQuery** type)
{
    bool isEnum = false;
    const ClassHandle handle = vm_TypeFind(m_session, TextOf(name).data(), &isEnum);
    if (!handle)
        return NoType(type);
    if (handle.IsBuiltIn())
        return GetSimpleType(handle.index, type);
    return isEnum ? GetEnumType(handle, type) : GetClassType(handle, type);
}

HRESULT CDS_EditableSession::GetTypeByHandle(ClassHandle handle, IMT_TypeQuery** type)
{
    if (!handle)
        return NoType(type);
    if (handle.IsBuiltIn())
        return GetSimpleType(handle.index, type);
    return vm_TypeIsEnum(m_session, handle) ? GetEnumType(handle, type) : GetClassType(handle, type);
}

HRESULT CDS_EditableSession::GetSimpleType(TypeId code, IMT_TypeQuery** type)
{
    if (code > datatype::Last)
        return NoType(type);
    ComPtr<IMT_TypeQuery>& cached = m_simpleTypes[SystemClassHandle(code).Pack()];
    if (!cached)
        cached = MakeBuiltInType(m_services.Get(), code);
    return cached.CopyTo(type);
}

HRESULT CDS_EditableSession::GetEnumType(ClassHandle handle, IMT_TypeQuery** type)
{
    handle = vm_TypeResolve(m_session, handle);
    if (!handle)
        return NoType(type);
    ComPtr<IMT_TypeQuery>& cached = m_simpleTypes[handle.Pack()];
    if (!cached)
        cached = MakeCom<CDS_TypeEnum>(m_services.Get(), m_session, handle).Get();
    return cached.CopyTo(type);
}

HRESULT CDS_EditableSession::GetClassType(ClassHandle handle, IMT_TypeQuery** type)
{
    handle = vm_TypeResolve(m_session, handle);
    if (!handle)
        return NoType(type);
    ComPtr<CDS_TypeClass>& cached = m_classes[handle.Pack()];
    if (!cached)
        cached = MakeCom<CDS_TypeClass>(m_services.Get(), m_session, handle);
    return HandOut(cached.Get(), type);
}

HRESULT CDS_EditableSession::CreateArrayType(IMT_TypeQuery* element, uint32_t dimensions, const ArrayBounds* bounds,
                                             IMT_TypeQuery** type)
{
    if (!type)
        return E_POINTER;
    // Array types are not shared: each is kept until the session ends.
    const ComPtr<IMT_TypeQuery> array =
        MakeCom<CDS_TypeArray>(m_services.Get(), element, std::span(bounds, dimensions));
    m_arrayTypes.push_back(array);
    return array.CopyTo(type);
}

HRESULT CDS_EditableSession::DropClassType(ClassHandle handle)
{
    const auto found = m_classes.find(handle.Pack());
    if (found == m_classes.end())
        return S_FALSE;
    if (IsUsedOnSurface(handle))
        return S_OK;
    const ComPtr<CDS_TypeClass> type = found->second;
    RemoveFromParent(*type.Get());
    m_classes.erase(handle.Pack());
    type->Forget();
    vm_ClassDelete(m_session, handle);
    return S_OK;
}

HRESULT CDS_EditableSession::RefreshTypes(ClassHandle oldClass, ClassHandle newClass)
{
    const int previousMode = vm_SessionSetMode(m_session, kSessionModeDesign);
    std::vector<ComPtr<CDS_TypeClass>> moving;
    for (const auto& [key, type] : m_classes) {
        if (type->Handle().group == oldClass.group)
            moving.push_back(type);
    }
    for (const auto& type : moving)
        m_classes.erase(type->Handle().Pack());

    // The main class is reloaded last, so that its members find the descriptions that have moved.
    ComPtr<CDS_TypeClass> main;
    for (const auto& type : moving) {
        if (type->Handle() == oldClass)
            main = type;
        const std::wstring name(type->Name());
        type->SetHandle(type.Get() == main.Get() ? newClass : vm_ClassFind(m_session, newClass.group, name.c_str()));
        const ComPtr<CDS_TypeClass> displaced =
            type->Handle() ? std::exchange(m_classes[type->Handle().Pack()], type) : type;
        if (displaced)
            displaced->Forget();
    }
    if (main)
        main->Reload(newClass);
    vm_SessionSetMode(m_session, previousMode);
    return S_OK;
}

void CDS_EditableSession::ForgetClasses()
{
    for (const auto& [key, type] : std::exchange(m_classes, {}))
        type->Forget();
}

bool CDS_EditableSession::IsUsedOnSurface(ClassHandle handle) const
{
    const SurfaceContext* surface = SurfaceOf(m_services.Get());
    return surface && std::ranges::any_of(surface->document.Controls(), [&](const CDS_Object* object) {
               return object->m_hClass && vm_ClassIsDescendant(m_session, handle, object->m_hClass);
           });
}

} // namespace kz
