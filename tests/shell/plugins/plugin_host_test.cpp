// The shell's plug-in host with the real host server and the sample plug-in, both registered as a user would.

#include "kz/plugins/generic.h"
#include "kz/plugins/host.h"
#include "kz/runtime/commands.h"
#include "kz/shell/context.h"
#include "kz/shell/dotnet_attach.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "shell/plugins/resource.h"
#include "support/collections.h"
#include "support/key.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/untyped_dispatch.h"
#include "tests/shell/plugins/sample_plugin.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace kz {
namespace {

constexpr wchar_t kSampleClass[] = L"{5C3E8A71-2B94-4D06-9F1A-7E6B0C4D2A58}";
constexpr wchar_t kProduct[] = L"Software\\Orlwick\\Korvane\\17.0";

std::wstring BuildFile(const wchar_t* folder, const wchar_t* name)
{
    return JoinPath(JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), folder), name);
}

HRESULT CallRegistration(const std::wstring& path, const char* entry)
{
    const HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return HRESULT_FROM_WIN32(GetLastError());
    using Function = HRESULT(__stdcall*)();
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
    const HRESULT result = function ? function() : E_NOINTERFACE;
    FreeLibrary(module);
    return result;
}

std::wstring Description(IKZPPluginCommands* plugin)
{
    BSTR text = nullptr;
    plugin->GetDescription(&text);
    std::wstring description = text ? text : L"";
    SysFreeString(text);
    return description;
}

// A context block as the shell makes one, with only its service table.
struct Context final : tagThis {
    HRESULT KZ_CALL QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
};

class PluginHost : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CallRegistration(BuildFile(L"bin", L"kzphost170.dll"), "DllRegisterServer"), S_OK);
        ASSERT_EQ(CallRegistration(m_sample, "DllRegisterServer"), S_OK);
        // Each test starts as a user's first start does, with the user plug-ins then switched on.
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kProduct) + L"\\kzplugins").c_str());
        test::EnableUserPlugins();
        ASSERT_EQ(shr_ServiceTableCreate(&m_services), S_OK);
        m_services->Register(service::UserKey, Key::Registry(HKEY_CURRENT_USER, kProduct, KEY_ALL_ACCESS).Get());
        m_services->Register(service::UserKeyReadOnly, Key::Registry(HKEY_CURRENT_USER, kProduct, KEY_READ).Get());
        m_services->Register(service::MachineKeyReadOnly, Key::Registry(HKEY_LOCAL_MACHINE, kProduct, KEY_READ).Get());
        m_context.services = m_services.Get();
    }

    void TearDown() override
    {
        KZ_ReleaseGenericServices(m_services.Get());
        KZ_ReleasePluginServices(m_services.Get());
        m_services->RevokeAll();
    }

    ComPtr<IKZPPluginCommands> Sample()
    {
        CLSID id = {};
        CLSIDFromString(kSampleClass, &id);
        ComPtr<IKZPPluginCommands> plugin;
        KZ_GetPluginService(m_services.Get(), id, __uuidof(IKZPPluginCommands),
                            reinterpret_cast<void**>(plugin.GetAddressOf()));
        return plugin;
    }

    const std::wstring m_sample = BuildFile(L"examples", L"kzsample_plugin.dll");
    ComPtr<IKZ_ServiceTable> m_services;
    Context m_context;
};

