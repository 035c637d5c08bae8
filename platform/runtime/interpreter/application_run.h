#pragma once

// One run of an application: its start and end, its message loop, and the errors that no script catches.

#include "kz/runtime/run.h"
#include "platform/runtime/interpreter/app_instance.h"
#include "platform/runtime/interpreter/interpreter.h"
#include "support/window.h"

#include <deque>

namespace kz::vm {

class ApplicationRun {
public:
    explicit ApplicationRun(Runtime& runtime) : m_runtime(runtime) {}

    // With a window class, that is opened in the place of the application's open event.
    bool Run(WindowHost& host, Class* window, std::uint32_t flags);
    // The form opens as a sheet of the host's frame, and the host's accelerators work while it runs.
    bool RunForm(AppInstance& instance, Class& form, const FormRunRecord& record);
    // An application that stays while its host calls it: its object is made, and its scripts run only when they are
    // called. False when it has no application object.
    bool StartResident(WindowHost& host);
    // Runs what the scripts posted meanwhile.
    void RunPosted();
    void EndResident();
    bool IsResident() const { return m_isResident; }
    // No script gets any further.
    void Halt(bool withCloseEvent);
    void PumpWhile(const std::function<bool()>& condition);
    void Post(Object& target, ScriptIndex script, std::vector<Value> arguments);
    // Runs an action of the interpreter on behalf of a window, and reports an exception that comes out of it.
    void Guard(const std::function<void()>& action);

    WindowHost* Host() const { return m_host; }
    Object* Application() const { return m_application.Get(); }
    bool IsPreview() const { return m_isPreview; }
    // An application of this process is being torn down.
    static bool IsTearingDown();

    bool isEnding = false;
    std::vector<ObjectRef> openWindows;

private:
    struct PostedCall {
        ObjectRef target;
        ScriptIndex script;
        std::vector<Value> arguments;
    };

    bool Start(Class* window);
    ObjectRef CreateGlobal(Class& cls);
    void LendConnection(Group& application, void* connection);
    // The host's accelerators, for the keys of its frame.
    bool TranslateHostKeys(MSG& message) const;
    void Finish(bool triggerClose);
    void TearDown();
    bool PumpOnce();
    bool TellHostIdle();
    void Report(Object& error);
    bool TriggerSystemError(Object& error);

    Runtime& m_runtime;
    WindowHost* m_host = nullptr;
    ObjectRef m_application;
    std::deque<PostedCall> m_posted;
    bool m_isPreview = false;
    bool m_isResident = false;
    bool m_closesAfterHalt = false;
    bool m_isReporting = false;
    // Of a form that runs in a host's frame.
    const FormRunRecord* m_form = nullptr;
    AppInstance* m_instance = nullptr;
    MenuRefresh m_hostMenus;
};

} // namespace kz::vm
