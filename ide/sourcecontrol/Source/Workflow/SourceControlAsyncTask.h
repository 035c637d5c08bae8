#pragma once

// Source-control commands run as tasks: one object per command, whose phases each run on a worker thread of their
// own while the user-interface thread either waits, pumping its messages, or shows a dialog.

#include "ide/sourcecontrol/Source/context.h"

#include <atomic>
#include <functional>

namespace kz::scc {

class CSourceControlAsyncTask : NonCopyable {
public:
    virtual ~CSourceControlAsyncTask();

    virtual int Run(int) { return 0; }
    // Asks the worker to stop: the client's programs are ended and the worker is given the time to return; only a
    // worker that still runs after it is ended by force. True when no worker is left running.
    virtual bool Cancel(DWORD milliseconds);
    virtual void OnComplete(int) {}

    // Runs the phase on a new worker; with wait, returns when it has ended, dispatching messages meanwhile.
    void Start(int phase, bool wait);
    bool IsBusy() const;
    bool StopRequested() const { return m_stop.load(); }
    // Waits, dispatching messages, until the worker has ended.
    void WaitForWorker();

private:
    static DWORD WINAPI SourceControlTaskThread(void* task);

    int m_phase = 0;
    HANDLE m_worker = nullptr;
    std::atomic<bool> m_stop{false};
};

class ISourceControlTask {
public:
    virtual ~ISourceControlTask() = default;
    virtual void Execute(void* item, void* object) = 0;
    virtual void Reset() = 0;
    void Release() { Reset(); }
    virtual CSourceControlAsyncTask& Worker() = 0;
};

// The command's task, made on first use; a command whose task still runs is refused.
void DispatchSourceControlTask(uint32_t command, void* item, void* object);
void CancelAllTasks();
void ResetAllTasks();

// Tasks are registered by command, each with the way to make it.
using TaskFactory = ISourceControlTask* (*)();
struct TaskRegistration {
    TaskRegistration(uint32_t command, TaskFactory factory);
};

} // namespace kz::scc