TEST_F(PluginHost, LoadsThePluginByItsRegisteredPathAndRunsItsCommandLinks)
{
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    auto plugin = Sample();
    ASSERT_TRUE(plugin);
    EXPECT_NE(GetModuleHandleW(m_sample.c_str()), nullptr);
    const HMODULE host = GetModuleHandleW(BuildFile(L"bin", L"kzphost170.dll").c_str());
    ASSERT_NE(host, nullptr);
    EXPECT_NE(GetProcAddress(host, "_IKZPGetServiceProvider@4"), nullptr) << "the entry that the shell looks up";

    const std::wstring link = std::wstring(L"plugin://?srvcid=") + kSampleClass + L"&cmdid=12";
    EXPECT_EQ(KZ_HyperlinkCommand(&m_context, KZStringPtr(link)), S_OK);
    EXPECT_EQ(Description(plugin.Get()), L"1 commands run; the last 12 from \"" + link + L"\"");

    // Text that is no link runs nothing, and says so by doing nothing.
    EXPECT_EQ(KZ_HyperlinkCommand(&m_context, KZStringPtr(L"")), S_OK);
    const std::wstring unknown = L"plugin://?srvcid={00000000-1111-2222-3333-444444444444}&cmdid=3";
    EXPECT_TRUE(FAILED(KZ_HyperlinkCommand(&m_context, KZStringPtr(unknown))));
    EXPECT_EQ(Description(plugin.Get()).substr(0, 15), L"1 commands run;");

    plugin.Reset();
    // The sample's table of tools goes first, as at the shell's end: until then it keeps the sample loaded.
    EXPECT_TRUE(FindService<IUnknown>(m_services.Get(), generic::ServiceTable));
    EXPECT_EQ(KZ_ReleaseGenericServices(m_services.Get()), S_OK);
    EXPECT_EQ(KZ_ReleasePluginServices(m_services.Get()), S_OK);
    EXPECT_EQ(GetModuleHandleW(m_sample.c_str()), nullptr);
    EXPECT_FALSE(FindService<IUnknown>(m_services.Get(), plugin::ServiceContainer));
    EXPECT_FALSE(FindService<IUnknown>(m_services.Get(), plugin::Registry));
}

TEST_F(PluginHost, AnUnknownClassLeavesTheOutPointerAlone)
{
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    void* untouched = &m_context;
    EXPECT_TRUE(FAILED(KZ_GetPluginService(m_services.Get(), CLSID_NULL, IID_IUnknown, &untouched)));
    EXPECT_EQ(untouched, &m_context);
}

TEST_F(PluginHost, RefusesAServerNamedWithoutItsFullPath)
{
    // The plug-in's file sits in the current folder, where a search by name would find it.
    const std::wstring folder = FolderOf(m_sample);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    Key::Registry(HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\CLSID\\") + kSampleClass + L"\\InprocServer32",
                  KEY_ALL_ACCESS)
        .SetText(L"", L"kzsample_plugin.dll");
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    EXPECT_FALSE(Sample());
    EXPECT_EQ(GetModuleHandleW(L"kzsample_plugin.dll"), nullptr);
}

TEST_F(PluginHost, WithoutAHostNothingIsRegistered)
{
    ASSERT_EQ(CallRegistration(BuildFile(L"bin", L"kzphost170.dll"), "DllUnregisterServer"), S_OK);
    EXPECT_EQ(KZ_LoadPluginHost(m_services.Get()), E_FAIL);
    EXPECT_FALSE(FindService<IUnknown>(m_services.Get(), plugin::Registry));
    EXPECT_FALSE(Sample());
}

// A registration that names no file loads nothing; a host file without the provider entry gives the plug-in registry
// and service all the same, but no container, so no plug-in service is found.
TEST_F(PluginHost, AHostWithoutItsEntryKeepsTheRegistryAndAnEmptyRegistrationNothing)
{
    const Key registration = Key::Registry(
        HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\CLSID\\") + plugin::kHostClass + L"\\InprocServer32",
        KEY_ALL_ACCESS);
    wchar_t system[MAX_PATH] = L"";
    GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_EQ(registration.SetText(L"", JoinPath(system, L"version.dll")), S_OK);
    EXPECT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    EXPECT_TRUE(FindService<IUnknown>(m_services.Get(), plugin::Registry));
    EXPECT_TRUE(FindService<IUnknown>(m_services.Get(), plugin::Service));
    EXPECT_FALSE(FindService<IUnknown>(m_services.Get(), plugin::ServiceContainer));
    EXPECT_FALSE(Sample());
    KZ_ReleasePluginServices(m_services.Get());
    EXPECT_FALSE(FindService<IUnknown>(m_services.Get(), plugin::Registry));

    ASSERT_EQ(registration.SetText(L"", L""), S_OK);
    EXPECT_EQ(KZ_LoadPluginHost(m_services.Get()), E_FAIL);
    EXPECT_FALSE(FindService<IUnknown>(m_services.Get(), plugin::Registry));
    EXPECT_FALSE(FindService<IUnknown>(m_services.Get(), plugin::Service));
}

