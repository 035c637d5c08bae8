// The painted object and its controls: what a save writes and what undo and redo change.
#pragma once

#include <algorithm>
#include <memory>
#include <ranges>
#include <string_view>
#include <utility>
#include <vector>

#include "kz/base.h"
#include "kz/runtime/types.h"
#include "support/handles.h"

namespace kz {

class CDS_Object;

using ObjectList = std::vector<CDS_Object*>;

// Gives back the one reference that the control list holds to an object: closes the ancestor group that the object
// opened, through the runtime session, and releases its ancestor twin and the object itself.
struct ControlRelease {
    void operator()(CDS_Object* object) const;
};
using ControlPtr = std::unique_ptr<CDS_Object, ControlRelease>;
using OwnedControls = std::vector<ControlPtr>;

// The control list is in post-order: a subtree is contiguous and ends with its root, so the painted object is last.
// The list owns one reference to each object. An object that leaves it (a removed control, the painter's teardown)
// leaves as a ControlPtr, owned by whoever took it out until it is put back or dropped.
class SurfaceDocument {
public:
    SurfaceDocument() = default;
    SurfaceDocument(const SurfaceDocument&) = delete;
    SurfaceDocument& operator=(const SurfaceDocument&) = delete;
    ~SurfaceDocument() { ReleaseAll(); }

    // The painted object: the window, user object, menu or form; null until it has been read or made.
    CDS_Object* Main() const { return m_main; }
    void SetMain(CDS_Object* object) { m_main = object; }
    bool Modified() const { return m_modified; }
    // Answers whether the document was modified before.
    bool MarkModified(bool modified = true) { return std::exchange(m_modified, modified); }
    // Keeps the flag as it is until the end of the scope, through changes that the user has not made.
    [[nodiscard]] ScopedValue<bool> KeepModified() { return {m_modified, m_modified}; }

    // The objects in list order; the list keeps them.
    auto Controls() const
    {
        return std::views::transform(m_controls, [](const ControlPtr& object) { return object.get(); });
    }
    // A copy of the list, for a walk that may change it.
    ObjectList Snapshot() const;
    size_t Count() const { return m_controls.size(); }
    bool Empty() const { return m_controls.empty(); }
    // Null past the end.
    CDS_Object* At(size_t index) const { return index < m_controls.size() ? m_controls[index].get() : nullptr; }
    bool Contains(const CDS_Object* object) const { return Place(object) != m_controls.end(); }

    // The first object of the list that matches, or null.
    template <class Predicate>
    CDS_Object* Find(Predicate matches) const
    {
        const auto found = std::ranges::find_if(m_controls, [&](const ControlPtr& object) { return matches(*object); });
        return found == m_controls.end() ? nullptr : found->get();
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

    // Takes over the one reference of each object of a subtree that is already in post-order (or of one object
    // after its children), and puts them in front of an object, or at the end when that is null.
    void Adopt(const ObjectList& subtree, const CDS_Object* before = nullptr);
    // Puts an object that was taken out back in front of another, or at the end when that is null.
    void Insert(ControlPtr object, const CDS_Object* before);
    // Takes one object out; the caller owns it. Null when the object is not in the list.
    [[nodiscard]] ControlPtr Take(const CDS_Object& object);
    // Moves an object with its subtree in front of another object, or to the end when that is null.
    void MoveSubtree(CDS_Object& root, const CDS_Object* before);
    // Gives back every reference from the front: a control goes while its container, and the painted object, still
    // stand, and each is out of the list when it goes. The painted object is no longer the document's once it has.
    void ReleaseAll();

private:
    OwnedControls::const_iterator Place(const CDS_Object* object) const
    {
        return std::ranges::find(m_controls, object, &ControlPtr::get);
    }

    CDS_Object* m_main = nullptr;
    OwnedControls m_controls;
    bool m_modified = false;
};

bool IsInside(const CDS_Object& object, const CDS_Object& container);

} // namespace kz
