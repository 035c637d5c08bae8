#pragma once

#include "kz/compiler/compiler.h"
#include "kz/libaccess/kelp_source_control.h"
#include "kz/runtime/run.h"
#include "kz/runtime/session.h"
#include "kz/shared/tracing.h"
#include "libaccess/outcome.h"
#include "libaccess/string_convertor.h"
#include "support/com_object.h"
#include "support/handles.h"

#include <algorithm>
#include <array>

namespace kz {
struct AppRecord;
struct tagThis;
} // namespace kz

namespace kz::libaccess {

class ObjectListing;

// The fields of KZKELP_ExeInfo, in its order.
using ExeTexts = std::array<std::optional<std::wstring>, sizeof(KZKELP_ExeInfo) / sizeof(KZKELP_Text)>;

// What a caller's handle stands for: a runtime and a compiler session, the settings, and the last error.
class Session : NonCopyable {
public:
    ~Session();

    bool Open(bool wide);
    KZKELP_String_Convertor Convertor() const { return KZKELP_String_Convertor(m_wide); }
    bool IsWide() const { return m_wide; }

    // Sets the last error and gives the code.
    int Finish(const Outcome& outcome);
    const std::wstring& ErrorText() const { return m_errorText; }

    void Configure(const KZKELP_SessionConfig& config);
    void SetDebug(bool debug);
    const KZKELP_SessionConfig& Config() const { return m_config; }
    const std::wstring& ExportDirectory() const { return m_exportDirectory; }

    Outcome SetLibraryList(const std::vector<std::wstring>& libraries);
    Outcome SetApplication(const std::wstring& library, const std::wstring& name);
    // A target under source control names its application; its library may hold it as a source alone until it is
    // rebuilt, as in a fresh copy of the workspace.
    Outcome SetTargetApplication(const std::wstring& library, const std::wstring& name);
    Outcome SetDefaultApplication();
    // A target set through source control supplies both the library list and the application: neither can be set
    // again in this session.
    void MarkTargetSet();
    Outcome RequireTargetUnset() const;
    Outcome RequireLibraryList() const;
    Outcome RequireApplication() const;
    Outcome RequireInLibraryList(const std::wstring& library) const;
    std::vector<std::wstring> LibraryList() const;
    const std::wstring& AppName() const { return m_appName; }
    const std::wstring& AppLibrary() const { return m_appLibrary; }

    Heap* SessionHeap() const { return m_heap.get(); }
    RuntimeSession* Runtime() const { return m_runtime.get(); }
    CompilerSession* Compiler() const { return m_compiler.get(); }
    void DeliverCompilerMessages(KZKELP_CompileCallback callback, void* userData) const;

    // A context block over this session, made on first need. With `full` it is the shell's, null without the shell;
    // else the shell's when there is one, or a light one of this library for what needs no shell.
    tagThis* ShellContext(bool full = true);
    // KZDEV170, which stays loaded. Null when it is missing.
    HMODULE DevelopmentServices();
    // The record that the context block points at.
    AppRecord& ApplicationRecord();

    ExeTexts exeInfo;
    // Set by the first deployment: from then on every project build needs the application-information functions of
    // KZDEV170 too.
    bool usesAppInfo = false;
    // The directory walk that is running, or null.
    ObjectListing* directoryWalk = nullptr;

    // The source-control connection: the library manager that made it, and its object.
    struct SourceControl {
        UniqueModule libraryManager;
        void* create = nullptr;
        ComPtr<IKZ_KelpSourceControl> object;
        std::wstring password;
        std::wstring workspacePath;
    } scc;

private:
    // Gives the name of the type-definition library, or null when the settings name none.
    const wchar_t* ApplyTraceSettings();
    void RunFirstTimeSetUp();
    void FreeLightContext();
    Outcome RequireApplicationUnset() const;
    void AdoptApplication(const std::wstring& library, const std::wstring& name);

    // In the reverse of the order in which they must go.
    UniqueHeap m_heap;
    Unique<TraceOptions*, shr_TraceOptsFree> m_traceOptions;
    UniqueModule m_shell;
    UniqueModule m_developmentServices;
    Unique<RuntimeSession*, vm_SessionEnd> m_runtime;
    Unique<CompilerSession*, cmp_SessionEnd> m_compiler;
    Unique<WindowHost*, vm_WindowHostDestroy> m_windowHost;
    HeapBlock<AppRecord> m_appRecord;
    tagThis* m_context = nullptr;
    tagThis* m_lightContext = nullptr;
    // Offered in the context's service table to whoever receives only the table.
    ComPtr<IKZ_RuntimeSession> m_runtimeService;

    bool m_wide = true;
    std::wstring m_errorText;
    KZKELP_SessionConfig m_config{.OverwriteMode = KZKELP_OVERWRITE_DEFAULT, .Debug = TRUE};
    std::wstring m_exportDirectory;
    bool m_libraryListSet = false;
    bool m_applicationSet = false;
    std::wstring m_appName;
    std::wstring m_appLibrary;
};

// The form in which the library list holds a path.
std::wstring LongPath(const std::wstring& path);
void MakeWritable(const std::wstring& path);

// For a caller's array: it is there, is not empty and holds no null.
template <typename T>
bool AreAllSet(const T* const* items, int count)
{
    return items && count > 0 && std::find(items, items + count, nullptr) == items + count;
}

} // namespace kz::libaccess

struct KZKELP_Session : kz::libaccess::Session {};
