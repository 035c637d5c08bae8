/*
 * Implements the document's flat, owning list of controls and the lookups over it. The order
 * carries the tree: the descendants of an object stand directly before it, so a subtree is one
 * unbroken run that ends with its root. SubtreeRange depends on this, and through it the subtree
 * moves and walks do too. Entries own their objects, so whatever leaves the list has to be moved
 * out first or it is deleted.
 */
#include "painters/surface/control_list.h"

#include "kz/devservices/undo.h"
#include "kz/runtime/classes.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_services.h"

namespace kz {
namespace {

std::ranges::subrange<OwnedControls::const_iterator> SubtreeRange(const OwnedControls& list, const CDS_Object& root)
{
    const auto last = std::ranges::find(list, &root, &ControlPtr::get);
    if (last == list.end())
        return {last, last};
    // Walks back from the root while the entries lie inside it. In the list a, button, page, tab,
    // b the subtree of tab is button, page, tab; a ends the walk. An object that is not in the
    // list gives an empty range.
    auto first = last;
    while (first != list.begin() && IsInside(**std::prev(first), root))
        --first;
    return {first, std::next(last)};
}

ObjectList ObjectsOf(std::ranges::subrange<OwnedControls::const_iterator> range)
{
    ObjectList objects;
    objects.reserve(range.size());
    for (const ControlPtr& object : range)
        objects.push_back(object.get());
    return objects;
}

} // namespace

// Runs when an owning pointer lets go of its object, so erasing an entry that still holds one
// deletes the control.
void ControlRelease::operator()(CDS_Object* object) const
{
    KZWS_ObjectControlDelete(&object->Surface(), object, true);
}

ObjectList SurfaceDocument::Snapshot() const
{
    return ObjectsOf(m_controls);
}

CDS_Object* SurfaceDocument::FirstChild(const CDS_Object* parent) const
{
    return Find([parent](const CDS_Object& object) { return object.m_pParent == parent; });
}

CDS_Object* SurfaceDocument::NextChild(const CDS_Object* parent, const CDS_Object& after) const
{
    bool passed = false;
    return Find([&](const CDS_Object& object) {
        // exchange returns the old value, so the entry that equals `after` sets the flag but does
        // not match itself. From the next entry on, the first child of the parent is taken.
        return std::exchange(passed, passed || &object == &after) && object.m_pParent == parent;
    });
}

ObjectList SurfaceDocument::ChildrenOf(const CDS_Object* parent) const
{
    ObjectList children;
    for (const ControlPtr& object : m_controls) {
        if (object->m_pParent == parent)
            children.push_back(object.get());
    }
    return children;
}

CDS_Object* SurfaceDocument::Follower(const CDS_Object& object) const
{
    const auto place = Place(&object);
    // The distance is 0 for an object that is not in the list and 1 for the last one; neither has
    // a follower.
    return m_controls.end() - place > 1 ? std::next(place)->get() : nullptr;
}

CDS_Object* SurfaceDocument::Named(std::wstring_view name) const
{
    return Find([name](const CDS_Object& object) { return object.m_szName == name; });
}

CDS_Object* SurfaceDocument::OfClass(ClassHandle handle) const
{
    return Find([handle](const CDS_Object& object) { return object.m_hClass == handle; });
}

CDS_Object* SurfaceDocument::WithWindow(HWND window) const
{
    return window ? Find([window](const CDS_Object& each) { return each.ControlWindow() == window; }) : nullptr;
}

CDS_Object* SurfaceDocument::OwningWindow(HWND window) const
{
    // Climbs from the window through its parents, so a child window inside a control leads to that
    // control.
    for (; window; window = GetParent(window)) {
        if (CDS_Object* object = WithWindow(window))
            return object;
    }
    return nullptr;
}

CDS_Object& SurfaceDocument::SubtreeStart(CDS_Object& object) const
{
    const auto subtree = SubtreeRange(m_controls, object);
    return subtree.empty() ? object : *subtree.front();
}

ObjectList SurfaceDocument::Subtree(CDS_Object& object) const
{
    return ObjectsOf(SubtreeRange(m_controls, object));
}

void SurfaceDocument::Adopt(const ObjectList& subtree, const CDS_Object* before)
{
    OwnedControls owned;
    owned.reserve(subtree.size());
    // The list takes ownership of these plain pointers. None may have another owner, or it would
    // be deleted twice.
    for (CDS_Object* object : subtree)
        owned.emplace_back(object);
    m_controls.insert(Place(before), std::make_move_iterator(owned.begin()), std::make_move_iterator(owned.end()));
}

void SurfaceDocument::Insert(ControlPtr object, const CDS_Object* before)
{
    m_controls.insert(Place(before), std::move(object));
}

ControlPtr SurfaceDocument::Take(const CDS_Object& object)
{
    const auto place = Place(&object);
    if (place == m_controls.end())
        return nullptr;
    // Moved out before the erase, which then removes an empty pointer and leaves the object alive
    // for the caller.
    ControlPtr taken = std::move(m_controls[place - m_controls.begin()]);
    m_controls.erase(place);
    return taken;
}

void SurfaceDocument::MoveSubtree(CDS_Object& root, const CDS_Object* before)
{
    const auto subtree = SubtreeRange(m_controls, root);
    OwnedControls moved;
    // The range holds const iterators, through which nothing can be moved, so each entry is
    // reached by its index.
    for (auto object = subtree.begin(); object != subtree.end(); ++object)
        moved.push_back(std::move(m_controls[object - m_controls.begin()]));
    // The place is looked up after the erase, which invalidates earlier iterators. `before` must
    // lie outside the subtree. Moving tab before x turns x, page, tab, y into page, tab, x, y.
    m_controls.erase(subtree.begin(), subtree.end());
    m_controls.insert(Place(before), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

void SurfaceDocument::ReleaseAll()
{
    // Going from the front deletes children before their containers. Each entry leaves the list
    // before its object is deleted, and m_main is cleared first, so code that runs during the
    // deletion cannot reach the object through either.
    while (!m_controls.empty()) {
        ControlPtr first = std::move(m_controls.front());
        m_controls.erase(m_controls.begin());
        if (first.get() == m_main)
            m_main = nullptr;
        first.reset();
    }
}

CDS_Object* KZWS_UtilObjectParent(const SurfaceContext*, const CDS_Object* object)
{
    return object ? object->m_pParent : nullptr;
}

bool IsInside(const CDS_Object& object, const CDS_Object& container)
{
    for (const CDS_Object* parent = object.m_pParent; parent; parent = parent->m_pParent) {
        if (parent == &container)
            return true;
    }
    return false;
}

CDS_Object* KZWS_ObjectFindContainer(const SurfaceContext& surface, const CDS_Object& object)
{
    return surface.document.OfClass(vm_ClassGetParent(SessionOf(surface), object.m_hClass));
}

ControlOfWindow KZWS_ObjectFromWindow(const SurfaceContext& surface, HWND window)
{
    CDS_Object* object = surface.document.WithWindow(window);
    return {object, object ? object->m_pRecord : nullptr};
}

void KZWS_SurfaceDeleteAll(SurfaceContext& surface)
{
    // The undo items point at the objects.
    surface.undo->Clear();
    // The selection, the drag and the tab order hold plain pointers to objects, so they are
    // cleared before ReleaseAll deletes those.
    surface.selection.Reset();
    surface.mouseDrag.trackedObject = nullptr;
    surface.tabOrder.current = surface.tabOrder.container = nullptr;

    surface.document.ReleaseAll();
    NonVisualObjects(surface).Detach();
}

void KZWS_SubtreeRebindClass(SurfaceContext& surface, CDS_Object& object, GroupId oldGroup, GroupId newGroup)
{
    for (CDS_Object* inner : surface.document.Subtree(object)) {
        // The object itself is skipped, and so are descendants from other groups. The rest are
        // looked up by name, since their handles in the new group differ.
        if (inner != &object && inner->m_hClass.group == oldGroup) {
            const ClassHandle handle = vm_ClassFind(SessionOf(surface), newGroup, inner->m_szName.c_str());
            inner->BindClass(inner->m_hClass, {oldGroup, newGroup, handle});
        }
    }
}

} // namespace kz
