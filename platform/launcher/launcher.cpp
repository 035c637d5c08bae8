// The start of every program that Korvane builds. It finds the runtime, which does the rest.

#include "kz/runtime/delivery.h"

#include <string>

namespace {

constexpr wchar_t kRuntime[] = L"\\kzvm170.dll";
// The longest path that Windows gives a module.
constexpr size_t kLongestPath = 32768;

HMODULE LoadRuntimeFrom(const std::wstring& folder)
{
    return LoadLibraryExW((folder + kRuntime).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::wstring OwnFolder()
{
    std::wstring path(kLongestPath, 0);
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.rfind(L'\\'));
}

// Beside the program, where it is shipped; or else where it was when the program was built.
HMODULE LoadRuntime()
{
    if (const HMODULE shipped = LoadRuntimeFrom(OwnFolder()))
        return shipped;
    const HRSRC folder = FindResourceW(nullptr, kz::kRuntimeFolderResource, RT_RCDATA);
    return folder ? LoadRuntimeFrom(static_cast<const wchar_t*>(LockResource(LoadResource(nullptr, folder)))) : nullptr;
}

} // namespace

int WINAPI wWinMain(HINSTANCE program, HINSTANCE, wchar_t*, int)
{
    const HMODULE runtime = LoadRuntime();
    const auto run =
        reinterpret_cast<decltype(kz::vm_RunProgram)*>(runtime ? GetProcAddress(runtime, "vm_RunProgram") : nullptr);
    if (run)
        return run(program);
    MessageBoxW(nullptr, L"This program needs the Korvane runtime (kzvm170.dll) in its folder.", L"Korvane",
                MB_ICONERROR);
    return EXIT_FAILURE;
}
