/*
 * Copies controls into snapshots held by this process and creates new controls from them on paste.
 * KZWS_ClipCopy writes a marker with the process id to the Windows clipboard, and KZWS_ClipPaste
 * compares that id with its own before it uses g_clipboard. Snapshots nest like the controls they
 * came from, so both copying and pasting recurse through the children. A paste creates the
 * controls first, then reveals hidden ones, and selects the result last.
 */
#include "painters/surface/control_clipboard.h"

#include "kz/painters/events.h"
#include "kz/runtime/classes.h"
#include "painters/designobjects/control_services.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/event_snapshot.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/placement.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "support/bytes.h"
#include "support/clipboard.h"

namespace kz {
namespace {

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
    // Compared by address in KZWS_ClipFree and not dereferenced, so it may outlive the surface it
    // points at.
    const SurfaceContext* owner = nullptr;
    std::vector<ControlSnapshot> controls;
    bool singleObject = false; // exactly one object was chosen to be copied
};

std::optional<ControlClipboard> g_clipboard;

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
    // A control derived from a user object is recorded under that class's name, any other under
    // its system class. PasteControl looks the name up again, because a class handle would mean
    // nothing in another target.
    snapshot.className =
        OrEmpty(vm_ClassGetName(session, userObject ? userObject : SystemClassHandle(object.m_typeId)));
    snapshot.isTabPage = IsTabPage(object);
    snapshot.position = {object.m_pRecord->x, object.m_pRecord->y};
    snapshot.properties = ReadValues(*object.m_pType.Get());
    snapshot.events = SnapshotEvents(session, object.m_hClass);
    if (IsCopiedWithChildren(object)) {
        for (const CDS_Object* child : CKZWS_ChildIterator(surface, &object))
            snapshot.children.push_back(KZWS_ClipSnapshotObject(surface, *child));
    }
    return snapshot;
}

// What lies inside a copied container goes with that.
ObjectList ObjectsToCopy(const SurfaceContext& surface, bool useSelection)
{
    ObjectList objects = surface.selection.Targets(useSelection);
    std::erase(objects, nullptr);
    std::erase(objects, surface.document.Main());

    // The predicate searches a copy, because erase_if shifts the elements of the list while it
    // runs. If a tab, its page and a button on that page are all chosen, only the tab remains, and
    // its snapshot brings the other two.
    std::erase_if(objects, [chosen = objects](const CDS_Object* object) {
        return std::ranges::any_of(chosen, [object](const CDS_Object* other) { return IsInside(*object, *other); });
    });
    return objects;
}

// Null, after a message, when the target lacks the control's class. Its children are skipped with it.
CDS_Object* PasteControl(SurfaceContext& surface, const ControlSnapshot& snapshot, CDS_Object& parent, POINT position)
{
    RuntimeSession* session = SessionOf(surface);
    const ClassHandle ancestor = vm_ClassFindGlobal(session, snapshot.className.c_str(), nullptr);
    if (!ancestor) {
        _KZ_UtilMsgBox(surface.context, GetForegroundWindow(), LoadText(text::PasteFailedCaption).c_str(), MB_OK,
                       ThisModule(), text::PastedClassMissing, snapshot.className.c_str());
        return nullptr;
    }
    // A user object's class has to be opened for placing before a control can be made from it. If
    // that fails, the control and its children are left out.
    if (!ancestor.IsSystem() && !KZWS_SurfaceOpenPlaceUserObject(surface, snapshot.className))
        return nullptr;

    // If the parent's group already has something of this name, the control is created without the
    // copied name, so pasting next to the original causes no clash.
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
    // Events go to the new class handle and children into the new control, so both steps wait for
    // the creation. A child that cannot be pasted is left out without undoing its parent.
    RestoreEvents(session, control->m_hClass, snapshot.events);
    for (const ControlSnapshot& child : snapshot.children)
        PasteControl(surface, child, *control, kKeepPosition);
    return control;
}

