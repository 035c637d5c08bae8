#pragma once

// The selection service: the event bus over which a painter and its views talk.

#include "kz/base.h"

namespace kz {

using EventCode = uint32_t;

// Events of the view framework. The data that travels with each is given in brackets.
namespace event {
constexpr EventCode ShowObjectProperties = 0x70000020; // [IUnknown* of a type description]
constexpr EventCode ShowCommonProperties = 0x70000024; // [null-terminated IUnknown* array of them]
constexpr EventCode BindExtraProperties = 0x70000025;  // [PropertiesViewRecord]
constexpr EventCode ActivateRequest = 0x70000030;      // the holder of the edit commands is gone
constexpr EventCode ViewActivated = 0x70000031;        // [view code]
constexpr EventCode CollectCommandStates = 0x70000032;
constexpr EventCode RunCommand = 0x70000033;           // [CommandRecord]
constexpr EventCode CaptionChanged = 0x70000034;       // [text]
constexpr EventCode CommandStatesChanged = 0x70000035; // [KZWS_CommandStateList]
constexpr EventCode IsViewPresent = 0x70000036;        // [view code]
constexpr EventCode ViewCommandsReleased = 0x70000037; // [view code]
constexpr EventCode BeforeSave = 0x70000038;           // [save record]; a negative answer refuses
constexpr EventCode AfterSave = 0x70000039;            // [save record]
constexpr EventCode BringViewForward = 0x70000040;     // [view code]
constexpr EventCode BeforeLayoutChange = 0x70000042;   // any answer refuses
constexpr EventCode AfterLayoutChange = 0x70000043;
constexpr EventCode CommitPendingEdits = 0x70000044;
// Published by the painter before it undoes or redoes: views drop the edit they hold.
constexpr EventCode BeforeUndo = 214;
// The objects that the properties view may show have changed.
constexpr EventCode ControlsChanged = 800;
constexpr EventCode NonVisualObjectsChanged = 1000;
constexpr EventCode UndoOrRedoDone = 1002;
} // namespace event

namespace view_code {
// The properties view, and the same view over a target's services.
inline constexpr wchar_t Properties[] = L"KZPL";
inline constexpr wchar_t Services[] = L"KZPS";
} // namespace view_code

// The command that a view is asked to run.
struct CommandRecord {
    UINT command;
    HWND control;
    UINT notification;
};

// The states of the commands that a view owns.
struct KZWS_CommandStateList {
    static constexpr uint32_t Enabled = 1;
    static constexpr uint32_t Disabled = 2;
    static constexpr uint32_t Checked = 4;
    static constexpr uint32_t Unchecked = 8;
    static constexpr uint32_t kCapacity = 256;

    uint32_t count = 0;
    UINT ids[kCapacity];
    uint32_t states[kCapacity];

    void Add(UINT command, uint32_t state)
    {
        if (count == kCapacity)
            return;
        ids[count] = command;
        states[count++] = state;
    }
    void AddEnabled(UINT command, bool enabled) { Add(command, enabled ? Enabled : Disabled); }
};

struct IKZ_Subscriber : IUnknown {
    // `answer` is never null and starts at 0; writing anything else stops the event.
    virtual HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) = 0;
    virtual HRESULT KZ_CALL OnSelection(IUnknown* /*selection*/) { return S_OK; }
};
KZ_INTERFACE_ID(IKZ_Subscriber, "{85C46A11-A288-11D1-BB1D-000086095DDA}")

struct ISelectionService : IUnknown {
    // The service holds no reference: a subscriber unsubscribes before it goes away.
    virtual HRESULT KZ_CALL Subscribe(IKZ_Subscriber* subscriber) = 0;
    virtual HRESULT KZ_CALL Unsubscribe(IKZ_Subscriber* subscriber) = 0;
    // Tells every subscriber of the newly selected object, or of none.
    virtual HRESULT KZ_CALL SetSelection(IUnknown* selection) = 0;
    // Offers the event to every subscriber but the sender, oldest first, until one answers.
    virtual HRESULT KZ_CALL Publish(IKZ_Subscriber* sender, EventCode code, void* data, LONG* answer) = 0;
};
KZ_INTERFACE_ID(ISelectionService, "{85C46A10-A288-11D1-BB1D-000086095DDA}")

// Publishes an event and gives the answer, 0 when nobody answered.
inline LONG Publish(ISelectionService& service, IKZ_Subscriber* sender, EventCode code, const void* data = nullptr)
{
    LONG answer = 0;
    service.Publish(sender, code, const_cast<void*>(data), &answer);
    return answer;
}

KZ_API HRESULT dev_CreateSelectionService(ISelectionService** service);

} // namespace kz
