/*
 * Describes one runtime class to the type model by turning the runtime's records into variable and
 * method descriptions. Variables go from LoadVariables through AddVariableRecords into
 * ListedVariable objects; methods come from CDS_LoadMethods. Each kind is kept both in a list and
 * in a map by name, which must change together. Loading waits for the first request, except in
 * Reload, and other classes are reached through the IDS_EditableSession service.
 */
#include "painters/typemodel/class_type.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/objects.h"
#include "kz/runtime/system_types.h"
#include "painters/designobjects/names.h"
#include "painters/typemodel/runtime_list.h"
#include "painters/typemodel/variable.h"

namespace kz {
namespace {

// A variable that the runtime has listed. Its attributes come from that record.
class ListedVariable : public CDS_Variable {
public:
    ListedVariable(IKZ_ServiceTable* services, CDS_TypeClass& owner, IMT_TypeQuery* type, RuntimeSession* session,
                   const tagVariableInfo& record, IKZ_String* scope, IKZ_String* value)
        : CDS_Variable(services, &owner, type, KZStringPtr(record.name), value),
          m_class(owner),
          m_session(session),
          m_record(record),
          m_scope(scope)
    {
        // A declared variable's place in the class may change; that of a system property does not.
        if (record.group != kSystemGroup && (Has(variableflag::Instance) || record.home != VariableHome::Field))
            Attributes();
    }

private:
    bool Has(uint32_t flag) const { return m_record.flags & flag; }

    void FillAttributes(IKZ_PropertySet& attributes) override
    {
        constexpr InternedName kWrite[] = {qualifier::PrivateWrite, qualifier::ProtectedWrite, qualifier::SystemWrite};
        constexpr InternedName kRead[] = {qualifier::PrivateRead, qualifier::ProtectedRead, qualifier::SystemRead};

        vm_VariableFillProperties(m_session, m_class.Handle(), &m_record, &attributes);
        // A field counts as Instance only with the Instance flag; a field without it keeps Field,
        // and Shared and Global pass through unchanged.
        const bool declared = m_scope.IsEqual(qualifier::Field) && Has(variableflag::Instance);
        attributes.Put(qualifier::ScopeQualifier, declared ? qualifier::Instance : m_scope.Get());
        if (Has(variableflag::Indirect))
            attributes.Put(qualifier::IsIndirect, qualifier::True);
        if (Has(variableflag::Constant))
            attributes.Put(qualifier::IsConstant, qualifier::True);
        attributes.Put(qualifier::IsInherited, Has(variableflag::Inherited) ? qualifier::True : qualifier::False);
        PutMemberAttributes(attributes, Name(), m_record.access);
        // Public has no entry in the tables and must be ruled out before indexing. The access
        // value less one is the index, so 1 gives PrivateWrite and 3 gives SystemWrite.
        if (m_record.writeAccess != Access::Public)
            attributes.Put(qualifier::AccessWriteModifier, kWrite[static_cast<size_t>(m_record.writeAccess) - 1]);
        if (m_record.readAccess != Access::Public)
            attributes.Put(qualifier::AccessReadModifier, kRead[static_cast<size_t>(m_record.readAccess) - 1]);
    }

