#include "ide/sourcecontrol/Source/settings.h"

#include "ide/sourcecontrol/Source/status.h"

#include <algorithm>

namespace kz::scc {
namespace {

constexpr wchar_t kCurrentKey[] = L"SourceControlVersion2";
constexpr wchar_t kOldKey[] = L"SourceControl";
constexpr size_t kMaxKeyPath = 259;

constexpr const wchar_t* kValues[] = {setting::Type,           setting::Name,        setting::ServerUrl,
                                      setting::LocalPath,      setting::Author,      setting::Email,
                                      setting::LogAllActivity, setting::LogFilePath, setting::AppendOverwrite,
                                      setting::Comments,       setting::RefreshRate};

// The workspace key, or empty when the settings cannot be reached.
std::wstring KeyOf(const std::wstring& workspacePath)
{
    const auto& state = State();
    if (!GetStatusManager() || !state.root || state.keyPath.empty())
        return {};
    const std::wstring key = state.keyPath + L"\\" + WorkspaceKey(workspacePath);
    return key.size() + 1 + wcslen(kCurrentKey) > kMaxKeyPath ? std::wstring() : key;
}

} // namespace

std::wstring WorkspaceKey(const std::wstring& workspacePath)
{
    std::wstring key = workspacePath;
    std::replace(key.begin(), key.end(), L'\\', L'$');
    return key;
}

void SourceControlRegInfo::DeleteSettings(const std::wstring& workspacePath)
{
    const std::wstring key = KeyOf(workspacePath);
    HKEY workspace = nullptr;
    if (key.empty() || RegOpenKeyExW(State().root, key.c_str(), 0, KEY_WRITE, &workspace) != ERROR_SUCCESS)
        return;
    const UniqueRegistryKey owner(workspace);
    if (RegDeleteKeyW(workspace, kOldKey) == ERROR_SUCCESS)
        RegDeleteKeyW(workspace, kCurrentKey);
}

void SourceControlRegInfo::DeleteCurrentSettings(const std::wstring& workspacePath)
{
    const std::wstring key = KeyOf(workspacePath);
    HKEY workspace = nullptr;
    if (key.empty() || RegOpenKeyExW(State().root, key.c_str(), 0, KEY_WRITE, &workspace) != ERROR_SUCCESS)
        return;
    const UniqueRegistryKey owner(workspace);
    RegDeleteKeyW(workspace, kCurrentKey);
}

long SourceControlRegInfo::LoadSettings(const std::wstring& workspacePath)
{
    const std::wstring key = KeyOf(workspacePath);
    if (key.empty())
        return -1;
    const std::wstring settings = key + L"\\" + kCurrentKey;
    long answer = -1;
    auto* manager = GetStatusManager();
    for (const wchar_t* name : kValues) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(State().root, settings.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
            continue;
        const UniqueRegistryKey owner(opened);
        // The value is read whole, however long: its size is asked first.
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(opened, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ))
            continue;
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        if (RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size)
            != ERROR_SUCCESS)
            continue;
        manager->Data().SetValue(name, std::wstring(buffer.data(), wcsnlen(buffer.data(), size / sizeof(wchar_t))));
        answer = 0;
    }
    return answer;
}

long SourceControlRegInfo::SaveSettings(const std::wstring& workspacePath)
{
    const std::wstring key = KeyOf(workspacePath);
    if (key.empty())
        return -1;
    const std::wstring settings = key + L"\\" + kCurrentKey;
    auto* manager = GetStatusManager();
    long answer = 0;
    for (const wchar_t* name : kValues) {
        const std::wstring value = manager->Data().GetValue(name);
        HKEY created = nullptr;
        if (RegCreateKeyExW(State().root, settings.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr)
            != ERROR_SUCCESS) {
            answer = -1;
            continue;
        }
        const UniqueRegistryKey owner(created);
        if (RegSetValueExW(created, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)))
            != ERROR_SUCCESS)
            answer = -1;
    }
    return answer;
}

} // namespace kz::scc