TEST_F(PluginHost, TheRegistryReadsRegistrationsAndKeepsTheUsersState)
{
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    const auto registry = FindService<IKZPPluginRegistry>(m_services.Get(), plugin::Registry);
    ASSERT_TRUE(registry);

    std::vector<std::wstring> names;
    BSTR name = nullptr;
    for (long index = 0; SUCCEEDED(registry->EnumServices(index, &name)); ++index) {
        names.emplace_back(name);
        SysFreeString(std::exchange(name, nullptr));
    }
    ASSERT_NE(std::ranges::find(names, L"KZSample.Plugin"), names.end());

    const auto bstr = [](const wchar_t* text) {
        return std::unique_ptr<OLECHAR, decltype(&SysFreeString)>(SysAllocString(text), SysFreeString);
    };
    const auto service = bstr(L"KZSample.Plugin");
    BSTR text = nullptr;
    ASSERT_EQ(registry->GetServiceText(service.get(), bstr(L"SRVCID").get(), &text), S_OK);
    EXPECT_STREQ(text, kSampleClass);
    SysFreeString(text);

    const auto user = bstr(plugin::kUserPluginsKey);
    const auto state = bstr(plugin::kStateValue);
    long number = -1;
    ASSERT_EQ(registry->GetUserNumber(user.get(), state.get(), &number), S_OK);
    EXPECT_EQ(number, 1);
    ASSERT_EQ(registry->SetUserNumber(user.get(), state.get(), 0), S_OK);
    ASSERT_EQ(registry->GetUserNumber(user.get(), state.get(), &number), S_OK);
    EXPECT_EQ(number, 0);
    ASSERT_EQ(registry->SetUserNumber(user.get(), state.get(), 1), S_OK);
    ASSERT_EQ(registry->GetUserNumber(user.get(), state.get(), &number), S_OK);
    EXPECT_EQ(number, 1);
    // The user's keys of the plug-ins are opened to be written, not made.
    EXPECT_EQ(registry->SetUserNumber(bstr(L"NoSuchPlugin").get(), state.get(), 1),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(registry->SetUserText(bstr(L"NoSuchPlugin").get(), state.get(), bstr(L"x").get()),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // A text is no number.
    ASSERT_EQ(registry->SetUserText(user.get(), bstr(L"Note").get(), bstr(L"x").get()), S_OK);
    EXPECT_TRUE(FAILED(registry->GetUserNumber(user.get(), bstr(L"Note").get(), &number)));
    // A service that is not registered fails as the registry does.
    EXPECT_EQ(registry->GetServiceText(bstr(L"NoSuchPlugin").get(), bstr(L"Type").get(), &text),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(registry->GetUserNumber(bstr(L"NoSuchPlugin").get(), state.get(), &number),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

// The registry keeps the keys that it found when it was made: a plug-in registered on a machine that had none when
// the IDE started is found by the registry of the next start.
TEST_F(PluginHost, APluginRegisteredOnAMachineThatHadNoneWaitsForTheNextStart)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(kProduct) + L"\\kzplugins").c_str());
    const auto services = [&] {
        const auto registry = FindService<IKZPPluginRegistry>(m_services.Get(), plugin::Registry);
        std::vector<std::wstring> names;
        BSTR name = nullptr;
        HRESULT result = S_OK;
        for (long index = 0; registry && SUCCEEDED(result = registry->EnumServices(index, &name)); ++index) {
            names.emplace_back(name);
            SysFreeString(std::exchange(name, nullptr));
        }
        return std::make_pair(names, result);
    };
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    EXPECT_EQ(services(), std::make_pair(std::vector<std::wstring>{}, E_FAIL));
    ASSERT_EQ(CallRegistration(m_sample, "DllRegisterServer"), S_OK);
    EXPECT_EQ(services(), std::make_pair(std::vector<std::wstring>{}, E_FAIL)) << "not while this registry lives";

    KZ_ReleaseGenericServices(m_services.Get());
    KZ_ReleasePluginServices(m_services.Get());
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    const std::vector<std::wstring> found = services().first;
    EXPECT_NE(std::ranges::find(found, L"KZSample.Plugin"), found.end());
}

} // namespace
} // namespace kz

