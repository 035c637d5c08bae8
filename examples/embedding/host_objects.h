#pragma once

// What an environment that embeds Korvane implements: its shell, its document windows, its workspace and its
// Ravelin services. Each object keeps what the server asked of it, so that a host (or a test) can see it.

#include <kzvsx_plugout.h>

#include <string>
#include <utility>
#include <vector>

namespace embedding {

// IUnknown and IDispatch for one of the host's interfaces, through the registered type library.
template <typename Interface>
class HostObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;

protected:
    HostObject() = default;
    virtual ~HostObject() = default;
    // A further interface of the same object, or null.
    virtual void* OtherInterface(REFIID) { return nullptr; }

private:
    ULONG m_references = 1;
};

// The host's workspace: a list of targets and the library objects that it shows.
struct LibraryObject {
    std::wstring library;
    std::wstring name;
    std::wstring type;
    std::wstring source;
    std::wstring comments;
};

class HostLibraries final : public HostObject<IKZVSX_LibraryManager> {
public:
    std::wstring workspace;
    std::vector<std::wstring> targetTitles, targetPaths;
    std::wstring currentTarget;
    // The current target's application and its library search list.
    std::wstring applicationName, applicationLibrary;
    std::vector<std::wstring> libraryList;
    std::vector<LibraryObject> objects;
    std::vector<std::wstring> createdObjects; // "library/name/type" of each CreateObject
    std::vector<std::wstring> createdTargets; // the type and application library of each CreateTarget
    std::vector<std::wstring> calls;          // the names of the members called

