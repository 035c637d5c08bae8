#pragma once

// The form in which breakpoints ("stops") travel between script views, the breakpoint service
// and the debugger. Defined inline, so that every library can make and free them.

#include "kz/runtime/types.h"

#include <oleauto.h>

namespace kz {

struct tagThis;

class CKZ_Stop {
public:
    CKZ_Stop() = default;
    CKZ_Stop(ClassHandle owner, ScriptIndex index, int lineNumber) : classHandle(owner), script(index), line(lineNumber)
    {
    }
    CKZ_Stop(const CKZ_Stop& other)
        : classHandle(other.classHandle),
          script(other.script),
          line(other.line),
          occurrence(other.occurrence),
          enabled(other.enabled),
          context(other.context)
    {
        SetExpr(other.condition);
    }
    CKZ_Stop& operator=(const CKZ_Stop&) = delete;
    ~CKZ_Stop() { SysFreeString(condition); }

    void SetExpr(const wchar_t* text)
    {
        const BSTR copy = text && *text ? SysAllocString(text) : nullptr;
        SysFreeString(condition);
        condition = copy;
    }

    // 0 when both denote the same place.
    int Compare(const CKZ_Stop& other) const
    {
        return classHandle == other.classHandle && script == other.script && line == other.line ? 0 : 1;
    }

    ClassHandle classHandle = kNoClass;
    ScriptIndex script = kNoScript;
    int line = 0;                 // from 1
    wchar_t* condition = nullptr; // null for none; set with SetExpr
    int occurrence = 0;           // 0: every pass
    BOOL enabled = FALSE;
    tagThis* context = nullptr;

private:
    friend class CKZ_BreakpointList;
    friend class CKZ_StopIterator;

    CKZ_Stop* m_previous = nullptr;
    CKZ_Stop* m_next = nullptr;
};

// The data of msg::StopsChanged. A view ignores what its own window has sent.
struct StopChange {
    enum Kind { Added, Removed, Enabled, Disabled };

    HWND sender;
    const CKZ_Stop* stop;
    Kind kind;
};

// Owns copies of the stops added to it; they keep their addresses until they are removed.
class CKZ_BreakpointList {
public:
    CKZ_BreakpointList() = default;
    CKZ_BreakpointList(const CKZ_BreakpointList&) = delete;
    CKZ_BreakpointList& operator=(const CKZ_BreakpointList&) = delete;
    ~CKZ_BreakpointList() { Free(); }

    CKZ_Stop* Add(const CKZ_Stop& stop)
    {
        auto* copy = new CKZ_Stop(stop);
        copy->m_previous = m_last;
        (m_last ? m_last->m_next : m_first) = copy;
        m_last = copy;
        ++m_count;
        return copy;
    }

    unsigned Count() const { return m_count; }

    void Free()
    {
        while (m_first)
            delete Unlink(m_first);
    }

private:
    friend class CKZ_StopIterator;

    CKZ_Stop* Unlink(CKZ_Stop* stop)
    {
        (stop->m_previous ? stop->m_previous->m_next : m_first) = stop->m_next;
        (stop->m_next ? stop->m_next->m_previous : m_last) = stop->m_previous;
        --m_count;
        return stop;
    }

    CKZ_Stop* m_first = nullptr;
    CKZ_Stop* m_last = nullptr;
    unsigned m_count = 0;
};

// A cursor over a list. Each move answers the stop it lands on, null beyond either end.
class CKZ_StopIterator {
public:
    explicit CKZ_StopIterator(CKZ_BreakpointList& list) : m_list(list) {}

    CKZ_Stop* First() { return MoveTo(m_list.m_first); }
    CKZ_Stop* Last() { return MoveTo(m_list.m_last); }
    CKZ_Stop* Next() { return MoveTo(m_current ? m_current->m_next : m_afterRemoved); }
    CKZ_Stop* Previous() { return MoveTo(m_current ? m_current->m_previous : m_beforeRemoved); }
    CKZ_Stop* Current() const { return m_current; }

    // Takes the current stop out of the list; the caller deletes it. The walk can go on.
    [[nodiscard]] CKZ_Stop* Remove()
    {
        CKZ_Stop* removed = m_current;
        if (!removed)
            return nullptr;
        m_current = nullptr;
        m_beforeRemoved = removed->m_previous;
        m_afterRemoved = removed->m_next;
        return m_list.Unlink(removed);
    }

private:
    CKZ_Stop* MoveTo(CKZ_Stop* stop)
    {
        m_beforeRemoved = m_afterRemoved = nullptr;
        return m_current = stop;
    }

    CKZ_BreakpointList& m_list;
    CKZ_Stop* m_current = nullptr;
    CKZ_Stop* m_beforeRemoved = nullptr;
    CKZ_Stop* m_afterRemoved = nullptr;
};

} // namespace kz
