/*
 * Keeps a target's stops under names and deals with its callers in class handles and script
 * indexes. A stop coming in passes through NameOf to become a place in m_stops; one going out
 * passes through Resolve to become a handle and an index again. LoadStops and SaveStops move the
 * whole store from and to the user options, so a change is not kept there until SaveStops runs.
 * AddStop and RemoveStop tell the subscribers; LoadStops and ReplaceStops do not.
 */
#include "kz/scripteditor/breakpoint_service.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/scripteditor/source_mapping.h"
#include "kz/scripteditor/stops.h"
#include "kz/shell/context.h"
#include "kz/shell/target.h"
#include "scripteditor/breakpoints/breakpoint_block.h"
#include "scripteditor/breakpoints/first_line.h"
#include "scripteditor/breakpoints/options_block.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/com_object.h"
#include "support/text.h"

#include <algorithm>
#include <functional>
#include <new>

namespace kz {
namespace {

ScriptName FilterOf(const wchar_t* library, const wchar_t* object, const wchar_t* control, const wchar_t* script)
{
    return {OrEmpty(library), OrEmpty(object), OrEmpty(control), OrEmpty(script)};
}

// What a filter with a script but no control takes in. For w_main and clicked, Object means the
// clicked of w_main itself, while AnyClass also takes that of its control cb_ok. Collecting by
// filter uses the first, ReplaceStops the second.
enum class ScriptOf { Object, AnyClass };

// A filter narrows from the library down, as far as it names something. A script without a control is the object's
// own, or that script of any class of the object.
bool Matches(const ScriptName& filter, const ScriptName& name, ScriptOf scope)
{
    if (filter.library.empty())
        return true;
    if (!EqualsNoCase(filter.library, name.library))
        return false;
    if (filter.object.empty())
        return true;
    if (!EqualsNoCase(filter.object, name.object))
        return false;
    // With neither control nor script, the filter takes all scripts of the object, those of its
    // controls included.
    if (!filter.control.empty()) {
        if (!EqualsNoCase(filter.control, name.control))
            return false;
    } else if (!filter.script.empty() && scope == ScriptOf::Object && !name.control.empty()) {
        return false;
    }
    return filter.script.empty() || EqualsNoCase(filter.script, name.script);
}

// Keeps a target's stops by name, and speaks of them to its callers by class handle and script index.
class CQN_BpService final : public ComObject<IQN_BpService> {
public:
    CQN_BpService(tagThis* context, IQN_UserOptions* store) : m_context(context), m_store(store) {}

    // Its callers hold it by its own interface from the start; asked, it answers IUnknown only.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return ComObject::QueryInterface(id, object);
    }

    HRESULT KZ_CALL Subscribe(IQN_BpServiceCB* callback, BOOL unsubscribe) override;
    HRESULT KZ_CALL AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                            const wchar_t* condition, int reserved, tagThis* context, BOOL store) override;
    HRESULT KZ_CALL Reserved1(int) override { return S_OK; }
    HRESULT KZ_CALL RemoveStop(ClassHandle owner, ScriptIndex script, int line) override;
    HRESULT KZ_CALL Reserved2(int) override { return S_OK; }
    HRESULT KZ_CALL CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context) override;
    HRESULT KZ_CALL LoadStops() override;
    HRESULT KZ_CALL SaveStops() override;
    HRESULT KZ_CALL GetStops(const wchar_t* library, const wchar_t* object, const wchar_t* control,
                             const wchar_t* script, CKZ_BreakpointList* stops) override;
    HRESULT KZ_CALL ReplaceStops(const wchar_t* library, const wchar_t* object, const wchar_t* control,
                                 const wchar_t* script, CKZ_BreakpointList* stops) override;
    HRESULT KZ_CALL GetScriptStops(WORD group, WORD classIndex, ScriptIndex script, CKZ_BreakpointList* stops) override;
    HRESULT KZ_CALL Reserved3(int, int, int, int) override { return S_OK; }
    HRESULT KZ_CALL Reserved4() override { return S_OK; }
    HRESULT KZ_CALL Reserved5() override { return S_OK; }
    void KZ_CALL Destroy(unsigned flags) override
    {
        // Emptied with or without the flag. Without it the object lives on with no stops, and
        // SaveStops writes nothing until one is stored.
        m_subscribers.clear();
        m_stops.clear();
        m_everHadStops = false;
        if (flags & kFreeObject)
            delete this;
    }

