/*
 * Presents a runtime class, identified by session and handle, through the type model's interfaces.
 * Requests for variables and methods load them on the way; the editing calls change the lists in
 * place, and SetName also renames the class in the runtime. The handle can be swapped alone with
 * SetHandle, or together with what was read from it with Reload. Sinks given to Advise hear of a
 * successful SetName.
 */
#pragma once

#include "painters/typemodel/method.h"
#include "painters/typemodel/simple_types.h"

#include <map>

namespace kz {

// A class of the runtime, with its variables and methods, which are read when first asked for.
//
// Its members hold it, and their types: the editable session breaks these cycles with Forget.
class CDS_TypeClass : public ComExtension<CDS_SimpleType, IDS_InitialValues, IMT_Notify> {
public:
    CDS_TypeClass(IKZ_ServiceTable* services, RuntimeSession* session, ClassHandle handle);

    ClassHandle Handle() const { return m_handle; }
    // Changes the handle alone; the name and the members already read stay as they are.
    void SetHandle(ClassHandle handle) { m_handle = handle; }
    // Becomes the description of that class: name, variables, initial values and methods are read again.
    void Reload(ClassHandle handle);
    // Empties the members and resets both flags but keeps the name, handle and sinks, so a later
    // request loads again.
    void Forget();

    HRESULT KZ_CALL QueryInterface(REFIID iid, void** object) override;

    HRESULT KZ_CALL GetAncestorType(REFIID iid, void** type) override;
    HRESULT KZ_CALL GetParentType(REFIID iid, void** type) override;
    HRESULT KZ_CALL GetVariable(IKZ_String* name, REFIID iid, void** variable) override;
    HRESULT KZ_CALL EnumVariables(REFIID iid, IEnumUnknown** variables) override;
    HRESULT KZ_CALL EnumFunctionsByName(IKZ_String* name, REFIID iid, IEnumUnknown** functions) override;
    HRESULT KZ_CALL GetEventByName(IKZ_String* name, REFIID iid, void** event) override;
    HRESULT KZ_CALL GetMethodById(uint32_t id, REFIID iid, void** method) override;
    HRESULT KZ_CALL EnumMethods(REFIID iid, IEnumUnknown** methods) override;

    HRESULT KZ_CALL SetName(IKZ_String* name) override;
    HRESULT KZ_CALL AddVariable(IMT_VariableQuery* variable) override;
    HRESULT KZ_CALL RemoveVariable(IMT_VariableQuery* variable) override;
    HRESULT KZ_CALL AddMethod(IMT_MethodQuery* method) override;

    HRESULT KZ_CALL LoadInitialValues(RuntimeObject* instance) override;
    HRESULT KZ_CALL CopyValuesFrom(IMT_TypeQuery* other) override;
    HRESULT KZ_CALL GetClassHandle(ClassHandle* handle) override { return Answer(handle, m_handle); }
    // FALSE makes the next EnumVariables replace all but the inherited variables; TRUE keeps the
    // present list, even an empty one, from being loaded.
    HRESULT KZ_CALL SetVariablesLoaded(BOOL loaded) override { return Answer(&m_variablesLoaded, loaded); }
    // FALSE makes the next EnumMethods rebuild the whole list, without the methods added through
    // AddMethod.
    HRESULT KZ_CALL SetMethodsLoaded(BOOL loaded) override { return Answer(&m_methodsLoaded, loaded); }

    HRESULT KZ_CALL Advise(REFIID, IUnknown* sink, Cookie* cookie) override { return m_sinks.Advise(sink, cookie); }
    HRESULT KZ_CALL Unadvise(Cookie cookie) override { return m_sinks.Unadvise(cookie); }

private:
    void FillAttributes(IKZ_PropertySet& attributes) override;
    HRESULT QueryClassType(ClassHandle handle, REFIID iid, void** type) const;
    IMT_VariableQuery* FindVariable(std::wstring_view name);
    void LoadVariables();
    void AddVariableRecords(std::span<const tagVariableInfo> records, IKZ_String* scope);
    void RemoveUninheritedVariables();
    void LoadMethods();
    MethodList MethodsNamed(IKZ_String* name, IKZ_String* routineType);

    RuntimeSession* m_session;
    ClassHandle m_handle;
    bool m_variablesLoaded = false;
    bool m_methodsLoaded = false;
    // Holds the references; m_variablesByName has raw pointers to the same objects.
    std::vector<ComPtr<IMT_VariableQuery>> m_variables;
    // A key is the text of its variable's name.
    std::multimap<std::wstring_view, IMT_VariableQuery*, LessNoCase> m_variablesByName;
    MethodList m_methods;
    MethodsByName m_methodsByName;
    SinkList<IMT_TypeCallback> m_sinks;
};

} // namespace kz
