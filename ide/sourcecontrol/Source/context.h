#pragma once

// The spine of the source-control library: the state of the process, the registry of named services through which
// the parts of the library find each other, and the lock that serialises binding, requests and deletions.

#include "kz/shell/context.h"
#include "support/handles.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kz::scc {

// What the registry holds; it owns each service and destroys it when the registry is released.
class Service {
public:
    virtual ~Service() = default;
};

class SourceControlContext : NonCopyable {
public:
    ~SourceControlContext() { ReleaseAll(); }

    // Replaces the service of that name, unless it is the same object; null keeps the name. The replaced one lives on
    // until the registry is released: a worker may replace a client or converter that the tree's thread is using.
    void RegisterService(const std::wstring& name, Service* service);
    Service* GetService(const std::wstring& name);
    void ReleaseAll();

private:
    std::recursive_mutex m_mutex;
    std::map<std::wstring, Service*> m_services;
    std::vector<std::unique_ptr<Service>> m_replaced;
};

namespace service {
constexpr wchar_t RequestDispatcher[] = L"IRequestHandleDispatcher";
constexpr wchar_t FileMonitor[] = L"IFileMonitorInteface";
constexpr wchar_t StatusManager[] = L"StatusManager";
constexpr wchar_t FileWatcher[] = L"IFileWatcher";
constexpr wchar_t RegInfo[] = L"ISourceControlRegInfoInterface";
constexpr wchar_t SvnClient[] = L"ISVNSourceControlClient";
constexpr wchar_t GitClient[] = L"IGitSourceControlClient";
constexpr wchar_t StatusConverter[] = L"IFileStatusConvertInterface";
constexpr wchar_t TreeObserver[] = L"TreeviewStatusObserver";
} // namespace service

enum SourceControlType : int32_t { kNone = 0, kSubversion = 1, kGit = 2 };

struct ProcessState {
    tagThis* shell = nullptr;
    IKZ_ServiceTable* services = nullptr;
    SourceControlContext* registry = nullptr;
    CRITICAL_SECTION lock{};
    HKEY root = nullptr;
    std::wstring keyPath;
    std::wstring workspacePath;
    void* treeView = nullptr;
    void* instance = nullptr;
    HMODULE module = nullptr;
    // The length of the pending merge's message that was last reported: a caller sizes its buffer by it.
    size_t mergeMessageLength = 0;
};

ProcessState& State();
inline bool IsInitialised()
{
    return State().registry != nullptr;
}

Service* GetContextServiceObject(const std::wstring& name);
void RegisterContextService(const std::wstring& name, Service* service);

template <typename T>
T* GetContextService(const std::wstring& name)
{
    return dynamic_cast<T*>(GetContextServiceObject(name));
}

// The global source-control lock; it may be entered again by the thread that holds it.
class GlobalLock : NonCopyable {
public:
    GlobalLock() { EnterCriticalSection(&State().lock); }
    ~GlobalLock() { LeaveCriticalSection(&State().lock); }
};

} // namespace kz::scc
