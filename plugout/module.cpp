// The server module: its lock count, the class objects and the type library that the dual interfaces answer from.

#include "plugout/objects.h"
#include "plugout/resource_ids.h"
#include "support/path.h"
#include "support/text.h"

#include <atomic>
#include <memory>

namespace kz::plugout {
namespace {

std::atomic<LONG> g_locks = 0;

template <typename Interface>
void AddInterfaceInfo(ITypeLib& library, std::vector<std::pair<IID, ComPtr<ITypeInfo>>>& infos)
{
    ComPtr<ITypeInfo> info;
    if (SUCCEEDED(library.GetTypeInfoOfGuid(__uuidof(Interface), info.GetAddressOf())))
        infos.emplace_back(__uuidof(Interface), info);
}

// Read once, and kept until the module unloads.
const std::vector<std::pair<IID, ComPtr<ITypeInfo>>>& TypeInfos()
{
    static const auto infos = [] {
        std::vector<std::pair<IID, ComPtr<ITypeInfo>>> result;
        ComPtr<ITypeLib> library;
        if (FAILED(LoadTypeLibEx(ModulePath(ThisModule()).c_str(), REGKIND_NONE, library.GetAddressOf())))
            return result;
        AddInterfaceInfo<IKZVSX_PlugOut>(*library.Get(), result);
        AddInterfaceInfo<IKZVSX_SheetWindow>(*library.Get(), result);
        AddInterfaceInfo<IKZVSX_Command>(*library.Get(), result);
        AddInterfaceInfo<IKZVSX_DBProfile>(*library.Get(), result);
        AddInterfaceInfo<IKZVSX_Dialogs>(*library.Get(), result);
        AddInterfaceInfo<IKZVSX_DBAccess>(*library.Get(), result);
        return result;
    }();
    return infos;
}

class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(const ClassRow& row) : m_row(row) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = id == IID_IUnknown || id == IID_IClassFactory ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Class objects live as long as the module; their references are not counted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        return m_row.create(id, object, outer);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        lock ? LockModule() : UnlockModule();
        return S_OK;
    }

private:
    const ClassRow& m_row;
};

} // namespace

const ClassRow kClasses[6] = {
    {&CLSID_KZVSX_PlugOut, CreatePlugOut, L"KZVSX_PlugOut Class", L"KZVSX_Plugout.KZVSX_PlugOut",
     L"KZVSX_Plugout.KZVSX_PlugOut.17.0", true},
    {&CLSID_KZVSX_SheetWindow, CreateSheetWindow, L"KZVSX_SheetWindow Class", L"KZVSX_PlugOut.KZVSX_SheetWindow",
     L"KZVSX_PlugOut.KZVSX_SheetWindow.17.0", true},
    {&CLSID_KZVSX_CmdInfo, CreateCommandInfo, L"KZVSX_CmdInfo Class", L"KZVSX_PlugOut.KZVSX_CmdInfo",
     L"KZVSX_PlugOut.KZVSX_CmdInfo.17.0", true},
    {&CLSID_KZVSX_DBProfile, CreateDBProfile, L"KZVSX_DBProfile Class", L"KZVSX_PlugOut.KZVSX_DBProfile",
     L"KZVSX_PlugOut.KZVSX_DBProfile.17.0", true},
    {&CLSID_KZVSX_Dialogs, CreateDialogs, L"KZVSX_Dialogs Class", L"KZVSX_PlugOut.KZVSX_Dialogs",
     L"KZVSX_PlugOut.KZVSX_Dialogs.17.0", false},
    {&CLSID_KZVSX_DBAccess, CreateDBAccess, L"KZVSX_DBAccess Class", L"KZVSX_PlugOut.KZVSX_DBAccess",
     L"KZVSX_PlugOut.KZVSX_DBAccess.17.0", true},
};

void LockModule()
{
    ++g_locks;
}

void UnlockModule()
{
    --g_locks;
}

LONG ModuleLocks()
{
    return g_locks;
}

ITypeInfo* InterfaceTypeInfo(REFIID id)
{
    for (const auto& [each, info] : TypeInfos()) {
        if (each == id)
            return info.Get();
    }
    return nullptr;
}

SAFEARRAY* NewStringArray(const std::vector<std::wstring>& texts)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    for (LONG index = 0; array && index < static_cast<LONG>(texts.size()); ++index) {
        const Bstr text(texts[index]);
        SafeArrayPutElement(array, &index, text.Get());
    }
    return array;
}

SAFEARRAY* NewLongArray(const std::vector<LONG>& numbers)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(numbers.size()));
    for (LONG index = 0; array && index < static_cast<LONG>(numbers.size()); ++index) {
        LONG number = numbers[index];
        SafeArrayPutElement(array, &index, &number);
    }
    return array;
}

namespace {

template <typename Element, VARTYPE kType>
std::vector<Element> ElementsOf(SAFEARRAY* array, auto convert)
{
    std::vector<Element> elements;
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    LONG upper = -1;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) || type != kType
        || FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return elements;
    for (LONG index = lower; index <= upper; ++index)
        elements.push_back(convert(array, index));
    return elements;
}

} // namespace

std::vector<std::wstring> StringsOf(SAFEARRAY* array)
{
    return ElementsOf<std::wstring, VT_BSTR>(array, [](SAFEARRAY* each, LONG index) {
        Bstr text;
        SafeArrayGetElement(each, &index, text.Out());
        return text.Text();
    });
}

std::vector<LONG> LongsOf(SAFEARRAY* array)
{
    return ElementsOf<LONG, VT_I4>(array, [](SAFEARRAY* each, LONG index) {
        LONG number = 0;
        SafeArrayGetElement(each, &index, &number);
        return number;
    });
}

HRESULT ReportError(HRESULT status, REFIID id, UINT textId)
{
    return ReportError(status, id, LoadText(textId));
}

HRESULT ReportError(HRESULT status, REFIID id, const std::wstring& text)
{
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.GetAddressOf())))
        return status;
    create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
    create->SetGUID(id);
    create->SetSource(const_cast<LPOLESTR>(LoadText(text::ServerName).c_str()));
    if (const auto info = QueryAs<IErrorInfo>(create))
        SetErrorInfo(0, info.Get());
    return status;
}

} // namespace kz::plugout

using namespace kz::plugout;

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID id, REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    static ClassFactory* s_factories[std::size(kClasses)] = {};
    for (size_t index = 0; index < std::size(kClasses); ++index) {
        if (*kClasses[index].id != id)
            continue;
        if (!s_factories[index])
            s_factories[index] = new ClassFactory(kClasses[index]);
        return s_factories[index]->QueryInterface(interfaceId, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return ModuleLocks() == 0 ? S_OK : S_FALSE;
}
