// The plug-in services at scale: the sample plug-in exporting a large library, and a large web root walked file by
// file.

#include "kz/plugins/generic.h"
#include "kz/plugins/host.h"
#include "kz/shell/context.h"
#include "kz/shell/target.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/ide.h"
#include "tests/harness/sample_workspace.h"

#include <psapi.h>

namespace kz::test {
namespace {

constexpr int kEntries = 5'000;
constexpr int kWebFiles = 10'000;
constexpr long kExportSources = 4;
constexpr wchar_t kSampleClass[] = L"{5C3E8A71-2B94-4D06-9F1A-7E6B0C4D2A58}";

std::wstring BuildFile(const wchar_t* folder, const wchar_t* name)
{
    return JoinPath(JoinPath(FolderOf(FolderOf(ModulePath(nullptr))), folder), name);
}

void Register(const std::wstring& path)
{
    const UniqueModule module(LoadLibraryW(path.c_str()));
    if (const auto entry = FindExport<HRESULT __stdcall()>(module.get(), "DllRegisterServer"))
        entry();
}

HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        Register(BuildFile(L"bin", L"kzphost170.dll"));
        Register(BuildFile(L"examples", L"kzsample_plugin.dll"));
        const SampleWorkspace sample(ide.Folder());
        Library library(sample.LibraryPath(), LibMode::Write);
        for (int i = 0; i < kEntries; ++i)
            library.WriteSource(
                Format(L"f_%d.srf", i),
                Format(L"global function long f_%d (long a)\r\nreturn a + %d\r\nend function\r\n", i, i));
        EXPECT_EQ(library.Commit(), LibStatus::Ok);
        return sample.Arguments();
    });
}

size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    return memory.PrivateUsage;
}

TEST(Plugins, TheSampleExportsFiveThousandEntries)
{
    HostedIde& ide = TheIde();
    const std::wstring folder = ide.Folder().Path(L"exported") + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    double seconds = 0;
    ide.Run([&](tagThis* root) {
        CLSID id{};
        CLSIDFromString(kSampleClass, &id);
        ComPtr<IKZPPluginCommands> sample;
        ASSERT_EQ(KZ_GetPluginService(root->services, id, __uuidof(IKZPPluginCommands),
                                      reinterpret_cast<void**>(sample.GetAddressOf())),
                  S_OK);
        BSTR text = SysAllocString(folder.c_str());
        seconds = MedianSeconds(1, [&] { EXPECT_EQ(sample->Exec(kExportSources, text, nullptr), S_OK); });
        SysFreeString(text);
    });
    EXPECT_FALSE(ide.Folder().Read(L"exported\\f_4999.srf").empty());
    // Most of it is the making of 5,000 files, which is slow under the emulation layer that the tests run on.
    ReportAtMost("Export 5,000 entries through the sample plug-in", seconds, 10, "s");

    // The same files made by a bare loop, in a folder of their own, show what the making of the files costs alone.
    std::vector<std::pair<std::wstring, std::string>> files;
    for (int i = 0; i < kEntries; ++i) {
        const std::wstring name = Format(L"f_%d.srf", i);
        files.emplace_back(ide.Folder().Path(L"bare\\" + name), ide.Folder().Read(L"exported\\" + name));
    }
    std::ranges::sort(files);
    CreateDirectoryW(ide.Folder().Path(L"bare").c_str(), nullptr);
    const double bare = MedianSeconds(1, [&] {
        for (const auto& [path, bytes] : files) {
            const UniqueHandle file(AdoptFile(
                CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
            DWORD written = 0;
            ASSERT_TRUE(file
                        && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        }
    });
    ReportAtMost("The same 5,000 files made by a bare loop", bare, 10, "s");
}

TEST(Plugins, AWebRootOfTenThousandFilesIsWalkedInFlatMemory)
{
    HostedIde& ide = TheIde();
    for (int i = 0; i < kWebFiles; ++i)
        ide.Folder().Write(Format(L"site\\%d\\page_%d.html", i / 100, i), "<html></html>");
    const std::wstring file = ide.Folder().Write(L"web.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"site\"\nend\n");
    double seconds = 0;
    size_t counted = 0, growth = 0;
    ide.Run([&](tagThis* root) {
        ComPtr<IKZ_Target> target;
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &target, Migration::Refuse), S_OK);
        const auto automation = QueryAs<ITarget>(target);
        ComPtr<IEnumTargetObjects> files;
        ASSERT_EQ(automation->GetObjects(&files), S_OK);
        const size_t before = PrivateBytes();
        seconds = MedianSeconds(1, [&] {
            ComPtr<ITargetObject> object;
            while (files->NextObject(object.ReleaseAndGetAddressOf()) == S_OK) {
                if (++counted == kWebFiles / 2)
                    growth = PrivateBytes() > before ? PrivateBytes() - before : 0;
            }
        });
        target->Close();
    });
    EXPECT_EQ(counted, static_cast<size_t>(kWebFiles));
    ReportAtMost("Walk a web root of 10,000 files", seconds, 2, "s");
    ReportAtMost("Memory taken halfway through the walk", growth / 1e6, 1, "MB");
}

} // namespace
} // namespace kz::test