namespace kz {
namespace {

std::wstring ItemText(HMENU menu, int position)
{
    wchar_t text[128] = L"";
    GetMenuStringW(menu, position, text, static_cast<int>(std::size(text)), MF_BYPOSITION);
    return text;
}

TEST_F(PluginHost, TheSamplesMenuAndButtonRunItsCommandThroughEveryReload)
{
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    const auto service = FindService<IKZPPluginService>(m_services.Get(), plugin::Service);
    ASSERT_TRUE(service);

    UINT firstId = 0;
    for (int reload = 0; reload <= 4; ++reload) {
        if (reload > 0) {
            service->Unload();
            ASSERT_EQ(service->BuildMenus(), S_OK);
            ASSERT_EQ(service->LoadToolbars(), S_OK);
        }
        const HMENU* menus = nullptr;
        ASSERT_EQ(service->GetMenus(&menus), S_OK);
        ASSERT_NE(menus[0], nullptr) << "reload " << reload;
        EXPECT_EQ(menus[1], nullptr);
        ASSERT_EQ(GetMenuItemCount(menus[0]), 1);
        EXPECT_EQ(ItemText(menus[0], 0), L"Sa&mple");
        const HMENU popup = GetSubMenu(menus[0], 0);
        ASSERT_EQ(GetMenuItemCount(popup), 8);
        EXPECT_EQ(ItemText(popup, 0), L"Say &Hello");
        EXPECT_EQ(GetMenuItemID(popup, 1), cmd::Separator);
        // The toolbars are loaded first, and each of their commands takes two ids; the menu's commands follow, one
        // id each, the greeting's too although its button has one already. The three slots stay free for the next
        // reload, and every command keeps its id across reloads.
        const UINT hello = GetMenuItemID(popup, 0);
        EXPECT_EQ(hello, cmd::FirstPlugin + 6);
        EXPECT_EQ(GetMenuItemID(popup, 2), cmd::FirstPlugin + 7);
        if (reload == 0)
            firstId = hello;
        const WORD* toolbar = nullptr;
        ASSERT_EQ(service->GetToolbar(0, &toolbar), S_OK);
        ASSERT_NE(toolbar, nullptr) << "reload " << reload;
        EXPECT_EQ(toolbar[0], 4);
        EXPECT_EQ(toolbar[1], cmd::FirstPlugin);
        EXPECT_EQ(toolbar[2], cmd::FirstPlugin + 2);
        EXPECT_EQ(toolbar[3], cmd::FirstPlugin + 4);
        const WORD button = toolbar[1];
        ASSERT_EQ(service->GetToolbar(1, &toolbar), S_OK);
        EXPECT_EQ(toolbar, nullptr);

        // The menu item and the button run the same command of the plug-in.
        ASSERT_EQ(service->HandleMessage(WM_COMMAND, hello, 0), S_OK);
        ASSERT_EQ(service->HandleMessage(WM_COMMAND, button, 0), S_OK);
        EXPECT_EQ(Description(Sample().Get()),
                  std::to_wstring(2 * (reload + 1)) + L" commands run; the last 1 from \"service\"");
    }
    EXPECT_EQ(service->HandleMessage(WM_COMMAND, cmd::LastOwnerControl, 0), E_FAIL);

    // Tooltips lose the mnemonic; the status line shows the description; a command of no plug-in leaves the text.
    wchar_t text[512];
    service->HandleMessage(msg::OwnerControlText, MAKEWPARAM(firstId, 1), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Say Hello");
    service->HandleMessage(msg::OwnerControlText, MAKEWPARAM(firstId, 0), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Greets the user from the sample plug-in");
    wcscpy(text, L"kept");
    EXPECT_EQ(service->HandleMessage(msg::OwnerControlText, MAKEWPARAM(cmd::LastOwnerControl, 1),
                                     reinterpret_cast<LPARAM>(text)),
              S_OK);
    EXPECT_STREQ(text, L"kept");
    // The greetings are a drop-down list, as the plug-in gives no style; a command without a list is no control.
    const WORD* toolbar = nullptr;
    service->GetToolbar(0, &toolbar);
    KZPToolbarControl control;
    memset(&control, 0xAB, sizeof control);
    service->HandleMessage(msg::OwnerControlSize, toolbar[3], reinterpret_cast<LPARAM>(&control));
    EXPECT_EQ(control.kind, toolbar_control::ComboBox);
    EXPECT_EQ(control.command, toolbar[3]);
    EXPECT_STREQ(control.className, L"combobox");
    EXPECT_EQ(control.style, 0x10200003u);
    EXPECT_EQ(control.width, 150);
    EXPECT_EQ(control.height, 120);
    EXPECT_EQ(std::ranges::count(control.reserved, 0), std::ssize(control.reserved));
    memset(&control, 0xAB, sizeof control);
    service->HandleMessage(msg::OwnerControlSize, firstId, reinterpret_cast<LPARAM>(&control));
    EXPECT_EQ(control.kind, 0);
    EXPECT_EQ(control.command, firstId);
    EXPECT_EQ(control.className, nullptr);
    EXPECT_EQ(control.width, 0);
    memset(&control, 0xAB, sizeof control);
    service->HandleMessage(msg::OwnerControlSize, cmd::LastOwnerControl, reinterpret_cast<LPARAM>(&control));
    EXPECT_EQ(control.kind, 0) << "a command of no plug-in";
    EXPECT_EQ(control.command, 0);
    EXPECT_EQ(control.className, nullptr);
    EXPECT_EQ(control.style, 0u);

    HBITMAP picture = nullptr;
    service->HandleMessage(msg::OwnerControlBitmap, toolbar[1], reinterpret_cast<LPARAM>(&picture));
    BITMAP bitmap{};
    ASSERT_TRUE(picture && GetObjectW(picture, sizeof bitmap, &bitmap));
    EXPECT_EQ(bitmap.bmWidth, 16);
    DeleteObject(picture);
}

// A user's first start leaves the user plug-ins off, and so does the choice 0; the choice 1, written into the key
// that the first start made, turns them on.
TEST_F(PluginHost, DisabledUserPluginsOfferNothing)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kProduct) + L"\\kzplugins").c_str());
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    const auto registry = FindService<IKZPPluginRegistry>(m_services.Get(), plugin::Registry);
    const auto service = FindService<IKZPPluginService>(m_services.Get(), plugin::Service);
    ASSERT_TRUE(registry && service);
    const Key user = Key::Registry(HKEY_CURRENT_USER, std::wstring(kProduct) + L"\\kzplugins\\Draftholm", KEY_READ);
    ASSERT_TRUE(user) << "the first start makes the key of the user's choice";
    EXPECT_EQ(user.Int(L"State"), std::nullopt) << "and leaves the choice to the user";

