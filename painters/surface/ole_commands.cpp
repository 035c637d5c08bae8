#include "painters/surface/ole_commands.h"

#include "kz/runtime/ole.h"
#include "kz/shell/help.h"
#include "painters/surface/captions.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/placement.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"

namespace kz {
namespace {

// Runs a command on the current OLE control. The command answers S_OK when it may have changed the control's object.
template <class Command>
void RunOnCurrent(SurfaceContext& surface, bool customControlsToo, Command command)
{
    CDS_Object* control = surface.currentObject;
    if (!control || !(customControlsToo ? IsOleControl(*control) : control->m_typeId == systype::OleControl))
        return;

    const WaitCursor wait;
    if (command(*control, control->m_pRecord->ole) == S_OK)
        surface.modified = true;
    if (control->ControlWindow())
        RedrawWindow(control->ControlWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

} // namespace

void KZWS_UtilSelectOLE(SurfaceContext& surface)
{
    const WaitCursor wait;
    if (surface.pendingOleObject)
        vm_OleRelease(std::exchange(surface.pendingOleObject, nullptr));

    // A cancelled or failed choice places nothing.
    bool isControl = false;
    const HRESULT result = vm_OleChooseObject(surface.painterWindow, &isControl, &surface.pendingOleObject);
    if (result != S_OK) {
        if (FAILED(result))
            KZWS_SurfaceMessageBox(surface, surface.painterWindow, text::ObjectNotInserted, MB_ICONEXCLAMATION);
        // The tool's own help text would still invite to place.
        ShowReady(surface.context);
        ResetTool(surface);
        return;
    }
    surface.currentTool = isControl ? cmd::ToolOleControl : cmd::ToolOle;
    surface.dragMode = DragMode::Placing;
}

void KZWS_OLEClear(SurfaceContext& surface)
{
    RunOnCurrent(surface, false, [](CDS_Object&, OleContainer* container) { return vm_OleClear(container); });
}

void KZWS_OLEInsert(SurfaceContext& surface)
{
    RunOnCurrent(surface, false, [&](CDS_Object& control, OleContainer* container) {
        OleDisplayType displayType = control.m_pRecord->Block<OleBlock>().displayType;
        const HRESULT result = vm_OleInsertDialog(container, surface.painterWindow, &displayType);
        if (result == S_OK) {
            control.SetShortProperty(name::DisplayType, static_cast<int>(displayType));
            vm_OleOpen(container, surface.painterWindow);
        }
        return result;
    });
}

void KZWS_OLEOpen(SurfaceContext& surface)
{
    RunOnCurrent(surface, true,
                 [&](CDS_Object&, OleContainer* container) { return vm_OleOpen(container, surface.painterWindow); });
}

void KZWS_OLEPasteSpecial(SurfaceContext& surface)
{
    RunOnCurrent(surface, false, [&](CDS_Object&, OleContainer* container) {
        return vm_OlePasteSpecial(container, surface.painterWindow);
    });
}

} // namespace kz
