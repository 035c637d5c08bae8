/*
 * Applies the align, space and size commands to the selection, and moves a group box together with
 * the radio buttons it encloses. Geometry is read in full before anything is written, because the
 * results depend on the positions as they were. Controls are stored through SetPlacement or
 * MoveObjectTo, objects inside a control through the shared painter.
 */
#include "painters/surface/arrange.h"

#include "kz/devservices/undo.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/control_list.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"

namespace kz {

void KZWS_SelectionAlign(SurfaceContext& surface, UINT command)
{
    // A page fills its tab. The objects selected inside controls come after the controls, placed by their painter.
    ObjectList objects = surface.selection.Objects();
    std::erase_if(objects, [](const CDS_Object* object) { return IsTabPage(*object); });
    const size_t controls = objects.size();
    std::vector<Placement> placements;
    for (const CDS_Object* object : objects)
        placements.push_back(PlacementOf(*object));
    for (CDS_Object* inner : surface.selection.InnerObjects()) {
        // An inner object joins both lists or neither, so that an index means the same object in
        // each. Without a painter none is added, which is why PlaceInside below needs no null
        // check.
        if (auto placement = surface.painter ? surface.painter->InnerPlacement(*inner) : std::nullopt) {
            objects.push_back(inner);
            placements.push_back(*placement);
        }
    }
    Arrange(command, placements);

    if (objects.empty())
        return;
    surface.document.MarkModified();
    const SurfacePaintLock redraw = LockForManyControls(surface);
    const UndoGroup group(*surface.undo, LoadText(text::UndoSizeMove));
    // Index 0 is the object that the others follow, so it is not written back. A computed x of -12
    // is stored as 0.
    for (size_t i = 1; i < objects.size(); ++i) {
        placements[i].x = std::max(placements[i].x, 0);
        placements[i].y = std::max(placements[i].y, 0);
        if (i < controls)
            SetPlacement(*objects[i], placements[i]);
        else
            surface.painter->PlaceInside(*objects[i], placements[i]);
    }
    KZWS_UtilStatusReset(&surface);
}

void KZWS_GroupBoxMove(SurfaceContext& surface, CDS_Object& groupBox, int x, int y)
{
    // Taken before the window moves, since the buttons are compared with the old box. With the box
    // going from left 100 to x 130, a button at left 110 goes to 110 + 130 - 100 = 140.
    const RECT box = RectInParent(groupBox.ControlWindow());
    SetWindowPos(groupBox.ControlWindow(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // During undo and redo the radio buttons have items of their own.
    if (!IsRecording(*surface.undo))
        return;
    for (CDS_Object* sibling : CKZWS_ChildIterator(surface, groupBox.m_pParent)) {
        const RECT button = EdgesOf(PlacementOf(*sibling));
        const bool inside = button.left >= box.left && button.top >= box.top && button.right <= box.right
                            && button.bottom <= box.bottom;
        if (sibling->m_typeId == systype::RadioButton && inside && !IsSelected(surface, *sibling))
            MoveObjectTo(*sibling, {button.left + x - box.left, button.top + y - box.top});
    }
}

} // namespace kz
