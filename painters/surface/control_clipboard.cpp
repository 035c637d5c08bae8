#include "painters/surface/control_clipboard.h"

#include "kz/painters/events.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/scripts.h"
#include "painters/designobjects/control_services.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/placement.h"
#include "painters/surface/selection.h"
#include "painters/surface/source_text.h"
#include "painters/surface/style_tools.h"
#include "support/bytes.h"
#include "support/clipboard.h"

namespace kz {
namespace {

struct ArgumentSnapshot {
    std::wstring name;
    std::wstring typeName;
    std::wstring bounds;
    Passing passing;
};

// An event that the control declares, or has a script for, or both.
struct EventSnapshot {
    std::wstring name;
    std::wstring eventId;
    std::wstring returnType;
    std::wstring throws;
    std::vector<ArgumentSnapshot> arguments;
    std::wstring script;
    bool external = false;
};

// It points at nothing in the painter or its session, so the control may be deleted or pasted into another target.
struct ControlSnapshot {
    std::wstring name;
    std::wstring className;
    bool isTabPage = false;
    POINT position{}; // pixels
    PropertyValues properties;
    std::vector<EventSnapshot> events;
    std::vector<ControlSnapshot> children;
};

struct ControlClipboard {
    const SurfaceContext* owner = nullptr;
    std::vector<ControlSnapshot> controls;
};

std::optional<ControlClipboard> g_clipboard;

EventSnapshot SnapshotEvent(RuntimeSession* session, ClassHandle handle, const EventEntry& entry)
{
    EventSnapshot event;
    event.name = entry.name;
    event.eventId = OrEmpty(entry.eventId);
    event.throws = ThrownClasses(session, entry);
    event.script = OrEmpty(vm_ScriptGetSource(session, handle, entry.script));
    event.external = vm_ScriptGetEventId(session, handle, entry.script) != 0;

    const wchar_t* returnType = nullptr;
    for (const ArgumentInfo& argument : TakeList(session, [&](int* count) {
             return vm_ScriptGetSignature(session, handle, entry.script, count, &returnType, nullptr);
         }))
        event.arguments.push_back({argument.name, argument.typeName, OrEmpty(argument.bounds), argument.passing});
    event.returnType = OrEmpty(returnType);
    return event;
}

// The children of a placed user object come with its class.
bool IsCopiedWithChildren(const CDS_Object& object)
{
    return (IsTab(object) || IsTabPage(object)) && !object.HasState(state_bit::HasCounterpart);
}

ControlSnapshot KZWS_ClipSnapshotObject(const SurfaceContext& surface, const CDS_Object& object)
{
    RuntimeSession* session = SessionOf(surface);
    const ClassHandle userObject = vm_ClassGetInheritedFrom(session, object.m_hClass);

    ControlSnapshot snapshot;
    snapshot.name = object.m_szName;
    snapshot.className =
        OrEmpty(vm_ClassGetName(session, userObject ? userObject : SystemClassHandle(object.m_typeId)));
    snapshot.isTabPage = IsTabPage(object);
    snapshot.position = {object.m_pRecord->x, object.m_pRecord->y};
    snapshot.properties = ReadValues(*object.m_pType.Get());

    for (const EventEntry& entry : EventsOf(session, object.m_hClass)) {
        if (entry.declaringClass == object.m_hClass || vm_ScriptHasCode(session, object.m_hClass, entry.script))
            snapshot.events.push_back(SnapshotEvent(session, object.m_hClass, entry));
    }
    if (IsCopiedWithChildren(object)) {
        for (const CDS_Object* child : CKZWS_ChildIterator(surface, &object))
            snapshot.children.push_back(KZWS_ClipSnapshotObject(surface, *child));
    }
    return snapshot;
}

// What lies inside a copied container goes with that.
ObjectList ObjectsToCopy(const SurfaceContext& surface, bool useSelection)
{
    ObjectList objects =
        useSelection || surface.selection.size() > 1 ? surface.selection : ObjectList{surface.currentObject};
    std::erase(objects, nullptr);
    std::erase(objects, surface.mainObject);

    std::erase_if(objects, [chosen = objects](const CDS_Object* object) {
        return std::ranges::any_of(chosen, [object](const CDS_Object* other) { return IsInside(*object, *other); });
    });
    return objects;
}

ScriptIndex DeclareEvent(RuntimeSession* session, ClassHandle handle, const EventSnapshot& event)
{
    std::vector<ArgumentInfo> arguments;
    for (const auto& [name, typeName, bounds, passing] : event.arguments)
        arguments.push_back(
            {name.c_str(), typeName.c_str(), passing, !bounds.empty(), bounds.empty() ? nullptr : bounds.c_str()});

    const EventDeclaration declaration{event.name.c_str(),
                                       event.eventId.empty() ? nullptr : event.eventId.c_str(),
                                       event.returnType.c_str(),
                                       arguments.data(),
                                       static_cast<int>(arguments.size()),
                                       event.external,
                                       event.throws.empty() ? nullptr : event.throws.c_str()};
    return vm_EventDeclare(session, handle, &declaration);
}

// The scripts are compiled when the object is saved: they may name controls that are pasted after this one.
void RestoreEvents(RuntimeSession* session, ClassHandle handle, const std::vector<EventSnapshot>& events)
{
    for (const EventSnapshot& event : events) {
        ScriptIndex script = vm_ScriptFindByName(session, handle, event.name.c_str());
        if (script == kNoScript)
            script = DeclareEvent(session, handle, event);
        if (script != kNoScript && !event.script.empty())
            vm_ScriptSetSource(session, handle, script, event.script.c_str());
    }
}

// Null, after a message, when the target lacks the control's class. Its children are skipped with it.
CDS_Object* PasteControl(SurfaceContext& surface, const ControlSnapshot& snapshot, CDS_Object& parent, POINT position)
{
    RuntimeSession* session = SessionOf(surface);
    const ClassHandle ancestor = vm_ClassFindGlobal(session, snapshot.className.c_str(), nullptr);
    if (!ancestor) {
        _KZ_UtilMsgBox(surface.context, surface.painterWindow, LoadText(text::PasteFailedCaption).c_str(), MB_OK,
                       ThisModule(), text::PastedClassMissing, snapshot.className.c_str());
        return nullptr;
    }
    if (!ancestor.IsSystem() && !KZWS_SurfaceOpenPlaceUserObject(surface, snapshot.className))
        return nullptr;

    const bool nameIsTaken = !!vm_ClassFind(session, parent.m_groupId, snapshot.name.c_str());
    CDS_Object* control = KZWS_ObjectCreate(surface, {.position = position,
                                                      .ancestor = ancestor,
                                                      .container = parent.m_hClass,
                                                      .parentWindow = parent.ControlWindow(),
                                                      .isTabPage = snapshot.isTabPage,
                                                      .sourceValues = &snapshot.properties,
                                                      .name = nameIsTaken ? L"" : snapshot.name});
    if (!control)
        return nullptr;
    RestoreEvents(session, control->m_hClass, snapshot.events);
    for (const ControlSnapshot& child : snapshot.children)
        PasteControl(surface, child, *control, kKeepPosition);
    return control;
}

// What takes the top left corner of the copied controls to the point.
POINT OffsetTo(const std::vector<ControlSnapshot>& controls, POINT point)
{
    POINT corner{LONG_MAX, LONG_MAX};
    for (const ControlSnapshot& control : controls)
        corner = {std::min(corner.x, control.position.x), std::min(corner.y, control.position.y)};
    return {std::max(point.x, 0L) - corner.x, std::max(point.y, 0L) - corner.y};
}

ObjectList PasteControls(SurfaceContext& surface, const std::vector<ControlSnapshot>& controls, CDS_Object& target,
                         std::optional<POINT> screenPoint)
{
    const ScopedValue batch(surface.statusFrozen, true);
    const POINT offset =
        screenPoint ? OffsetTo(controls, MapPoint(*screenPoint, nullptr, target.ControlWindow())) : POINT{};

    ObjectList pasted;
    for (const ControlSnapshot& snapshot : controls) {
        // A tab holds pages and nothing else, and nothing else holds a page.
        if (snapshot.isTabPage != IsTab(target))
            continue;
        const POINT position = screenPoint && !snapshot.isTabPage
                                   ? POINT{snapshot.position.x + offset.x, snapshot.position.y + offset.y}
                                   : kKeepPosition;
        if (CDS_Object* control = PasteControl(surface, snapshot, target, position))
            pasted.push_back(control);
    }
    if (IsTab(target))
        KZWS_TabLayoutPages(surface, target);
    return pasted;
}

void RevealInvisibles(SurfaceContext& surface, const ObjectList& pasted)
{
    const auto holdsHidden = [&](CDS_Object* root) {
        return std::ranges::any_of(SubtreeOf(surface, *root), [&](const CDS_Object* object) {
            return IsDeclaredHere(*object) && !object->HasStyle(style_bit::Visible);
        });
    };
    if (std::ranges::none_of(pasted, holdsHidden))
        return;
    const bool wasOn = std::exchange(surface.showInvisibles, true);
    KZWS_SurfaceApplyShowInvisibles(surface);
    if (!wasOn)
        KZWS_SurfaceMessageBox(surface, surface.painterWindow, text::InvisiblesShown, MB_ICONINFORMATION);
}

std::optional<uint32_t> CopyingProcess(HWND owner)
{
    const auto data = Clipboard(owner).Get(ControlClipboardFormat());
    return data ? std::optional(ByteReader(*data).Get<uint32_t>()) : std::nullopt;
}

} // namespace

UINT ControlClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"CONTROLSCLIP170");
    return format;
}

