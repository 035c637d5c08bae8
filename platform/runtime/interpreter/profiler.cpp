#include "platform/runtime/interpreter/profiler.h"

#include "support/file.h"
#include "support/path.h"

#include <chrono>

namespace kz::vm {
namespace {

enum Activity { kRoutines = 1, kLines = 2 };
enum TimerKind { kClock = 1, kProcess = 2, kThread = 3 };

std::uint64_t Microseconds(const FILETIME& time)
{
    return (std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) / 10;
}

std::wstring NameOf(const Frame& frame)
{
    const Slot* slot = frame.holder->Scripts().At(frame.script);
    return frame.holder->FullName() + L'.' + (slot ? slot->prototype->name : std::wstring());
}

} // namespace

bool Profiler::Start(std::wstring file, int timerKind)
{
    Stop();
    // A run changes the current folder.
    m_file = file.empty() ? file : FullPath(file);
    m_timerKind = timerKind;
    if (!Flush())
        Stop();
    return !m_file.empty();
}

void Profiler::SetActivity(int activity, bool enabled)
{
    if (activity == kRoutines)
        m_timesRoutines = enabled && !m_file.empty();
    else if (activity == kLines)
        m_countsLines = enabled && !m_file.empty();
}

bool Profiler::SetLabel(std::wstring label)
{
    m_label = std::move(label);
    return !m_file.empty();
}

bool Profiler::Flush() const
{
    std::wstring text = m_label + L"\r\nroutine\tline\thits\tmicroseconds\r\n";
    for (const auto& [key, routine] : m_routines) {
        text += Format(L"%s\t\t%s\t%s\r\n", routine.name, std::to_wstring(routine.calls),
                       std::to_wstring(routine.microseconds));
        for (const auto& [line, hits] : routine.lines)
            text += Format(L"%s\t%d\t%s\t\r\n", routine.name, line, std::to_wstring(hits));
    }
    return !m_file.empty() && SUCCEEDED(SaveTextFile(m_file, text, Encoding::Utf8));
}

void Profiler::BeginRun(TraceOptions* trace)
{
    m_trace = trace;
    m_tracesRoutines = shr_TraceIsOn(trace, trace::Routines);
    m_tracesStatements = shr_TraceIsOn(trace, trace::Statements);
}

void Profiler::TraceRoutine(const wchar_t* action, const Frame& frame)
{
    if (frame.IsVisible())
        shr_TraceWrite(m_trace, trace::Routines, Format(L"%s %s", action, NameOf(frame)).c_str());
}

void Profiler::CountLine(const Frame& frame)
{
    if (m_tracesStatements)
        shr_TraceWrite(m_trace, trace::Statements, Format(L"    line %d", frame.line).c_str());
    if (m_countsLines)
        ++RoutineOf(frame).lines[frame.line];
}

void Profiler::CountCall(const Frame& frame)
{
    const auto entered = m_entered.extract(frame.serial);
    if (!entered || !frame.IsVisible())
        return;
    Routine& routine = RoutineOf(frame);
    ++routine.calls;
    routine.microseconds += Now() - entered.mapped();
}

Profiler::Routine& Profiler::RoutineOf(const Frame& frame)
{
    Routine& routine = m_routines[{frame.holder->Handle().Pack(), frame.script}];
    if (routine.name.empty())
        routine.name = NameOf(frame);
    return routine;
}

std::uint64_t Profiler::Now() const
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (m_timerKind == kClock)
        return std::chrono::steady_clock::now().time_since_epoch() / std::chrono::microseconds(1);
    if (m_timerKind == kProcess)
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    else if (m_timerKind == kThread)
        GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    return Microseconds(kernel) + Microseconds(user);
}

} // namespace kz::vm
