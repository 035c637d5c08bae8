#pragma once

#include "kz/debugger/session.h"
#include "kz/scripteditor/debugger.h"
#include "scripteditor/debugui/images.h"
#include "scripteditor/debugui/notifications.h"
#include "support/com_object.h"

#include <functional>
#include <string>
#include <vector>

namespace kz {

// The debugger's stops, kept in step with the breakpoints of whichever engine session there is. The views hear of
// each change to a stop, with the stop (note::StopAdded to note::StopChanged).
class LiveStops final : public ComObject<IQN_BreaksCB> {
public:
    LiveStops(tagThis* context, ISelectionService* events) : m_context(context), m_events(events) {}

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
    const std::vector<PD_StopRecord*>& All() const { return m_stops; }
    PD_StopRecord* At(const SourceLocation& location) const;

    // Takes the stop out of the engine while it is changed. One that the engine then refuses stays, unbound.
    void Change(PD_StopRecord& stop, const std::function<void()>& change);
    void SetEnabled(PD_StopRecord& stop, bool enabled);
    void RemoveAllStops();

    HRESULT KZ_CALL OnStopRemoved(PD_StopRecord* stop) override;
    HRESULT KZ_CALL OnStopAdded(PD_StopRecord* stop) override;

private:
    bool AddStop(PD_StopRecord& stop);
    IKZX_Breakpoint* AddRoutineBreakpoint(const PD_StopRecord& stop) const;
    void DropEngineBreakpoint(PD_StopRecord& stop) const;
    bool RestoreEngineBreakpoint(PD_StopRecord& stop);
    void RetryRefusedStops();
    void Tell(EventCode code, const PD_StopRecord& stop) const { Publish(*m_events.Get(), nullptr, code, &stop); }

    tagThis* m_context;
    ComPtr<ISelectionService> m_events;
    ComPtr<IQN_Breaks> m_list;
    HWND m_sheet = nullptr;
    IKZX_DebugSession* m_session = nullptr;
    std::vector<PD_StopRecord*> m_stops;
    PD_StopRecord* m_beingAdded = nullptr;
    // Set while a stop that the engine dropped as a second one at its place is removed.
    bool m_removingDuplicate = false;
};

// A variable stop whose variable cannot be watched. It cannot be switched on or off.
bool IsStopWaitingForVariable(const PD_StopRecord& stop);
MarkImage ImageOf(const PD_StopRecord& stop);
std::wstring DescribeStop(RuntimeSession* session, const PD_StopRecord& stop);

} // namespace kz
