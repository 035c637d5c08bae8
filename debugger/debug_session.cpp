/*
 * Runs the application and answers the runtime's stops. Each stop enters through OnVmBreak, which
 * finds the reason, reads the call stack and calls the sink; the sink's commands only record an
 * answer, which goes back to the runtime when the sink returns. Frames, lists and expressions are
 * kept in m_stop and emptied with the stop, while breakpoints and types stay. Because the sink may
 * release the session from inside such a call, deletion waits for the outermost Busy guard.
 */
#include "debugger/debug_session.h"

#include "debugger/derived_nodes.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/objects.h"
#include "kz/runtime/run.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/shell/run.h"
#include "support/text.h"

#include <new>

namespace kz {
namespace {

constexpr std::wstring_view kExceptionPrefix = L"Quillon/";
// The runtime has no code for the methods of a remote component.
constexpr TypeId kRemoteComponentClass = 16648;

// Gives the first match or null; the list keeps ownership.
template <typename Breakpoint, typename Test>
Breakpoint* FindIf(const std::vector<std::unique_ptr<Breakpoint>>& breakpoints, Test test)
{
    const auto found = std::ranges::find_if(breakpoints, [&](const auto& breakpoint) { return test(*breakpoint); });
    return found == breakpoints.end() ? nullptr : found->get();
}

} // namespace

IKZX_DebugSession* EngineObject::Session() const
{
    return &m_session;
}

void EngineObject::Discard()
{
    if (m_store)
        m_store->Discard(this);
}

ObjectStore& ObjectStore::operator=(ObjectStore&& other) noexcept
{
    if (this != &other) {
        // The old objects are kept aside until the function ends, so their destructors run when
        // the store already holds its new content with the back pointers set.
        const auto held = std::move(m_objects);
        m_objects = std::move(other.m_objects);
        for (const auto& object : m_objects)
            object->m_store = this;
    }
    return *this;
}

void ObjectStore::Adopt(std::unique_ptr<EngineObject> object)
{
    object->m_store = this;
    m_objects.push_back(std::move(object));
}

bool ObjectStore::Discard(const EngineObject* object)
{
    const auto found = std::ranges::find(m_objects, object, &std::unique_ptr<EngineObject>::get);
    if (found == m_objects.end())
        return false;
    // The object may be asking for this itself, and its children may be in this store too.
    std::unique_ptr<EngineObject> doomed = std::move(*found);
    // The object is destroyed on return, after the list is consistent again, so its destructor may
    // safely reach this store.
    m_objects.erase(found);
    return true;
}

// Counts the calls now inside the session. The guard that brings the count to 0 deletes a released
// session, so a function declares it first, to have it destroyed last, and touches no member
// afterwards.
class CKZX_DebugSession::Busy : NonCopyable {
public:
    explicit Busy(CKZX_DebugSession& session) : m_session(session) { ++session.m_busy; }
    ~Busy()
    {
        if (--m_session.m_busy == 0 && m_session.m_isReleased)
            delete &m_session;
    }

private:
    CKZX_DebugSession& m_session;
};

CKZX_DebugSession::CKZX_DebugSession(const DebugSessionRecord& record)
    : m_record(record), m_runtime(record.context->session)
{
    // Static, so the address given to the runtime stays good after the constructor returns. The
    // second argument of each callback is the session passed at registration.
    static constexpr DebugCallbacks kCallbacks{
        [](tagBreakHit* hit, void* self) { return static_cast<CKZX_DebugSession*>(self)->OnVmBreak(*hit); },
        [](int watchId, void* self) { static_cast<CKZX_DebugSession*>(self)->OnVmWatchDropped(watchId); },
    };
    // Null when the runtime finds no such type; SetExceptionBreak then refuses every named
    // exception.
    m_throwable = TypeOf(vm_TypeFind(m_runtime, L"throwable", nullptr));
    vm_DebugRegister(m_runtime, &kCallbacks, this);
}

CKZX_DebugSession::~CKZX_DebugSession() = default;

void CKZX_DebugSession::Release()
{
    Destroy(kDestroyFree);
}

// With kDestroyFree the breakpoints are disarmed and the session dies with the last guard, which
// is this call's own if nothing else is running. Without it the session is emptied but stays
// allocated.
void CKZX_DebugSession::Destroy(unsigned flags)
{
    const Busy busy(*this);
    // Nothing may call into a session that has let go of everything.
    vm_DebugUnregister(m_runtime, this);
    m_sink = nullptr;
    if (flags & kDestroyFree) {
        for (const auto& breakpoint : m_routineBreakpoints)
            breakpoint->SetEnabled(false);
        for (const auto& breakpoint : m_variableBreakpoints)
            breakpoint->SetEnabled(false);
        m_isReleased = true;
        return;
    }
    // Each pass takes one entry off. Going through RemoveBreakpoint, rather than clearing the
    // list, lets a breakpoint that is being reported live on until its stop ends.
    while (!m_routineBreakpoints.empty())
        RemoveBreakpoint(m_routineBreakpoints.back().get());
    while (!m_variableBreakpoints.empty())
        RemoveBreakpoint(m_variableBreakpoints.back().get());
    m_exceptions = {};
    // What a stop that is running shows goes when it ends.
    if (m_busy == 1) {
        // A count of 1 is this call's own guard. Called by the sink during a run it would be 3:
        // Start, OnVmBreak and Destroy.
        m_tempBreak.reset();
        m_exceptionBreak.reset();
        m_stop = {};
    }
}

int CKZX_DebugSession::Start()
{
    const Busy busy(*this);
    // The flag is set before the run, so a second Start, even one made during it, does not run the
    // application again.
    if (!std::exchange(m_wasStarted, true))
        KZ_RunApplication(m_record.context, TRUE);
    // The sink is looked at only after the run, since Destroy may have cleared it meanwhile.
    if (m_sink)
        m_sink->OnRun(m_wasStopped ? RunEnd::Stopped : RunEnd::Finished);
    return 0;
}

// Asks the window host to stop, has Start report RunEnd::Stopped, and answers the current stop
// with End.
int CKZX_DebugSession::Stop()
{
    vm_RunRequestStop(m_record.context->windowHost);
    m_wasStopped = true;
    return ResumeWith(Resume::End);
}

int CKZX_DebugSession::ResumeWith(Resume resume)
{
    // Nothing resumes here; OnVmBreak reads the value once the sink has returned.
    m_resume = resume;
    return 0;
}

Resume CKZX_DebugSession::OnVmBreak(tagBreakHit& hit)
{
    const Busy busy(*this);
    // Declared after the guard and so run before it: m_stop is emptied while the session still
    // exists, on every way out.
    const ScopeExit endStop([&] { m_stop = {}; });
    const bool isException = hit.kind == StopKind::Thrown;
    // Expressions and nodes made between stops also land in m_stop, so it is cleared before the
    // new stop fills it.
    m_stop = {};
    IKZX_BreakBase* reason = FindReason(hit);
    if (!reason)
        return Resume::Continue;
    // Stays usable if the sink removes the breakpoint, because Remove then moves the same object
    // into m_stop instead of destroying it.
    Removal* removal = nullptr;
    if (reason->GetKind() == BreakKind::Routine)
        removal = &static_cast<CKZX_RoutineBreakpoint*>(reason)->removal;
    else if (reason->GetKind() == BreakKind::Variable)
        removal = &static_cast<CKZX_VariableBreakpoint*>(reason)->removal;

    // This answer stands when the host is not busy and no break state is set; the sink is not
    // called then.
    Resume answer = Resume::End;
    if (vm_WindowHostIsBusy(m_record.context->windowHost) || m_runtime->breakState) {
        vm_DebugSetBreakState(m_runtime, true);
        if (removal)
            *removal = Removal::Reported;
        ReadFrames();
        if (m_sink)
            m_sink->OnBreak(reason);
        // A sink that gave no command leaves the previous answer in force, which is Resume::Run
        // before the first one.
        answer = m_resume;
        // A breakpoint whose removal was asked for meanwhile goes with the stop.
        if (removal && *removal == Removal::Reported)
            *removal = Removal::Idle;
    }
    // After End the break state stays set, and a thrown object is no longer current.
    if (answer != Resume::End)
        vm_DebugSetBreakState(m_runtime, false);
    else if (isException)
        m_runtime->currentException = nullptr;
    return answer;
}

// Null means that the stop is of no interest, and the run continues without the sink hearing of
// it.
IKZX_BreakBase* CKZX_DebugSession::FindReason(const tagBreakHit& hit)
{
    if (hit.kind == StopKind::Thrown) {
        RuntimeObject* thrown = m_runtime->currentException;
        CKZX_Type* type = TypeOf(vm_ObjectGetClass(m_runtime, thrown));
        // A throw is reported only if its type is known and the exception settings break on it.
        if (!type || !m_exceptions.BreaksOn(type))
            return nullptr;
        // The previous break goes first, together with the nodes it holds for the earlier object.
        m_exceptionBreak.reset();
        m_exceptionBreak = std::make_unique<CKZX_ExceptionBreak>(*this, hit.line, thrown);
        return m_exceptionBreak.get();
    }
    if (hit.kind == StopKind::Step || hit.kind == StopKind::RunTo) {
        if (hit.line == 0)
            return nullptr;
        // Replaces the break of the previous step, so a pointer to that one ends here, not with
        // its stop.
        m_tempBreak = std::make_unique<CKZX_TempBreak>(*this, hit.line);
        return m_tempBreak.get();
    }
    // Works for both lists: one compares the record's address, the other the watch number.
    const auto caused = [&](const auto& breakpoint) { return breakpoint.Caused(hit); };
    if (IKZX_BreakBase* breakpoint = FindIf(m_routineBreakpoints, caused))
        return breakpoint;
    return FindIf(m_variableBreakpoints, caused);
}

void CKZX_DebugSession::DropBreak(const IKZX_TempBreak* doomed)
{
    if (m_tempBreak.get() == doomed)
        m_tempBreak.reset();
    else if (m_exceptionBreak.get() == doomed)
        m_exceptionBreak.reset();
}

void CKZX_DebugSession::OnVmWatchDropped(int watchId)
{
    // The breakpoint stays in its list, disabled and marked invalid, until it is removed.
    if (auto* breakpoint =
            FindIf(m_variableBreakpoints, [&](const auto& candidate) { return candidate.HasWatch(watchId); }))
        breakpoint->Invalidate();
}

// Collects the frames from the stopped routine outwards, then moves the runtime back to where it
// began. With three frames it goes up twice, fails the third time, and comes down 3 - 1 = 2.
void CKZX_DebugSession::ReadFrames()
{
    do {
        const HeapBlock<tagFrameInfo> place(vm_FrameGetInfo(m_runtime));
        if (!place)
            return;
        m_stop.frames.push_back(MakeForStop<CKZX_StackFrame>(*place));
    } while (vm_FrameUp(m_runtime, 1));
    vm_FrameDown(m_runtime, GetFrameCount() - 1);
}

IKZX_StackFrame* CKZX_DebugSession::SetCurrentFrameIndex(int index)
{
    if (index == m_stop.currentFrame)
        return GetFrame(index);
    // The runtime moves by a difference: from frame 1 to 3 is 2, from 3 to 1 is -2. The index is
    // checked first, and a failed move leaves the current frame as it was.
    if (!GetFrame(index) || !vm_FrameUp(m_runtime, index - m_stop.currentFrame))
        return nullptr;
    m_stop.currentFrame = index;
    // Locals belong to the frame and are listed again on demand; shared and global lists are kept.
    m_stop.locals.reset();
    return GetFrame(index);
}

int CKZX_DebugSession::NextBreakableLine(int line) const
{
    if (m_stop.frames.empty())
        return -1;
    // Always the routine that stopped, whichever frame is selected.
    const tagFrameInfo& place = m_stop.frames.front()->Place();
    return vm_NextBreakableLine(m_runtime, place.type, place.script, line);
}

int CKZX_DebugSession::RunToLine(int line)
{
    line = NextBreakableLine(line);
    if (line < 0)
        return -1;
    // The target must be in place before the answer goes back to the runtime.
    m_runtime->runToLine = line;
    return ResumeWith(Resume::RunToLine);
}

int CKZX_DebugSession::SetNextStatement(int line)
{
    line = NextBreakableLine(line);
    // Allowed only while the stopped routine's own frame is selected.
    if (line < 0 || m_stop.currentFrame != 0 || !vm_SetNextLine(m_runtime, line))
        return -1;
    // Execution does not resume, so the frame already shown is told its new line.
    m_stop.frames.front()->MoveTo(line);
    return 0;
}

std::optional<tagFrameInfo> CKZX_DebugSession::ParsePlace(const wchar_t* routine, int line) const
{
    tagFrameInfo place{kNoClass, kNoScript, line};
    TextId error = 0;
    PD_SourceMapping_ParseRoutineString(OrEmpty(routine), &place.type, &place.script, &error, m_runtime);
    return error == 0 ? std::optional(place) : std::nullopt;
}

bool CKZX_DebugSession::IsBreakableLine(const wchar_t* routine, int line)
{
    const auto place = ParsePlace(routine, line);
    return place && vm_IsBreakableLine(m_runtime, place->type, place->script, line);
}

// Null for a routine that does not parse, a remote component, no breakable line from the given one
// on, or a place already taken. The new breakpoint is not armed until SetEnabled is called.
IKZX_RoutineBreakpoint* CKZX_DebugSession::AddRoutineBreakpoint(const wchar_t* routine, int line)
{
    auto place = ParsePlace(routine, line);
    if (!place || vm_ClassGetType(m_runtime, place->type) == kRemoteComponentClass)
        return nullptr;
    place->line = vm_NextBreakableLine(m_runtime, place->type, place->script, line);
    if (place->line < 0 || FindIf(m_routineBreakpoints, [&](const auto& other) { return other.IsAt(*place); }))
        return nullptr;
    return m_routineBreakpoints.emplace_back(std::make_unique<CKZX_RoutineBreakpoint>(*this, *place)).get();
}

IKZX_VariableBreakpoint* CKZX_DebugSession::AddVariableBreakpoint(const wchar_t* variable, VariableScope scope)
{
    // A type may stand before the name; a blank between subscripts does not end one.
    const std::wstring_view text = OrEmpty(variable);
    // The search ends at the first bracket. In "long a[1, 2]" the blank is at 4 and the name
    // becomes "a[1, 2]"; in "a[1, 2]" none is found and the whole text is the name.
    const size_t blank = text.substr(0, text.find(L'[')).find(L' ');
    std::wstring name = ToLower(blank == text.npos ? text : text.substr(blank + 1));
    if (FindIf(m_variableBreakpoints, [&](const auto& other) { return other.Watches(name, scope); }))
        return nullptr;
    return m_variableBreakpoints.emplace_back(std::make_unique<CKZX_VariableBreakpoint>(*this, std::move(name), scope))
        .get();
}

template <typename Breakpoint, typename Test>
int CKZX_DebugSession::Remove(std::vector<std::unique_ptr<Breakpoint>>& breakpoints, Test matches)
{
    const auto found = std::ranges::find_if(breakpoints, [&](const auto& held) { return matches(*held); });
    if (found == breakpoints.end())
        return -1;
    // Taken out before the erase, so the breakpoint's destructor, which disarms it, runs after the
    // list is in order.
    std::unique_ptr<Breakpoint> removed = std::move(*found);
    breakpoints.erase(found);
    // The breakpoint that the sink is being shown goes once the stop has ended.
    if (removed->removal == Removal::Reported) {
        // Requested keeps OnVmBreak from setting it back to Idle.
        removed->removal = Removal::Requested;
        m_stop.objects.Adopt(std::move(removed));
    }
    return 0;
}

// An entry is found by what it stands for, so a breakpoint of another session finds this session's like it.
int CKZX_DebugSession::RemoveBreakpoint(IKZX_Breakpoint* breakpoint)
{
    // Null is treated like a temporary break, which is in neither list, and gives -1.
    const BreakKind kind = breakpoint ? breakpoint->GetKind() : BreakKind::Temporary;
    if (kind == BreakKind::Routine) {
        // This may be the very entry that Remove destroys, so it is read only during the search.
        const auto& sought = static_cast<CKZX_RoutineBreakpoint&>(static_cast<IKZX_RoutineBreakpoint&>(*breakpoint));
        return Remove(m_routineBreakpoints, [&](const auto& held) { return held.IsAt(sought.Place()); });
    }
    if (kind == BreakKind::Variable) {
        const auto& sought = static_cast<CKZX_VariableBreakpoint&>(static_cast<IKZX_VariableBreakpoint&>(*breakpoint));
        return Remove(m_variableBreakpoints, [&](const auto& held) { return held.IsLike(sought); });
    }
    return -1;
}

int CKZX_DebugSession::GetLocalCount()
{
    // Asking for the count lists the variables afresh; GetLocal lists them only when there is no
    // list yet.
    return static_cast<int>(m_stop.locals.emplace(ListLocals(*this)).size());
}

IKZX_Variable* CKZX_DebugSession::GetLocal(int index)
{
    // With no list, the count call builds it before it is read; an empty one gives null.
    return m_stop.locals || GetLocalCount() > 0 ? ItemAt(*m_stop.locals, index) : nullptr;
}

int CKZX_DebugSession::GetSharedCount()
{
    return static_cast<int>(m_stop.shared.emplace(ListShared(*this)).size());
}

IKZX_Variable* CKZX_DebugSession::GetShared(int index)
{
    return m_stop.shared || GetSharedCount() > 0 ? ItemAt(*m_stop.shared, index) : nullptr;
}

int CKZX_DebugSession::GetGlobalCount()
{
    return static_cast<int>(m_stop.globals.emplace(ListGlobals(*this)).size());
}

IKZX_Variable* CKZX_DebugSession::GetGlobal(int index)
{
    return m_stop.globals || GetGlobalCount() > 0 ? ItemAt(*m_stop.globals, index) : nullptr;
}

IKZX_ObjectVariable* CKZX_DebugSession::GetThisObject()
{
    return MakeRootNode(*this, m_runtime->currentObject, VariableScope::This, L"this");
}

IKZX_ObjectVariable* CKZX_DebugSession::GetParentObject()
{
    return MakeRootNode(*this, vm_ObjectGetParent(m_runtime, m_runtime->currentObject), VariableScope::Parent,
                        L"parent");
}

int CKZX_DebugSession::GetInstanceTypeCount()
{
    // Fills the list that GetInstanceType reads, so the count has to be asked for first.
    m_stop.instanceTypes = ListInstanceTypes(*this);
    return static_cast<int>(m_stop.instanceTypes.size());
}

IKZX_Variable* CKZX_DebugSession::AddExpression(const wchar_t* text, VariableScope preference)
{
    IKZX_Variable* node = MakeWatchNode(*this, OrEmpty(text), preference);
    if (node)
        m_stop.expressions.insert(node);
    return node;
}

void CKZX_DebugSession::RemoveExpression(IKZX_Variable* node)
{
    // The pointer is only a key until it is found, so null, a node already removed or one from an
    // ended stop is ignored without being touched.
    if (m_stop.expressions.erase(node))
        node->Destroy();
}

int CKZX_DebugSession::AddExpressions(const wchar_t* const* texts, const VariableScope* preferences, int count,
                                      IKZX_Variable** nodes)
{
    int given = 0;
    for (int i = 0; i < count; ++i) {
        nodes[i] = AddExpression(texts[i], preferences ? preferences[i] : VariableScope::Any);
        // Counts the texts given, not the nodes made: for "a", null, "b" the result is 2, though
        // all three slots of nodes are written.
        given += texts[i] != nullptr;
    }
    return given;
}

CKZX_Type* CKZX_DebugSession::TypeOf(ClassHandle handle)
{
    // Resolved before the lookup, so handles that resolve alike share one type object, kept for
    // the session's life.
    handle = vm_TypeResolve(m_runtime, handle);
    if (!handle)
        return nullptr;
    auto& type = m_types[handle.Pack()];
    if (!type)
        type.reset(new CKZX_Type(*this, handle));
    return type.get();
}

IKZX_Type* CKZX_DebugSession::FindType(const wchar_t* name)
{
    return TypeOf(vm_TypeFind(m_runtime, name, nullptr));
}

// The bare prefix sets the default mode, a text without the prefix changes nothing, and both
// return 0. A prefixed name must descend from throwable, or the result is -1.
int CKZX_DebugSession::SetExceptionBreak(const wchar_t* exception, ExceptionMode mode)
{
    const std::wstring_view text = OrEmpty(exception);
    if (text == kExceptionPrefix)
        m_exceptions.SetDefault(mode);
    if (text == kExceptionPrefix || !text.starts_with(kExceptionPrefix))
        return 0;
    // Skips the prefix, so "Quillon/abc" looks up "abc". The pointer cannot be null here, as an
    // empty text has already returned.
    const ClassHandle type = vm_TypeFind(m_runtime, exception + kExceptionPrefix.size(), nullptr);
    if (!m_throwable || !vm_ClassIsDescendant(m_runtime, m_throwable->Handle(), type))
        return -1;
    m_exceptions.Set(*TypeOf(type), mode);
    return 0;
}

// The constructor reads through record and context, so both are checked first. Null also stands
// for a failed allocation; a session is given up through Release.
IKZX_DebugSession* KZ_CreateDebugSession(const DebugSessionRecord* record)
{
    return record && record->context && record->context->session ? new (std::nothrow) CKZX_DebugSession(*record)
                                                                 : nullptr;
}

} // namespace kz
