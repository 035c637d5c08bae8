#pragma once

// The runtime and the compiler over a sample workspace, without the IDE. A suite that uses it imports kzvm170 and
// kzcmp170.

#include "kz/compiler/compiler.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/run.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "tests/harness/sample_workspace.h"

namespace kz::test {

class ScriptSession {
public:
    explicit ScriptSession(std::uint32_t options = compileroption::DashesInIdentifiers);

    operator RuntimeSession*() const { return m_session.get(); }
    CompilerSession* Compiler() const { return m_compiler.get(); }
    WindowHost* Host() const { return m_host.get(); }
    const SampleWorkspace& Workspace() const { return m_workspace; }
    const ScratchFolder& Folder() const { return m_folder; }
    const wchar_t* LibraryPath() const { return m_workspace.LibraryPath().c_str(); }

    void Write(const std::wstring& entry, std::wstring_view source) const { m_workspace.Write(entry, source); }
    // A global function: L"long f_twice (long a)".
    void WriteFunction(const std::wstring& header, std::wstring_view body) const;
    // A non-visual user object; `blocks` as they are stored.
    void WriteObject(const std::wstring& name, const std::wstring& ancestor, std::wstring_view blocks) const;

    // "w_main" or "w_main`cb_1".
    ClassHandle Class(const std::wstring& name) const;
    // Those of the last compile, a line each and without their links.
    std::wstring Messages() const;
    // Gives the messages.
    std::wstring Rebuild(RebuildMode mode = RebuildMode::Full) const;
    bool Run(const wchar_t* application = L"sample") const;
    // Runs the body as that of a function that returns `any`, and gives the result as text. Gives "!class: text" for an
    // exception, and the messages when something does not compile. `externals` are the application's global external
    // functions.
    std::wstring Evaluate(std::wstring_view body, std::wstring_view globals = L"",
                          std::wstring_view externals = L"") const;

private:
    ScratchFolder m_folder;
    SampleWorkspace m_workspace{m_folder};
    UniqueHeap m_heap;
    Unique<RuntimeSession*, vm_SessionEnd> m_session;
    Unique<WindowHost*, vm_WindowHostDestroy> m_host;
    Unique<CompilerSession*, cmp_SessionEnd> m_compiler;
};

// The sources of examples/orders, by entry name.
std::map<std::wstring, std::wstring> ExampleSources();

} // namespace kz::test
