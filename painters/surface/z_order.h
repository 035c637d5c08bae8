// Keeps the stacking of the controls in step with the control list. Among siblings:
// - drawing objects are painted in list order, below every window;
// - of two windows the earlier one lies above, unless the later one has BringToTop set.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

enum class ZOrderMove { ToFront, ToBack };

// Puts the object's window where its place in the list calls for.
void KZWS_ObjectFixZOrder(SurfaceContext& surface, CDS_Object& object);

// Inherited objects keep their place.
void KZWS_ObjectMoveInZOrder(SurfaceContext& surface, CDS_Object& object, ZOrderMove move);

// An inherited object stays; any other comes to the front of its siblings.
void KZWS_ObjectBringToFront(SurfaceContext& surface, CDS_Object& object);

void KZWS_SelectionBringToFront(SurfaceContext& surface);
void KZWS_SelectionSendToBack(SurfaceContext& surface);

// Puts a newly built subtree, whose root knows its parent, into the control list and records an undo item for each of
// its objects.
void KZWS_ObjectInsertNew(SurfaceContext& surface, const ObjectList& subtree);

// The windowed children of a container, topmost first.
ObjectList StackOf(const SurfaceContext& surface, const CDS_Object* container);

} // namespace kz