    const CDS_TypeClass& m_class;
    RuntimeSession* m_session;
    // A copy, because the RuntimeList that the record came from is gone soon after
    // AddVariableRecords returns.
    tagVariableInfo m_record;
    KZStringPtr m_scope;
};

// Valid for as long as the description keeps its name.
template <class Member>
std::wstring_view NameOf(Member& member)
{
    KZStringPtr name;
    member.GetName(name.Out());
    return name.View();
}

// An array record gets a one-dimensional type with the bounds {1, 1}; its real dimensions are not
// looked at. AddVariableRecords leaves out a record for which this returns null.
ComPtr<IMT_TypeQuery> TypeOfRecord(IDS_EditableSession& types, const tagVariableInfo& record)
{
    constexpr ArrayBounds kAnyBounds{1, 1};
    ComPtr<IMT_TypeQuery> type, array;
    if (FAILED(types.GetTypeByHandle(record.type, &type)) || !(record.flags & variableflag::Array))
        return type;
    types.CreateArrayType(type.Get(), 1, &kAnyBounds, &array);
    return array;
}

} // namespace

CDS_TypeClass::CDS_TypeClass(IKZ_ServiceTable* services, RuntimeSession* session, ClassHandle handle)
    : ComExtension(services, KZStringPtr(OrEmpty(vm_ClassGetName(session, handle)))),
      m_session(session),
      m_handle(handle)
{
    // Read now: by the time of a save the class's declaration is being rewritten from them.
    Attributes();
}

void CDS_TypeClass::Reload(ClassHandle handle)
{
    // Must come first: AddVariableRecords skips names already in the map, so old variables would
    // otherwise keep those of the new class out.
    Forget();
    m_handle = handle;
    m_name = KZStringPtr(OrEmpty(vm_ClassGetName(m_session, handle)));
    LoadVariables();
    if (RuntimeObject* instance = vm_ObjectCreate(m_session, handle)) {
        LoadInitialValues(instance);
        vm_ObjectDestroy(m_session, instance);
    }
    ComPtr<IEnumUnknown> methods;
    // Called for its effect: Forget has reset m_methodsLoaded, so this loads the methods, and the
    // enumerator is dropped.
    EnumMethods(__uuidof(IMT_MethodQuery), &methods);
}

void CDS_TypeClass::Forget()
{
    // The maps go before the lists, since the variable map has raw pointers to objects that the
    // list keeps alive, and its keys are views of their names.
    m_variablesByName.clear();
    m_variables.clear();
    m_methodsByName.clear();
    m_methods.clear();
    m_variablesLoaded = m_methodsLoaded = false;
}

HRESULT CDS_TypeClass::QueryInterface(REFIID iid, void** object)
{
    return iid == IID_IDS_Convert ? QueryOptional(nullptr, iid, object, E_NOINTERFACE)
                                  : ComExtension::QueryInterface(iid, object);
}

HRESULT CDS_TypeClass::GetAncestorType(REFIID iid, void** type)
{
    return QueryClassType(m_handle ? vm_ClassGetAncestor(m_session, m_handle) : kNoClass, iid, type);
}

HRESULT CDS_TypeClass::GetParentType(REFIID iid, void** type)
{
    return QueryClassType(m_handle ? vm_ClassGetParent(m_session, m_handle) : kNoClass, iid, type);
}

HRESULT CDS_TypeClass::GetVariable(IKZ_String* name, REFIID iid, void** variable)
{
    return QueryOptional(FindVariable(TextOf(name)), iid, variable);
}

HRESULT CDS_TypeClass::EnumVariables(REFIID iid, IEnumUnknown** variables)
{
    // When the flag has been reset, inherited variables stay as the same objects and the others
    // are read afresh. FindVariable, by contrast, loads without removing anything.
    if (!m_variablesLoaded) {
        RemoveUninheritedVariables();
        LoadVariables();
    }
    return CDS_QIEnum::Create(iid, m_variables, variables);
}

HRESULT CDS_TypeClass::EnumFunctionsByName(IKZ_String* name, REFIID iid, IEnumUnknown** functions)
{
    return CDS_QIEnum::Create(iid, MethodsNamed(name, qualifier::Function), functions);
}

HRESULT CDS_TypeClass::GetEventByName(IKZ_String* name, REFIID iid, void** event)
{
    // The test is for an empty list, and m_methodsLoaded is left alone, so the first EnumMethods
    // still reads the methods again after a lookup.
    if (m_methods.empty())
        LoadMethods();
    // Functions and events share the map and names can repeat, so the whole range is searched for
    // the first event.
    const auto [first, last] = m_methodsByName.equal_range(TextOf(name));
    const auto found = std::find_if(first, last, [](const auto& entry) {
        return HasAttribute(entry.second, qualifier::RoutineType, qualifier::Event);
    });
    return QueryOptional(found == last ? nullptr : found->second, iid, event, TYPE_E_ELEMENTNOTFOUND);
}

HRESULT CDS_TypeClass::GetMethodById(uint32_t id, REFIID iid, void** method)
{
    if (m_methods.empty())
        LoadMethods();
    const auto found = std::ranges::find_if(m_methods, [id](const auto& candidate) {
        uint32_t candidateId = 0;
        return SUCCEEDED(candidate->GetMethodId(&candidateId)) && candidateId == id;
    });
    return QueryOptional(found == m_methods.end() ? nullptr : found->Get(), iid, method, DISP_E_UNKNOWNNAME);
}

HRESULT CDS_TypeClass::EnumMethods(REFIID iid, IEnumUnknown** methods)
{
    // The first call rebuilds the list, which drops methods put in with AddMethod unless
    // SetMethodsLoaded has set the flag.
    if (!std::exchange(m_methodsLoaded, true))
        LoadMethods();
    return CDS_QIEnum::Create(iid, m_methods, methods);
}

HRESULT CDS_TypeClass::SetName(IKZ_String* name)
{
    if (!name)
        return E_INVALIDARG;
    // The runtime is renamed first; if it refuses, the description and the parent's member keep
    // the old name.
    if (!vm_ClassRename(m_session, m_handle, TextOf(name).data()))
        return E_FAIL;
    // The parent's member is looked up by the old name, so this must come before m_name changes. A
    // class without a parent or such a member is renamed all the same.
    ComPtr<IMT_TypeQuery> parent;
    ComPtr<IMT_VariableModify> member;
    if (SUCCEEDED(GetParentType(IID_PPV_ARGS(&parent)))
        && SUCCEEDED(parent->GetVariable(m_name, IID_PPV_ARGS(&member))))
        member->SetName(name);
    m_name = name;
    // Sinks run last and see the new name. The comma operator drops each result and gives true, so
    // no sink ends the round.
    m_sinks.CallWhile([&](IMT_TypeCallback& sink) { return sink.OnNameChanged(this), true; });
    return S_OK;
}

HRESULT CDS_TypeClass::AddVariable(IMT_VariableQuery* variable)
{
    if (!variable)
        return E_FAIL;
    // The list takes the reference that keeps the map's raw pointer usable.
    m_variables.emplace_back(variable);
    m_variablesByName.emplace(NameOf(*variable), variable);
    return S_OK;
}

HRESULT CDS_TypeClass::RemoveVariable(IMT_VariableQuery* variable)
{
    // Matching is by pointer because names may repeat. The map entry goes before the list's
    // reference, whose release may destroy the variable.
    std::erase_if(m_variablesByName, [&](const auto& entry) { return entry.second == variable; });
    return std::erase_if(m_variables, [&](const auto& held) { return held.Get() == variable; }) ? S_OK : E_FAIL;
}

HRESULT CDS_TypeClass::AddMethod(IMT_MethodQuery* method)
{
    if (!method || NameOf(*method).empty())
        return E_FAIL;
    m_methods.emplace_back(method);
    m_methodsByName.emplace(NameOf(*method), method);
    return S_OK;
}

void CDS_TypeClass::FillAttributes(IKZ_PropertySet& attributes)
{
    vm_ClassFillProperties(m_session, m_handle, &attributes);
    const KZStringPtr yes(L"TRUE");
    const TypeId type = vm_ClassGetType(m_session, m_handle);
    if (m_handle.IsSystem())
        attributes.Put(qualifier::IsSystemType, yes);
    if (type == systype::Structure)
        attributes.Put(qualifier::IsStructure, yes);
    if (type == systype::GraphicObject)
        attributes.Put(qualifier::IsVisualType, yes);
}

HRESULT CDS_TypeClass::QueryClassType(ClassHandle handle, REFIID iid, void** type) const
{
    *type = nullptr;
    const auto types = FindService<IDS_EditableSession>(m_services.Get());
    if (!handle || !types)
        return E_FAIL;
    ComPtr<IMT_TypeQuery> found;
    KZ_RETURN_IF_FAILED(types->GetClassType(handle, &found));
    return found->QueryInterface(iid, type);
}

IMT_VariableQuery* CDS_TypeClass::FindVariable(std::wstring_view name)
{
    if (!m_variablesLoaded)
        LoadVariables();
    // Of two variables added under one name, the later one is meant.
    const auto [first, last] = m_variablesByName.equal_range(name);
    // Equal keys keep their order of insertion, so with x added twice, std::prev(last) is the
    // second x.
    return first == last ? nullptr : std::prev(last)->second;
}

void CDS_TypeClass::LoadVariables()
{
    m_variablesLoaded = true;
    // Scopes are read in order of precedence: fields, then shared variables, then globals for the
    // application class alone. A system class ends after its fields.
    AddVariableRecords(RuntimeList(vm_ClassListVariables, m_session, m_handle), qualifier::Field);
    if (m_handle.IsSystem())
        return;
    AddVariableRecords(RuntimeList(vm_ScopeListVariables, m_session, m_handle.group, true, false), qualifier::Shared);
    if (m_handle == m_session->applicationClass)
        AddVariableRecords(RuntimeList(vm_ScopeListVariables, m_session, m_handle.group, false, true),
                           qualifier::Global);
}

// A name is added only once, so an instance variable hides a shared or global one.
void CDS_TypeClass::AddVariableRecords(std::span<const tagVariableInfo> records, IKZ_String* scope)
{
    const auto types = FindService<IDS_EditableSession>(m_services.Get());
    const KZStringPtr noValue(L"");
    for (const tagVariableInfo& record : records) {
        // The map compares without case, so a shared "count" is skipped when a field "Count" is
        // there. Without the type service no record is added.
        if (!types || !record.name || m_variablesByName.contains(std::wstring_view(record.name)))
            continue;
        // The temporary pointer to the new variable lasts until AddVariable has taken its own
        // reference.
        if (const ComPtr<IMT_TypeQuery> type = TypeOfRecord(*types.Get(), record))
            AddVariable(
                MakeCom<ListedVariable>(m_services.Get(), *this, type.Get(), m_session, record, scope, noValue).Get());
    }
}

void CDS_TypeClass::RemoveUninheritedVariables()
{
    const auto isOwn = [](IMT_VariableQuery* variable) {
        return !HasAttribute(variable, qualifier::IsInherited, qualifier::True);
    };
    // The map must be pruned first: isOwn calls the variables through its raw pointers, and only
    // the list is sure to keep them alive.
    std::erase_if(m_variablesByName, [&](const auto& entry) { return isOwn(entry.second); });
    std::erase_if(m_variables, [&](const auto& variable) { return isOwn(variable.Get()); });
}

void CDS_TypeClass::LoadMethods()
{
    // Clearing first keeps a repeated load from doubling the methods.
    m_methodsByName.clear();
    m_methods.clear();
    for (const RoutineKind kind : {RoutineKind::Function, RoutineKind::Event})
        CDS_LoadMethods(m_services.Get(), this, m_session, m_handle, kind, m_methods, m_methodsByName);
}

MethodList CDS_TypeClass::MethodsNamed(IKZ_String* name, IKZ_String* routineType)
{
    if (m_methods.empty())
        LoadMethods();
    MethodList found;
    // The list is walked rather than the map, so methods of one name come in list order.
    for (const auto& method : m_methods) {
        if (EqualsNoCase(NameOf(*method.Get()), TextOf(name))
            && HasAttribute(method.Get(), qualifier::RoutineType, routineType))
            found.push_back(method);
    }
    return found;
}

} // namespace kz
