#pragma once

#include "kz/debugger/session.h"
#include "kz/scripteditor/debugger.h"
#include "kz/shared/item_list.h"
#include "scripteditor/debugui/images.h"
#include "scripteditor/debugui/notifications.h"
#include "support/com_object.h"

#include <functional>
#include <string>
#include <vector>

namespace kz {

// The debugger's stops, kept in step with the breakpoints of whichever engine session there is. The views hear of
// each change to a stop, with the stop (note::StopAdded to note::StopChanged). The stops handed to the session are
// listed in a shared list on the session's heap; the stops belong to the breakpoint list service.
class LiveStops final : public ComObject<IQN_BreaksCB> {
public:
    LiveStops(tagThis* context, ISelectionService* events);
    ~LiveStops() override;

    // Takes over the target's stops, and gives them back. Close must follow.
    void Open(HWND sheet);
    void Save() const;
    void Close();

    // Hands every stop to a new session. Null takes leave of one that is about to be released.
    void SetSession(IKZX_DebugSession* session);
    // A variable can be watched only while it exists, so each stop is a new chance.
    void RetryVariableStops();
    void OnEngineChange(int change, IKZX_Breakpoint* breakpoint);

    IQN_Breaks& List() const { return *m_list.Get(); }
    // In the order they came; a copy, so that the stops may change while it is walked.
    std::vector<PD_StopRecord*> All() const;
    bool IsEmpty() const { return shr_ListCount(m_stops) == 0; }
    PD_StopRecord* At(const SourceLocation& location) const;

    // Takes the stop out of the engine while it is changed. One that the engine then refuses stays, unbound.
    void Change(PD_StopRecord& stop, const std::function<void()>& change);
    void SetEnabled(PD_StopRecord& stop, bool enabled);
    void RemoveAllStops();

    // The list keeps the sheet only as its callback, which is no interface to be asked for.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override;
    HRESULT KZ_CALL OnStopRemoved(PD_StopRecord* stop) override;
    HRESULT KZ_CALL OnStopAdded(PD_StopRecord* stop) override;

private:
    bool AddStop(PD_StopRecord& stop);
    IKZX_Breakpoint* AddRoutineBreakpoint(const PD_StopRecord& stop) const;
    void DropEngineBreakpoint(PD_StopRecord& stop) const;
    bool RestoreEngineBreakpoint(PD_StopRecord& stop);
    void RetryRefusedStops();
    void Tell(EventCode code, const PD_StopRecord& stop) const { Publish(*m_events.Get(), nullptr, code, &stop); }
    bool IsListed(const PD_StopRecord* stop) const { return shr_ListSetCurrent(m_stops, stop); }
    // Takes the stop off the run's list; the breakpoint list keeps it.
    void Forget(const PD_StopRecord* stop);
    // The first listed stop for which the test holds, or null.
    template <typename Test>
    PD_StopRecord* FindStop(Test test) const;

    tagThis* m_context;
    ComPtr<ISelectionService> m_events;
    ComPtr<IQN_Breaks> m_list;
    HWND m_sheet = nullptr;
    IKZX_DebugSession* m_session = nullptr;
    ItemList* m_stops;
    PD_StopRecord* m_beingAdded = nullptr;
};

// A variable stop whose variable cannot be watched. It cannot be switched on or off.
bool IsStopWaitingForVariable(const PD_StopRecord& stop);
MarkImage ImageOf(const PD_StopRecord& stop);
std::wstring DescribeStop(RuntimeSession* session, const PD_StopRecord& stop);

} // namespace kz
