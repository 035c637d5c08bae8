#pragma once

// The sample plug-in and the plug-in host, registered as a user registers them, and the sample's commands as the
// shell's plug-in host answers them.

#include "kz/plugins/host.h"
#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"

#include <gtest/gtest.h>

namespace kz::test {

inline constexpr wchar_t kSampleClass[] = L"{5C3E8A71-2B94-4D06-9F1A-7E6B0C4D2A58}";
inline constexpr long kToolsHello = 7;
inline constexpr long kOpenSheet = 8;

// A file of the build: the test programs' folder has the build's other folders beside it.
inline std::wstring BuildFile(const wchar_t* folder, const wchar_t* name)
{
    return JoinPath(JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), folder), name);
}

inline void Register(const std::wstring& path)
{
    const UniqueModule module(LoadLibraryW(path.c_str()));
    ASSERT_TRUE(module) << path;
    const auto entry = FindExport<HRESULT __stdcall()>(module.get(), "DllRegisterServer");
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry(), S_OK);
}

// A "user" plug-in registered below the machine's plug-ins for as long as the object lives.
class UserPluginRegistration {
public:
    UserPluginRegistration(const std::wstring& name, const wchar_t* shown, const wchar_t* classText)
        : m_path(std::wstring(kProductKey) + L"\\kzplugins\\services\\" + name)
    {
        const Key key = Key::Registry(HKEY_LOCAL_MACHINE, m_path, KEY_ALL_ACCESS);
        EXPECT_EQ(key.SetText(L"Type", L"user"), S_OK);
        EXPECT_EQ(key.SetText(L"Name", shown), S_OK);
        EXPECT_EQ(key.SetText(L"SRVCID", classText), S_OK);
    }
    ~UserPluginRegistration() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_path.c_str()); }
    UserPluginRegistration(const UserPluginRegistration&) = delete;
    UserPluginRegistration& operator=(const UserPluginRegistration&) = delete;

private:
    std::wstring m_path;
};

// The user plug-ins switched on, as the Plug-in Manager leaves them when the user ticks them: until then they are off.
inline void EnableUserPlugins()
{
    const Key state = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS)
                          .Create(plugin::kPluginsKey)
                          .Create(plugin::kUserPluginsKey);
    EXPECT_EQ(state.SetInt(plugin::kStateValue, 1), S_OK);
}

inline void RegisterHostAndSample()
{
    Register(BuildFile(L"bin", L"kzphost170.dll"));
    Register(BuildFile(L"examples", L"kzsample_plugin.dll"));
    EnableUserPlugins();
}

// The sample's service object made straight from its file, as a registered plug-in's class would be, but without the
// host: commands that need no site, as opening its sheet, work on it. The file stays loaded, for the sheet's procedure
// is in it.
inline ComPtr<IKZPPluginCommands> LoadSample()
{
    using ClassObject = HRESULT __stdcall(REFCLSID, REFIID, void**);
    const HMODULE module = LoadLibraryW(BuildFile(L"examples", L"kzsample_plugin.dll").c_str());
    const auto classObject = module ? FindExport<ClassObject>(module, "DllGetClassObject") : nullptr;
    CLSID id{};
    CLSIDFromString(kSampleClass, &id);
    ComPtr<IClassFactory> factory;
    ComPtr<IKZPPluginCommands> plugin;
    if (classObject && SUCCEEDED(classObject(id, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf()))))
        factory->CreateInstance(nullptr, __uuidof(IKZPPluginCommands), reinterpret_cast<void**>(plugin.GetAddressOf()));
    return plugin;
}

inline ComPtr<IKZPPluginCommands> Sample(tagThis* root)
{
    CLSID id{};
    CLSIDFromString(kSampleClass, &id);
    ComPtr<IKZPPluginCommands> plugin;
    KZ_GetPluginService(root->services, id, __uuidof(IKZPPluginCommands),
                        reinterpret_cast<void**>(plugin.GetAddressOf()));
    return plugin;
}

} // namespace kz::test
