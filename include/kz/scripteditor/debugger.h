#pragma once

// KZSCR170: the debugger's list of stops, and the records with which its sheet is opened on another process.

#include "kz/debugger/breaks.h"
#include "kz/scripteditor/stops.h"

#include <oleauto.h>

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

// A stop of the debugger: a location stop at a script line, or, with line 0 and no location, a variable stop whose
// text is the variable's expression. It begins with the fields of every stop record; its own text is a location
// stop's condition. A copy has a copy of the text.
struct PD_StopRecord : StopFields {
    enum State : int32_t { Unbound, Bound };

    PD_StopRecord() = default;
    PD_StopRecord(const PD_StopRecord& other);
    PD_StopRecord& operator=(const PD_StopRecord&) = delete;
    ~PD_StopRecord();

    bool IsVariableStop() const { return line == 0; }
    // Keeps a copy; an empty or null text leaves none.
    void SetText(const wchar_t* text);
    // The same class, script and line.
    bool IsAt(const StopFields& place) const;

    VariableScope variableKind = VariableScope::Any;
    tagThis* context = nullptr; // of whoever made the stop
    State state = Bound;        // Unbound while an engine has yet to find the stop's code
    IKZX_Breakpoint* breakpoint = nullptr;
};

inline PD_StopRecord::PD_StopRecord(const PD_StopRecord& other)
    : StopFields(other),
      variableKind(other.variableKind),
      context(other.context),
      state(other.state),
      breakpoint(other.breakpoint)
{
    condition = nullptr;
    SetText(other.condition);
}

inline PD_StopRecord::~PD_StopRecord()
{
    SysFreeString(condition);
    breakpoint = nullptr;
}

inline void PD_StopRecord::SetText(const wchar_t* text)
{
    const BSTR copy = text && *text ? SysAllocString(text) : nullptr;
    SysFreeString(condition);
    condition = copy;
}

inline bool PD_StopRecord::IsAt(const StopFields& place) const
{
    return classHandle == place.classHandle && script == place.script && line == place.line;
}

// The debugger's sheet. The stop is the list's.
struct IQN_BreaksCB : IUnknown {
    virtual HRESULT KZ_CALL OnStopRemoved(PD_StopRecord* stop) = 0;
    // A failure says that the engine refused the stop.
    virtual HRESULT KZ_CALL OnStopAdded(PD_StopRecord* stop) = 0;
};
KZ_INTERFACE_ID(IQN_BreaksCB, "{F52EDB41-53D1-11D2-BFA2-00104BA05ED8}")

// Owns the stops of one debugger sheet. Every addition and removal goes to the callback, and to all sheets as
// msg::StopsChanged with the stop. Unused arguments are there for the slots' sake and take 0.
struct IQN_Breaks : IUnknown {
    // Holds a reference to the callback; null lets go of it.
    virtual HRESULT KZ_CALL SetCallback(IQN_BreaksCB* callback) = 0;
    // Takes over the stops of the target's breakpoint service that name a live script.
    virtual HRESULT KZ_CALL LoadStops(tagThis* unusedContext, int unusedFlag) = 0;
    // The service's stops become the location stops of this list, and are saved. Nothing without a LoadStops.
    virtual HRESULT KZ_CALL SaveStops(int unused) = 0;
    // Kept even when the engine refuses it. No stop comes of a class's heading of shared variables (kind Shared, text
    // beginning with "For "), and `stop` then gets null. `stop` may be null.
    virtual HRESULT KZ_CALL AddVariableStop(BOOL enabled, VariableScope kind, const wchar_t* expression,
                                            PD_StopRecord** stop, int reserved, tagThis* context) = 0;
    // S_OK without a change when a stop is there already; E_FAIL when the callback refuses the stop. Only with `keep`
    // does the list own the new stop.
    virtual HRESULT KZ_CALL AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                                    const wchar_t* condition, int reserved, tagThis* context, BOOL keep) = 0;
    // Tells the callback and the sheets, then frees the stop, listed or not.
    virtual HRESULT KZ_CALL RemoveStop(PD_StopRecord* stop) = 0;
    // The first stop at the place; S_OK whether there is one or not.
    virtual HRESULT KZ_CALL RemoveStopAt(ClassHandle owner, ScriptIndex script, int line) = 0;
    // Frees every stop and tells nobody.
    virtual HRESULT KZ_CALL Clear(int unused) = 0;
    // In the runtime session of the context given.
    virtual HRESULT KZ_CALL CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context) = 0;
    // Whether a stop of the list is at the stop's place.
    virtual HRESULT KZ_CALL HasStop(const PD_StopRecord* stop, BOOL* has) = 0;
    // Lets go of the callback and frees every stop; with bit 0 of the flags also the list itself. The last Release
    // calls it with 1.
    virtual void KZ_CALL Destroy(unsigned flags) = 0;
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
