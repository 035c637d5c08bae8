// Registration for the user, the server's life, and what a connection registers and undoes.

#include "kz/shell/context.h"
#include "kz/shell/service_ids.h"
#include "support/encoding.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "tests/plugout/plugout_fixture.h"

namespace kz::test {
namespace {

// Drives the in-process COM server from the client's side: its registry keys, exported entry
// points, embedded resources, type library, and the object that the fixture holds as m_server. The
// registration and the server's count of live objects outlast a single call, so the order of steps
// matters. A test that unregisters must register again before it ends, and one that expects the
// server to be unloadable must first drop its references, m_server included. Calls that need a
// session come after Connect, and one test makes them without it to see the refusal.
const wchar_t* const kWrittenKeys[] = {
    L"KZVSX_Plugout.KZVSX_PlugOut",
    L"KZVSX_Plugout.KZVSX_PlugOut.17.0",
    L"KZVSX_PlugOut.KZVSX_DBAccess.17.0",
    L"CLSID\\{46AB7576-80DE-46ED-9F87-E6F298BF4E42}\\InprocServer32",
    L"CLSID\\{95AE4A68-5FF4-4839-AAAF-0FF4494A8E63}",
    L"AppID\\{4BBB82DE-B6E5-4860-ADA6-AD7EA5F9DB8D}",
    L"TypeLib\\{4A75DD25-8AC2-4169-AEA6-5F5E4213B01A}\\17.0",
    L"Interface\\{458D0A9D-038B-430A-B6F2-4D1A5FC09BCA}",
};

// Opens the key below the user's own classes instead of the merged HKEY_CLASSES_ROOT view, so a
// registration for the whole machine cannot satisfy a check here.
Key UserClass(const std::wstring& name)
{
    return Key::Registry(HKEY_CURRENT_USER, L"Software\\Classes\\" + name, KEY_READ);
}

using CanUnload = HRESULT(STDAPICALLTYPE*)();

// Asks the module that is already loaded, as COM does before it frees a library. A missing export
// gives E_FAIL, which matches neither the S_OK nor the S_FALSE that the tests expect.
HRESULT CanUnloadNow()
{
    const auto entry =
        reinterpret_cast<CanUnload>(reinterpret_cast<void*>(GetProcAddress(LoadedServer(), "DllCanUnloadNow")));
    return entry ? entry() : E_FAIL;
}

using Server = PlugOutHost;

TEST_F(Server, RegistersForTheUserAndUnregistersEverythingItWrote)
{
    // Registered by the suite; a second registration leaves one set of keys.
    ASSERT_EQ(embedding::RegisterServer(ServerPath().c_str(), true), S_OK);
    for (const wchar_t* key : kWrittenKeys)
        EXPECT_TRUE(UserClass(key)) << key;
    const Key server = UserClass(L"CLSID\\{46AB7576-80DE-46ED-9F87-E6F298BF4E42}\\InprocServer32");
    // Compared as paths, so another spelling of the same file still matches; a missing value
    // becomes an empty path and fails the check.
    EXPECT_TRUE(IsSamePath(server.Text(L"").value_or(L""), ServerPath()));
    EXPECT_EQ(server.Text(L"ThreadingModel"), L"Apartment");
    EXPECT_EQ(UserClass(L"KZVSX_Plugout.KZVSX_PlugOut\\CurVer").Text(L""), L"KZVSX_Plugout.KZVSX_PlugOut.17.0");
    // The dialogs' class names no application.
    EXPECT_FALSE(UserClass(L"CLSID\\{95AE4A68-5FF4-4839-AAAF-0FF4494A8E63}").Text(L"AppID"));
    EXPECT_EQ(UserClass(L"CLSID\\{355055FA-D9AD-490F-BFCE-D9B4AD444B7E}").Text(L"AppID"),
              L"{4BBB82DE-B6E5-4860-ADA6-AD7EA5F9DB8D}");

    EXPECT_EQ(UserClass(L"AppID\\KZVSX_PlugOut.DLL").Text(L"AppID"), L"{4BBB82DE-B6E5-4860-ADA6-AD7EA5F9DB8D}");
    EXPECT_EQ(UserClass(L"AppID\\{4BBB82DE-B6E5-4860-ADA6-AD7EA5F9DB8D}").Text(L""), L"KZVSX_PlugOut");
    EXPECT_EQ(UserClass(L"CLSID\\{DFCC28F3-D5A3-4686-BFED-AF26EE66053D}").Text(L""), L"KZVSX_CmdInfo Class");
    EXPECT_TRUE(UserClass(L"CLSID\\{DFCC28F3-D5A3-4686-BFED-AF26EE66053D}\\Programmable"));

    ASSERT_EQ(embedding::RegisterServer(ServerPath().c_str(), false), S_OK);
    for (const wchar_t* key : kWrittenKeys)
        EXPECT_FALSE(UserClass(key)) << key;
    EXPECT_FALSE(UserClass(L"AppID\\KZVSX_PlugOut.DLL"));
    // Other programs keep their classes under these two roots, so unregistering may remove only
    // the server's own subkeys.
    EXPECT_TRUE(UserClass(L"CLSID")) << "the roots stay";
    EXPECT_TRUE(UserClass(L"AppID")) << "the roots stay";
    ComPtr<IKZVSX_PlugOut> unregistered;
    // With the keys gone, activation by name has to fail; which error comes back is left open.
    EXPECT_NE(embedding::CreateRegistered(L"KZVSX_Plugout.KZVSX_PlugOut", IID_IKZVSX_PlugOut,
                                          reinterpret_cast<void**>(unregistered.GetAddressOf())),
              S_OK);
    // Puts the registration back, because the suite makes it once and other tests count on finding
    // it.
    ASSERT_EQ(embedding::RegisterServer(ServerPath().c_str(), true), S_OK);
}

// The keys come from registry scripts that the server carries: the application identifier's and one per class, the
// command class's in two languages.
TEST_F(Server, CarriesItsRegistryScripts)
{
    std::vector<int> ids;
    // The callback captures nothing, so that it converts to the plain function pointer the API
    // takes; the vector travels through the LONG_PTR argument instead.
    EnumResourceNamesW(
        LoadedServer(), L"REGISTRY",
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
            // A resource name is either a small integer or a pointer to text. Only integers are
            // collected, since casting a pointer to int would give a meaningless number.
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<int>*>(found)->push_back(
                    static_cast<int>(reinterpret_cast<UINT_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    // The whole list is compared, so a script that is added, dropped or renumbered in the server
    // has to be changed here too.
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 105, 107, 112, 113}));
    int languages = 0;
    EnumResourceLanguagesW(
        LoadedServer(), L"REGISTRY", MAKEINTRESOURCEW(105),
        [](HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR count) {
            ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    EXPECT_EQ(languages, 2);
}

TEST_F(Server, ConnectsGivesItsKeyAndUnloadsOnceEverythingIsReleased)
{
    Connect();
    BSTR key = nullptr;
    ASSERT_EQ(m_server->GetRegistryKey(&key), S_OK);
    EXPECT_EQ(embedding::Text(key), L"Software\\Orlwick\\Korvane\\17.0");
    SysFreeString(key);

    tagThis* context = KZ_GetKzThis();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->InMode(mode::PlugOut));
    EXPECT_TRUE(FindService<IKZVSX_ShellCallBack>(context->services));
    EXPECT_TRUE(FindService<IKZVSX_LibraryManager>(context->services));
    EXPECT_TRUE(FindService<IKZVSX_RavelinManager>(context->services));
    EXPECT_TRUE(FindService<IKZVSX_Dialogs>(context->services));
    EXPECT_TRUE(FindService<IKZVSX_DBAccess>(context->services));
    // A second Connect keeps the first connection.
    EXPECT_EQ(m_server->Connect(m_shell.Get(), Handle(m_top)), S_OK);
    EXPECT_EQ(KZ_GetKzThis(), context);

    ComPtr<IKZVSX_DBAccess> access;
    ASSERT_EQ(m_server->GetDBAccess(access.GetAddressOf()), S_OK);
    // Two objects are alive here, the server object and the catalog object. Disconnect ends the
    // session below but releases neither, so the answer stays S_FALSE until both pointers are
    // cleared.
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
    ASSERT_EQ(m_server->Disconnect(), S_OK);
    EXPECT_EQ(KZ_GetKzThis(), nullptr);
    EXPECT_EQ(CanUnloadNow(), S_FALSE) << "the host still holds the catalog object";
    access = nullptr;
    m_server = nullptr;
    EXPECT_EQ(CanUnloadNow(), S_OK);
}

// An object that holds one of the server's objects as its part, as a host's wrapper would.
class Outer final : public IUnknown {
public:
    // Answers only for IUnknown, which gives the pair a single identity, and passes every other
    // interface on to the part.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(id, object) : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Reaching zero drops the part but does not delete this object, which lives on the test's
    // stack.
    ULONG STDMETHODCALLTYPE Release() override
    {
        if (--references == 0)
            inner = nullptr;
        return references;
    }

    ULONG references = 1;
    // The part's own IUnknown, which does not delegate to the outer object. Holding it controls
    // the part's lifetime without adding to the references above.
    ComPtr<IUnknown> inner;
};

TEST_F(Server, EveryClassCanBeAPartOfAnotherObject)
{
    // The fixture's object would keep the server in use and spoil the S_OK expected at the end of
    // each round.
    m_server = nullptr;
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto entry =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(LoadedServer(), "DllGetClassObject")));
    ASSERT_NE(entry, nullptr);
    const struct {
        CLSID id;
        IID face;
    } classes[] = {
        {CLSID_KZVSX_PlugOut, IID_IKZVSX_PlugOut}, {CLSID_KZVSX_SheetWindow, IID_IKZVSX_SheetWindow},
        {CLSID_KZVSX_CmdInfo, IID_IKZVSX_Command}, {CLSID_KZVSX_DBProfile, IID_IKZVSX_DBProfile},
        {CLSID_KZVSX_Dialogs, IID_IKZVSX_Dialogs}, {CLSID_KZVSX_DBAccess, IID_IKZVSX_DBAccess},
    };
    for (const auto& row : classes) {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(entry(row.id, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
        Outer outer;
        ComPtr<IUnknown> refused;
        // Under aggregation COM lets a creator ask only for IUnknown, because that is the pointer
        // through which it owns the part. Asking for the class's own interface must therefore be
        // refused.
        EXPECT_EQ(factory->CreateInstance(&outer, row.face, reinterpret_cast<void**>(refused.GetAddressOf())),
                  CLASS_E_NOAGGREGATION);
        ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(outer.inner.GetAddressOf())),
                  S_OK);
        EXPECT_EQ(CanUnloadNow(), S_FALSE);
        // The part's interface answers for the outer object: its identity and its references.
        ComPtr<IDispatch> face;
        // One IDispatch pointer serves for every row, since each of these interfaces derives from
        // IDispatch.
        ASSERT_EQ(outer.QueryInterface(row.face, reinterpret_cast<void**>(face.GetAddressOf())), S_OK);
        // One reference from construction and one for the interface just handed out, which the
        // part counted on the outer object.
        EXPECT_EQ(outer.references, 2u);
        ComPtr<IUnknown> identity;
        ASSERT_EQ(face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf())), S_OK);
        EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
        UINT count = 0;
        EXPECT_EQ(face->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        // Both pointers count on the outer object, so they go first: the count falls from 3 to 1,
        // and the Release below takes it to 0 and drops the part.
        identity = nullptr;
        face = nullptr;
        outer.Release();
        // The factory is still held at this point, so S_OK also shows that a held class factory
        // does not keep the server loaded.
        EXPECT_EQ(CanUnloadNow(), S_OK) << "the part goes with the outer object";
    }
}

