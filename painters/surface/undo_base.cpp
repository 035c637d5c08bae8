#include "painters/surface/undo_base.h"

#include "painters/surface/selection.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {

CKZWS_SelectionState::CKZWS_SelectionState(SurfaceContext* surface) : m_surface(surface)
{
    Recapture();
}

void CKZWS_SelectionState::Recapture()
{
    if (m_surface)
        m_objects = m_surface->selection;
}

void CKZWS_SelectionState::Restore() const
{
    if (m_surface)
        ReplaceSelection(*m_surface, m_objects);
}

HRESULT DescribeUndo(UINT textId, IKZ_String** description)
{
    return ReturnText(LoadText(textId), description);
}

} // namespace kz
