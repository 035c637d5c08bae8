#pragma once

// Counts and times the routines and lines of a run and writes them as a table; also writes the run's trace file.

#include "kz/shared/tracing.h"
#include "platform/runtime/interpreter/interpreter.h"

#include <map>

namespace kz::vm {

class Profiler {
public:
    bool Start(std::wstring file, int timerKind);
    void Stop() { *this = {}; }
    void SetActivity(int activity, bool enabled);
    bool SetLabel(std::wstring label);
    bool Flush() const;

    void BeginRun(TraceOptions* trace);
    bool CountsLines() const { return m_countsLines || m_tracesStatements; }
    void Enter(const Frame& frame)
    {
        if (m_timesRoutines)
            m_entered[frame.serial] = Now();
        if (m_tracesRoutines)
            TraceRoutine(L"Enter", frame);
    }
    void Leave(const Frame& frame)
    {
        if (!m_entered.empty())
            CountCall(frame);
        if (m_tracesRoutines)
            TraceRoutine(L"Leave", frame);
    }
    void CountLine(const Frame& frame);

private:
    struct Routine {
        std::wstring name;
        std::uint64_t calls = 0;
        std::uint64_t microseconds = 0;
        std::map<int, std::uint64_t> lines;
    };

    void CountCall(const Frame& frame);
    void TraceRoutine(const wchar_t* action, const Frame& frame);
    Routine& RoutineOf(const Frame& frame);
    std::uint64_t Now() const;

    std::wstring m_file;
    std::wstring m_label;
    int m_timerKind = 0;
    bool m_timesRoutines = false;
    bool m_countsLines = false;
    TraceOptions* m_trace = nullptr;
    bool m_tracesRoutines = false;
    bool m_tracesStatements = false;
    std::map<std::uint64_t, std::uint64_t> m_entered;
    std::map<std::pair<std::uint32_t, ScriptIndex>, Routine> m_routines;
};

} // namespace kz::vm