// A property's put entry carries no parameter name in the type library: a client reads only the member's name.
TEST_F(Server, APutOnlyPropertyHasAnUnnamedParameter)
{
    ComPtr<ITypeLib> library;
    // REGKIND_NONE loads the library without registering it, so the keys that other tests check
    // stay untouched.
    ASSERT_EQ(LoadTypeLibEx(ServerPath().c_str(), REGKIND_NONE, library.GetAddressOf()), S_OK);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IKZVSX_SheetWindow, info.GetAddressOf()), S_OK);
    BSTR names[3] = {};
    UINT count = 0;
    // GetNames puts the member's own name first and its parameters after it, so a count of 1 means
    // that no parameter is named.
    ASSERT_EQ(info->GetNames(7, names, 3, &count), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(embedding::Text(names[0]), L"VSWindow");
    SysFreeString(names[0]);
    ASSERT_EQ(info->GetNames(3, names, 3, &count), S_OK);
    EXPECT_EQ(count, 3u) << "a method names its parameters";
    for (UINT index = 0; index < count; ++index)
        SysFreeString(names[index]);
}

// A command's Init takes the sheet's instance as an untyped pointer with no direction, as the host declares it.
TEST_F(Server, ACommandsInitTakesTheInstanceAsAnUntypedPointer)
{
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLibEx(ServerPath().c_str(), REGKIND_NONE, library.GetAddressOf()), S_OK);
    ComPtr<ITypeInfo> dispatch, info;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IKZVSX_Command, dispatch.GetAddressOf()), S_OK);
    // Described as every other interface of the library: dual, automation, dispatchable.
    ComPtr<ITypeInfo> other;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IKZVSX_SheetWindow, other.GetAddressOf()), S_OK);
    TYPEATTR* described = nullptr;
    TYPEATTR* otherDescribed = nullptr;
    ASSERT_EQ(dispatch->GetTypeAttr(&described), S_OK);
    ASSERT_EQ(other->GetTypeAttr(&otherDescribed), S_OK);
    EXPECT_EQ(described->wTypeFlags, otherDescribed->wTypeFlags);
    EXPECT_NE(described->wTypeFlags & TYPEFLAG_FDUAL, 0);
    // The dispatch view of a dual interface also lists inherited functions: three from IUnknown
    // and four from IDispatch, which with the six members makes 13.
    EXPECT_EQ(described->cFuncs, 7 + 6) << "IDispatch's seven and the six members";
    other->ReleaseTypeAttr(otherDescribed);
    dispatch->ReleaseTypeAttr(described);
    // The interface half of the dual interface carries the parameters as declared.
    HREFTYPE half = 0;
    // Index -1 asks a dual interface's dispatch description for its other half, the one laid out
    // as a vtable interface.
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &half), S_OK);
    ASSERT_EQ(dispatch->GetRefTypeInfo(half, info.GetAddressOf()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    const WORD functions = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);
    FUNCDESC* function = nullptr;
    // Each description belongs to the type information and must be given back to it. The loop
    // releases those that do not match and keeps the match, which is released at the end of the
    // test.
    for (WORD index = 0; index < functions && !function; ++index) {
        FUNCDESC* candidate = nullptr;
        ASSERT_EQ(info->GetFuncDesc(index, &candidate), S_OK);
        if (candidate->memid == 1)
            function = candidate;
        else
            info->ReleaseFuncDesc(candidate);
    }
    ASSERT_NE(function, nullptr);
    // Stops the test before parameter 1 is read from an array that might be shorter.
    ASSERT_EQ(function->cParams, 5);
    const ELEMDESC& instance = function->lprgelemdescParam[1];
    std::wstring declared = L"?";
    // Finds the name of a user-defined type only so that the failure message below can show what
    // was declared in place of a pointer.
    if (instance.tdesc.vt == VT_USERDEFINED) {
        ComPtr<ITypeInfo> named;
        BSTR name = nullptr;
        if (SUCCEEDED(info->GetRefTypeInfo(instance.tdesc.hreftype, named.GetAddressOf()))
            && SUCCEEDED(named->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)))
            declared = embedding::Text(name);
        SysFreeString(name);
    }
    // lptdesc is meaningful only for a pointer type, so the kind is settled before it is followed.
    ASSERT_EQ(instance.tdesc.vt, VT_PTR) << "the type " << instance.tdesc.vt << " " << ToUtf8(declared);
    ASSERT_NE(instance.tdesc.lptdesc, nullptr);
    EXPECT_EQ(instance.tdesc.lptdesc->vt, VT_VOID);
    for (SHORT index = 0; index < function->cParams; ++index)
        EXPECT_EQ(function->lprgelemdescParam[index].paramdesc.wParamFlags, PARAMFLAG_NONE) << index;
    info->ReleaseFuncDesc(function);
}

