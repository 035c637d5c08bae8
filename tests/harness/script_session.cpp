/*
 * Writes script sources into the sample library, compiles them and runs the application to obtain
 * a value. Evaluate ties this together: it wraps the body in f_test, lets the application's open
 * event call it, and rebuilds. A breakpoint near the end of that event then lets a debug callback
 * read the result out of a local variable while the run is stopped.
 */
#include "tests/harness/script_session.h"

#include "kz/runtime/debug.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::test {
namespace {

constexpr wchar_t kEvaluatingOpenEvent[] = LR"(event open;string ls_result
any la_result
try
la_result = f_test()
ls_result = String(la_result)
catch (throwable lth_caught)
ls_result = "!" + ClassName(lth_caught) + ": " + lth_caught.Text
end try
return
end event
)";
constexpr int kResultLine = 9;

struct Observer {
    RuntimeSession* session;
    std::wstring result = L"(the run did not reach its end)";
};

// Runs at each stop of the debugger. A stop of another kind, or an expression that cannot be
// evaluated, leaves the earlier result in place, so a run that never reaches the breakpoint
// reports the default text.
Resume ReadResult(tagBreakHit* hit, void* user)
{
    auto& observer = *static_cast<Observer*>(user);
    if (tagValueCell cell;
        hit->kind == StopKind::Breakpoint && vm_EvaluateExpression(observer.session, L"ls_result", &cell))
        observer.result = cell.isNull ? L"null" : cell.text;
    return Resume::Continue;
}

} // namespace

ScriptSession::ScriptSession(std::uint32_t options)
    : m_heap(shr_HeapCreate(L"scripts")),
      m_session(vm_BatchSessionCreate(nullptr, m_heap.get(), nullptr)),
      m_host(vm_WindowHostCreate(m_session.get(), m_heap.get())),
      m_compiler(cmp_SessionCreate(m_session.get(), m_heap.get(), nullptr, nullptr, nullptr, options))
{
    vm_RuntimeStart(nullptr, nullptr, GetModuleHandleW(nullptr), GetModuleHandleW(nullptr), FALSE);
    vm_WindowHostInit(Host(), m_heap.get(), GetModuleHandleW(nullptr), 0);
    const wchar_t* library = LibraryPath();
    vm_LibListSet(*this, &library, 1);
    vm_ApplicationSet(*this, library, L"sample");
}

void ScriptSession::WriteFunction(const std::wstring& header, std::wstring_view body) const
{
    // The second word of the header is the name, so a space must stand before the parenthesis:
    // "long f_twice (long a)" gives f_twice and the entry f_twice.srf. A header without a space
    // makes at() throw.
    const std::wstring name = Split(header, L' ').at(1);
    Write(name + L".srf",
          Format(L"global type %s from function_object\nend type\n\nglobal function %s;%s\nend function\n", name,
                 header, std::wstring(body)));
}

void ScriptSession::WriteObject(const std::wstring& name, const std::wstring& ancestor, std::wstring_view blocks) const
{
    Write(name + L".sru", Format(L"global type %s from %s\nend type\n\n%s", name, ancestor, std::wstring(blocks)));
}

ClassHandle ScriptSession::Class(const std::wstring& name) const
{
    vm_SessionRefresh(*this);
    return vm_TypeFind(*this, name.c_str(), nullptr);
}

std::wstring ScriptSession::Messages() const
{
    std::vector<std::wstring> lines;
    if (const CompilerMessages* messages = cmp_GetErrors(Compiler())) {
        for (const CompilerMessage& message : *messages)
            lines.push_back(Split(message.text, L'\t').front());
    }
    return Join(lines, L"\n");
}

std::wstring ScriptSession::Rebuild(RebuildMode mode) const
{
    cmp_Rebuild(*this, mode, nullptr, nullptr);
    return Messages();
}

bool ScriptSession::Run(const wchar_t* application) const
{
    return vm_RunApplicationLibrary(Host(), LibraryPath(), application, nullptr, nullptr, kRunInEnvironment);
}

std::wstring ScriptSession::Evaluate(std::wstring_view body, std::wstring_view globals,
                                     std::wstring_view externals) const
{
    const std::wstring prototypes =
        externals.empty() ? L"" : Format(L"type prototypes\n%s\nend prototypes\n", std::wstring(externals));
    Write(L"sample.sra", ApplicationSource(Format(L"global variables\n%s\nend variables\n%s%s", std::wstring(globals),
                                                  prototypes, kEvaluatingOpenEvent)));
    WriteFunction(L"any f_test ()", body);
    // Any message at all ends the evaluation here, so the breakpoint is set and the body runs only
    // after a rebuild that reported nothing.
    if (const std::wstring messages = Rebuild(); !messages.empty())
        return messages;

    Observer observer{*this};
    const DebugCallbacks callbacks{ReadResult, nullptr};
    const ClassHandle application = Class(L"sample");
    // The callback gets the address of this local observer, so it has to be unregistered before
    // the function returns.
    vm_DebugRegister(*this, &callbacks, &observer);
    vm_SetBreakpoint(*this, true, application, vm_ScriptFindByName(*this, application, L"open"), kResultLine, 0,
                     nullptr);
    Run();
    vm_DebugUnregister(*this, &observer);
    return observer.result;
}

std::map<std::wstring, std::wstring> ExampleSources()
{
    std::map<std::wstring, std::wstring> sources;
    const std::wstring folder = FullPath(JoinPath(FolderOf(ModulePath(nullptr)), L"..\\..\\..\\examples\\orders"));
    for (const wchar_t* entry :
         {L"orders.sra", L"s_order.srs", L"f_describe.srf", L"m_orders.srm", L"w_orders.srw", L"w_rush_orders.srw"}) {
        std::wstring text;
        if (FAILED(LoadTextFile(JoinPath(folder, entry), text)))
            Fail(L"Cannot read the example " + JoinPath(folder, entry));
        // Drops everything through the end of the line that holds the marker. Without a marker
        // both searches give npos, and npos + 1 wraps to 0, which keeps the whole text.
        sources[entry] = text.substr(text.find(L'\n', text.find(L"$KZExportComments$")) + 1);
    }
    return sources;
}

} // namespace kz::test
