// What the user has picked on the surface, and the objects that commands and the properties view work on.
#pragma once

#include <algorithm>
#include <utility>

#include "painters/surface/surface_document.h"
#include "support/handles.h"

namespace kz {

// The selection is in the order of selecting. The current object is the one that menu commands and dialogs work on:
// the control a right-button menu was opened over, the control just placed. The inner objects are those inside data
// presentation controls (a column, a text ...) whose properties the view shows in place of the selection's; their
// control owns them. None of them is owned here.
class SurfaceSelection {
public:
    const ObjectList& Objects() const { return m_objects; }
    bool Empty() const { return m_objects.empty(); }
    size_t Count() const { return m_objects.size(); }
    // The first and the last selected object, or null.
    CDS_Object* First() const { return m_objects.empty() ? nullptr : m_objects.front(); }
    CDS_Object* Last() const { return m_objects.empty() ? nullptr : m_objects.back(); }
    // The object when exactly one is selected, else null.
    CDS_Object* Single() const { return m_objects.size() == 1 ? m_objects.front() : nullptr; }
    bool Contains(const CDS_Object& object) const { return std::ranges::find(m_objects, &object) != m_objects.end(); }
    // The first selected object; the painted object stands for an empty selection.
    CDS_Object* FirstOr(CDS_Object* main) const { return m_objects.empty() ? main : m_objects.front(); }

    void Add(CDS_Object& object) { m_objects.push_back(&object); }
    // Answers whether the object was selected.
    bool Remove(const CDS_Object& object) { return std::erase(m_objects, &object) != 0; }
    // Empties the selection without telling anyone; for a document that is being rebuilt.
    void Clear() { m_objects.clear(); }
    // Empties the selection until the end of the scope when `hide` is set: a repaint draws the surface without handles.
    [[nodiscard]] ScopedValue<ObjectList> HideForScope(bool hide)
    {
        return {m_objects, hide ? ObjectList{} : m_objects};
    }

    CDS_Object* Current() const { return m_current; }
    void SetCurrent(CDS_Object* object) { m_current = object; }
    // Makes the object current until the end of the scope, for a dialog that works on it.
    [[nodiscard]] ScopedValue<CDS_Object*> CurrentForScope(CDS_Object* object) { return {m_current, object}; }
    // What a command on "the selected controls" works on: the selection when `all` is set or more than one is
    // selected, else the current object (which may be null).
    ObjectList Targets(bool all) const { return all || m_objects.size() > 1 ? m_objects : ObjectList{m_current}; }

    // The objects selected inside data presentation controls (columns, texts, drawings ...), in the order of
    // selecting; the controls that hold them need not be selected. They go with any change of the selection.
    const ObjectList& InnerObjects() const { return m_inner; }
    bool ContainsInner(const CDS_Object& object) const { return std::ranges::find(m_inner, &object) != m_inner.end(); }
    void AddInner(CDS_Object& object)
    {
        if (!ContainsInner(object))
            m_inner.push_back(&object);
    }
    // The one object selected inside a control, or null when none or several are.
    CDS_Object* Inner() const { return m_inner.size() == 1 ? m_inner.front() : nullptr; }
    // Makes the object the only one selected inside a control (null: none).
    void ShowInner(CDS_Object* object) { m_inner = object ? ObjectList{object} : ObjectList{}; }
    // What the properties view shows: the objects inside controls, else the selection, else the painted object.
    ObjectList Shown(CDS_Object* main) const
    {
        if (!m_inner.empty())
            return m_inner;
        return m_objects.empty() && main ? ObjectList{main} : m_objects;
    }

    // The object has left the document: it is no longer selected, current or inner.
    void Forget(const CDS_Object& object)
    {
        Remove(object);
        if (m_current == &object)
            m_current = nullptr;
        std::erase(m_inner, &object);
    }
    // The whole document is going.
    void Reset()
    {
        m_objects.clear();
        m_inner.clear();
        m_current = nullptr;
    }

private:
    ObjectList m_objects;
    CDS_Object* m_current = nullptr;
    ObjectList m_inner;
};

} // namespace kz