    const auto offered = [&] {
        const HMENU* menus = nullptr;
        service->GetMenus(&menus);
        const WORD unset[1] = {};
        const WORD* toolbar = unset;
        service->GetToolbar(0, &toolbar);
        return std::make_pair(menus[0] != nullptr, toolbar != nullptr);
    };
    EXPECT_EQ(offered(), std::make_pair(false, false)) << "a first start";
    BSTR key = SysAllocString(plugin::kUserPluginsKey), state = SysAllocString(plugin::kStateValue);
    for (const long choice : {0L, 1L, 0L}) {
        ASSERT_EQ(registry->SetUserNumber(key, state, choice), S_OK);
        service->Unload();
        service->BuildMenus();
        service->LoadToolbars();
        EXPECT_EQ(offered(), std::make_pair(choice != 0, choice != 0)) << choice;
    }
    SysFreeString(key);
    SysFreeString(state);
}

// A user plug-in whose class id does not parse is passed over; the menus and toolbars still come from the others, and
// the conversion that failed last is the answer. The registry and the service answer under the ids that key them.
TEST_F(PluginHost, APluginWhoseClassIdDoesNotParseIsPassedOver)
{
    const test::UserPluginRegistration broken(L"ZZBroken.Plugin", L"Broken", L"not a class id");
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    const auto service = FindService<IKZPPluginService>(m_services.Get(), plugin::Service);
    ASSERT_TRUE(service);
    ComPtr<IUnknown> keyed;
    EXPECT_EQ(service->QueryInterface(MakeGuid("{1B16A769-17B9-4CCD-8A09-21F947029694}"), &keyed), S_OK);
    const auto registry = FindService<IUnknown>(m_services.Get(), plugin::Registry);
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->QueryInterface(MakeGuid("{249959C4-24C7-11D3-96A9-00C04F7947B1}"), &keyed), S_OK);

    service->Unload();
    EXPECT_EQ(service->BuildMenus(), CO_E_CLASSSTRING);
    EXPECT_EQ(service->LoadToolbars(), CO_E_CLASSSTRING);
    const HMENU* menus = nullptr;
    service->GetMenus(&menus);
    EXPECT_NE(menus[0], nullptr);
    EXPECT_EQ(menus[1], nullptr);
    const WORD* toolbar = nullptr;
    service->GetToolbar(0, &toolbar);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar[0], 4);
}

