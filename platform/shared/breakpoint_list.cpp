/*
 * Keeps copies of breakpoints in a circular doubly linked list and walks it with an iterator that
 * survives the removal of its current stop. The list's head is an element that stands for no
 * breakpoint, so linking and unlinking need no special case at the ends. Free deletes what is
 * linked, whereas a stop taken out by the iterator's Remove is returned undeleted and is the
 * caller's to delete. After a removal the iterator remembers the stop before the gap, marked in
 * its pointer, so that both directions go on from there.
 */
#include "kz/shared/breakpoint_list.h"

#include <oleauto.h>

#include <new>

namespace kz {
namespace {

// A stop holds pointers and is aligned accordingly, so bit 0 of a real address is zero and can
// carry the mark. A marked pointer must pass through Unmarked before it is followed.
constexpr uintptr_t kAfterRemoval = 1;

CKZ_Stop* MarkGap(CKZ_Stop* before)
{
    return reinterpret_cast<CKZ_Stop*>(reinterpret_cast<uintptr_t>(before) | kAfterRemoval);
}

bool IsGap(const CKZ_Stop* position)
{
    return (reinterpret_cast<uintptr_t>(position) & kAfterRemoval) != 0;
}

CKZ_Stop* Unmarked(CKZ_Stop* position)
{
    return reinterpret_cast<CKZ_Stop*>(reinterpret_cast<uintptr_t>(position) & ~kAfterRemoval);
}

} // namespace

CKZ_Stop::CKZ_Stop() = default;

CKZ_Stop::CKZ_Stop(const CKZ_Stop& other) : StopFields(other), context(other.context)
{
    // SetExpr frees what condition holds, so a pointer copied from other has to be cleared first,
    // or other's string would be freed.
    condition = nullptr;
    SetExpr(other.condition);
}

CKZ_Stop::~CKZ_Stop()
{
    SysFreeString(condition);
}

void CKZ_Stop::SetExpr(const wchar_t* text)
{
    // The copy is made before the old string is freed, so text may be the current condition
    // itself. Empty text is stored as null, meaning no condition.
    const BSTR copy = text && *text ? SysAllocString(text) : nullptr;
    SysFreeString(condition);
    condition = copy;
}

// Zero means the same place; 1 gives no order. Condition and context are not compared.
int CKZ_Stop::Compare(const CKZ_Stop& other) const
{
    return classHandle == other.classHandle && script == other.script && line == other.line ? 0 : 1;
}

CKZ_BreakpointList::CKZ_BreakpointList(RuntimeContext* context) : m_context(context)
{
    m_head.m_previous = m_head.m_next = &m_head;
}

CKZ_BreakpointList::~CKZ_BreakpointList()
{
    Free();
}

int CKZ_BreakpointList::Add(const CKZ_Stop& stop)
{
    auto* copy = new (std::nothrow) CKZ_Stop(stop);
    if (!copy)
        return 0;
    if (!copy->context)
        copy->context = m_context;
    copy->m_previous = m_head.m_previous;
    copy->m_next = &m_head;
    m_head.m_previous->m_next = copy;
    m_head.m_previous = copy;
    ++m_count;
    return 1;
}

unsigned CKZ_BreakpointList::Count() const
{
    return m_count;
}

void CKZ_BreakpointList::Free()
{
    for (CKZ_Stop* stop = m_head.m_next; stop != &m_head;) {
        CKZ_Stop* next = stop->m_next;
        delete stop;
        stop = next;
    }
    m_head.m_previous = m_head.m_next = &m_head;
    m_count = 0;
}

CKZ_Stop* CKZ_StopIterator::First()
{
    m_position = m_list->Position();
    return Next();
}

CKZ_Stop* CKZ_StopIterator::Last()
{
    CKZ_Stop* head = m_list->Position();
    m_position = head->m_previous != head ? head->m_previous : nullptr;
    return m_position;
}

CKZ_Stop* CKZ_StopIterator::Next()
{
    // Past either end the position is null and stays so until First or Last sets it again.
    if (!m_position)
        return nullptr;
    // With stops A, B, C and B removed, the position is A marked, and A's m_next is already C.
    // Starting from the head gives the first stop.
    CKZ_Stop* next = Unmarked(m_position)->m_next;
    m_position = next != m_list->Position() ? next : nullptr;
    return m_position;
}

CKZ_Stop* CKZ_StopIterator::Previous()
{
    CKZ_Stop* head = m_list->Position();
    if (!m_position || m_position == head)
        return m_position = nullptr;
    // Before a gap, the stop before the removed one comes next.
    CKZ_Stop* previous = IsGap(m_position) ? Unmarked(m_position) : m_position->m_previous;
    m_position = previous != head ? previous : nullptr;
    return m_position;
}

CKZ_Stop* CKZ_StopIterator::Current() const
{
    return m_position && !IsGap(m_position) && m_position != m_list->Position() ? m_position : nullptr;
}

CKZ_Stop* CKZ_StopIterator::Remove()
{
    CKZ_Stop* stop = Current();
    if (!stop)
        return nullptr;
    stop->m_previous->m_next = stop->m_next;
    stop->m_next->m_previous = stop->m_previous;
    // Removing the first stop marks the head: Next then gives the new first stop and Previous
    // gives null.
    m_position = MarkGap(stop->m_previous);
    stop->m_previous = stop->m_next = nullptr;
    --m_list->m_count;
    return stop;
}

} // namespace kz
