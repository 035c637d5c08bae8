#pragma once

#include "kz/runtime/scripts.h"
#include "painters/typemodel/description.h"
#include "painters/typemodel/runtime_list.h"
#include "support/text.h"

#include <map>

namespace kz {

// A function or event of a class.
class CDS_Method : public Description<IMT_MethodQuery, IMT_MethodModify, IMT_Notify> {
public:
    CDS_Method(IKZ_ServiceTable* services, IMT_TypeQuery* owner, RuntimeSession* session, ClassHandle handle,
               ScriptIndex script, const ScriptInfo& info);

    HRESULT KZ_CALL GetArguments(void*, uint32_t* count, IKZ_List** arguments, void*) override;
    HRESULT KZ_CALL QueryReturnType(REFIID iid, void** type) override;
    HRESULT KZ_CALL GetPrototypeText(IKZ_String** text) override;
    HRESULT KZ_CALL QueryOwner(REFIID iid, void** owner) override { return QueryOptional(m_owner.Get(), iid, owner); }
    HRESULT KZ_CALL GetMethodId(uint32_t* id) override { return Answer(id, m_id); }

    HRESULT KZ_CALL SetArguments(uint32_t count, IMT_VariableQuery* const* arguments, BOOL variableCount) override;
    HRESULT KZ_CALL SetReturnType(IMT_TypeQuery* type) override;
    HRESULT KZ_CALL SetMethodId(uint32_t id) override;

    HRESULT KZ_CALL Advise(REFIID, IUnknown* sink, Cookie* cookie) override { return m_sinks.Advise(sink, cookie); }
    HRESULT KZ_CALL Unadvise(Cookie cookie) override { return m_sinks.Unadvise(cookie); }

private:
    void FillAttributes(IKZ_PropertySet& attributes) override;
    ComPtr<IMT_TypeQuery> TypeNamed(const wchar_t* name) const;
    void LoadArguments();

    ComPtr<IMT_TypeQuery> m_owner;
    RuntimeSession* m_session;
    ClassHandle m_class;
    ScriptIndex m_script;
    RoutineKind m_kind;
    Access m_access;
    ComPtr<IMT_TypeQuery> m_returnType;
    KZStringPtr m_prototype;
    uint32_t m_id = kNoScript;
    std::vector<ComPtr<IMT_VariableQuery>> m_arguments;
    bool m_variableArguments = false;
    SinkList<IMT_MethodCallback> m_sinks;
};

// Fills `info` and gives the script's arguments.
RuntimeList<ArgumentInfo> ReadScript(RuntimeSession* session, ClassHandle handle, ScriptIndex script, ScriptInfo& info);
std::wstring PrototypeText(const wchar_t* name, std::span<const ArgumentInfo> arguments, const wchar_t* returnType);

using MethodList = std::vector<ComPtr<IMT_MethodQuery>>;
// A key is the text of its method's name; overloads share one.
using MethodsByName = std::multimap<std::wstring_view, IMT_MethodQuery*, LessNoCase>;

// Appends the class's own functions or events, and then those of each ancestor, to both collections.
HRESULT CDS_LoadMethods(IKZ_ServiceTable* services, IMT_TypeQuery* owner, RuntimeSession* session, ClassHandle handle,
                        RoutineKind kind, MethodList& methods, MethodsByName& methodsByName);

} // namespace kz
