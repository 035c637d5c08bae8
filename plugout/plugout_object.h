#pragma once

// The object that the host creates first: it starts the shell inside the host, lends it the host's interfaces,
// opens painters as sheets for the host's document windows, and serves profiles, connections and library data.

#include "kz/devservices/idle.h"
#include "kz/devservices/selection.h"
#include "plugout/automation.h"

namespace kz {
struct tagThis;
}

#include <utility>
#include <vector>

namespace kz::plugout {

class PlugOut final : public Automation<IKZVSX_PlugOut>,
                      public ISupportErrorInfo,
                      public IKZ_Subscriber,
                      public IKZ_IdleRequest {
public:
    PlugOut() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        return Automation::QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Automation::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Automation::Release(); }

    // Connection, windows and commands
    HRESULT STDMETHODCALLTYPE Connect(IKZVSX_ShellCallBack* callback, int topWindow) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE OpenWindow(int parentWindow, BSTR url, IKZVSX_SheetWindow** window) override;
    HRESULT STDMETHODCALLTYPE RunWizard(int parentWindow, BSTR name, int* rc) override;
    HRESULT STDMETHODCALLTYPE Exec(ULONG command) override;

    // Profiles, connections and library data
    HRESULT STDMETHODCALLTYPE GetDBProfile(IKZVSX_DBProfile** profile) override;
    HRESULT STDMETHODCALLTYPE CreateURL(SAFEARRAY* names, SAFEARRAY* values, BSTR* url) override;
    HRESULT STDMETHODCALLTYPE GetRVProperties(BSTR objectType, SAFEARRAY** properties) override;
    HRESULT STDMETHODCALLTYPE GetDialogs(IKZVSX_Dialogs** dialogs) override;
    HRESULT STDMETHODCALLTYPE UpdateLibList(BSTR libraries) override;
    HRESULT STDMETHODCALLTYPE GetDBConnection(int* connection) override;
    HRESULT STDMETHODCALLTYPE CreateDBConnection(BSTR profileName) override;
    HRESULT STDMETHODCALLTYPE GetRegistryKey(BSTR* key) override;
    HRESULT STDMETHODCALLTYPE GetKZLObjectSource(BSTR library, BSTR entry, BSTR* source) override;
    HRESULT STDMETHODCALLTYPE GetDBAccess(IKZVSX_DBAccess** access) override;
    HRESULT STDMETHODCALLTYPE GetDBProfiles(BSTR* profiles) override;
    HRESULT STDMETHODCALLTYPE GetDBProfileByName(BSTR profileName, IKZVSX_DBProfile** profile) override;

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID id) override
    {
        return id == IID_IKZVSX_PlugOut ? S_OK : S_FALSE;
    }
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    HRESULT KZ_CALL OnIdle(UINT count) override;

private:
    ~PlugOut() override;
    void* OtherInterface(REFIID id) override;

    // What a connection made; also what a failed one leaves to undo.
    void TearDown();
    void RegisterServices(IKZVSX_ShellCallBack* callback);
    // The application of the host's current target, when the host names one.
    void OpenHostApplication();
    // Tells the host, through the thread's error information, why nothing opened; answers `result`.
    HRESULT ReportOpenFailure(HRESULT result, BSTR url) const;
    // Frees the blocks of sheets whose windows are gone; with `all`, ends the others' windows first.
    void ReleaseSecondaries(bool all);
    HRESULT OpenInSecondary(HWND parent, BSTR url, IKZVSX_SheetWindow** window);

    tagThis* m_context = nullptr;
    ComPtr<IKZVSX_ShellCallBack> m_callback;
    bool m_connected = false;
    HWND m_frame = nullptr;
    std::vector<std::pair<tagThis*, HWND>> m_secondaries;
    // The application and library that the host's current target named at Connect.
    std::pair<std::wstring, std::wstring> m_hostApplication;
};

// Messages of the host's thread that the hooks watch.
void InstallHooks(IKZ_IdleService* idle);
void RemoveHooks();
// Set when a message that may change command states went by; the idle pass tells the host once.
bool TakeRefreshRequest();
void ClearRefreshRequest();

// Whether an editing key down or up in a window of that class goes to the window rather than to the host's commands.
bool RoutesEditingKey(UINT key, bool control, bool shift, bool alt, const wchar_t* windowClass);

} // namespace kz::plugout
