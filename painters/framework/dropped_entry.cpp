#include "painters/framework/dropped_entry.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/placement.h"
#include "painters/typemodel/runtime_list.h"
#include "support/collections.h"
#include "support/library.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

bool IsInLibraryList(RuntimeSession* session, const std::wstring& entry)
{
    return std::ranges::any_of(RuntimeList(vm_LibListGet, session),
                               [&](const wchar_t* library) { return Library(library, LibMode::Read).Has(entry); });
}

} // namespace

DWORD DroppedEntry::Effect(DWORD allowed) const
{
    if (kind == DropKind::None)
        return DROPEFFECT_NONE;
    return allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : allowed & DROPEFFECT_LINK;
}

DroppedEntry ClassifyEntry(const SurfaceContext& surface, const LibraryEntryDrag& entry)
{
    UrlKeys keys = ParseUrl(TextOf(entry.address)).value_or(UrlKeys());
    RuntimeSession* session = SessionOf(surface);
    const std::wstring name = keys[L"object"];
    if (!surface.document.Main() || !EqualsNoCase(keys[L"service"], L"kzl") || name.empty())
        return {};
    if (EqualsNoCase(keys[L"type"], L"ravelin") && IsInLibraryList(session, name + L".srd"))
        return {DropKind::Ravelin, name};
    if (!EqualsNoCase(keys[L"type"], L"user object"))
        return {};

    const GroupId group = vm_GroupFind(session, nullptr, name.c_str(), objectkind::UserObject);
    const ClassHandle type = group == kNoGroup ? kNoClass : vm_ClassFind(session, group, name.c_str());
    if (!type || type == surface.document.Main()->m_hClass)
        return {};
    return {KZWS_ClassIsNonVisual(surface.context, type) ? DropKind::NonVisualUserObject : DropKind::VisualUserObject,
            name};
}

bool TakesDroppedControls(const SurfaceContext& surface)
{
    return surface.windows.surface && CanHoldControls(surface)
           && (surface.painterKind != PainterKind::UserObject
               || surface.document.Main()->m_typeId == systype::UserObject);
}

CDS_Object* PlaceDropped(SurfaceContext& surface, CommandId tool, POINT point)
{
    const size_t countBefore = surface.document.Count();
    surface.mouseDrag.mode = DragMode::Placing;
    surface.tools.current = tool;
    KZWS_SurfacePlaceControl(surface, 0, point);
    return surface.document.Count() > countBefore ? surface.selection.Current() : nullptr;
}

void RegisterShellDropTarget(IKZ_ServiceTable* services, HWND window, IKZ_DropTarget* target)
{
    if (const auto dragDrop = FindService<IDragDropService>(services, kShellDragDropService)) {
        dragDrop->RegisterTarget(window, target);
        dragDrop->RegisterOleTarget(window, target);
    }
}

void RevokeShellDropTarget(IKZ_ServiceTable* services, HWND window)
{
    if (const auto dragDrop = FindService<IDragDropService>(services, kShellDragDropService)) {
        dragDrop->RevokeTarget(window);
        dragDrop->RevokeOleTarget(window);
    }
}

} // namespace kz
