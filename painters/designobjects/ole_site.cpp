/*
 * Answers an OLE container for a control that lies on the design surface, through two entrances
 * that share the same helpers. KZWS_SubOLENotify takes notification codes and writes its answers
 * back into the notification, while KZROIControlSite_DT offers the same services as interface
 * methods with a status and an HRESULT. Both read the ControlRecord directly, so an answer
 * reflects the record as it is at that moment. Content changes and resizes go from the record's
 * window to its design object, and end by marking the document as modified.
 */
#include "painters/designobjects/ole_site.h"

#include "kz/devservices/undo.h"
#include "painters/designobjects/window_object.h"
#include "painters/surface/control_list.h"
#include "painters/surface/surface_window.h"
#include "support/window.h"

namespace kz {
namespace {

// Null for a control that lies in no painter.
CDS_Object* ObjectOf(const ControlRecord& record)
{
    const SurfaceContext* surface = KZWS_SurfaceFromWindow(record.window);
    return surface ? KZWS_ObjectFromWindow(*surface, record.window).object : nullptr;
}

HRESULT RepaintControl(const ControlRecord& record)
{
    // RedrawWindow takes a null window to mean the desktop, so a control without a window must be
    // skipped; that still counts as success.
    if (record.window)
        RedrawWindow(record.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return S_OK;
}

HRESULT NoteContent(ControlRecord& record)
{
    CDS_Object* object = ObjectOf(record);
    if (!object)
        return E_FAIL;
    // The state bit follows the container in both directions: it is set after an insertion and
    // cleared once the object is gone.
    SetBits(object->m_state, state_bit::HasOleObject, vm_OleHasObject(record.ole));
    // A key must not outlive the object it belonged to, so it is emptied as soon as the container
    // holds nothing.
    if (!vm_OleHasObject(record.ole))
        record.Block<OleBlock>().binaryKey = {};
    object->Surface().document.MarkModified();
    return S_OK;
}

// The object's own change of size is not the user's to undo.
HRESULT ResizeControl(const ControlRecord& record, const RECT& rectangle)
{
    CDS_Object* object = ObjectOf(record);
    if (!object)
        return E_FAIL;
    // The suspension lasts until the function returns, so it covers the size change below.
    const UndoSuspension unrecorded(object->Undo());
    // The cast is unchecked: it relies on the object found through a control's window being a
    // CDS_WindowObject.
    static_cast<CDS_WindowObject*>(object)->SetSizeInPixels(Width(rectangle), Height(rectangle));
    object->Surface().document.MarkModified();
    return S_OK;
}

RECT AreaOf(const ControlRecord& record)
{
    // Right and bottom are exclusive: x = 10 with width = 100 gives left 10 and right 110.
    return {record.x, record.y, record.x + record.width, record.y + record.height};
}

template <class T, class Value>
HRESULT Reply(T* out, Value value, int* status)
{
    *status = 0;
    return Answer(out, value);
}

} // namespace

int KZWS_SubOLENotify(OleNotification* notification, ControlRecord* record)
{
    // A reference into the caller's structure, so an assignment in the switch is the reply itself.
    // Codes that ask nothing, and codes not listed, leave it as the caller set it.
    ULONG_PTR& answer = notification->value;
    switch (notification->code) {
    case OleNotice::ViewChanged:
    case OleNotice::Shown: RepaintControl(*record); break;
    case OleNotice::Saved:
    case OleNotice::Closed:
    case OleNotice::Inserted:
    case OleNotice::Cleared: NoteContent(*record); break;
    case OleNotice::CanResize: answer = TRUE; break;
    case OleNotice::Resized: ResizeControl(*record, notification->rectangle); break;
    case OleNotice::GetWindow: answer = AsParam(record->window); break;
    case OleNotice::GetRectangle: notification->rectangle = AreaOf(*record); break;
    case OleNotice::GetTextColor: answer = record->textColor; break;
    case OleNotice::GetBackColor: answer = record->backColor; break;
    // The address of the record's own font goes out, not a copy, so it is valid only as long as
    // the record.
    case OleNotice::GetFont: answer = AsParam(&record->font); break;
    case OleNotice::GetAlignment: answer = static_cast<ULONG_PTR>(record->Block<OleBlock>().alignment); break;
    }
    return 0;
}

HRESULT KZROIControlSite_DT::Repaint(int* status)
{
    *status = 0;
    return RepaintControl(m_record);
}

HRESULT KZROIControlSite_DT::ContentChanged(int* status)
{
    *status = 0;
    // E_FAIL comes back when the control lies in no painter, although the status is already 0; the
    // two results are independent.
    return NoteContent(m_record);
}

HRESULT KZROIControlSite_DT::RequestSize(const RECT* rectangle, int* status)
{
    *status = 0;
    return ResizeControl(m_record, *rectangle);
}

HRESULT KZROIControlSite_DT::GetWindow(HWND* window, int* status)
{
    return Reply(window, m_record.window, status);
}

HRESULT KZROIControlSite_DT::GetRectangle(RECT* rectangle, int* status)
{
    return Reply(rectangle, AreaOf(m_record), status);
}

HRESULT KZROIControlSite_DT::GetAmbientFlag(int* value, int* status)
{
    *value = 1;
    return Unsupported(status);
}

void KZROIControlSite_DT::Destroy(BOOL free)
{
    // With a nonzero argument the site is gone on return and must not be used again; with zero
    // nothing happens.
    if (free)
        delete this;
}

HRESULT KZROIControlSite_DT::GetTextColor(RuntimeColor* value, int* status)
{
    return Reply(value, m_record.textColor, status);
}

HRESULT KZROIControlSite_DT::GetBackColor(RuntimeColor* value, int* status)
{
    return Reply(value, m_record.backColor, status);
}

HRESULT KZROIControlSite_DT::GetFont(const LOGFONTW** font, int* status)
{
    return Reply(font, &m_record.font, status);
}

HRESULT KZROIControlSite_DT::GetAlignment(Alignment* alignment, int* status)
{
    return Reply(alignment, m_record.Block<OleBlock>().alignment, status);
}

} // namespace kz
