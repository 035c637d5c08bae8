#include "painters/framework/duplicate.h"

#include "kz/devservices/undo.h"
#include "kz/painters/events.h"
#include "kz/runtime/classes.h"
#include "kz/shell/context.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/text.h"

namespace kz {
namespace {

CDS_Object* CopyControl(SurfaceContext& surface, CDS_Object& source, const CDS_Object& parent, int drop)
{
    RuntimeSession* session = surface.context->session;
    const bool fromUserObject = source.HasState(state_bit::HasCounterpart);
    NewControl control;
    control.position = {source.m_pRecord->x, source.m_pRecord->y + drop};
    control.ancestor = (fromUserObject ? vm_ClassGetInheritedFrom : vm_ClassGetAncestor)(session, source.m_hClass);
    control.container = parent.m_hClass;
    control.parentWindow = parent.ControlWindow();
    control.isTabPage = source.HasState(state_bit::TabPage);
    control.sourceType = source.m_pType.Get();
    if (source.m_typeId == systype::Graph)
        control.graph = source.ControlWindow();

    const CKZWS_ChildIterator children(surface, &source);
    CDS_Object* copy = KZWS_ObjectCreate(surface, control);
    for (CDS_Object* child : children) {
        if (copy && child->HasState(state_bit::InPaintedGroup))
            CopyControl(surface, *child, *copy, 0);
    }
    return copy;
}

// Each selected control is copied, with its children, beside itself in its own container. A control that is
// selected together with its container is copied with that: copied on its own as well, it would come out twice, or
// three times where the container's copy takes in its first copy too.
ObjectList CopySelected(SurfaceContext& surface)
{
    const ScopedValue frozen(surface.statusFrozen, true);
    const ObjectList sources = surface.selection.Objects();
    ObjectList copies;
    for (CDS_Object* source : sources) {
        const auto contains = [&](const CDS_Object* other) { return other != source && IsInside(*source, *other); };
        const CDS_Object* parent = KZWS_UtilObjectParent(&surface, source);
        if (!parent || std::ranges::any_of(sources, contains))
            continue;
        const int height = IsLine(*source) ? 0 : source->m_pRecord->height;
        if (CDS_Object* copy = CopyControl(surface, *source, *parent, surface.handleHeight + height))
            copies.push_back(copy);
    }
    return copies;
}

} // namespace

void DuplicateSelection(SurfaceContext& surface)
{
    const UndoGroup group(*surface.undo, LoadText(text::UndoControlAdd));
    const ObjectList copies = CopySelected(surface);
    for (const CDS_Object* copy : copies) {
        if (IsShown(surface, *copy))
            ShowWindow(copy->ControlWindow(), SW_SHOW);
    }
    PublishToViews(surface, event::ControlsChanged);
    ReplaceSelection(surface, copies);
    KZWS_UtilStatusReset(&surface);
}

} // namespace kz
