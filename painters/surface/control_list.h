// Walks over the control list of the surface's document, and the lookups that need the rest of the surface.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// The children of an object in list order. It holds a copy, so the list may change during the walk.
class CKZWS_ChildIterator {
public:
    CKZWS_ChildIterator(const SurfaceContext& surface, const CDS_Object* parent)
        : m_children(surface.document.ChildrenOf(parent))
    {
    }

    auto begin() const { return m_children.begin(); }
    auto end() const { return m_children.end(); }
    size_t Count() const { return m_children.size(); }
    CDS_Object* At(size_t index) const { return index < Count() ? m_children[index] : nullptr; }

private:
    ObjectList m_children;
};

// The selected objects in the order of selecting. It holds a copy, so the selection may change during the walk.
class CKZWS_SelectionIterator {
public:
    explicit CKZWS_SelectionIterator(const SurfaceContext& surface) : m_selected(surface.selection.Objects()) {}

    auto begin() const { return m_selected.begin(); }
    auto end() const { return m_selected.end(); }
    size_t Count() const { return m_selected.size(); }
    CDS_Object* First() const { return m_selected.empty() ? nullptr : m_selected.front(); }

private:
    ObjectList m_selected;
};

// The object whose class encloses this object's class; for an object that is not in the list yet.
CDS_Object* KZWS_ObjectFindContainer(const SurfaceContext& surface, const CDS_Object& object);

struct ControlOfWindow {
    CDS_Object* object = nullptr;
    ControlRecord* record = nullptr; // the object's own, or that of a control inside it
};

ControlOfWindow KZWS_ObjectFromWindow(const SurfaceContext& surface, HWND window);

// Empties the selection and deletes every object, when the surface closes.
void KZWS_SurfaceDeleteAll(SurfaceContext& surface);

// After a save under another name: binds the descendants of the object that lie in the old group to the new one.
void KZWS_SubtreeRebindClass(SurfaceContext& surface, CDS_Object& object, GroupId oldGroup, GroupId newGroup);

} // namespace kz
