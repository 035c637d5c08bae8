#include "shell/workspace/application_target.h"

#include "kz/devservices/application.h"
#include "shell/workspace/texts.h"
#include "shell/workspace/user_options.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr GUID kIconKey = MakeGuid("{14DB6021-4153-11D4-828C-00104BA05ED8}");

} // namespace

CKZ_KZTarget::CKZ_KZTarget(IKZ_ServiceTable* parent)
    : ComExtension(parent, TargetKind::Application, kIconKey, target_icon::Application)
{
}

CKZ_KZTarget::CKZ_KZTarget(IKZ_ServiceTable* parent, TargetKind kind, REFGUID iconKey, UINT iconId)
    : ComExtension(parent, kind, iconKey, iconId)
{
}

HRESULT CKZ_KZTarget::Open(const std::wstring& path, Key store, const std::wstring& application,
                           const std::wstring& library, Migration migration)
{
    KZ_RETURN_IF_FAILED(InitContext(path, std::move(store)));
    const HRESULT result = KZ_SysCreateSession(m_context, application.c_str(), MakeAbsolute(library, Folder()).c_str(),
                                               nullptr, static_cast<int>(migration), TRUE);
    if (FAILED(result)) {
        Close();
        return result;
    }

    if (std::wstring optionsPath = CQN_UserOptions::PathFor(m_path); !optionsPath.empty())
        m_userOptions = MakeCom<CQN_UserOptions>(std::move(optionsPath));
    Activate();
    return result;
}

HRESULT CKZ_KZTarget::Close()
{
    if (IQN_BpService* breakpoints = std::exchange(m_breakpoints, nullptr)) {
        breakpoints->SaveStops();
        breakpoints->Reserved2(0);
        breakpoints->Release();
    }
    m_userOptions = nullptr;
    if (m_context)
        dev_ContextEnd(m_context);
    return CKZ_Target::Close();
}

const wchar_t* CKZ_KZTarget::GetPropertiesUrl()
{
    m_propertiesUrl = Format(L"%s/%s", GetPropertySheetName(), m_page);
    return m_propertiesUrl.c_str();
}

HRESULT CKZ_KZTarget::GetApplicationName(IKZ_String** name)
{
    return m_context && m_context->appRecord ? ReturnText(m_context->appRecord->name, name) : E_FAIL;
}

HRESULT CKZ_KZTarget::GetApplicationLibrary(IKZ_String** path)
{
    return m_context && m_context->appRecord ? ReturnText(m_context->appRecord->library, path) : E_FAIL;
}

HRESULT CKZ_KZTarget::GetLibraryList(IKZ_String** paths)
{
    if (!m_context || !m_context->appRecord)
        return E_FAIL;
    const AppRecord& application = *m_context->appRecord;
    const HeapBlock<wchar_t> list(dev_LibListGet(m_context, application.library, application.name));
    return ReturnText(OrEmpty(list.get()), paths);
}

HRESULT CKZ_KZTarget::GetValue(IKZ_String* name, IKZ_String** value)
{
    return m_store ? m_store.Get()->GetText(name, value) : E_FAIL;
}

HRESULT CKZ_KZTarget::SetValue(IKZ_String* name, IKZ_String* value)
{
    KZ_RETURN_IF_FAILED(m_store.SetText(TextOf(name), TextOf(value)));
    return m_store.Flush();
}

HRESULT CKZ_KZTarget::GetBreakpointService(IQN_BpService** service)
{
    if (!m_breakpoints && m_userOptions) {
        CreateBreakpointService(m_context, m_userOptions.Get(), &m_breakpoints);
        if (m_breakpoints)
            m_breakpoints->LoadStops();
    }
    return Answer(service, m_breakpoints);
}

HRESULT CKZ_KZTarget::ReleaseBreakpointService()
{
    if (m_breakpoints && m_breakpoints->Release() == 0)
        m_breakpoints = nullptr;
    return S_OK;
}

HRESULT CKZ_KZTarget::GetUserOptions(IQN_UserOptions** options)
{
    return Answer(options, m_userOptions.Get());
}

HRESULT CKZ_KZTarget::ShowLibraryListPage()
{
    return ShowPage(L"liblist");
}

HRESULT CKZ_KZTarget::ShowPage(const wchar_t* page)
{
    const ScopedValue shown(m_page, page);
    return ShowProperties();
}

const wchar_t* CKZ_KZTarget::GetNewProjectWindow()
{
    return L"k01_application/2";
}

const wchar_t* CKZ_KZTarget::GetPropertySheetName()
{
    return L"kzt_targetproperties";
}

} // namespace kz
