/*
 * Builds a small workspace on disk from source texts, compiles it and makes the command lines that
 * open it in the IDE. The constructor lays down the workspace, target and library files, Write
 * adds entries to the library, and Build compiles them through a session of its own. The free
 * functions fill the templates below with names and scripts to give Write its sources.
 */
#include "tests/harness/sample_workspace.h"

#include "kz/compiler/compiler.h"
#include "kz/library/object_kinds.h"
#include "kz/runtime/session.h"
#include "support/library.h"
#include "support/text.h"

#include <algorithm>

namespace kz::test {
namespace {

constexpr char kWorkspaceFile[] = R"(Korvane keys 1
DefaultTarget = "sample.kzt"

[Targets]
0 = "sample.kzt"

end
)";

constexpr char kTargetFile[] = R"(Korvane keys 1
type = "kz"
appname = "sample"
applib = "sample.kzl"
liblist = "sample.kzl"

end
)";

constexpr wchar_t kApplication[] = LR"(forward
global type sample from application
end type
global transaction sqlca
global dynamicdescriptionarea sqlda
global dynamicstagingarea sqlsa
global error error
global message message
end forward

global type sample from application
string appname = "sample"
end type
global sample sample

on sample.create
appname="sample"
message=create message
sqlca=create transaction
sqlda=create dynamicdescriptionarea
sqlsa=create dynamicstagingarea
error=create error
end on

on sample.destroy
destroy(sqlca)
destroy(sqlda)
destroy(sqlsa)
destroy(error)
destroy(message)
end on

)";

// The text ends with the section of cb_1, and WindowSource appends the button's events right after
// it. A new section added at the end would come between them.
constexpr wchar_t kWindow[] = LR"(forward
global type <name> from window
end type
type cb_1 from commandbutton within <name>
end type
end forward

global type <name> from window
integer width = 1600
integer height = 900
boolean titlebar = true
string title = "Sample window"
boolean controlmenu = true
cb_1 cb_1
end type
global <name> <name>

<blocks>

on <name>.create
this.cb_1=create cb_1
this.Control[]={this.cb_1}
end on

on <name>.destroy
destroy(this.cb_1)
end on

type cb_1 from commandbutton within <name>
integer x = 200
integer y = 200
integer width = 400
integer height = 112
integer taborder = 10
string text = "Push"
end type

)";

// For w_child from w_main the last section reads "type cb_1 from w_main`cb_1 within w_child": the
// button is inherited too, not made anew.
constexpr wchar_t kDescendantWindow[] = LR"(forward
global type <name> from <ancestor>
end type
end forward

global type <name> from <ancestor>
end type
global <name> <name>

on <name>.create
call super::create
end on

on <name>.destroy
call super::destroy
end on

type cb_1 from <ancestor>`cb_1 within <name>
end type
)";

} // namespace

SampleWorkspace::SampleWorkspace(const ScratchFolder& folder)
    : m_library(folder.Path(L"sample.kzl")), m_workspace(folder.Write(L"sample.kzw", kWorkspaceFile))
{
    folder.Write(L"sample.kzt", kTargetFile);
    shr_LibCreate(nullptr, m_library.c_str(), L"");
    Write(L"sample.sra", ApplicationSource());
}

void SampleWorkspace::Write(const std::wstring& entry, std::wstring_view source) const
{
    Library library(m_library, LibMode::Write);
    // Line ends are first brought to "\n" and then to "\r\n". The second step alone would turn a
    // "\r\n" already there into "\r\r\n".
    library.WriteSource(entry, ReplaceAll(ReplaceAll(std::wstring(source), L"\r\n", L"\n"), L"\n", L"\r\n"));
    if (library.Commit() != LibStatus::Ok)
        Fail(L"Cannot write " + entry);
}

std::wstring SampleWorkspace::Read(const std::wstring& entry) const
{
    std::wstring source;
    Library(m_library, LibMode::Read).ReadSource(entry, source);
    return source;
}

void SampleWorkspace::Build() const
{
    vm_LibraryInit(GetModuleHandleW(nullptr));
    // The compiler session is created on the runtime session and declared after it, so it is ended
    // first.
    const Unique<RuntimeSession*, vm_SessionEnd> session(vm_BatchSessionCreate(nullptr, nullptr, nullptr));
    const Unique<CompilerSession*, cmp_SessionEnd> compiler(
        cmp_SessionCreate(session.get(), nullptr, nullptr, nullptr, nullptr, compileroption::DashesInIdentifiers));
    const wchar_t* library = m_library.c_str();
    // The library list and the application are set before the rebuild, which gets only the session
    // and finds out from it what to compile.
    vm_LibListSet(session.get(), &library, 1);
    vm_ApplicationSet(session.get(), library, L"sample");
    if (cmp_Rebuild(session.get(), RebuildMode::Full, nullptr, nullptr) != RebuildOutcome::Failed)
        return;
    std::wstring report = L"The sample does not compile.";
    // Without a message list the report is just its first line; otherwise each message follows on
    // a line of its own.
    if (const CompilerMessages* messages = cmp_GetErrors(compiler.get())) {
        for (const CompilerMessage& message : *messages)
            report.append(L"\n").append(message.text);
    }
    Fail(report);
}

void SampleWorkspace::StartWithWindow(Ide& ide, const std::wstring& name) const
{
    const std::wstring entry = name + L".srw";
    // The window has to be in the library before Build, and the build done before the IDE starts
    // on it.
    Write(entry, WindowSource(name));
    Build();
    ide.Start(ArgumentsToOpen(entry));
    ide.Sheet(name);
}

std::wstring SampleWorkspace::Arguments() const
{
    return L"/workspace \"" + m_workspace + L'"';
}

std::wstring SampleWorkspace::ArgumentsToOpen(const std::wstring& entry) const
{
    // The extension chooses the painter, so the entry must end in one that kObjectKinds lists.
    const auto kind = std::ranges::find_if(
        kObjectKinds, [&](const ObjectKindInfo& each) { return entry.ends_with(each.sourceExtension); });
    // The object goes by its name without the extension: "w_main.srw" is opened as w_main.
    return Format(L"%s /painter %s /library \"%s\" /open %s", Arguments(), kind->service, m_library,
                  entry.substr(0, entry.find(L'.')));
}

std::wstring SampleWorkspace::ArgumentsForNew(const std::wstring& painter) const
{
    return Arguments() + L" /painter " + painter + L" /new";
}

std::wstring ApplicationSource(std::wstring_view blocks)
{
    return std::wstring(kApplication).append(blocks);
}

std::wstring WindowSource(const std::wstring& name, std::wstring_view blocks, std::wstring_view buttonEvents)
{
    // The name is put in before the blocks, so a "<name>" within blocks or buttonEvents is left as
    // it stands.
    return ReplaceAll(ReplaceAll(kWindow, L"<name>", name), L"<blocks>", blocks).append(buttonEvents);
}

std::wstring DescendantWindowSource(const std::wstring& name, const std::wstring& ancestor)
{
    return ReplaceAll(ReplaceAll(kDescendantWindow, L"<name>", name), L"<ancestor>", ancestor);
}

} // namespace kz::test
