#include "painters/typemodel/method.h"

#include "kz/library/prototype_text.h"
#include "kz/runtime/classes.h"
#include "painters/designobjects/names.h"
#include "painters/typemodel/runtime_list.h"
#include "painters/typemodel/variable.h"

namespace kz {

RuntimeList<ArgumentInfo> ReadScript(RuntimeSession* session, ClassHandle handle, ScriptIndex script, ScriptInfo& info)
{
    ArgumentInfo* arguments = vm_ScriptGetInfo(session, handle, script, &info);
    return {session, arguments, info.argumentCount};
}

std::wstring PrototypeText(const wchar_t* name, std::span<const ArgumentInfo> arguments, const wchar_t* returnType)
{
    const auto format = [&](wchar_t* buffer, int capacity) {
        return lib_FormatPrototype(buffer, capacity, name, static_cast<int>(arguments.size()), arguments.data(),
                                   returnType);
    };
    std::wstring text(format(nullptr, 0), L'\0');
    format(text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

CDS_Method::CDS_Method(IKZ_ServiceTable* services, IMT_TypeQuery* owner, RuntimeSession* session, ClassHandle handle,
                       ScriptIndex script, const ScriptInfo& info)
    : Description(services, KZStringPtr(info.name)),
      m_owner(owner),
      m_session(session),
      m_class(handle),
      m_script(script),
      m_kind(info.kind),
      m_access(info.access),
      m_returnType(TypeNamed(info.returnType))
{
}

namespace {

// Stands in the list where the variable argument list begins: a list holds no null item.
class EmptyArgument final : public ComObject<IUnknown> {};

} // namespace

HRESULT CDS_Method::GetArguments(void*, uint32_t* count, IKZ_List** arguments, void*)
{
    LoadArguments();
    *count = 0;
    *arguments = nullptr;
    if (m_arguments.empty())
        return S_FALSE;
    ComPtr<IKZ_List> list;
    KZ_RETURN_IF_FAILED(shr_StrListCreate(&list));
    for (const auto& argument : m_arguments) {
        ComPtr<IUnknown> entry = argument;
        if (!entry)
            entry = MakeCom<EmptyArgument>();
        KZ_RETURN_IF_FAILED(list->Add(entry.Get()));
    }
    *count = static_cast<uint32_t>(m_arguments.size());
    *arguments = list.Detach();
    return S_OK;
}

HRESULT CDS_Method::QueryReturnType(REFIID iid, void** type)
{
    return QueryOptional(m_returnType.Get(), iid, type, E_NOTIMPL);
}

HRESULT CDS_Method::GetPrototypeText(IKZ_String** text)
{
    if (!m_prototype) {
        ScriptInfo info;
        m_prototype =
            KZStringPtr(PrototypeText(m_name.Text(), ReadScript(m_session, m_class, m_script, info), nullptr));
    }
    return m_prototype.CopyTo(text);
}

HRESULT CDS_Method::SetArguments(uint32_t count, IMT_VariableQuery* const* arguments, BOOL variableCount)
{
    m_arguments.assign(arguments, arguments + count);
    m_variableArguments = variableCount;
    return S_OK;
}

HRESULT CDS_Method::SetReturnType(IMT_TypeQuery* type)
{
    m_returnType = type;
    return S_OK;
}

HRESULT CDS_Method::SetMethodId(uint32_t id)
{
    m_id = id;
    return S_OK;
}

void CDS_Method::FillAttributes(IKZ_PropertySet& attributes)
{
    attributes.Put(qualifier::RoutineType, m_kind == RoutineKind::Event ? qualifier::Event : qualifier::Function);
    PutMemberAttributes(attributes, Name(), m_access);
}

// The structures of the method's own object count too.
ComPtr<IMT_TypeQuery> CDS_Method::TypeNamed(const wchar_t* name) const
{
    ComPtr<IMT_TypeQuery> type;
    const auto types = FindService<IDS_EditableSession>(m_services.Get());
    if (types && name && FAILED(types->GetTypeByName(KZStringPtr(name), &type)))
        types->GetTypeByHandle(vm_TypeFindByName(m_session, m_class.group, name), &type);
    return type;
}

// An argument of an unknown type leaves the list as it was.
void CDS_Method::LoadArguments()
{
    ScriptInfo info;
    std::vector<ComPtr<IMT_VariableQuery>> arguments;
    bool variableArguments = false;
    for (const ArgumentInfo& record : ReadScript(m_session, m_class, m_script, info)) {
        if (record.passing == Passing::VariableList) {
            variableArguments = true;
            arguments.emplace_back();
            continue;
        }
        const ComPtr<IMT_TypeQuery> type = TypeNamed(record.typeName);
        if (!type)
            return;
        const auto argument = MakeCom<CDS_Variable>(m_services.Get(), m_owner.Get(), type.Get(),
                                                    KZStringPtr(OrEmpty(record.name)), nullptr);
        if (record.passing != Passing::Value)
            argument->Put(qualifier::ArgumentType,
                          record.passing == Passing::Reference ? qualifier::ByReference : qualifier::ReadOnly);
        arguments.emplace_back(argument.Get());
    }
    if (info.argumentCount == 0)
        return;
    std::vector<IMT_VariableQuery*> entries;
    for (const auto& argument : arguments)
        entries.push_back(argument.Get());
    SetArguments(static_cast<uint32_t>(entries.size()), entries.data(), variableArguments);
}

HRESULT CDS_LoadMethods(IKZ_ServiceTable* services, IMT_TypeQuery* owner, RuntimeSession* session, ClassHandle handle,
                        RoutineKind kind, MethodList& methods, MethodsByName& methodsByName)
{
    if (!handle)
        return E_INVALIDARG;
    const bool events = kind == RoutineKind::Event;
    const auto scripts = events ? RuntimeList(vm_ClassListEvents, session, handle)
                                : RuntimeList(vm_ClassListFunctions, session, handle, true, false);
    for (size_t index = events ? kFirstEventEntry : 0; index < scripts.size(); ++index) {
        ScriptInfo info;
        ReadScript(session, handle, scripts[index], info);
        if (info.hidden || info.inherited || !info.name || !*info.name)
            continue;
        const auto method = MakeCom<CDS_Method>(services, owner, session, handle, scripts[index], info);
        if (events && info.eventId != kNoEventId)
            method->SetMethodId(vm_ClassMapEventId(session, handle, info.eventId));
        methods.emplace_back(method.Get());
        methodsByName.emplace(method->Name(), method.Get());
    }

    ComPtr<IMT_TypeQuery> ancestor;
    if (FAILED(owner->GetAncestorType(IID_PPV_ARGS(&ancestor))))
        return S_OK;
    return CDS_LoadMethods(services, ancestor.Get(), session, vm_ClassGetAncestor(session, handle), kind, methods,
                           methodsByName);
}

} // namespace kz