private:
    static constexpr unsigned kFreeObject = 1;

    ScriptName NameOf(ClassHandle owner, ScriptIndex script) const;
    StopPlace PlaceOf(const CKZ_Stop& stop) const
    {
        return {NameOf(stop.classHandle, stop.script), static_cast<uint16_t>(stop.line)};
    }
    bool Resolve(const ScriptName& name, CKZ_Stop& stop) const;
    void Store(const CKZ_Stop& stop);
    // Resolves the stops of the names wanted, and adds those that resolve.
    void Collect(const std::function<bool(const ScriptName&)>& wanted, CKZ_BreakpointList& list) const;
    void Collect(const ScriptName& filter, CKZ_BreakpointList& list) const
    {
        Collect([&](const ScriptName& name) { return Matches(filter, name, ScriptOf::Object); }, list);
    }
    void Announce(HRESULT (KZ_CALL IQN_BpServiceCB::*event)(const CKZ_Stop*), const CKZ_Stop& stop) const;

    // Not owned: the context has to outlive the calls that ask it for a session.
    tagThis* m_context;
    ComPtr<IQN_UserOptions> m_store;
    // Plain pointers, in the order of subscription. A subscriber has to unsubscribe before it is
    // destroyed.
    std::vector<IQN_BpServiceCB*> m_subscribers;
    StoredStops m_stops;
    // A target that never had a stop gets no block.
    bool m_everHadStops = false;
};

// The counterpart of Resolve. A global function is fully named by library and object, so control
// and script stay empty. An event gets its name and its control's; another function gets its
// prototype, which tells overloads apart, and no control.
ScriptName CQN_BpService::NameOf(ClassHandle owner, ScriptIndex script) const
{
    RuntimeSession* session = m_context->session;
    ScriptName name{OrEmpty(vm_GroupGetLibrary(session, owner.group)), OrEmpty(vm_GroupGetName(session, owner.group))};
    if (IsGlobalFunction(session, owner))
        return name;
    if (vm_ScriptGetKind(session, owner, script) == RoutineKind::Event) {
        name.control = ControlName(session, owner);
        name.script = OrEmpty(vm_ScriptGetName(session, owner, script));
    } else {
        name.script = PrototypeText(session, owner, script);
    }
    return name;
}

// A control that is gone from its object leaves the stop at no class and no script, and it still counts as resolved:
// every caller of the live stops skips such stops.
bool CQN_BpService::Resolve(const ScriptName& name, CKZ_Stop& stop) const
{
    RuntimeSession* session = m_context->session;
    if (name.object.empty())
        return false;
    // The library plays no part in the search: the object's name picks the class.
    ClassHandle owner = vm_ClassFindGlobal(session, name.object.c_str(), nullptr);
    if (!owner)
        return false;

    TextId error = 0;
    ScriptIndex script = kNoScript;
    if (IsGlobalFunction(session, owner)) {
        script = vm_FunctionGetScript(session, name.object.c_str(), &owner);
    } else if (!name.control.empty()) {
        owner = vm_ClassFind(session, owner.group, name.control.c_str());
        if (owner)
            PD_SourceMapping_GetEvent(owner, name.script.c_str(), &error, &script, session);
    } else if (name.script.empty()) {
        return false;
    } else if (name.script.find(L'(') != name.script.npos) {
        // The parenthesis tells a prototype such as of_add(int) from an event's name such as
        // clicked.
        script = PD_SourceMapping_GetFunction(owner, name.script.c_str(), &error, session);
    } else {
        PD_SourceMapping_GetEvent(owner, name.script.c_str(), &error, &script, session);
    }
    // The source mapping calls are what can set this; a branch that makes none of them leaves 0
    // and succeeds.
    if (error != 0)
        return false;
    stop.classHandle = owner;
    stop.script = script;
    return true;
}

