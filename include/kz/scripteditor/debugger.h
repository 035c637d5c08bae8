#pragma once

// KZSCR170: the debugger's list of stops, and the records with which its sheet is opened on another process.

#include "kz/debugger/breaks.h"
#include "kz/scripteditor/stops.h"

namespace kz {

struct tagThis;

// Whether there is a debugger sheet.
KZ_API BOOL PD_DebugStatus();

// The procedure that a debugger's source view registers with its edit control for the control's notifications: it
// draws the marks of a line and reports where the caret went. `view` is the view. Answers 1 for those two, else 0.
KZ_API int KZ_CALL PD_SourceNotify(int code, void* data, void* view);
// The order of two items of a debugger's tree, as a tree control's sort callback takes them: each item's data is the
// record of what it stands for, and `sheet` the debugger's sheet. The smaller image first, then the labels compare
// without case. Negative, 0 or positive.
KZ_API int CALLBACK PD_TreeViewCompare(LPARAM first, LPARAM second, LPARAM sheet);

// Formats into a buffer of `size` characters, never beyond it, and always ends the text. E_INVALIDARG for a size of
// 0 or above INT_MAX; STRSAFE_E_INSUFFICIENT_BUFFER when the text was cut to size - 1 characters.
KZ_API HRESULT PD_FormatString(wchar_t* destination, size_t size, const wchar_t* format, ...);

// A stop of the debugger. One with line 0 stops when a variable changes; its condition text names the variable.
struct PD_StopRecord : CKZ_Stop {
    using CKZ_Stop::CKZ_Stop;

    bool IsVariableStop() const { return line == 0; }

    VariableScope variableKind = VariableScope::Any;
    bool bound = true; // cleared while an engine has yet to find its code
    IKZX_Breakpoint* breakpoint = nullptr;
};

struct IQN_BreaksCB : IUnknown {
    virtual HRESULT KZ_CALL OnStopRemoved(PD_StopRecord* stop) = 0;
    // A failure refuses the stop.
    virtual HRESULT KZ_CALL OnStopAdded(PD_StopRecord* stop) = 0;
};
KZ_INTERFACE_ID(IQN_BreaksCB, "{F52EDB41-53D1-11D2-BFA2-00104BA05ED8}")

// Owns the stops of one debugger sheet. Every change goes to the callback, and to all sheets as msg::StopsChanged.
struct IQN_Breaks : IUnknown {
    virtual HRESULT KZ_CALL SetCallback(IQN_BreaksCB* callback) = 0;
    // From the target's breakpoint service, and back to it. Variable stops are not saved.
    virtual HRESULT KZ_CALL LoadStops() = 0;
    virtual HRESULT KZ_CALL SaveStops() = 0;
    // `stop` may be null.
    virtual HRESULT KZ_CALL AddVariableStop(BOOL enabled, VariableScope kind, const wchar_t* expression,
                                            PD_StopRecord** stop) = 0;
    virtual HRESULT KZ_CALL AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                                    const wchar_t* condition) = 0;
    virtual HRESULT KZ_CALL RemoveStop(PD_StopRecord* stop) = 0;
    virtual HRESULT KZ_CALL RemoveStopAt(ClassHandle owner, ScriptIndex script, int line) = 0;
    // Tells nobody.
    virtual HRESULT KZ_CALL Clear() = 0;
    // In the runtime session of the context given.
    virtual HRESULT KZ_CALL CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context) = 0;
    virtual HRESULT KZ_CALL HasStop(const CKZ_Stop* place, BOOL* has) = 0;
};
KZ_INTERFACE_ID(IQN_Breaks, "{F52EDB40-53D1-11D2-BFA2-00104BA05ED8}")

KZ_API HRESULT CreateQNBreaksService(tagThis* context, HWND sender, IQN_Breaks** list);

// In place of an entry record, QN_Create takes one of the next two for the debugger, and frees it with shr_Delete.

enum class LaunchKind : int32_t { Process, WebForms, WebService };

// Read by the .NET engine too.
#pragma pack(push, 1)
struct DebugLaunchRecord {
    tagThis* context;
    uintptr_t reserved;
    wchar_t executable[256];
    wchar_t arguments[1024]; // for a web target, its address
    wchar_t workingFolder[MAX_PATH];
    wchar_t engineText[256];
    LaunchKind kind;
    bool attach;
    DWORD processId;
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || sizeof(DebugLaunchRecord) == 3609);

// The remote engine's record; the two arrays and their texts are freed with it.
struct RemoteDebugRecord {
    tagThis* context;
    std::byte engineData[2312];
    wchar_t** packages;
    wchar_t** components;
    int count;
};

struct RemoteDebugArgument {
    static constexpr uintptr_t kMark = 2;

    RemoteDebugRecord* record;
    uintptr_t mark = kMark;
};

// What the remote engine's KZDBG_GetInstanceInfo lists.
struct DebugInstanceInfo {
    enum State : int32_t { Idle, Running, Stopped };

    uintptr_t id;
    int32_t number;
    const wchar_t* package;
    const wchar_t* component;
    State state;
};

} // namespace kz
