#include "host_objects.h"

#include <oleauto.h>

#include <algorithm>
#include <cwctype>

namespace embedding {
namespace {

const GUID kLibrary = {0x4a75dd25, 0x8ac2, 0x4169, {0xae, 0xa6, 0x5f, 0x5e, 0x42, 0x13, 0xb0, 0x1a}};

// The type library as the user registered it. Where the system's lookup does not read the user's classes (as under
// Wine), the registration is followed by hand.
HRESULT LoadLibraryOfUser(ITypeLib** library)
{
    if (SUCCEEDED(LoadRegTypeLib(kLibrary, 17, 0, 0, library)))
        return S_OK;
    wchar_t id[40] = {};
    StringFromGUID2(kLibrary, id, 40);
    const std::wstring key = std::wstring(L"Software\\Classes\\TypeLib\\") + id
                             + (sizeof(void*) == 8 ? L"\\17.0\\0\\win64" : L"\\17.0\\0\\win32");
    wchar_t path[MAX_PATH] = {};
    DWORD size = sizeof path;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS)
        return TYPE_E_CANTLOADLIBRARY;
    return LoadTypeLibEx(path, REGKIND_NONE, library);
}

ITypeInfo* TypeInfoOf(REFIID id)
{
    ITypeLib* library = nullptr;
    ITypeInfo* info = nullptr;
    if (SUCCEEDED(LoadLibraryOfUser(&library))) {
        library->GetTypeInfoOfGuid(id, &info);
        library->Release();
    }
    return info;
}

bool SameNoCase(const std::wstring& left, const std::wstring& right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](wchar_t a, wchar_t b) {
               return std::towlower(a) == std::towlower(b);
           });
}

HRESULT Give(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
}

} // namespace

std::wstring Text(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

std::vector<std::wstring> Strings(SAFEARRAY* array)
{
    std::vector<std::wstring> texts;
    LONG lower = 0, upper = -1;
    if (!array || FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return texts;
    for (LONG index = lower; index <= upper; ++index) {
        BSTR text = nullptr;
        SafeArrayGetElement(array, &index, &text);
        texts.push_back(Text(text));
        SysFreeString(text);
    }
    return texts;
}

SAFEARRAY* StringArray(const std::vector<std::wstring>& texts)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    for (LONG index = 0; array && index < static_cast<LONG>(texts.size()); ++index) {
        BSTR text = SysAllocString(texts[index].c_str());
        SafeArrayPutElement(array, &index, text);
        SysFreeString(text);
    }
    return array;
}

template <typename Interface>
HRESULT HostObject<Interface>::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    *object = id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(Interface) ? static_cast<Interface*>(this)
                                                                                     : OtherInterface(id);
    if (!*object)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

template <typename Interface>
HRESULT HostObject<Interface>::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

template <typename Interface>
HRESULT HostObject<Interface>::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = index == 0 ? TypeInfoOf(__uuidof(Interface)) : nullptr;
    return *info ? S_OK : DISP_E_BADINDEX;
}

template <typename Interface>
HRESULT HostObject<Interface>::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    ITypeInfo* info = TypeInfoOf(__uuidof(Interface));
    const HRESULT result = info ? DispGetIDsOfNames(info, names, count, ids) : TYPE_E_CANTLOADLIBRARY;
    if (info)
        info->Release();
    return result;
}

template <typename Interface>
HRESULT HostObject<Interface>::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                      EXCEPINFO* exception, UINT* badArgument)
{
    ITypeInfo* info = TypeInfoOf(__uuidof(Interface));
    const HRESULT status = info ? DispInvoke(static_cast<Interface*>(this), info, member, flags, parameters, result,
                                             exception, badArgument)
                                : TYPE_E_CANTLOADLIBRARY;
    if (info)
        info->Release();
    return status;
}

template class HostObject<IKZVSX_LibraryManager>;
template class HostObject<IKZVSX_RavelinManager>;
template class HostObject<IKZVSX_Window>;
template class HostObject<IKZVSX_ShellCallBack>;

// The workspace

const LibraryObject* HostLibraries::Find(BSTR name, BSTR library, BSTR type) const
{
    const auto found = std::ranges::find_if(objects, [&](const LibraryObject& each) {
        return SameNoCase(each.name, Text(name)) && SameNoCase(each.library, Text(library))
               && (Text(type).empty() || SameNoCase(each.type, Text(type)));
    });
    return found == objects.end() ? nullptr : &*found;
}