// What takes the top left corner of the copied controls to the point.
POINT OffsetTo(const std::vector<ControlSnapshot>& controls, POINT point)
{
    // Starting from LONG_MAX lets the first control set both coordinates. Controls at (40, 60) and
    // (90, 20) have their corner at (40, 20). Pasting at (100, 100) gives the offset (60, 80), and
    // they land at (100, 140) and (150, 100).
    POINT corner{LONG_MAX, LONG_MAX};
    for (const ControlSnapshot& control : controls)
        corner = {std::min(corner.x, control.position.x), std::min(corner.y, control.position.y)};
    // A point left of or above the target's client area counts as 0, so no control in the list
    // gets a negative position.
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
        // Pages get no position from the point, because KZWS_TabLayoutPages arranges them once
        // they are all in the tab.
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
    // One hidden object anywhere below a pasted control is enough. Objects not declared here do
    // not count.
    const auto holdsHidden = [&](CDS_Object* root) {
        return std::ranges::any_of(surface.document.Subtree(*root), [&](const CDS_Object* object) {
            return IsDeclaredHere(*object) && !object->HasStyle(style_bit::Visible);
        });
    };
    if (std::ranges::none_of(pasted, holdsHidden))
        return;
    // The setting is applied again even if it was already on, because the pasted controls are new.
    // The message appears only when this paste turned it on.
    const bool wasOn = std::exchange(surface.showInvisibles, true);
    KZWS_SurfaceApplyShowInvisibles(surface);
    if (!wasOn)
        KZWS_SurfaceMessageBox(surface, surface.windows.painter, text::InvisiblesShown, MB_ICONINFORMATION);
}

std::optional<uint32_t> CopyingProcess(HWND owner)
{
    const auto data = Clipboard(owner).Get(ControlClipboardFormat());
    // An empty result means that the marker is not on the clipboard, which KZWS_ClipPaste treats
    // differently from a foreign process id.
    return data ? std::optional(ByteReader(*data).Get<uint32_t>()) : std::nullopt;
}

} // namespace

UINT ControlClipboardFormat()
{
    // Windows returns the same number for the same name to every process in the session, so
    // another running instance recognises the marker.
    static const UINT format = RegisterClipboardFormatW(L"CONTROLSCLIP170");
    return format;
}

KZWS_ClipState ControlClipboardState()
{
    // Both tests are needed. The snapshots outlast the marker when another program empties the
    // clipboard, and the marker may come from another process while this one has no snapshots.
    if (!g_clipboard || !IsClipboardFormatAvailable(ControlClipboardFormat()))
        return {};
    const auto& controls = g_clipboard->controls;
    // all_of is true for an empty list, so emptiness is ruled out first.
    return {true, g_clipboard->singleObject,
            !controls.empty() && std::ranges::all_of(controls, &ControlSnapshot::isTabPage)};
}

bool KZWS_ClipCopy(SurfaceContext& surface, bool useSelection)
{
    const ObjectList chosen = surface.selection.Targets(useSelection);
    // Counted before ObjectsToCopy filters the list: copying just the painted object sets
    // singleObject although no control is snapshotted.
    ControlClipboard copied{&surface, {}, chosen.size() == 1 && chosen.front()};
    for (const CDS_Object* object : ObjectsToCopy(surface, useSelection))
        copied.controls.push_back(KZWS_ClipSnapshotObject(surface, *object));

    ByteWriter process;
    process.Put(static_cast<uint32_t>(GetCurrentProcessId()));
    Clipboard clipboard(surface.windows.painter);
    if (!clipboard.Empty() || !clipboard.Put(ControlClipboardFormat(), process.Bytes()))
        return false;
    // The old snapshots are replaced only after the marker has been stored, so a failure above
    // leaves them in place.
    g_clipboard = std::move(copied);
    return true;
}

void KZWS_ClipPaste(SurfaceContext& surface, CDS_Object* target, std::optional<POINT> screenPoint)
{
    const auto process = CopyingProcess(surface.windows.painter);
    // The other process keeps its snapshots in its own memory, so there is nothing here to paste
    // from.
    if (process && *process != GetCurrentProcessId())
        return Warn(surface, text::PasteFromOtherProcess);
    if (!process || !g_clipboard || !CanHoldControls(surface))
        return;
    if (target && target->HasState(state_bit::HasCounterpart))
        return Warn(surface, text::PageTakesNoControls);

    // A copy: while a message is shown, another program may empty the clipboard.
    const std::vector<ControlSnapshot> controls = g_clipboard->controls;
    KZWS_SelectionClear(surface, false);
    const ObjectList pasted =
        PasteControls(surface, controls, target ? *target : *surface.document.Main(), screenPoint);

    // Views hear of the new controls before a selection that refers to them is announced, and
    // hidden controls are shown before they are selected.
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
