#include "painters/surface/selection.h"

#include "kz/runtime/scripts.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/control_services.h"
#include "painters/framework/shared_painter.h"
#include "painters/scriptviews/script_events.h"
#include "painters/surface/control_list.h"
#include "painters/surface/drop_down.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/tab_order.h"
#include "painters/surface/undo_base.h"
#include "painters/surface/undo_items.h"
#include "support/handles.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kRubberBandLineMargin = 5;

bool CanBeSelected(const SurfaceContext& surface, const CDS_Object& object)
{
    return &object != surface.document.Main() && IsDeclaredHere(object);
}

void ShowEnclosingPages(SurfaceContext& surface, const CDS_Object& object)
{
    for (const CDS_Object* page = &object; page; page = page->m_pParent) {
        if (IsTabPage(*page) && page->ControlWindow())
            CDS_TabSelectPage(surface, ParentWindowOf(surface, *page), page->m_pRecord->pageIndex);
    }
}

// The drop-downs inside an object are framed while it is selected.
void RepaintDropDownsWithin(const SurfaceContext& surface, const CDS_Object& container)
{
    for (const CDS_Object* child : CKZWS_ChildIterator(surface, &container)) {
        if (IsDropDown(*child) && child->ControlWindow())
            RedrawWindow(child->ControlWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        RepaintDropDownsWithin(surface, *child);
    }
}

void Add(SurfaceContext& surface, CDS_Object& object)
{
    if (surface.selection.Empty())
        ShowEnclosingPages(surface, object);
    surface.selection.Add(object);
    SizeDropDown(surface, object, DropDownSizing::DesignHeight);
    RepaintDropDownsWithin(surface, object);
}

void Remove(SurfaceContext& surface, CDS_Object& object)
{
    if (!surface.selection.Remove(object))
        return;
    // The pointer may be resting on one of its handles.
    if (surface.mouseDrag.trackedObject == &object && !surface.mouseDrag.resizing) {
        surface.mouseDrag.trackedObject = nullptr;
        if (IsSizingHandle(surface.mouseDrag.mode))
            surface.mouseDrag.mode = DragMode::None;
    }
    SizeDropDown(surface, object, DropDownSizing::Collapsed);
    RepaintDropDownsWithin(surface, object);
}

void RemoveAll(SurfaceContext& surface)
{
    while (CDS_Object* last = surface.selection.Last()) {
        CDS_Object& object = *last;
        Remove(surface, object);
        KZWS_ObjectInvalidate(surface, object, repaint::Erase | repaint::HandlesOnly);
    }
}

// False when the object is hidden from the surface or was selected already.
bool KZWS_SurfaceSelectIfShown(SurfaceContext& surface, CDS_Object& object)
{
    if (!CanBeSelected(surface, object) || !IsShown(surface, object) || IsSelected(surface, object))
        return false;
    Add(surface, object);
    KZWS_ObjectInvalidate(surface, object, repaint::HandlesOnly);
    return true;
}

// An object inside a control meets the rubber band by the rectangle that its control's window shows it in.
bool InnerMeetsRect(const SurfaceContext& surface, const CDS_Object& inner, const RECT& rect)
{
    const HWND window = inner.m_pParent ? inner.m_pParent->ControlWindow() : nullptr;
    const std::optional<RECT> edges = window ? surface.painter->InnerEdgesShown(inner) : std::nullopt;
    if (!edges)
        return false;
    RECT bounds = Normalized(*edges);
    MapWindowPoints(window, surface.windows.surface, reinterpret_cast<POINT*>(&bounds), 2);
    bounds = Normalized(bounds);
    InflateRect(&bounds, Width(bounds) == 0 ? kRubberBandLineMargin : 0,
                Height(bounds) == 0 ? kRubberBandLineMargin : 0);
    return IntersectRect(&bounds, &bounds, &rect);
}

void MarkToolsStale(SurfaceContext& surface, const CDS_Object& current, bool always)
{
    surface.tools.stale |= tool_flag::Text;
    if (surface.selection.Count() > 1 && !always)
        return;

    KZWS_SurfaceToggleMenuCommand(surface, vm_ClassHasDefaultEvent(SessionOf(surface), current.m_hClass));
    if (!surface.selection.Empty())
        surface.tools.stale |= tool_flag::Border | tool_flag::Colors | tool_flag::Font | tool_flag::Alignment;
    else if (HasStyleBar(surface))
        surface.tools.stale |= tool_flag::Border | tool_flag::Colors;
}

// `current` is the object just selected, if there is one.
void Announce(SurfaceContext& surface, const CDS_Object* current, unsigned how)
{
    surface.selection.ShowInner(nullptr);
    if (!current)
        current = surface.selection.FirstOr(surface.document.Main());
    if (!current)
        return;

    MarkToolsStale(surface, *current, how & selecting::RefreshTools);
    if (how & selecting::RefreshStatus)
        KZWS_UtilStatusReset(&surface);

    const ListRefresh refresh{view_code::EventList, current->m_hClass, true};
    PublishToViews(surface, event::RefreshList, &refresh);
    PublishToViews(surface, event::SetCurrentClass, &current->m_hClass);

    if (std::exchange(surface.selectNotify, false))
        PostMessageW(surface.windows.painter, WM_COMMAND, cmd::SelectionSettled, 0);
}

void DeleteSubtree(SurfaceContext& surface, CDS_Object& root)
{
    // Children first: undo rebuilds them in reverse and needs each parent to exist.
    for (CDS_Object* object : surface.document.Subtree(root))
        surface.undo->Add(KZWS_UndoControlCreate(surface, *object, ListChange::Delete).Get());
}

} // namespace