    HRESULT STDMETHODCALLTYPE GetWorkspacePath(BSTR* path) override;
    HRESULT STDMETHODCALLTYPE GetTargets(SAFEARRAY** checked, SAFEARRAY** titles, SAFEARRAY** paths,
                                         SAFEARRAY** types) override;
    HRESULT STDMETHODCALLTYPE GetTargetInfo(BSTR target, BSTR* appName, BSTR* appLib, SAFEARRAY** libraries) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTarget(BSTR* target) override;
    HRESULT STDMETHODCALLTYPE SetCurrentTarget(BSTR target) override;
    HRESULT STDMETHODCALLTYPE GetLibraryObjects(BSTR library, BSTR type, LONG comments, LONG spaces, LONG projectType,
                                                BSTR* objects) override;
    HRESULT STDMETHODCALLTYPE CreateTarget(BSTR type, BSTR appLibrary, LONG add, SAFEARRAY* keywords, SAFEARRAY* values,
                                           SAFEARRAY* libraries) override;
    HRESULT STDMETHODCALLTYPE CreateObject(BSTR library, BSTR name, BSTR type, SAFEARRAY* keywords,
                                           SAFEARRAY* values) override;
    HRESULT STDMETHODCALLTYPE CreateWorkspace(BSTR path) override;
    HRESULT STDMETHODCALLTYPE CreateLibrary(BSTR path, BSTR description) override;
    HRESULT STDMETHODCALLTYPE OpenEditor(BSTR name, BSTR library, BSTR type) override;
    HRESULT STDMETHODCALLTYPE OpenUntitledEditor(BSTR type, BSTR className) override;
    HRESULT STDMETHODCALLTYPE GetTargetAssemblies(BSTR, LONG, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**,
                                                  SAFEARRAY**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetAssemblyNamespaces(BSTR, SAFEARRAY**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetObjectComments(BSTR name, BSTR type, BSTR library, BSTR* comments) override;
    HRESULT STDMETHODCALLTYPE GetObjectSource(BSTR name, BSTR library, BSTR type, BSTR* source) override;
    HRESULT STDMETHODCALLTYPE GetTargetNamespaces(BSTR, SAFEARRAY**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Get3rdpartyControls(BSTR, SAFEARRAY**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Create3rdpartyProxy(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAssemblyInterfaces(BSTR, SAFEARRAY**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsAncestor(BSTR, BSTR, BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsNested(BSTR, BSTR, BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAssemblyObjects(BSTR, BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsValidObjectName(BSTR name, LONG* valid) override;
    HRESULT STDMETHODCALLTYPE GetTargetWSAssemblies(BSTR, SAFEARRAY**, SAFEARRAY**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetForms(BSTR, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE IsStyleLibrary(BSTR, BSTR, LONG*) override { return E_NOTIMPL; }

private:
    const LibraryObject* Find(BSTR name, BSTR library, BSTR type) const;
};

// The host's Ravelin services: it builds objects from syntax that the server generates.
class HostRavelin final : public HostObject<IKZVSX_RavelinManager> {
public:
    std::wstring syntaxFor;                 // the SELECT of the last GetRVSyntax
    std::vector<std::wstring> createdNames; // the names and values of the last CreateRV
    std::vector<std::wstring> createdValues;
    LONG retrieveOnPreview = 0;
    // The face and pitch byte of the target's text and label font.
    std::wstring textFace = L"Arial";
    unsigned char textPitch = 0x22;

    HRESULT STDMETHODCALLTYPE CreateSelect(BSTR* select, BSTR* arguments) override;
    HRESULT STDMETHODCALLTYPE GetRVColumns(BSTR, SAFEARRAY**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ValidateNestedRV(BSTR name, LONG* valid) override;
    HRESULT STDMETHODCALLTYPE ModifyExpression(BSTR, BSTR syntax, BSTR expression, int level, BSTR* modified) override;
    HRESULT STDMETHODCALLTYPE GetRVSyntax(BSTR select, BSTR style, BSTR* error, BSTR* syntax) override;
    HRESULT STDMETHODCALLTYPE get_RetrieveOnPreview(LONG* value) override;
    HRESULT STDMETHODCALLTYPE put_RetrieveOnPreview(LONG value) override;
    HRESULT STDMETHODCALLTYPE GetTargetFont(BSTR, enumRVFont which, BSTR* face, LONG* height, LONG* weight,
                                            unsigned char* italic, unsigned char* underline, unsigned char* charset,
                                            unsigned char* pitch) override;
    HRESULT STDMETHODCALLTYPE GetColors(SAFEARRAY** names, SAFEARRAY** colors) override;
    HRESULT STDMETHODCALLTYPE CreateRV(SAFEARRAY* names, SAFEARRAY* values, LONG openInPainter) override;
};

// One document window of the host, with the SQL it can offer a painter.
class HostWindow final : public HostObject<IKZVSX_Window>, public IKZVSX_SQLProvider {
public:
    LONG dirty = 0;
    std::wstring statusText;
    int line = 0, column = 0;
    int saves = 0;
    std::vector<std::wstring> variables{L"ls_name", L"ll_count"};
    // The cursors that the document's script declares, each with its declaration.
    std::vector<std::pair<std::wstring, std::wstring>> cursors;
    // The procedure variables that it declares, each with its declaration.
    std::vector<std::pair<std::wstring, std::wstring>> procedures;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        return HostObject::QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return HostObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return HostObject::Release(); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return HostObject::GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return HostObject::GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return HostObject::GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override
    {
        return HostObject::Invoke(member, id, locale, flags, parameters, result, exception, badArgument);
    }

    HRESULT STDMETHODCALLTYPE SetDirty(LONG value) override;
    HRESULT STDMETHODCALLTYPE SetStatusbarText(BSTR text, LONG) override;
    HRESULT STDMETHODCALLTYPE Save(UINT, BSTR* document, LONG* cancelled) override;
    HRESULT STDMETHODCALLTYPE ProgressStart() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ProgressUpdate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ProgressFinish() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusLineCol(int atLine, int atColumn) override;

    HRESULT STDMETHODCALLTYPE GetVariables(SAFEARRAY** names) override;
    HRESULT STDMETHODCALLTYPE GetCursors(SAFEARRAY** names) override;
    HRESULT STDMETHODCALLTYPE GetCursorText(BSTR, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE GetProcedures(SAFEARRAY** names) override;
    HRESULT STDMETHODCALLTYPE GetProcedureText(BSTR, BSTR* text) override;

private:
    void* OtherInterface(REFIID id) override;
};

// The host's shell, handed to Connect.
class HostShell final : public HostObject<IKZVSX_ShellCallBack> {
public:
    HostShell();

    LONG reporting = 0;
    bool offersLibraries = true; // a host without a workspace gives no library manager
    int refreshes = 0;
    int sqlDialogs = 0;
    std::vector<std::wstring> debugOutput;
    HostLibraries* libraries; // the shell's own, referenced
    HostRavelin* ravelin;

    HRESULT STDMETHODCALLTYPE InvokeSQLDlg(IKZVSX_SheetWindow* sheet, int window) override;
    HRESULT STDMETHODCALLTYPE RefreshCommands() override;
    HRESULT STDMETHODCALLTYPE get_LibraryManager(IKZVSX_LibraryManager** manager) override;
    HRESULT STDMETHODCALLTYPE get_RavelinManager(IKZVSX_RavelinManager** manager) override;
    HRESULT STDMETHODCALLTYPE DBConnected(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DebugOutput(BSTR text) override;
    HRESULT STDMETHODCALLTYPE Monitor(BSTR, BSTR, LONG, LONG, LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_IsNexmire(LONG* value) override;
    HRESULT STDMETHODCALLTYPE GetSpecialPath(BSTR kind, BSTR* path, BSTR* product) override;
    HRESULT STDMETHODCALLTYPE ContextHelp(BSTR, int) override { return S_OK; }

private:
    ~HostShell() override;
};

// The server's registration, done as an installer of the host would: by the server file's own entry points.
HRESULT RegisterServer(const wchar_t* serverPath, bool install);

// Creates an object by its ProgID from the user's registration. Where the system's class lookup does not read the
// user's classes (as under Wine), the registration is followed by hand: ProgID, class, in-process server.
HRESULT CreateRegistered(const wchar_t* progId, REFIID id, void** object);

// Owns a system string.
class Bstr {
public:
    explicit Bstr(const wchar_t* text = nullptr) : m_text(text ? SysAllocString(text) : nullptr) {}
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return m_text; }
    BSTR* Out()
    {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    // For an argument that is read and then written.
    BSTR* InOut() { return &m_text; }

private:
    BSTR m_text;
};

std::vector<std::wstring> Strings(SAFEARRAY* array);
SAFEARRAY* StringArray(const std::vector<std::wstring>& texts);
std::wstring Text(BSTR text);

} // namespace embedding
