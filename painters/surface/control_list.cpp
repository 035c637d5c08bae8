#include "painters/surface/control_list.h"

#include "kz/devservices/undo.h"
#include "kz/runtime/classes.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_services.h"

namespace kz {
namespace {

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

CDS_Object* SurfaceDocument::FirstChild(const CDS_Object* parent) const
{
    return Find([parent](const CDS_Object& object) { return object.m_pParent == parent; });
}

CDS_Object* SurfaceDocument::NextChild(const CDS_Object* parent, const CDS_Object& after) const
{
    bool passed = false;
    return Find([&](const CDS_Object& object) {
        return std::exchange(passed, passed || &object == &after) && object.m_pParent == parent;
    });
}

ObjectList SurfaceDocument::ChildrenOf(const CDS_Object* parent) const
{
    ObjectList children;
    std::ranges::copy_if(m_controls, std::back_inserter(children),
                         [parent](const CDS_Object* object) { return object->m_pParent == parent; });
    return children;
}

CDS_Object* SurfaceDocument::Follower(const CDS_Object& object) const
{
    const auto place = std::ranges::find(m_controls, &object);
    return m_controls.end() - place > 1 ? *std::next(place) : nullptr;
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
    const auto subtree = SubtreeRange(m_controls, object);
    return {subtree.begin(), subtree.end()};
}

void SurfaceDocument::InsertSubtree(const ObjectList& subtree, const CDS_Object* before)
{
    m_controls.insert(std::ranges::find(m_controls, before), subtree.begin(), subtree.end());
}

ObjectList SurfaceDocument::DetachSubtree(CDS_Object& root)
{
    const auto subtree = SubtreeRange(m_controls, root);
    ObjectList detached(subtree.begin(), subtree.end());
    m_controls.erase(subtree.begin(), subtree.end());
    return detached;
}

CDS_Object* SurfaceDocument::TakeFirst()
{
    if (m_controls.empty())
        return nullptr;
    CDS_Object* first = m_controls.front();
    m_controls.erase(m_controls.begin());
    return first;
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
    surface.selection.Reset();
    surface.mouseDrag.trackedObject = nullptr;
    surface.tabOrder.current = surface.tabOrder.container = nullptr;

    // From the front: a control goes while its container, and the painted object, still stand.
    while (CDS_Object* object = surface.document.TakeFirst()) {
        if (object == surface.document.Main())
            surface.document.SetMain(nullptr);
        KZWS_ObjectControlDelete(surface, *object, true);
    }
    NonVisualObjects(surface).Detach();
}

void KZWS_SubtreeRebindClass(SurfaceContext& surface, CDS_Object& object, GroupId oldGroup, GroupId newGroup)
{
    for (CDS_Object* inner : surface.document.Subtree(object)) {
        if (inner != &object && inner->m_hClass.group == oldGroup) {
            const ClassHandle handle = vm_ClassFind(SessionOf(surface), newGroup, inner->m_szName.c_str());
            inner->BindClass(inner->m_hClass, {oldGroup, newGroup, handle});
        }
    }
}

} // namespace kz