bool IsSelected(const SurfaceContext& surface, const CDS_Object& object)
{
    return surface.selection.Contains(object);
}

void KZWS_UtilSelectObject(SurfaceContext* handle, CDS_Object* object, unsigned how)
{
    SurfaceContext& surface = *handle;
    if (object && !CanBeSelected(surface, *object))
        return;

    const bool add = how & selecting::Add;
    if (object && !add)
        Remove(surface, *object);
    else if (object && !IsSelected(surface, *object))
        Add(surface, *object);
    Announce(surface, add ? object : nullptr, how);
}

void KZWS_SelectObject(SurfaceContext* handle, CDS_Object* control, bool select)
{
    SurfaceContext& surface = *handle;
    CDS_Object& object = *control;
    KZWS_UtilSelectObject(&surface, &object, (select ? selecting::Add : selecting::Remove) | selecting::RefreshStatus);
    KZWS_ObjectInvalidate(surface, object, repaint::Now);
}

void KZWS_SelectionClear(SurfaceContext& surface, bool refreshStatus)
{
    RemoveAll(surface);
    Announce(surface, nullptr, refreshStatus ? selecting::RefreshStatus : 0);
}

void ReplaceSelection(SurfaceContext& surface, const ObjectList& objects)
{
    if (objects == surface.selection.Objects())
        return;
    RemoveAll(surface);
    for (CDS_Object* object : objects) {
        if (surface.document.Contains(object))
            KZWS_SurfaceSelectIfShown(surface, *object);
    }
    Announce(surface, nullptr, selecting::RefreshStatus | selecting::RefreshTools);
}

void KZWS_SurfaceSelectInRect(SurfaceContext& surface, const RECT* rect)
{
    const auto meetsRect = [&](const CDS_Object& object) {
        RECT bounds = BoundsOf(PlacementOf(object), kRubberBandLineMargin);
        return object.m_pParent == surface.document.Main() && IntersectRect(&bounds, &bounds, rect);
    };

    const WaitCursor wait;
    bool changed = false;
    ObjectList inner;
    for (CDS_Object* object : surface.document.Snapshot()) {
        if (object == surface.document.Main())
            continue;
        // A control whose objects are placed one by one has them selected in its place.
        if (auto inside = surface.painter ? surface.painter->InnerObjectsOf(*object) : std::nullopt) {
            for (CDS_Object* candidate : *inside) {
                if (!rect
                    || (object->m_pParent == surface.document.Main() && InnerMeetsRect(surface, *candidate, *rect)))
                    inner.push_back(candidate);
            }
            continue;
        }
        if (!rect || meetsRect(*object))
            changed |= KZWS_SurfaceSelectIfShown(surface, *object);
    }
    if (changed)
        Announce(surface, surface.selection.Last(), selecting::RefreshStatus | selecting::RefreshTools);
    if (inner.empty())
        return;
    for (CDS_Object* object : inner) {
        if (!CanBeSelected(surface, *object) || surface.selection.ContainsInner(*object))
            continue;
        surface.selection.AddInner(*object);
        if (const HWND window = object->m_pParent ? object->m_pParent->ControlWindow() : nullptr)
            InvalidateRect(window, nullptr, FALSE);
    }
    surface.tools.stale |= tool_flag::Text | tool_flag::AutoSize;
    KZWS_UtilStatusReset(&surface);
    KZWS_PainterSelectedObjects(surface);
    UpdateWindow(surface.windows.surface);
}

void KZWS_SurfaceStepSelection(SurfaceContext& surface, bool backwards)
{
    ObjectList stops;
    std::ranges::copy_if(surface.document.Controls(), std::back_inserter(stops), [&](const CDS_Object* object) {
        return CanBeSelected(surface, *object) && IsShown(surface, *object);
    });
    if (backwards)
        std::ranges::reverse(stops);

    // Past the last control comes the painted object, which an empty selection stands for.
    const auto current = std::ranges::find(stops, surface.selection.Last());
    const auto next = current == stops.end() ? stops.begin() : std::next(current);
    ReplaceSelection(surface, next == stops.end() ? ObjectList{} : ObjectList{*next});
}

void KZWS_PainterSelectedObjects(SurfaceContext& surface)
{
    if (!surface.document.Main())
        return;
    std::vector<IUnknown*> types;
    for (CDS_Object* object : surface.selection.Shown(surface.document.Main()))
        types.push_back(object->ShownType());
    types.push_back(nullptr);
    if (types.front())
        PublishToViews(surface, event::ShowCommonProperties, types.data());
}

void KZWS_SelectionDelete(SurfaceContext& surface, bool all)
{
    ObjectList doomed = surface.selection.Targets(all);
    std::erase_if(doomed, [&](const CDS_Object* object) {
        return !object || !CanBeSelected(surface, *object) || IsInherited(*object);
    });

    if (!doomed.empty()) {
        const SurfacePaintLock redraw = LockForManyControls(surface);
        const UndoGroup group(*surface.undo, LoadText(text::UndoControlDelete));
        for (CDS_Object* object : doomed)
            DeleteSubtree(surface, *object);
        KZWS_TabOrderRenumber(surface, surface.document.Main());
    }
    surface.selection.SetCurrent(nullptr);

    KZ_ToolBarReset(surface.context, surface.windows.painter);
    Announce(surface, nullptr, selecting::RefreshStatus);
    PublishToViews(surface, event::ControlsChanged);
}

} // namespace kz
