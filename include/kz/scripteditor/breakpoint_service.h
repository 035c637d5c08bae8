#pragma once

// KZSCR170: the breakpoints of one application target, kept by name from session to session.

#include "kz/runtime/types.h"

namespace kz {

class CKZ_BreakpointList;
class CKZ_Stop;
struct IQN_UserOptions;
struct tagThis;

// The stop is valid only during the call.
struct IQN_BpServiceCB : IUnknown {
    virtual HRESULT KZ_CALL OnStopRemoved(const CKZ_Stop* stop) = 0;
    virtual HRESULT KZ_CALL OnStopAdded(const CKZ_Stop* stop) = 0;
};
KZ_INTERFACE_ID(IQN_BpServiceCB, "{5D0C7E41-61B3-4F2A-8C55-1B7A90E3D401}")

// Said by the script views when they drop their stops; the debugger's list says it before it asks for the stops anew.
constexpr int kStopsDropped = 1;

// Lines count from 1. Of the four filter texts, a null or empty one matches everything.
struct IQN_BpService : IUnknown {
    // Subscribers are held without a reference.
    virtual HRESULT KZ_CALL Subscribe(IQN_BpServiceCB* callback, BOOL unsubscribe) = 0;
    // Without `store` the stop is only announced.
    virtual HRESULT KZ_CALL AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                                    const wchar_t* condition, int reserved, tagThis* context, BOOL store) = 0;
    virtual HRESULT KZ_CALL Reserved1(int) = 0;
    virtual HRESULT KZ_CALL RemoveStop(ClassHandle owner, ScriptIndex script, int line) = 0;
    // Does nothing. Told kStopsDropped, or 0 by the target before it lets the service go.
    virtual HRESULT KZ_CALL Reserved2(int) = 0;
    virtual HRESULT KZ_CALL CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context) = 0;
    virtual HRESULT KZ_CALL LoadStops() = 0;
    virtual HRESULT KZ_CALL SaveStops() = 0;
    virtual HRESULT KZ_CALL GetStops(const wchar_t* library, const wchar_t* object, const wchar_t* control,
                                     const wchar_t* script, CKZ_BreakpointList* stops) = 0;
    virtual HRESULT KZ_CALL ReplaceStops(const wchar_t* library, const wchar_t* object, const wchar_t* control,
                                         const wchar_t* script, CKZ_BreakpointList* stops) = 0;
    virtual HRESULT KZ_CALL GetScriptStops(WORD group, WORD classIndex, ScriptIndex script,
                                           CKZ_BreakpointList* stops) = 0;
    virtual HRESULT KZ_CALL Reserved3(int, int, int, int) = 0;
    virtual HRESULT KZ_CALL Reserved4() = 0;
    virtual HRESULT KZ_CALL Reserved5() = 0;
    // Forgets the subscriber and the stops, and with bit 0 of the flags frees the service too.
    virtual void KZ_CALL Destroy(unsigned flags) = 0;
};
KZ_INTERFACE_ID(IQN_BpService, "{5D0C7E40-61B3-4F2A-8C55-1B7A90E3D401}")

KZ_API HRESULT CreateBreakpointService(tagThis* context, IQN_UserOptions* store, IQN_BpService** service);

} // namespace kz