HRESULT HostLibraries::GetWorkspacePath(BSTR* path)
{
    calls.push_back(L"GetWorkspacePath");
    return workspace.empty() ? (*path = nullptr, S_FALSE) : Give(workspace, path);
}

HRESULT HostLibraries::GetTargets(SAFEARRAY** checked, SAFEARRAY** titles, SAFEARRAY** paths, SAFEARRAY** types)
{
    calls.push_back(L"GetTargets");
    if (!checked || !titles || !paths || !types)
        return E_POINTER;
    std::vector<std::wstring> marks, kinds;
    for (const std::wstring& path : targetPaths) {
        marks.push_back(path == currentTarget ? L"1" : L"0");
        kinds.push_back(L"kz");
    }
    *checked = StringArray(marks);
    *titles = StringArray(targetTitles);
    *paths = StringArray(targetPaths);
    *types = StringArray(kinds);
    return S_OK;
}

HRESULT HostLibraries::GetTargetInfo(BSTR, BSTR* appName, BSTR* appLib, SAFEARRAY** libraries)
{
    calls.push_back(L"GetTargetInfo");
    if (applicationName.empty())
        return E_FAIL;
    *appName = SysAllocString(applicationName.c_str());
    *appLib = SysAllocString(applicationLibrary.c_str());
    *libraries = StringArray(libraryList.empty() ? std::vector<std::wstring>{applicationLibrary} : libraryList);
    return S_OK;
}

HRESULT HostLibraries::GetCurrentTarget(BSTR* target)
{
    calls.push_back(L"GetCurrentTarget");
    return Give(currentTarget, target);
}

HRESULT HostLibraries::SetCurrentTarget(BSTR target)
{
    calls.push_back(L"SetCurrentTarget");
    currentTarget = Text(target);
    return S_OK;
}

HRESULT HostLibraries::GetLibraryObjects(BSTR library, BSTR type, LONG withComments, LONG, LONG, BSTR* result)
{
    calls.push_back(L"GetLibraryObjects/" + Text(type));
    std::wstring list;
    for (const LibraryObject& each : objects) {
        if (SameNoCase(each.library, Text(library))
            && (SameNoCase(Text(type), L"alltypes") || SameNoCase(each.type, Text(type))))
            list += each.name + (withComments ? L"\t" + each.comments : L"") + L"\n";
    }
    return Give(list, result);
}

HRESULT HostLibraries::CreateTarget(BSTR type, BSTR appLibrary, LONG, SAFEARRAY*, SAFEARRAY*, SAFEARRAY*)
{
    calls.push_back(L"CreateTarget");
    createdTargets.push_back(Text(type) + L"/" + Text(appLibrary));
    return S_OK;
}

HRESULT HostLibraries::CreateObject(BSTR library, BSTR name, BSTR type, SAFEARRAY*, SAFEARRAY*)
{
    calls.push_back(L"CreateObject");
    createdObjects.push_back(Text(library) + L"/" + Text(name) + L"/" + Text(type));
    return S_OK;
}

HRESULT HostLibraries::CreateWorkspace(BSTR path)
{
    calls.push_back(L"CreateWorkspace");
    workspace = Text(path);
    return S_OK;
}

HRESULT HostLibraries::CreateLibrary(BSTR, BSTR)
{
    calls.push_back(L"CreateLibrary");
    return S_OK;
}

HRESULT HostLibraries::OpenEditor(BSTR name, BSTR library, BSTR type)
{
    calls.push_back(L"OpenEditor");
    return Find(name, library, type) ? S_OK : E_FAIL;
}

HRESULT HostLibraries::OpenUntitledEditor(BSTR, BSTR)
{
    calls.push_back(L"OpenUntitledEditor");
    return S_OK;
}

HRESULT HostLibraries::GetObjectComments(BSTR name, BSTR type, BSTR library, BSTR* comments)
{
    calls.push_back(L"GetObjectComments");
    const LibraryObject* found = Find(name, library, type);
    return found ? Give(found->comments, comments) : E_FAIL;
}

HRESULT HostLibraries::GetObjectSource(BSTR name, BSTR library, BSTR type, BSTR* source)
{
    calls.push_back(L"GetObjectSource");
    const LibraryObject* found = Find(name, library, type);
    return found ? Give(found->source, source) : E_FAIL;
}

