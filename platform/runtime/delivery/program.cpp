// Running a program that Korvane has built.

#include "kz/runtime/delivery.h"
#include "kz/runtime/run.h"
#include "kz/runtime/session.h"
#include "platform/runtime/delivery/program_resources.h"
#include "platform/runtime/delivery/start_entry.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::delivery {
namespace {

int Complain(const std::wstring& program, const std::wstring& text)
{
    MessageBoxW(nullptr, text.c_str(), StemOf(program).c_str(), MB_ICONERROR);
    return EXIT_FAILURE;
}

bool Run(HINSTANCE program, const std::vector<std::wstring>& libraries, const std::wstring& application)
{
    const auto home = std::ranges::find_if(
        libraries, [&](const std::wstring& path) { return Library(path, LibMode::Read).Has(application + L".apl"); });
    if (home == libraries.end() || !vm_LibraryInit(program)
        || !vm_RuntimeStart(nullptr, nullptr, program, program, FALSE))
        return false;

    const UniqueHeap heap(shr_HeapCreate(L"Program"));
    const Unique<RuntimeSession*, vm_SessionEnd> session(vm_SessionCreate(nullptr, heap.get()));
    const Unique<WindowHost*, vm_WindowHostDestroy> host(vm_WindowHostCreate(session.get(), heap.get()));
    vm_WindowHostInit(host.get(), heap.get(), program, 0);
    vm_LibListSet(session.get(), Pointers(libraries).data(), static_cast<int>(libraries.size()));
    vm_ApplicationSet(session.get(), home->c_str(), application.c_str());

    const HICON icon = LoadIconW(program, MAKEINTRESOURCEW(kProgramIcon));
    return vm_RunApplicationLibrary(host.get(), home->c_str(), application.c_str(), icon, icon, kRunOptimized);
}

} // namespace

KZ_API int vm_RunProgram(HINSTANCE program)
{
    const std::wstring path = ModulePath(program);
    std::wstring start;
    Library(path, LibMode::Read).ReadSource(kStartEntry, start);
    const std::vector<std::wstring> lines = SplitLines(start);
    if (lines.empty())
        return Complain(path, L"This program holds no application, or is damaged.");

    std::vector<std::wstring> libraries{path};
    for (const std::wstring& name : std::span(lines).subspan(1)) {
        const std::wstring& library = libraries.emplace_back(JoinPath(FolderOf(path), name));
        if (const LibStatus status = shr_LibCheck(nullptr, library.c_str()); status != LibStatus::Ok)
            return Complain(path, library + L"\n\n" + DescribeLibStatus(status));
    }

    OleInitialize(nullptr);
    const ScopeExit uninitialize(OleUninitialize);
    return Run(program, libraries, lines.front()) ? EXIT_SUCCESS
                                                  : Complain(path, L"The application could not be started.");
}

} // namespace kz::delivery
