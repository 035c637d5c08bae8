#include "painters/surface/popup_menus.h"

#include "kz/runtime/ole.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/control_clipboard.h"
#include "painters/surface/hit_test.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/text.h"

namespace kz {
namespace {

void Enable(HMENU menu, std::initializer_list<CommandId> items, bool enabled)
{
    for (const CommandId item : items)
        EnableMenuItem(menu, item, enabled ? MF_ENABLED : MF_GRAYED);
}

UINT KZWS_RightMouseSurfaceMenu(const SurfaceContext& surface)
{
    if (surface.painterKind == PainterKind::Application || PaintedObjectIs(surface, kind_bit::NonVisual))
        return popup::NonVisual;
    return PaintedObjectIs(surface, kind_bit::ExternalVisual) ? popup::ExternalSurface : popup::Surface;
}

UINT MenuOfControl(const SurfaceContext& surface, const CDS_Object& control)
{
    if (IsTabPage(control))
        return popup::TabPage;
    if (IsTab(control))
        return popup::Tab;
    if (IsWindowless(control))
        return popup::Drawing;
    if (control.m_typeId == systype::Ravelin)
        return surface.ideMode ? popup::Ravelin : popup::RavelinWithoutScripts;
    if (IsOleControl(control)) {
        const bool isControl =
            control.m_typeId == systype::OleCustomControl || vm_OleQueryState(control.m_pRecord->ole);
        return isControl ? popup::OleControl : popup::OleContainer;
    }
    return popup::Control;
}

// Each menu ignores the items that it lacks.
void PrepareForControl(const SurfaceContext& surface, HMENU menu, const CDS_Object& control)
{
    const bool fixed = IsInherited(control) || &control == surface.document.Main();
    Enable(menu,
           {cmd::Cut, cmd::Copy, cmd::Delete, cmd::Duplicate, cmd::BringToFront, cmd::SendToBack, cmd::CutTabPage,
            cmd::CopyTabPage, cmd::DeleteTabPage},
           !fixed);

    // What is inside a placed user object is edited in that object's own painter.
    const bool editable = !control.HasState(state_bit::HasCounterpart);
    const KZWS_ClipState clipboard = ControlClipboardState();
    Enable(menu, {cmd::InsertTabPage, cmd::InsertUserObjectPage}, editable);
    Enable(menu, {cmd::PasteAtPoint}, editable && clipboard.available && clipboard.tabPage == IsTab(control));

    const OleContainer* container = control.m_pRecord->ole;
    Enable(menu, {cmd::OleClear, cmd::OleOpen}, vm_OleHasObject(container));
    Enable(menu, {cmd::OlePasteSpecial}, container && vm_OleCanPasteSpecial(container));
    Enable(menu, {cmd::ModifyRavelin}, !control.StringProperty(name::DataObject).empty());

    const bool isButton = control.m_typeId == systype::CommandButton || control.m_typeId == systype::PictureButton;
    if (isButton && !surface.ideMode)
        ModifyMenuW(menu, cmd::EditDefaultScript, MF_STRING, cmd::EditDefaultScript,
                    LoadText(text::ButtonAction).c_str());
}

} // namespace

void KZWS_RightMouse(SurfaceContext* handle, POINT screenPoint)
{
    SurfaceContext& surface = *handle;
    CDS_Object* object =
        KZWS_SurfaceHitTest(surface, MapPoint(screenPoint, nullptr, surface.windows.surface), hit::VisibleOnly);
    const bool isControl =
        object && (object != surface.document.Main() || object->HasKind(kind_bit::StandardVisual | kind_bit::Tab));

    if (isControl) {
        KZWS_ControlMenu(surface, *object, screenPoint);
        return;
    }
    // The empty area of a form has no menu of its own.
    if (surface.painterKind == PainterKind::Form)
        return;
    surface.selection.SetCurrent(nullptr);
    surface.popupPoint = screenPoint;
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(KZWS_RightMouseSurfaceMenu(surface))));
    // The surface's Paste puts one copied control at the point.
    const KZWS_ClipState clipboard = ControlClipboardState();
    Enable(menu.get(), {cmd::PasteAtPoint}, clipboard.available && clipboard.singleObject && !clipboard.tabPage);
    Enable(menu.get(), {cmd::Cut, cmd::Copy, cmd::Delete, cmd::Duplicate}, false);
    ShowPopupMenu(GetSubMenu(menu.get(), 0), screenPoint, surface.context->hwndFrame);
}

void KZWS_ControlMenu(SurfaceContext& surface, CDS_Object& control, POINT screenPoint)
{
    surface.selection.SetCurrent(&control);
    surface.popupPoint = screenPoint;
    const UINT own = surface.painter ? surface.painter->ControlMenu(control) : 0;
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(own ? own : MenuOfControl(surface, control))));
    PrepareForControl(surface, menu.get(), control);
    ShowPopupMenu(GetSubMenu(menu.get(), 0), screenPoint, surface.context->hwndFrame);
}

} // namespace kz