TEST_F(PluginHost, SavingAWindowTellsThePluginItsSourceType)
{
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    const auto registry = FindService<IKZPPluginRegistry>(m_services.Get(), plugin::Registry);
    BSTR user = SysAllocString(plugin::kUserPluginsKey), state = SysAllocString(plugin::kStateValue);
    ASSERT_EQ(registry->SetUserNumber(user, state, 1), S_OK);
    SysFreeString(user);
    SysFreeString(state);
    m_context.modeFlags = mode::Ide;
    tagLibEntry entry{};
    entry.painterCommand = cmd::WindowPainter;
    wcscpy(entry.name, L"w_orders");
    wcscpy(entry.library, L"C:\\work\\orders.kzl");
    KZ_NotifyPluginsObjectSaved(&m_context, &entry, 0);
    const std::wstring description = Description(Sample().Get());
    const size_t saved = description.find(L"; saved ");
    ASSERT_NE(saved, std::wstring::npos) << description;
    const auto keys = ParseUrl(description.substr(saved + 8));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->at(L"type"), L"srw");
    EXPECT_EQ(keys->at(L"entry"), L"w_orders");
    EXPECT_EQ(keys->at(L"path"), L"C:\\work\\orders.kzl");
}

// A command of the tests' own plug-in, or a list of them: a command with children is a sub-menu or a toolbar.
class CommandNode final : public UntypedDispatch<IKZPCommandNode> {
public:
    using Nodes = std::vector<ComPtr<CommandNode>>;

    static ComPtr<CommandNode> Command(long id, const wchar_t* caption, std::optional<Nodes> children = std::nullopt)
    {
        auto node = MakeCom<CommandNode>();
        node->m_id = id;
        node->m_caption = caption;
        node->m_children = std::move(children);
        return node;
    }
    static ComPtr<CommandNode> List(Nodes items)
    {
        auto node = MakeCom<CommandNode>();
        node->m_items = std::move(items);
        return node;
    }

    HRESULT KZ_CALL Next(IKZPCommandNode** item) override
    {
        *item = nullptr;
        return m_next < m_items.size() ? m_items[m_next++].CopyTo(item) : S_FALSE;
    }
    HRESULT KZ_CALL GetCommandId(long* id) override
    {
        *id = m_id;
        return S_OK;
    }
    // Each walk gets a list of its own.
    HRESULT KZ_CALL GetChildren(IKZPCommandNode** list) override
    {
        *list = nullptr;
        return m_children ? List(*m_children).CopyTo(list) : E_FAIL;
    }
    HRESULT KZ_CALL GetInfo(KZPItemInfo* info) override
    {
        if (info->mask & item::Caption)
            info->caption = SysAllocString(m_caption.c_str());
        if (info->mask & item::Description)
            info->description = SysAllocString((L"About " + m_caption).c_str());
        return S_OK;
    }
    HRESULT KZ_CALL GetIdentity(GUID* identity) override
    {
        *identity = GUID{static_cast<unsigned long>(m_id)};
        return S_OK;
    }
    HRESULT KZ_CALL GetKind(long* kind) override
    {
        *kind = 0;
        return S_OK;
    }

private:
    long m_id = 0;
    std::wstring m_caption;
    std::optional<Nodes> m_children;
    Nodes m_items;
    size_t m_next = 0;
};