HRESULT HostLibraries::IsValidObjectName(BSTR name, LONG* valid)
{
    calls.push_back(L"IsValidObjectName");
    const std::wstring text = Text(name);
    *valid = !text.empty() && std::iswalpha(text[0])
             && std::ranges::all_of(text, [](wchar_t each) { return std::iswalnum(each) || each == L'_'; });
    return S_OK;
}

// Ravelin services

HRESULT HostRavelin::CreateSelect(BSTR* select, BSTR* arguments)
{
    // The host's query builder would run here; this one hands the SELECT back with its arguments unchanged.
    if (!select || !*select)
        return S_FALSE;
    (void)arguments;
    return S_OK;
}

HRESULT HostRavelin::ValidateNestedRV(BSTR name, LONG* valid)
{
    *valid = SysStringLen(name) > 0;
    return S_OK;
}

HRESULT HostRavelin::ModifyExpression(BSTR, BSTR syntax, BSTR expression, int, BSTR* modified)
{
    return Give(Text(syntax) + L" " + Text(expression), modified);
}

HRESULT HostRavelin::GetRVSyntax(BSTR select, BSTR style, BSTR* error, BSTR* syntax)
{
    syntaxFor = Text(select);
    *error = nullptr;
    if (syntaxFor.empty())
        return Give(L"no SELECT", error), *syntax = nullptr, E_INVALIDARG;
    return Give(L"ravelin(style=" + (Text(style).empty() ? std::wstring(L"grid") : Text(style)) + L")\ntable(select=\""
                    + syntaxFor + L"\")",
                syntax);
}

HRESULT HostRavelin::get_RetrieveOnPreview(LONG* value)
{
    *value = retrieveOnPreview;
    return S_OK;
}

HRESULT HostRavelin::put_RetrieveOnPreview(LONG value)
{
    retrieveOnPreview = value;
    return S_OK;
}

HRESULT HostRavelin::GetTargetFont(BSTR, enumRVFont which, BSTR* face, LONG* height, LONG* weight,
                                   unsigned char* italic, unsigned char* underline, unsigned char* charset,
                                   unsigned char* pitch)
{
    *face = SysAllocString(which == eColumn ? L"Tahoma" : textFace.c_str());
    *height = which == eColumn ? -8 : -10;
    *weight = which == eColumn ? 400 : 700;
    *italic = *underline = *charset = 0;
    *pitch = which == eColumn ? 0x22 : textPitch;
    return S_OK;
}

HRESULT HostRavelin::GetColors(SAFEARRAY** names, SAFEARRAY** colors)
{
    *names = StringArray({L"Black", L"White"});
    *colors = SafeArrayCreateVector(VT_I4, 0, 2);
    LONG index = 1, white = 0xFFFFFF;
    SafeArrayPutElement(*colors, &index, &white);
    return S_OK;
}

HRESULT HostRavelin::CreateRV(SAFEARRAY* names, SAFEARRAY* values, LONG)
{
    createdNames = Strings(names);
    createdValues = Strings(values);
    return createdNames.empty() ? E_INVALIDARG : S_OK;
}

// Document windows

void* HostWindow::OtherInterface(REFIID id)
{
    return id == IID_IKZVSX_SQLProvider ? static_cast<IKZVSX_SQLProvider*>(this) : nullptr;
}

HRESULT HostWindow::SetDirty(LONG value)
{
    dirty = value;
    return S_OK;
}

HRESULT HostWindow::SetStatusbarText(BSTR text, LONG)
{
    statusText = Text(text);
    return S_OK;
}

HRESULT HostWindow::Save(UINT, BSTR* document, LONG* cancelled)
{
    ++saves;
    if (document)
        *document = nullptr;
    if (cancelled)
        *cancelled = 0;
    return S_OK;
}

HRESULT HostWindow::SetStatusLineCol(int atLine, int atColumn)
{
    line = atLine;
    column = atColumn;
    return S_OK;
}

HRESULT HostWindow::GetVariables(SAFEARRAY** names)
{
    *names = StringArray(variables);
    return S_OK;
}

