#include "painters/surface/z_order.h"

#include <ranges>

#include "kz/painters/events.h"
#include "painters/surface/control_list.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/undo_base.h"
#include "painters/surface/undo_items.h"
#include "support/text.h"

namespace kz {
namespace {

bool IsGroupBox(const CDS_Object& object)
{
    return object.m_typeId == systype::GroupBox;
}

// Moves an object with its subtree in front of another object of the list.
void Relocate(SurfaceContext& surface, CDS_Object& object, const CDS_Object* before)
{
    surface.document.MoveSubtree(object, before);
    KZWS_ObjectFixZOrder(surface, object);
    surface.document.MarkModified();
}

// Every replay takes the object back to where it was before the last one.
class UndoZOrder : public CKZWS_Undo<> {
public:
    UndoZOrder(SurfaceContext& surface, CDS_Object& object)
        : m_surface(surface), m_object(object), m_follower(surface.document.Follower(object))
    {
    }

    HRESULT KZ_CALL Undo() override
    {
        Relocate(m_surface, m_object, std::exchange(m_follower, m_surface.document.Follower(m_object)));
        PublishToViews(m_surface, event::ControlsChanged);
        return S_OK;
    }

    HRESULT KZ_CALL Redo() override { return Undo(); }

private:
    SurfaceContext& m_surface;
    CDS_Object& m_object;
    const CDS_Object* m_follower;
};

// Inherited controls always come first; the place after them is the first that another sibling can take.
const CDS_Object* FirstPlaceFor(const SurfaceContext& surface, CDS_Object& object)
{
    for (CDS_Object* sibling : CKZWS_ChildIterator(surface, object.m_pParent)) {
        if (!IsInherited(*sibling))
            return sibling == &object ? surface.document.Follower(object) : &surface.document.SubtreeStart(*sibling);
    }
    return object.m_pParent;
}

// The place in front of the trailing siblings that a new object is to lie above.
const CDS_Object* PlaceBeforeTrailing(const CKZWS_ChildIterator& siblings, const CDS_Object& parent, bool groupBoxesToo)
{
    const CDS_Object* place = &parent;
    for (const CDS_Object* sibling : siblings | std::views::reverse) {
        if (IsInherited(*sibling) || !(IsWindowless(*sibling) || (groupBoxesToo && IsGroupBox(*sibling))))
            break;
        place = sibling;
    }
    return place;
}

const CDS_Object* PlaceForNew(SurfaceContext& surface, CDS_Object& object)
{
    CDS_Object& parent = *object.m_pParent;
    const CKZWS_ChildIterator siblings(surface, &parent);
    if (IsWindowless(object) || IsTabPage(object))
        return &parent;
    if (IsGroupBox(object))
        return PlaceBeforeTrailing(siblings, parent, false);
    if (std::ranges::none_of(siblings, [](const CDS_Object* sibling) { return IsInherited(*sibling); }))
        return &surface.document.SubtreeStart(parent);

    // It cannot come before the inherited controls, so it takes BringToTop to lie above them.
    const UndoSuspension partOfCreation(*surface.undo);
    object.SetBoolProperty(name::BringToTop, true);
    return PlaceBeforeTrailing(siblings, parent, true);
}

template <class Move>
void MoveSelection(SurfaceContext& surface, Move move)
{
    {
        const UndoGroup group(*surface.undo, LoadText(text::UndoPropertyChange));
        for (CDS_Object* object : CKZWS_SelectionIterator(surface))
            move(surface, *object);
    }
    PublishToViews(surface, event::ControlsChanged, &surface);
}

} // namespace

ObjectList StackOf(const SurfaceContext& surface, const CDS_Object* container)
{
    ObjectList stack;
    for (CDS_Object* child : CKZWS_ChildIterator(surface, container)) {
        if (child->ControlWindow())
            stack.insert(IsOnTop(*child) && !IsTabPage(*child) ? stack.begin() : stack.end(), child);
    }
    return stack;
}

void KZWS_ObjectFixZOrder(SurfaceContext& surface, CDS_Object& object)
{
    if (!object.ControlWindow()) {
        KZWS_ObjectInvalidate(surface, object, repaint::Erase);
        return;
    }
    const ObjectList stack = StackOf(surface, object.m_pParent);
    const auto place = std::ranges::find(stack, &object);
    if (place == stack.end() || !object.m_pParent)
        return;
    const HWND above = place == stack.begin() ? HWND_TOP : (*std::prev(place))->ControlWindow();
    SetWindowPos(object.ControlWindow(), above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void KZWS_ObjectMoveInZOrder(SurfaceContext& surface, CDS_Object& object, ZOrderMove move)
{
    // The order of pages is that of their tabs.
    if (IsInherited(object) || IsTabPage(object))
        return;

    const bool toFront = move == ZOrderMove::ToFront;
    const bool toStart = IsWindowless(object) ? !toFront : toFront && IsGroupBox(object);

    // One item on each side of the property change: whichever is replayed last restacks with the right BringToTop.
    surface.undo->Add(MakeCom<UndoZOrder>(surface, object).Get());
    if (!IsWindowless(object) && !toStart)
        object.SetBoolProperty(name::BringToTop, toFront);
    surface.undo->Add(MakeCom<UndoZOrder>(surface, object).Get());
    Relocate(surface, object, toStart ? FirstPlaceFor(surface, object) : object.m_pParent);
}

void KZWS_ObjectBringToFront(SurfaceContext& surface, CDS_Object& object)
{
    if (!IsInherited(object))
        KZWS_ObjectMoveInZOrder(surface, object, ZOrderMove::ToFront);
}

void KZWS_SelectionBringToFront(SurfaceContext& surface)
{
    MoveSelection(surface, KZWS_ObjectBringToFront);
}

void KZWS_SelectionSendToBack(SurfaceContext& surface)
{
    MoveSelection(surface, [](SurfaceContext& owner, CDS_Object& object) {
        if (!IsInherited(object))
            KZWS_ObjectMoveInZOrder(owner, object, ZOrderMove::ToBack);
    });
}

void KZWS_ObjectInsertNew(SurfaceContext& surface, const ObjectList& subtree)
{
    surface.document.Adopt(subtree, PlaceForNew(surface, *subtree.back()));
    // Containers first: redo needs each parent's window before it can make a child's.
    for (CDS_Object* object : subtree | std::views::reverse)
        surface.undo->Add(KZWS_UndoControlCreate(surface, *object, ListChange::Added).Get());
    surface.document.MarkModified();
}

} // namespace kz