TEST_F(Server, MembersThatNeedAConnectionSayUnexpectedBeforeIt)
{
    ComPtr<IKZVSX_SheetWindow> sheet;
    BSTR url = SysAllocString(L"window://?action=new");
    EXPECT_EQ(m_server->OpenWindow(Handle(m_document), url, sheet.GetAddressOf()), E_UNEXPECTED);
    SysFreeString(url);
    EXPECT_EQ(m_server->Exec(1), E_UNEXPECTED);
    // Starts at -1 so that the 0 expected below can only have been written by the failing call.
    int connection = -1;
    EXPECT_EQ(m_server->GetDBConnection(&connection), E_UNEXPECTED);
    EXPECT_EQ(connection, 0);
    // There is still no connection here, so E_INVALIDARG shows that the null argument is noticed
    // ahead of the missing session.
    EXPECT_EQ(m_server->GetDBConnection(nullptr), E_INVALIDARG);
}

TEST_F(Server, AutomationClientsReachTheMembersByName)
{
    Connect();
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(m_server.As(&dispatch), S_OK);
    LPOLESTR name = const_cast<LPOLESTR>(L"GetRegistryKey");
    DISPID id = 0;
    // Late binding in two steps, as a script client does it: the name gives the identifier 13, and
    // Invoke calls by that number.
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 13);
    DISPPARAMS none{};
    VARIANT result;
    VariantInit(&result);
    // The caller passes no arguments, since the member's output string comes back as the call's
    // result. The variant then owns that string, and VariantClear frees it.
    ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(embedding::Text(result.bstrVal), L"Software\\Orlwick\\Korvane\\17.0");
    VariantClear(&result);
}

} // namespace
} // namespace kz::test
