/*
 * Lets the user choose an OLE object to place, and runs the commands on the OLE control that is
 * current. KZWS_UtilSelectOLE leaves its choice in surface.tools and switches the mouse to
 * placing, so the control comes into being later. The other commands go through RunOnCurrent,
 * which checks the control, marks the document modified and repaints.
 */
#include "painters/surface/ole_commands.h"

#include "kz/runtime/ole.h"
#include "painters/surface/captions.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"

namespace kz {
namespace {

// Runs a command on the current OLE control. The command answers S_OK when it may have changed the control's object.
template <class Command>
void RunOnCurrent(SurfaceContext& surface, bool customControlsToo, Command command)
{
    CDS_Object* control = surface.selection.Current();
    if (!control || !(customControlsToo ? IsOleControl(*control) : control->m_typeId == systype::OleControl))
        return;

    const WaitCursor wait;
    // A cancelled or failed command leaves the document's modified mark alone, but the control is
    // repaired on screen in either case.
    if (command(*control, control->m_pRecord->ole) == S_OK)
        surface.document.MarkModified();
    if (control->ControlWindow())
        RedrawWindow(control->ControlWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

} // namespace

void KZWS_UtilSelectOLE(SurfaceContext* handle)
{
    SurfaceContext& surface = *handle;
    const WaitCursor wait;
    surface.tools.pendingOle.reset();

    // Without a choice an empty container is placed, into which an object can be inserted later. A choice that
    // failed says so first.
    bool isControl = false;
    OleObject* chosen = nullptr;
    const HRESULT result = vm_OleChooseObject(surface.windows.painter, &isControl, &chosen);
    surface.tools.pendingOle.reset(chosen);
    if (FAILED(result))
        KZWS_SurfaceMessageBox(surface, surface.windows.painter, text::ObjectNotInserted, MB_ICONEXCLAMATION);
    // A cancelled choice that returns S_FALSE is no failure, so it gives no message and ends with
    // the plain OLE tool. The control tool needs both S_OK and isControl.
    surface.tools.current = result == S_OK && isControl ? cmd::ToolOleControl : cmd::ToolOle;
    surface.mouseDrag.mode = DragMode::Placing;
}

void KZWS_OLEClear(SurfaceContext& surface)
{
    RunOnCurrent(surface, false, [](CDS_Object&, OleContainer* container) { return vm_OleClear(container); });
}

void KZWS_OLEInsert(SurfaceContext& surface)
{
    RunOnCurrent(surface, false, [&](CDS_Object& control, OleContainer* container) {
        // Goes into the dialog as the present setting and comes back as the user's choice, which
        // is stored on S_OK alone.
        OleDisplayType displayType = control.m_pRecord->Block<OleBlock>().displayType;
        const HRESULT result = vm_OleInsertDialog(container, surface.windows.painter, &displayType);
        if (result == S_OK) {
            control.SetShortProperty(name::DisplayType, static_cast<int>(displayType));
            // The new object is opened for editing at once. The result returned is that of the
            // insertion, so a failed opening still marks the document modified.
            vm_OleOpen(container, surface.windows.painter);
        }
        return result;
    });
}

void KZWS_OLEOpen(SurfaceContext& surface)
{
    // The one command here that also accepts custom controls.
    RunOnCurrent(surface, true,
                 [&](CDS_Object&, OleContainer* container) { return vm_OleOpen(container, surface.windows.painter); });
}

void KZWS_OLEPasteSpecial(SurfaceContext& surface)
{
    RunOnCurrent(surface, false, [&](CDS_Object&, OleContainer* container) {
        return vm_OlePasteSpecial(container, surface.windows.painter);
    });
}

} // namespace kz