// The tests' own plug-in: one toolbar, and a menu of a top-level item without children and a popup that holds the
// first button's command under another caption. It keeps the last
// command it was asked to run and the last it was asked the state of.
class FixturePlugin final : public UntypedDispatch<IKZPPluginCommands> {
public:
    HRESULT KZ_CALL GetName(BSTR*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetMenuItems(IKZPCommandNode** list) override
    {
        const CommandNode::Nodes tools = {CommandNode::Command(21, L"Menu First")};
        return CommandNode::List({CommandNode::Command(31, L"Loose"), CommandNode::Command(30, L"Tools", tools)})
            .CopyTo(list);
    }
    HRESULT KZ_CALL GetToolbarItems(IKZPCommandNode** toolbars) override
    {
        const CommandNode::Nodes buttons = {CommandNode::Command(21, L"Fi&rst && Last"), CommandNode::Command(0, L""),
                                            CommandNode::Command(22, L"Second"), CommandNode::Command(23, L"Third")};
        return CommandNode::List({CommandNode::Command(20, L"Fixture", buttons)}).CopyTo(toolbars);
    }
    HRESULT KZ_CALL Exec(long id, BSTR text, long* result) override
    {
        ran = {id, text ? text : L""};
        if (result)
            *result = 0;
        return S_OK;
    }
    HRESULT KZ_CALL QueryState(const GUID* identity, long id, long* state) override
    {
        asked = {identity ? static_cast<long>(identity->Data1) : -1, id};
        *state = plugin::kStateChecked;
        return S_OK;
    }
    HRESULT KZ_CALL Refresh() override { return S_OK; }
    HRESULT KZ_CALL OnObjectSaved(long, BSTR) override { return S_OK; }

    std::pair<long, std::wstring> ran;
    std::pair<long, long> asked;
};

// A second plug-in's toolbar takes the ids after the first's, two a command and none for a separator, and its
// commands run on it with its own ids; a top-level command without children is left off the menu, and a command on
// both a menu and a toolbar has an id on each, each answered by its own item.
TEST_F(PluginHost, ASecondPluginsCommandsFollowTheFirstsAndRunOnIt)
{
    constexpr wchar_t kFixtureClass[] = L"{6A1D3C2B-0E4F-4A7B-9C8D-1F2E3D4C5B6A}";
    const test::UserPluginRegistration registration(L"ZZFixture.Plugin", L"Fixture", kFixtureClass);
    ASSERT_EQ(KZ_LoadPluginHost(m_services.Get()), S_OK);
    const auto container = FindService<IKZPServiceContainer>(m_services.Get(), plugin::ServiceContainer);
    ASSERT_TRUE(container);
    const auto fixture = MakeCom<FixturePlugin>();
    const std::unique_ptr<OLECHAR, decltype(&SysFreeString)> name(SysAllocString(kFixtureClass), SysFreeString);
    ASSERT_EQ(container->RegisterService(name.get(), static_cast<IKZPPluginCommands*>(fixture.Get())), S_OK);
    const auto service = FindService<IKZPPluginService>(m_services.Get(), plugin::Service);
    ASSERT_TRUE(service);
    service->Unload();
    ASSERT_EQ(service->LoadToolbars(), S_OK);
    ASSERT_EQ(service->BuildMenus(), S_OK);

    const WORD* sample = nullptr;
    const WORD* own = nullptr;
    ASSERT_EQ(service->GetToolbar(0, &sample), S_OK);
    ASSERT_EQ(service->GetToolbar(1, &own), S_OK);
    ASSERT_TRUE(sample && own);
    EXPECT_EQ(sample[0], 4);
    const WORD first = own[1];
    EXPECT_GT(first, *std::max_element(sample + 1, sample + sample[0]));
    EXPECT_EQ(
        std::vector<WORD>(own, own + 5),
        (std::vector<WORD>{5, first, cmd::Separator, static_cast<WORD>(first + 2), static_cast<WORD>(first + 4)}));

    EXPECT_EQ(service->HandleMessage(WM_COMMAND, first + 2, 0), S_OK);
    EXPECT_EQ(fixture->ran, (std::pair<long, std::wstring>{22, L"service"}));
    long state = 0;
    EXPECT_EQ(service->QueryCommandState(0, first + 4, &state), S_OK);
    EXPECT_EQ(fixture->asked, (std::pair<long, long>{23, 23}));
    EXPECT_EQ(state, plugin::kStateChecked);
    // The tip drops the single ampersand and keeps one of the pair; the status line has the description.
    wchar_t text[512] = L"";
    service->HandleMessage(msg::OwnerControlText, MAKEWPARAM(first, 1), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"First & Last");
    service->HandleMessage(msg::OwnerControlText, MAKEWPARAM(first, 0), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"About Fi&rst && Last");

    const HMENU* menus = nullptr;
    ASSERT_EQ(service->GetMenus(&menus), S_OK);
    ASSERT_NE(menus[1], nullptr);
    ASSERT_EQ(GetMenuItemCount(menus[1]), 1);
    const UINT onMenu = GetMenuItemID(GetSubMenu(menus[1], 0), 0);
    EXPECT_EQ(onMenu, static_cast<UINT>(first + 6)) << "after the toolbar's range";
    service->HandleMessage(msg::OwnerControlText, MAKEWPARAM(onMenu, 1), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Menu First");
    service->HandleMessage(msg::OwnerControlText, MAKEWPARAM(first, 1), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"First & Last") << "the button keeps its own item";
    EXPECT_EQ(service->HandleMessage(WM_COMMAND, onMenu, 0), S_OK);
    EXPECT_EQ(fixture->ran, (std::pair<long, std::wstring>{21, L"service"}));
    container->RevokeService(name.get());
}

} // namespace
} // namespace kz