void CQN_BpService::Store(const CKZ_Stop& stop)
{
    const StopPlace place = PlaceOf(stop);
    if (!place.IsValid())
        return;
    StoreStop(m_stops, place, {stop.enabled != FALSE, static_cast<uint16_t>(stop.occurrence), OrEmpty(stop.condition)});
    // Set after the check, so that a refused stop does not cause a block to be written.
    m_everHadStops = true;
}

void CQN_BpService::Collect(const std::function<bool(const ScriptName&)>& wanted, CKZ_BreakpointList& list) const
{
    for (const LibraryStops& library : m_stops) {
        for (const auto& [place, settings] : library.stops) {
            CKZ_Stop stop;
            // Names are tested first, so that the runtime is asked about wanted stops only. One
            // that does not resolve is left out of the list but remains in m_stops, and SaveStops
            // still writes it.
            if (!wanted(place.name) || !Resolve(place.name, stop))
                continue;
            stop.line = place.line;
            stop.enabled = settings.enabled;
            stop.occurrence = settings.occurrence;
            stop.context = m_context;
            stop.SetExpr(settings.condition.c_str());
            list.Add(stop);
        }
    }
}

void CQN_BpService::Announce(HRESULT (KZ_CALL IQN_BpServiceCB::*event)(const CKZ_Stop*), const CKZ_Stop& stop) const
{
    // A subscriber may unsubscribe itself, or another, while it is told.
    for (IQN_BpServiceCB* subscriber : std::vector(m_subscribers)) {
        // The loop runs over a copy, so the live list decides who is still to be told: if the
        // first subscriber removes the second, the second is in the copy but gets no call.
        if (std::ranges::count(m_subscribers, subscriber))
            (subscriber->*event)(&stop);
    }
}

HRESULT CQN_BpService::Subscribe(IQN_BpServiceCB* callback, BOOL unsubscribe)
{
    // Removing first keeps a callback from being listed twice: subscribing again moves it to the
    // end instead of doubling its calls.
    std::erase(m_subscribers, callback);
    if (callback && !unsubscribe)
        m_subscribers.push_back(callback);
    return S_OK;
}

HRESULT CQN_BpService::AddStop(ClassHandle owner, ScriptIndex script, int line, BOOL enabled, int occurrence,
                               const wchar_t* condition, int, tagThis* context, BOOL store)
{
    CKZ_Stop stop(owner, script, line);
    stop.enabled = enabled;
    stop.occurrence = occurrence;
    stop.context = context;
    stop.SetExpr(condition);
    // Storing comes before telling, so a subscriber that asks for the stops already finds this
    // one. Without store, the stop is announced and not kept.
    if (store)
        Store(stop);
    Announce(&IQN_BpServiceCB::OnStopAdded, stop);
    return S_OK;
}

HRESULT CQN_BpService::RemoveStop(ClassHandle owner, ScriptIndex script, int line)
{
    const CKZ_Stop stop(owner, script, line);
    const StopPlace place = PlaceOf(stop);
    // Subscribers are told even when nothing was stored here, which covers stops added without
    // store. m_everHadStops stays set, so after the last removal SaveStops still writes a block,
    // with zero records.
    if (LibraryStops* library = FindLibrary(m_stops, place.name.library))
        library->stops.erase(place);
    Announce(&IQN_BpServiceCB::OnStopRemoved, stop);
    return S_OK;
}

HRESULT CQN_BpService::CanStopOnFirstLine(ClassHandle owner, ScriptIndex script, BOOL* can, tagThis* context)
{
    return Answer(can, FirstLineTakesStop(context->session, owner, script));
}

