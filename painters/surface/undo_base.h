// What the undo items of the painters have in common.
#pragma once

#include "kz/devservices/undo.h"
#include "painters/surface/surface_context.h"
#include "painters/surface/surface_resources.h"
#include "support/com_object.h"

namespace kz {

// The selection at the time of a change, which comes back when the change is undone; a redo then brings back
// the selection that the undo replaced.
class CKZWS_SelectionState {
public:
    // Captures the selection. A painter without a surface has none to keep.
    explicit CKZWS_SelectionState(SurfaceContext* surface);

    void Recapture();
    void Restore();

private:
    SurfaceContext* m_surface;
    ObjectList m_objects;
};

// What a deleted object is called while an item can bring it back. It frees the name, and no source can spell it.
std::wstring NextHiddenName();
// Deletes the class of such an object for good.
void DropClass(const SurfaceContext& surface, ClassHandle handle);

HRESULT DescribeUndo(UINT textId, IKZ_String** description);

// An undo item that is described by a text of this library. Further interfaces are the template's arguments.
template <class... Interfaces>
class CKZWS_Undo : public ComObject<IKZ_Undo, Interfaces...> {
public:
    HRESULT KZ_CALL GetDescription(IKZ_String** description) override
    {
        return DescribeUndo(m_descriptionId, description);
    }

protected:
    explicit CKZWS_Undo(UINT descriptionId = text::UndoPropertyChange) : m_descriptionId(descriptionId) {}

private:
    UINT m_descriptionId;
};

} // namespace kz