namespace kz {
namespace {

// Runs the Attach to .NET Process dialog, hands it to the look once it shows, and cancels it.
void WithAttachDialog(void (*look)(HWND dialog))
{
    static void (*s_look)(HWND) = nullptr;
    s_look = look;
    const auto inspect = [](HWND, UINT, UINT_PTR timer, DWORD) {
        const HWND dialog = FindWindowW(nullptr, L"Attach to .NET Process");
        if (!dialog)
            return;
        KillTimer(nullptr, timer);
        s_look(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    SetTimer(nullptr, 0, 100, inspect);
    Context context;
    EXPECT_EQ(KZ_AttachDotNETProcessDlg(&context), 0);
}

// Without the .NET debugger library the dialog lists nothing, says why, and offers no attach.
TEST(AttachDotNetProcess, WithoutTheDebuggerLibraryListsNothingAndSaysWhy)
{
    EXPECT_EQ(KZ_GetAspNetProcessID(), 0u);

    static int s_items = -1;
    static BOOL s_attachEnabled = TRUE;
    static std::wstring s_reason;
    WithAttachDialog([](HWND dialog) {
        s_items = static_cast<int>(SendDlgItemMessageW(dialog, IDC_DOTNET_PROCESSES, LVM_GETITEMCOUNT, 0, 0));
        s_attachEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        wchar_t reason[256] = L"";
        GetDlgItemTextW(dialog, IDC_DOTNET_ABSENT, reason, static_cast<int>(std::size(reason)));
        s_reason = reason;
    });
    EXPECT_EQ(s_items, 0);
    EXPECT_FALSE(s_attachEnabled);
    EXPECT_NE(s_reason.find(L"kzndbg170.dll"), std::wstring::npos) << s_reason;
}

// With the library, the web server's workers (in any letter case) are what KZ_GetAspNetProcessID finds and what the
// dialog leaves out; the first process is selected and may be attached to, after a refresh as well.
TEST(AttachDotNetProcess, TheListLeavesOutTheWebWorkersThatTheDebuggerFinds)
{
    ASSERT_TRUE(SetDllDirectoryW(BuildFile(L"fixtures", L"dotnet").c_str()));
    EXPECT_EQ(KZ_GetAspNetProcessID(), 303u) << "the first worker, W3WP.EXE in capitals";

    static std::vector<std::vector<std::wstring>> s_rows;
    static int s_selected = -1;
    static BOOL s_attachEnabled = FALSE;
    static std::wstring s_label;
    WithAttachDialog([](HWND dialog) {
        // After a refresh the list is filled anew, with the first process selected again.
        SendMessageW(dialog, WM_COMMAND, IDC_DOTNET_REFRESH, 0);
        const HWND list = GetDlgItem(dialog, IDC_DOTNET_PROCESSES);
        const int count = ListView_GetItemCount(list);
        for (int row = 0; row < count; ++row) {
            std::vector<std::wstring> cells;
            for (int column = 0; column < 4; ++column) {
                wchar_t text[MAX_PATH] = L"";
                ListView_GetItemText(list, row, column, text, MAX_PATH);
                cells.emplace_back(text);
            }
            s_rows.push_back(cells);
        }
        s_selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        s_attachEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        wchar_t label[64] = L"";
        GetWindowTextW(FindWindowExW(dialog, nullptr, nullptr, L"Available .NET processes:"), label, 64);
        s_label = label;
    });
    SetDllDirectoryW(nullptr);
    using Row = std::vector<std::wstring>;
    EXPECT_EQ(s_rows, (std::vector<Row>{{L"orders.exe", L"101", L"Orders", L"C:\\apps\\orders.exe"},
                                        {L"plain.exe", L"404", L"Plain", L"plain.exe"}}));
    EXPECT_EQ(s_selected, 0);
    EXPECT_TRUE(s_attachEnabled);
    EXPECT_EQ(s_label, L"Available .NET processes:");
}

} // namespace
} // namespace kz
