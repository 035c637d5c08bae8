#include "painters/surface/undo_base.h"

#include "kz/devservices/editable_session.h"
#include "painters/surface/selection.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <utility>

namespace kz {

CKZWS_SelectionState::CKZWS_SelectionState(SurfaceContext* surface) : m_surface(surface)
{
    Recapture();
}

void CKZWS_SelectionState::Recapture()
{
    if (m_surface)
        m_objects = m_surface->selection.Objects();
}

// The selection it replaces is kept in its place, so that the opposite replay brings that one back.
void CKZWS_SelectionState::Restore()
{
    if (!m_surface)
        return;
    const ObjectList saved = std::exchange(m_objects, m_surface->selection.Objects());
    ReplaceSelection(*m_surface, saved);
}

std::wstring NextHiddenName()
{
    static int deletedCount = 0;
    return Format(L"\adeleted%08d", ++deletedCount);
}

void DropClass(const SurfaceContext& surface, ClassHandle handle)
{
    if (const auto session = FindService<IDS_EditableSession>(surface.services))
        session->DropClassType(handle);
}

HRESULT DescribeUndo(UINT textId, IKZ_String** description)
{
    return ReturnText(LoadText(textId), description);
}

} // namespace kz