namespace {

SAFEARRAY* DeclaredNames(const std::vector<std::pair<std::wstring, std::wstring>>& declarations)
{
    std::vector<std::wstring> declared;
    for (const auto& declaration : declarations)
        declared.push_back(declaration.first);
    return StringArray(declared);
}

HRESULT DeclarationOf(const std::vector<std::pair<std::wstring, std::wstring>>& declarations, BSTR name, BSTR* text)
{
    *text = nullptr;
    for (const auto& [declared, declaration] : declarations) {
        if (name && declared == name) {
            *text = SysAllocString(declaration.c_str());
            return S_OK;
        }
    }
    return E_FAIL;
}

} // namespace

HRESULT HostWindow::GetCursors(SAFEARRAY** names)
{
    *names = DeclaredNames(cursors);
    return S_OK;
}

HRESULT HostWindow::GetCursorText(BSTR name, BSTR* text)
{
    return DeclarationOf(cursors, name, text);
}

HRESULT HostWindow::GetProcedures(SAFEARRAY** names)
{
    *names = DeclaredNames(procedures);
    return S_OK;
}

HRESULT HostWindow::GetProcedureText(BSTR name, BSTR* text)
{
    return DeclarationOf(procedures, name, text);
}

// The shell

HostShell::HostShell() : libraries(new HostLibraries), ravelin(new HostRavelin) {}

HostShell::~HostShell()
{
    libraries->Release();
    ravelin->Release();
}

HRESULT HostShell::InvokeSQLDlg(IKZVSX_SheetWindow*, int)
{
    ++sqlDialogs;
    return S_OK;
}

HRESULT HostShell::RefreshCommands()
{
    ++refreshes;
    return S_OK;
}

HRESULT HostShell::get_LibraryManager(IKZVSX_LibraryManager** manager)
{
    *manager = offersLibraries ? libraries : nullptr;
    if (*manager)
        libraries->AddRef();
    return S_OK;
}

HRESULT HostShell::get_RavelinManager(IKZVSX_RavelinManager** manager)
{
    ravelin->AddRef();
    *manager = ravelin;
    return S_OK;
}

HRESULT HostShell::DebugOutput(BSTR text)
{
    debugOutput.push_back(Text(text));
    return S_OK;
}

HRESULT HostShell::get_IsNexmire(LONG* value)
{
    *value = reporting;
    return S_OK;
}

HRESULT HostShell::GetSpecialPath(BSTR kind, BSTR* path, BSTR* product)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    *path = SysAllocString((std::wstring(folder) + Text(kind)).c_str());
    *product = SysAllocString(L"Embedding example");
    return S_OK;
}

HRESULT RegisterServer(const wchar_t* serverPath, bool install)
{
    const HMODULE server = LoadLibraryW(serverPath);
    if (!server)
        return HRESULT_FROM_WIN32(GetLastError());
    using Entry = HRESULT(STDAPICALLTYPE*)();
    const auto entry = reinterpret_cast<Entry>(
        reinterpret_cast<void*>(GetProcAddress(server, install ? "DllRegisterServer" : "DllUnregisterServer")));
    const HRESULT result = entry ? entry() : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    FreeLibrary(server);
    return result;
}

namespace {

std::wstring UserClassText(const std::wstring& key)
{
    wchar_t text[MAX_PATH] = {};
    DWORD size = sizeof text;
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), nullptr,
                                        RRF_RT_REG_SZ, nullptr, text, &size);
    return status == ERROR_SUCCESS ? text : L"";
}

} // namespace

HRESULT CreateRegistered(const wchar_t* progId, REFIID id, void** object)
{
    CLSID server{};
    if (SUCCEEDED(CLSIDFromProgID(progId, &server)))
        return CoCreateInstance(server, nullptr, CLSCTX_INPROC_SERVER, id, object);
    const std::wstring classText = UserClassText(std::wstring(progId) + L"\\CLSID");
    if (classText.empty() || FAILED(CLSIDFromString(classText.c_str(), &server)))
        return CO_E_CLASSSTRING;
    const std::wstring path = UserClassText(L"CLSID\\" + classText + L"\\InprocServer32");
    const HMODULE module = path.empty() ? nullptr : LoadLibraryW(path.c_str());
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto entry =
        module ? reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")))
               : nullptr;
    if (!entry)
        return REGDB_E_CLASSNOTREG;
    IClassFactory* factory = nullptr;
    HRESULT result = entry(server, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(result)) {
        result = factory->CreateInstance(nullptr, id, object);
        factory->Release();
    }
    return result;
}

} // namespace embedding
