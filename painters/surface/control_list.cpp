#include "painters/surface/control_list.h"

#include "kz/devservices/undo.h"
#include "kz/runtime/classes.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_services.h"

namespace kz {
namespace {

template <class Predicate>
CDS_Object* FindObject(const SurfaceContext& surface, Predicate matches)
{
    const auto found = std::ranges::find_if(surface.controlList, [&](CDS_Object* object) { return matches(*object); });
    return found == surface.controlList.end() ? nullptr : *found;
}

std::ranges::subrange<ObjectList::const_iterator> SubtreeRange(const ObjectList& list, const CDS_Object& root)
{
    const auto last = std::ranges::find(list, &root);
    if (last == list.end())
        return {last, last};
    auto first = last;
    while (first != list.begin() && IsInside(**std::prev(first), root))
        --first;
    return {first, std::next(last)};
}

} // namespace

CKZWS_ChildIterator::CKZWS_ChildIterator(const SurfaceContext& surface, const CDS_Object* parent)
{
    std::ranges::copy_if(surface.controlList, std::back_inserter(m_children),
                         [parent](const CDS_Object* object) { return object->m_pParent == parent; });
}

CDS_Object* KZWS_ObjectFirstChild(const SurfaceContext& surface, const CDS_Object* parent)
{
    return FindObject(surface, [parent](const CDS_Object& object) { return object.m_pParent == parent; });
}

CDS_Object* KZWS_ObjectNextChild(const SurfaceContext& surface, const CDS_Object* parent, const CDS_Object& after)
{
    bool passed = false;
    return FindObject(surface, [&](const CDS_Object& object) {
        return std::exchange(passed, passed || &object == &after) && object.m_pParent == parent;
    });
}

CDS_Object* KZWS_UtilObjectParent(const SurfaceContext&, const CDS_Object* object)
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
    const ClassHandle enclosing = vm_ClassGetParent(SessionOf(surface), object.m_hClass);
    return FindObject(surface, [enclosing](const CDS_Object& candidate) { return candidate.m_hClass == enclosing; });
}

CDS_Object* FollowerOf(const SurfaceContext& surface, const CDS_Object& object)
{
    const auto place = std::ranges::find(surface.controlList, &object);
    return surface.controlList.end() - place > 1 ? *std::next(place) : nullptr;
}

CDS_Object& KZWS_ObjectSubtreeStart(const SurfaceContext& surface, CDS_Object& object)
{
    const auto subtree = SubtreeRange(surface.controlList, object);
    return subtree.empty() ? object : *subtree.front();
}

ObjectList SubtreeOf(const SurfaceContext& surface, CDS_Object& object)
{
    const auto subtree = SubtreeRange(surface.controlList, object);
    return {subtree.begin(), subtree.end()};
}

ObjectList KZWS_ObjectSubtreeDetach(SurfaceContext& surface, CDS_Object& object)
{
    const auto subtree = SubtreeRange(surface.controlList, object);
    ObjectList detached(subtree.begin(), subtree.end());
    surface.controlList.erase(subtree.begin(), subtree.end());
    return detached;
}

void KZWS_ObjectSubtreeInsert(SurfaceContext& surface, const ObjectList& subtree, const CDS_Object* before)
{
    surface.controlList.insert(std::ranges::find(surface.controlList, before), subtree.begin(), subtree.end());
}

ControlOfWindow KZWS_ObjectFromWindow(const SurfaceContext& surface, HWND window)
{
    // The controls inside a placed user object have design objects too, so the list is all there is to search.
    CDS_Object* object =
        window ? FindObject(surface, [window](const CDS_Object& each) { return each.ControlWindow() == window; })
               : nullptr;
    return {object, object ? object->m_pRecord : nullptr};
}

CDS_Object* KZWS_ObjectOwningWindow(const SurfaceContext& surface, HWND window)
{
    for (; window; window = GetParent(window)) {
        if (CDS_Object* object = KZWS_ObjectFromWindow(surface, window).object)
            return object;
    }
    return nullptr;
}

CDS_Object* KZWS_ObjectFindByName(const SurfaceContext& surface, std::wstring_view name)
{
    return FindObject(surface, [name](const CDS_Object& object) { return object.m_szName == name; });
}

void KZWS_SurfaceDeleteAll(SurfaceContext& surface)
{
    // The undo items point at the objects.
    surface.undo->Clear();
    surface.selection.clear();
    surface.currentObject = surface.mouseDrag.trackedObject = nullptr;
    surface.tabOrder.current = surface.tabOrder.container = nullptr;

    while (!surface.controlList.empty()) {
        // From the front: a control goes while its container, and the painted object, still stand.
        CDS_Object* object = surface.controlList.front();
        surface.controlList.erase(surface.controlList.begin());
        if (object == surface.mainObject)
            surface.mainObject = nullptr;
        KZWS_ObjectControlDelete(surface, *object, true);
    }
    NonVisualObjects(surface).Detach();
}

void KZWS_SubtreeRebindClass(SurfaceContext& surface, CDS_Object& object, GroupId oldGroup, GroupId newGroup)
{
    for (CDS_Object* inner : SubtreeOf(surface, object)) {
        if (inner != &object && inner->m_hClass.group == oldGroup) {
            const ClassHandle handle = vm_ClassFind(SessionOf(surface), newGroup, inner->m_szName.c_str());
            inner->BindClass(inner->m_hClass, {oldGroup, newGroup, handle});
        }
    }
}

} // namespace kz