KZWS_ClipState ControlClipboardState()
{
    if (!g_clipboard || !IsClipboardFormatAvailable(ControlClipboardFormat()))
        return {};
    const auto& controls = g_clipboard->controls;
    return {true, controls.size() == 1,
            !controls.empty() && std::ranges::all_of(controls, &ControlSnapshot::isTabPage)};
}

bool KZWS_ClipCopy(SurfaceContext& surface, bool useSelection)
{
    ControlClipboard copied{&surface, {}};
    for (const CDS_Object* object : ObjectsToCopy(surface, useSelection))
        copied.controls.push_back(KZWS_ClipSnapshotObject(surface, *object));

    ByteWriter process;
    process.Put(static_cast<uint32_t>(GetCurrentProcessId()));
    Clipboard clipboard(surface.painterWindow);
    if (!clipboard.Empty() || !clipboard.Put(ControlClipboardFormat(), process.Bytes()))
        return false;
    g_clipboard = std::move(copied);
    return true;
}

void KZWS_ClipPaste(SurfaceContext& surface, CDS_Object* target, std::optional<POINT> screenPoint)
{
    const auto process = CopyingProcess(surface.painterWindow);
    if (process && *process != GetCurrentProcessId())
        return Warn(surface, text::PasteFromOtherProcess);
    if (!process || !g_clipboard || !CanHoldControls(surface))
        return;
    if (target && target->HasState(state_bit::HasCounterpart))
        return Warn(surface, text::PageTakesNoControls);

    // A copy: while a message is shown, another program may empty the clipboard.
    const std::vector<ControlSnapshot> controls = g_clipboard->controls;
    KZWS_SelectionClear(surface, false);
    const ObjectList pasted = PasteControls(surface, controls, target ? *target : *surface.mainObject, screenPoint);

    PublishToViews(surface, event::ControlsChanged);
    RevealInvisibles(surface, pasted);
    ReplaceSelection(surface, pasted);
    PublishToViews(surface, event::SelectionChanged);
}

void KZWS_ClipFree(const SurfaceContext& surface, bool ownerOnly)
{
    if (g_clipboard && (!ownerOnly || g_clipboard->owner == &surface))
        g_clipboard.reset();
}

} // namespace kz
