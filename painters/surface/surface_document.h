// The painted object and its controls: what a save writes and what undo and redo change.
#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "kz/base.h"
#include "kz/runtime/types.h"
#include "support/handles.h"

namespace kz {

class CDS_Object;

using ObjectList = std::vector<CDS_Object*>;

// The control list is in post-order: a subtree is contiguous and ends with its root, so the painted object is last.
// The list owns one reference to each object; an object that leaves it (a detached subtree, a removed control) is
// owned by whoever took it out, until it is put back or deleted.
class SurfaceDocument {
public:
    // The painted object: the window, user object, menu or form; null until it has been read or made.
    CDS_Object* Main() const { return m_main; }
    void SetMain(CDS_Object* object) { m_main = object; }
    bool Modified() const { return m_modified; }
    // Answers whether the document was modified before.
    bool MarkModified(bool modified = true) { return std::exchange(m_modified, modified); }
    // Keeps the flag as it is until the end of the scope, through changes that the user has not made.
    [[nodiscard]] ScopedValue<bool> KeepModified() { return {m_modified, m_modified}; }

    const ObjectList& Controls() const { return m_controls; }
    size_t Count() const { return m_controls.size(); }
    bool Empty() const { return m_controls.empty(); }
    bool Contains(const CDS_Object* object) const { return std::ranges::find(m_controls, object) != m_controls.end(); }

    // The first object of the list that matches, or null.
    template <class Predicate>
    CDS_Object* Find(Predicate matches) const
    {
        const auto found = std::ranges::find_if(m_controls, [&](CDS_Object* object) { return matches(*object); });
        return found == m_controls.end() ? nullptr : *found;
    }
    // A null parent has the painted object as its only child.
    CDS_Object* FirstChild(const CDS_Object* parent) const;
    CDS_Object* NextChild(const CDS_Object* parent, const CDS_Object& after) const;
    ObjectList ChildrenOf(const CDS_Object* parent) const;
    // The next object of the list, whatever its parent; null after the last.
    CDS_Object* Follower(const CDS_Object& object) const;
    // Compares names exactly.
    CDS_Object* Named(std::wstring_view name) const;
    CDS_Object* OfClass(ClassHandle handle) const;
    // The object whose own window this is; the controls inside a placed user object have design objects too.
    CDS_Object* WithWindow(HWND window) const;
    // The object whose window is this one or its nearest ancestor.
    CDS_Object* OwningWindow(HWND window) const;

    // The first object of the subtree in list order: the object itself when it has no children.
    CDS_Object& SubtreeStart(CDS_Object& object) const;
    ObjectList Subtree(CDS_Object& object) const;

    // Appends a subtree that is already in post-order, or one object after its children.
    void Append(CDS_Object& object) { m_controls.push_back(&object); }
    void Append(const ObjectList& subtree) { m_controls.insert(m_controls.end(), subtree.begin(), subtree.end()); }
    // Inserts in front of an object, or at the end when that is null.
    void InsertSubtree(const ObjectList& subtree, const CDS_Object* before);
    // Takes the subtree out; the caller owns its references.
    ObjectList DetachSubtree(CDS_Object& root);
    // Takes one object out; the caller owns its reference.
    void Remove(const CDS_Object& object) { std::erase(m_controls, &object); }
    // Takes the first object out, or answers null when the list is empty; the caller owns its reference.
    CDS_Object* TakeFirst();

private:
    CDS_Object* m_main = nullptr;
    ObjectList m_controls;
    bool m_modified = false;
};

bool IsInside(const CDS_Object& object, const CDS_Object& container);

} // namespace kz