HRESULT CQN_BpService::LoadStops()
{
    std::string block;
    try {
        // Read before m_stops is cleared: a missing block or a failed read returns with the
        // present stops untouched.
        block = ReadOptionsBlock(m_store.Get(), OptionsKey::Breakpoints);
    } catch (const std::bad_alloc&) {
        return E_FAIL;
    }
    if (block.empty())
        return E_FAIL;
    m_stops.clear();
    // Out of memory, the stops read until then stay.
    HRESULT result = S_OK;
    try {
        ReadBreakpointBlock(block, m_stops);
    } catch (const std::bad_alloc&) {
        result = E_FAIL;
    }
    // Follows what was read, not what went before: a block without a usable stop clears the flag.
    m_everHadStops = !m_stops.empty();
    return result;
}

HRESULT CQN_BpService::SaveStops()
{
    if (!m_everHadStops)
        return S_OK;
    return WriteOptionsBlock(m_store.Get(), OptionsKey::Breakpoints, WriteBreakpointBlock(m_stops)) ? S_OK : E_FAIL;
}

HRESULT CQN_BpService::GetStops(const wchar_t* library, const wchar_t* object, const wchar_t* control,
                                const wchar_t* script, CKZ_BreakpointList* stops)
{
    if (!stops || !m_everHadStops)
        return S_OK;
    const ScriptName filter = FilterOf(library, object, control, script);
    // With a library, matching stops are added to what the list holds, and the answer is S_OK even
    // if there are none.
    if (!filter.library.empty()) {
        Collect(filter, *stops);
        return S_OK;
    }
    // All the stops take the place of what the list held.
    if (m_stops.empty())
        return E_FAIL;
    // Freed after the check for stops, so that the failure above leaves the list whole. If none of
    // the stops resolves, the list comes back empty with E_FAIL.
    stops->Free();
    Collect(filter, *stops);
    return stops->Count() != 0 ? S_OK : E_FAIL;
}

HRESULT CQN_BpService::ReplaceStops(const wchar_t* library, const wchar_t* object, const wchar_t* control,
                                    const wchar_t* script, CKZ_BreakpointList* stops)
{
    // Removal comes first, since the new stops may lie in the same scripts. The list is not held
    // against the filter: a valid stop outside it is stored as well. A null list makes this a
    // plain removal.
    const ScriptName filter = FilterOf(library, object, control, script);
    for (LibraryStops& library : m_stops)
        std::erase_if(library.stops,
                      [&](const auto& stop) { return Matches(filter, stop.first.name, ScriptOf::AnyClass); });
    // A library that got a stop again after this comes last.
    std::erase_if(m_stops, [](const LibraryStops& library) { return library.stops.empty(); });
    if (!stops)
        return S_OK;
    CKZ_StopIterator walk(*stops);
    for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next())
        Store(*stop);
    return S_OK;
}

HRESULT CQN_BpService::GetScriptStops(WORD group, WORD classIndex, ScriptIndex script, CKZ_BreakpointList* stops)
{
    const ClassHandle owner{group, classIndex};
    if (!stops || !m_everHadStops)
        return S_OK;
    if (!owner || script == kNoScript)
        return E_FAIL;
    // The class is the control unless it is the object's main class.
    RuntimeSession* session = m_context->session;
    // For class cb_ok in group w_main the control is cb_ok; for class w_main it is cleared below,
    // because the object's own scripts are stored without a control.
    ScriptName name{OrEmpty(vm_GroupGetLibrary(session, group)), OrEmpty(vm_GroupGetName(session, group)),
                    OrEmpty(vm_ClassGetName(session, owner))};
    if (name.control == name.object)
        name.control.clear();
    name.script = NameOf(owner, script).script;
    // Names have to be equal in full here. Unlike in Matches, an empty part matches an empty part
    // only, so a script of w_main does not bring in those of its controls.
    if (!name.library.empty() && !name.object.empty())
        Collect([&](const ScriptName& stored) { return Compare(name, stored) == 0; }, *stops);
    return S_OK;
}

} // namespace

// A null store is accepted: LoadStops then fails, and so does SaveStops once there has been a
// stop.
HRESULT CreateBreakpointService(tagThis* context, IQN_UserOptions* store, IQN_BpService** service)
{
    if (!service)
        return E_POINTER;
    // Out of memory there is no service, and the answer says so.
    *service = new (std::nothrow) CQN_BpService(context, store);
    return *service ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
