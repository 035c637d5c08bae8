#include "ide/sourcecontrol/Source/Workflow/SourceControlAsyncTask.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/texts.h"

#include <map>

namespace kz::scc {
namespace {

struct TaskSlot {
    TaskFactory factory = nullptr;
    ISourceControlTask* task = nullptr;
};

std::map<uint32_t, TaskSlot>& Tasks()
{
    static std::map<uint32_t, TaskSlot> tasks;
    return tasks;
}

// Ends the client programs that one worker waits for, so that it returns of its own accord; the other tasks'
// programs go on.
void CancelClientCalls(HANDLE worker)
{
    const DWORD thread = worker ? GetThreadId(worker) : 0;
    if (!thread)
        return;
    if (auto* git = GetGitClient())
        git->CancelCalls(thread);
    if (auto* svn = GetSvnClient())
        svn->CancelCalls(thread);
}

// Waits for the worker while the messages that other threads send to this one's windows are answered: a worker
// that writes a line to a window is not held up by the wait for it. Posted messages wait for the main loop.
bool WaitAnsweringSends(HANDLE worker, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= end ? 0 : static_cast<DWORD>(end - now);
        const DWORD woken = MsgWaitForMultipleObjects(1, &worker, FALSE, left, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1)
            return woken == WAIT_OBJECT_0;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

} // namespace

TaskRegistration::TaskRegistration(uint32_t command, TaskFactory factory)
{
    Tasks()[command].factory = factory;
}

CSourceControlAsyncTask::~CSourceControlAsyncTask()
{
    if (m_worker)
        CloseHandle(m_worker);
}

DWORD WINAPI CSourceControlAsyncTask::SourceControlTaskThread(void* argument)
{
    auto* task = static_cast<CSourceControlAsyncTask*>(argument);
    try {
        task->Run(task->m_phase);
    } catch (...) {
        WriteSourceControlOutput(LoadSourceControlString(text::ProcessFailed), kLine);
        if (!IsIdeEnabled())
            EnableIde(1);
    }
    return 0;
}

bool CSourceControlAsyncTask::IsBusy() const
{
    return m_worker && WaitForSingleObject(m_worker, 0) == WAIT_TIMEOUT;
}

void CSourceControlAsyncTask::Start(int phase, bool wait)
{
    if (m_worker)
        CloseHandle(std::exchange(m_worker, nullptr));
    m_phase = phase;
    m_stop = false;
    m_worker = CreateThread(nullptr, 0, SourceControlTaskThread, this, 0, nullptr);
    if (!m_worker || !wait)
        return;
    try {
        WaitForWorker();
    } catch (...) {
        WriteSourceControlOutput(LoadSourceControlString(text::ProcessException), kLine);
        if (!IsIdeEnabled())
            EnableIde(1);
        return;
    }
    if (!m_stop)
        OnComplete(phase);
}

void CSourceControlAsyncTask::WaitForWorker()
{
    while (m_worker) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &m_worker, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0)
            return;
        if (woken != WAIT_OBJECT_0 + 1)
            return;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The program is ending: the work is stopped, and the quit is left for the main loop.
                m_stop = true;
                CancelClientCalls(m_worker);
                PostQuitMessage(0);
                Cancel(1000);
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool CSourceControlAsyncTask::Cancel(DWORD milliseconds)
{
    if (!m_worker)
        return true;
    m_stop = true;
    if (WaitForSingleObject(m_worker, 0) == WAIT_OBJECT_0)
        return true;
    CancelClientCalls(m_worker);
    if (WaitAnsweringSends(m_worker, milliseconds))
        return true;
    for (int attempt = 0; attempt < 10; ++attempt) {
        TerminateThread(m_worker, 1);
        DWORD code = STILL_ACTIVE;
        if (GetExitCodeThread(m_worker, &code) && code != STILL_ACTIVE)
            return true;
        Sleep(10);
    }
    return false;
}

void DispatchSourceControlTask(uint32_t command, void* item, void* object)
{
    const auto found = Tasks().find(command);
    if (found == Tasks().end() || !found->second.factory)
        return;
    try {
        auto& slot = found->second;
        if (!slot.task)
            slot.task = slot.factory();
        if (!slot.task)
            return;
        // A second command of a kind would reset what the running one works on.
        if (slot.task->Worker().IsBusy()) {
            WriteSourceControlOutput(LoadSourceControlString(text::CommandStillRunning), kLine);
            return;
        }
        slot.task->Execute(item, object);
    } catch (...) {
        WriteSourceControlOutput(LoadSourceControlString(text::TaskFailed), kLine);
    }
}

void CancelAllTasks()
{
    // Every task is cancelled, the locks', diffs', logs' and folders' too: a worker may not outlive the library.
    for (auto& [command, slot] : Tasks())
        if (slot.task)
            slot.task->Worker().Cancel(1000);
}

void ResetAllTasks()
{
    ReleaseVirtualMachine();
    CancelAllTasks();
    for (auto& [command, slot] : Tasks())
        if (slot.task)
            slot.task->Reset();
}

} // namespace kz::scc
