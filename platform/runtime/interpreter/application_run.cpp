#include "platform/runtime/interpreter/application_run.h"

#include "platform/runtime/interpreter/embedded_sql.h"
#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/interpreter/runtime.h"

namespace kz::vm {
namespace {

int teardowns = 0;

void WakeMessageLoop()
{
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

std::wstring Describe(const Object& error)
{
    const std::wstring& text = error.Get(L"text").AsText();
    std::wstring description = text.empty() ? L"Unhandled exception " + error.cls.Name() : text;
    if (const int line = error.Get(L"line").AsInt(); !error.Get(L"routinename").AsText().empty())
        description += Format(L"\nat line %d in %s of %s in %s.", line, error.Get(L"routinename").AsText(),
                              error.Get(L"class").AsText(), error.Get(L"objectname").AsText());
    return description;
}

} // namespace

bool ApplicationRun::IsTearingDown()
{
    return teardowns > 0;
}

bool ApplicationRun::Run(WindowHost& host, Class* window, std::uint32_t flags)
{
    if (m_host)
        return false;
    const ScopedValue current(m_host, &host);
    const ScopedValue busy(host.busy, host.busy + 1);
    const ScopedValue running(m_runtime.isRunning, true);
    m_isPreview = (flags & kRunPreview) != 0;
    m_closesAfterHalt = false;
    m_runtime.error = false;
    m_runtime.profiler.BeginRun(m_runtime.traceOptions);
    m_runtime.debugger.UpdateAttention();

    const bool started = Start(window);
    if (started && !window) {
        Value commandLine = Value::Text((flags & kRunInEnvironment) ? L"" : PathGetArgsW(GetCommandLineW()));
        FireEvent(*m_application, L"open", {&commandLine, 1});
    }
    PumpWhile([&] { return !openWindows.empty() || !m_posted.empty(); });
    Finish(started && !window);
    TearDown();
    return started;
}

bool ApplicationRun::StartResident(WindowHost& host)
{
    if (m_host)
        return false;
    m_host = &host;
    m_isResident = m_runtime.isRunning = true;
    m_isPreview = false;
    m_runtime.error = false;
    if (!Start(nullptr)) {
        EndResident();
        return false;
    }
    return true;
}

void ApplicationRun::RunPosted()
{
    while (m_isResident && !isEnding && !m_posted.empty()) {
        PostedCall call = std::move(m_posted.front());
        m_posted.pop_front();
        if (!call.target->destroyed)
            Guard([&] { m_runtime.interpreter.Invoke(*call.target, call.script, call.arguments); });
    }
}

void ApplicationRun::EndResident()
{
    if (!m_isResident)
        return;
    if (m_application)
        DestroyObject(*m_application);
    TearDown();
    m_host = nullptr;
    m_isResident = m_runtime.isRunning = false;
}

bool ApplicationRun::RunForm(AppInstance& instance, Class& form, const FormRunRecord& record)
{
    if (m_host)
        return false;
    const ScopedValue running(m_form, &record);
    const ScopedValue of(m_instance, &instance);
    m_hostMenus = {};
    return Run(*instance.host, &form, kRunInEnvironment);
}

bool ApplicationRun::Start(Class* window)
{
    Group* application = m_runtime.Application();
    if (application && application->Main())
        m_application = CreateGlobal(*application->Main());
    if (!window)
        return m_application && !isEnding;
    if (m_application && m_form && m_form->transaction)
        LendConnection(*application, m_form->transaction);
    const ObjectRef instance = isEnding ? nullptr : CreateGlobal(*window);
    if (!instance || !m_form)
        return instance && OpenWindow(m_runtime, *instance);
    m_instance->window = OpenHostedWindow(m_runtime, *instance, *m_form);
    return m_instance->window != nullptr;
}

// A form that runs in the host's frame reads and writes through the host's connection.
void ApplicationRun::LendConnection(Group& application, void* connection)
{
    const int slot = application.Statics().Find(L"sqlca");
    if (slot < 0 || static_cast<size_t>(slot) >= application.staticValues.size())
        return;
    Object* sqlca = application.staticValues[static_cast<size_t>(slot)].AsObject();
    if (sqlca && sql::Lend(*sqlca, static_cast<db::tagDBRequest*>(connection)))
        sqlca->Set(L"AutoCommit", Value::Boolean(m_form->autoCommit != FALSE));
}

bool ApplicationRun::TranslateHostKeys(MSG& message) const
{
    if (!m_form || message.message < WM_KEYFIRST || message.message > WM_KEYLAST
        || GetAncestor(message.hwnd, GA_ROOT) != m_form->frame)
        return false;
    const HACCEL sheet = m_form->activeAccelerators ? *m_form->activeAccelerators : nullptr;
    return (sheet && TranslateAcceleratorW(m_form->frame, sheet, &message))
           || (m_form->client && TranslateMDISysAccel(m_form->client, &message))
           || (m_form->frameAccelerators && TranslateAcceleratorW(m_form->frame, m_form->frameAccelerators, &message));
}

// The variable named like the class holds the instance, as after Open.
ObjectRef ApplicationRun::CreateGlobal(Class& cls)
{
    ObjectRef object;
    Guard([&] {
        Group& group = cls.Owner();
        if (m_runtime.interpreter.PrepareStatics(group))
            object = m_runtime.interpreter.Instantiate(cls);
        if (object && cls.IsMain() && group.HasOwnVariable() && !group.staticValues.empty())
            group.staticValues.front() = Value::Of(object.Get());
    });
    return object;
}

void ApplicationRun::Finish(bool triggerClose)
{
    if (std::exchange(m_closesAfterHalt, false))
        isEnding = false;
    if (triggerClose)
        FireEvent(*m_application, L"close");
    if (m_application)
        DestroyObject(*m_application);
}

void ApplicationRun::TearDown()
{
    const ScopedValue tearing(teardowns, teardowns + 1);
    isEnding = true;
    CloseAllWindows(m_runtime);
    openWindows.clear();
    m_posted.clear();
    m_application = nullptr;
    m_runtime.interpreter.exception = nullptr;
    m_runtime.interpreter.ClearStatics();
    for (const ObjectRef& object : std::vector<ObjectRef>(m_runtime.objects.begin(), m_runtime.objects.end())) {
        if (!object->designTime)
            object->Invalidate();
    }
    m_runtime.profiler.BeginRun(nullptr);
    m_runtime.debugger.RunEnded();
    m_runtime.breakState = isEnding = m_isPreview = false;
}

void ApplicationRun::Halt(bool withCloseEvent)
{
    if (!m_host)
        return;
    m_closesAfterHalt = withCloseEvent && !isEnding;
    isEnding = true;
    WakeMessageLoop();
}

void ApplicationRun::Post(Object& target, ScriptIndex script, std::vector<Value> arguments)
{
    if (!m_runtime.EventsRun())
        return;
    m_posted.push_back({&target, script, std::move(arguments)});
    WakeMessageLoop();
}

void ApplicationRun::PumpWhile(const std::function<bool()>& condition)
{
    while (!isEnding && condition()) {
        // Looking for a message also delivers those that other threads send, which may end the wait.
        if (!PumpOnce() && !isEnding && condition() && !TellHostIdle())
            WaitMessage();
    }
}

// The host's own loop does not run while its form does: the form's loop keeps the host's frame up to date, as a modal
// loop does for its owner. The frame's menus are refreshed once after each burst of input, and the frame does its idle
// work. True when a message has come meanwhile.
bool ApplicationRun::TellHostIdle()
{
    if (!m_form || !IsWindow(m_form->frame))
        return false;
    m_hostMenus.Run(m_form->frame);
    SendMessageW(m_form->frame, WM_ENTERIDLE, MSGF_DIALOGBOX, AsParam(m_instance ? m_instance->window : nullptr));
    MSG message;
    return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

// A posted call and a message in turn, so that neither starves the other.
bool ApplicationRun::PumpOnce()
{
    const bool hadCall = !m_posted.empty();
    if (hadCall) {
        PostedCall call = std::move(m_posted.front());
        m_posted.pop_front();
        if (!call.target->destroyed)
            Guard([&] { m_runtime.interpreter.Invoke(*call.target, call.script, call.arguments); });
    }
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return hadCall || !m_posted.empty();
    if (m_form)
        m_hostMenus.Saw(message.message);
    if (message.message == WM_QUIT) {
        Halt(false);
        PostQuitMessage(static_cast<int>(message.wParam));
    } else if (!TranslateHostKeys(message) && !TranslateApplicationMessage(m_runtime, message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

void ApplicationRun::Guard(const std::function<void()>& action)
{
    ObjectRef& pending = m_runtime.interpreter.exception;
    const ScopedValue outer(pending, nullptr);
    action();
    if (const ObjectRef error = std::exchange(pending, nullptr);
        error && m_runtime.EventsRun() && !m_runtime.debugger.IsEvaluating())
        Report(*error);
}

void ApplicationRun::Report(Object& error)
{
    if (TriggerSystemError(error))
        return;
    Halt(false);
    m_runtime.error = true;
    const std::wstring text = Describe(error) + L"\n\nThe application is ended.";
    if (m_runtime.isBatch)
        fwprintf(stderr, L"%ls\n", text.c_str());
    else
        MessageBoxW(GetActiveWindow(), text.c_str(), L"Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// An application with a script for this event deals with its errors itself, and goes on.
bool ApplicationRun::TriggerSystemError(Object& error)
{
    if (!m_application || m_application->destroyed || m_isReporting)
        return false;
    const ScriptTable& scripts = m_application->cls.Scripts();
    const Slot* slot = scripts.At(scripts.FindEvent(L"systemerror"));
    if (!slot || !slot->body)
        return false;

    Group& group = m_application->cls.Owner();
    const size_t variable = group.Statics().Find(L"error");
    if (Object* report = variable < group.staticValues.size() ? group.staticValues[variable].AsObject() : nullptr) {
        for (const wchar_t* field : {L"number", L"text", L"line", L"objectname", L"class", L"routinename"})
            report->Set(field, error.Get(field));
    }
    const ScopedValue reporting(m_isReporting, true);
    FireEvent(*m_application, L"systemerror");
    return true;
}

} // namespace kz::vm
