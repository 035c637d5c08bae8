/*
 * Passes list filling on to the runtime and chooses by type id how a control's window catches up
 * with a new position or size: a redraw with its children, a reapplied style or a size check.
 */
#include "painters/designobjects/control_services.h"

#include "painters/designobjects/pictures.h"
#include "painters/designobjects/range_controls.h"

namespace kz {

void KZWS_ObjectFillListWindow(SurfaceContext&, ControlRecord& record)
{
    vm_ControlFillList(&record);
}

void KZWS_ObjectRefreshWindow(SurfaceContext&, CDS_Object& object)
{
    const HWND window = object.ControlWindow();
    // A design object without a window has nothing to refresh.
    if (!window)
        return;
    switch (object.m_typeId) {
    case systype::UserObject:
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case systype::Tab: object.ApplyStyle(*object.m_pRecord); break;
    case systype::HScrollBar:
    // The cast relies on both scroll bar types being CDS_ScrollBar objects.
    case systype::VScrollBar: static_cast<CDS_ScrollBar&>(object).CheckStandardSize(); break;
    default: CheckOriginalSize(object);
    }
    // The rich text edit is left to paint itself.
    if (object.m_typeId != systype::RichTextEdit)
        InvalidateRect(window, nullptr, TRUE);
}

} // namespace kz
