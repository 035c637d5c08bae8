#pragma once

// KZSHR170: the form in which breakpoints ("stops") travel between the script views, the breakpoint services and the
// debugger. The classes are imported by name, so their layouts are an interface: the fields keep this order.

#include "kz/runtime/types.h"

namespace kz {

struct RuntimeContext;
class CKZ_BreakpointList;
class CKZ_StopIterator;

// What every stop record begins with, in this order and these widths: a CKZ_Stop and the debugger's stop record alike,
// so that an announcement of a stop can carry either.
struct StopFields {
    ClassHandle classHandle = kNoClass;
    ScriptIndex script = kNoScript;
    int line = 0;                 // from 1
    wchar_t* condition = nullptr; // owned by the record
    int occurrence = 0;           // 0: every pass
    BOOL enabled = FALSE;
};

// One breakpoint. Callers set the public fields directly; the stop owns its condition text.
class CKZ_Stop : public StopFields {
public:
    CKZ_Stop();
    CKZ_Stop(const CKZ_Stop& other);
    CKZ_Stop(ClassHandle owner, ScriptIndex index, int lineNumber) : CKZ_Stop()
    {
        classHandle = owner;
        script = index;
        line = lineNumber;
    }
    CKZ_Stop& operator=(const CKZ_Stop&) = delete;
    ~CKZ_Stop();

    // Keeps a copy; an empty or null text leaves the stop without a condition.
    void SetExpr(const wchar_t* text);
    // 0 when both denote the same place.
    int Compare(const CKZ_Stop& other) const;

    // The condition is null for none, and set with SetExpr.

private:
    friend class CKZ_BreakpointList;
    friend class CKZ_StopIterator;

    // The links of the owning list; a stop outside any list keeps them null.
    CKZ_Stop* m_previous = nullptr;
    CKZ_Stop* m_next = nullptr;

public:
    RuntimeContext* context = nullptr; // the block of the session that the stop belongs to
};

// Owns copies of the stops added to it; each keeps its address until it is removed or the list is freed.
class CKZ_BreakpointList {
public:
    explicit CKZ_BreakpointList(RuntimeContext* context);
    CKZ_BreakpointList(const CKZ_BreakpointList&) = delete;
    CKZ_BreakpointList& operator=(const CKZ_BreakpointList&) = delete;
    virtual ~CKZ_BreakpointList();

    // Stores a copy at the end; a stop without a context block gets the list's. Answers 0 when out of memory.
    int Add(const CKZ_Stop& stop);
    unsigned Count() const;
    // Removes and frees every stop; the list stays usable.
    void Free();

    // Where a new iterator starts: before the first stop.
    CKZ_Stop* Position() { return &m_head; }

private:
    friend class CKZ_StopIterator;

    RuntimeContext* m_context;
    // The list is a ring through this stop, which holds no breakpoint.
    CKZ_Stop m_head;
    unsigned m_count = 0;
};

// A cursor over a list: two words, the list and the position. Each move answers the stop it lands on, null beyond
// either end or in an empty list.
class CKZ_StopIterator {
public:
    explicit CKZ_StopIterator(CKZ_BreakpointList& list) : m_list(&list), m_position(list.Position()) {}

    CKZ_Stop* First();
    CKZ_Stop* Next();
    CKZ_Stop* Previous();
    CKZ_Stop* Last();
    CKZ_Stop* Current() const;
    // Takes the current stop out of the list; the caller deletes it. The next Next answers the stop that followed it.
    [[nodiscard]] CKZ_Stop* Remove();

private:
    CKZ_BreakpointList* m_list;
    // A stop of the list, the list's head before the first stop, null beyond either end. After a removal it is the
    // stop before the gap, marked in its lowest bit.
    CKZ_Stop* m_position;
};

} // namespace kz
