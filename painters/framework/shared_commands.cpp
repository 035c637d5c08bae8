// The commands that the shared painter runs for all its subclasses.

#include "kz/formpainter/editing.h"
#include "kz/ravelin/painter.h"
#include "kz/shell/frame.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/shared_painter.h"
#include "painters/scriptviews/script_selection.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_names.h"
#include "painters/surface/object_services.h"
#include "painters/surface/options.h"
#include "painters/surface/placement.h"
#include "painters/surface/ravelin_commands.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/tab_order.h"
#include "support/window.h"

namespace kz {
namespace {

// The dialog hook is offered the key first. If it takes the key-down it gets the key-up as well,
// and the window is not sent the key a second time.
void SendEscape(tagThis* context, HWND focus)
{
    MSG key{focus, WM_KEYDOWN, VK_ESCAPE, 0, GetTickCount(), {}};
    if (KZ_DlgHookMessage(context, &key)) {
        key.message = WM_KEYUP;
        KZ_DlgHookMessage(context, &key);
        return;
    }
    SendMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
    // Handling the key-down may have moved the focus or destroyed the window, so the key-up goes
    // out only if the focus is still there.
    if (GetFocus() == focus)
        SendMessageW(focus, WM_KEYUP, VK_ESCAPE, 0);
}

// The prototype pane is asked for an event with 0 and for a function with 1.
constexpr int32_t kPrototypeOfEvent = 0;
constexpr int32_t kPrototypeOfFunction = 1;

// The prototype pane lies in the script view. BroadcastTo shows that view when nobody answers the
// request and then repeats it, so this works with the view closed as well.
void StartPrototype(const CKZWS_Painter& painter, int32_t kind)
{
    const PaneRequest request{view_code::Prototype, kind};
    painter.BroadcastTo(view_code::Script, event::ShowPane, &request);
}

} // namespace

void CKZWS_SharedPainter::InsertEvent()
{
    StartPrototype(*this, kPrototypeOfEvent);
}

void CKZWS_SharedPainter::InsertFunction()
{
    StartPrototype(*this, kPrototypeOfFunction);
}

void CKZWS_SharedPainter::InsertStructure()
{
    const PaneRequest request{view_code::Structure, 0};
    // An answer means that a structure view is already there and has taken the request. Otherwise
    // the view is shown, asked again and told which object's group it is to work on.
    if (Broadcast(event::ShowPane, &request))
        return;
    Views().ShowView(view_code::Structure, ViewPlacement::Bottom, nullptr);
    Broadcast(event::ShowPane, &request);
    // The structures belong to the object's group: there is none to name before an object is shown.
    if (!document.Main())
        return;
    const ObjectOpenedRecord opened{Number(PainterCommand::NestedStructure), document.Main()->m_hClass};
    Broadcast(event::ObjectOpened, &opened);
}

LRESULT CKZWS_SharedPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    // A command may close the sheet.
    const ComPtr<IKZWS_Surface> keepAlive(this);
    // Paints what is still outstanding on the surface before the command changes anything there.
    if (windows.surface)
        UpdateWindow(windows.surface);
    // Style commands end here, so the toolbars are not reset after them.
    if (RunStyleCommand(command, control, notification))
        return 0;
    RunPainterCommand(command, control, notification);
    // A command that closed the sheet leaves no window, and then there are no toolbars to bring up
    // to date. The reference taken above keeps the object valid for this test.
    if (Window())
        ResetToolbars();
    return 0;
}

// True means that the command is dealt with and that OnCommand should stop.
bool CKZWS_SharedPainter::RunStyleCommand(CommandId command, HWND control, UINT notification)
{
    switch (command) {
    case cmd::StyleText:
        if (notification == EN_CHANGE)
            SetSelectionText(control);
        // Other notifications of the text field are swallowed, so moving the focus into it, for
        // instance, does not reset the toolbars. With notification 0 the command goes on to
        // RunPainterCommand, which does nothing for it.
        return notification != 0;
    case cmd::TextLeft:
    case cmd::TextCenter:
    case cmd::TextRight:
        tools.align = command;
        KZWS_UtilSetCurrentAlign(this);
        SetSelectionAlignment(command);
        return true;
    default: return false;
    }
}

void CKZWS_SharedPainter::RunPainterCommand(CommandId command, HWND control, UINT notification)
{
    const CommandRecord record{command, control, notification};
    // The border commands are taken as one unbroken range of numbers, so a command numbered
    // between the two ends would be treated as a border.
    if (command >= cmd::BorderNone && command <= cmd::BorderResize)
        return SetSelectionBorder(command);
    switch (command) {
    // Caught here so that they do not reach the base class through the default case.
    case cmd::StyleText:
    case cmd::StyleFontName:
    case cmd::StyleFontSize: break;
    case cmd::PainterOptions: KZWS_PainterOptions(*this); break;
    case cmd::EditScript:
    case cmd::EditDefaultScript: OpenSelectedScript(); break;
    case cmd::EditCurrentScript: KZWS_ObjectOpenScript(*this, selection.Current()); break;
    case cmd::Properties:
    case cmd::TabProperties:
    case cmd::ObjectProperties:
    case cmd::ControlProperties: ShowProperties(); break;
    case cmd::ShowInvisibles: ToggleShowInvisibles(); break;
    case cmd::OcelleAssistant:
    case cmd::ComAssistant:
    case cmd::WebServiceAssistant: m_assistants->Toggle(command); break;
    case cmd::Escape: OnEscape(); break;
    case cmd::Undo:
    case cmd::Redo: {
        // A replay can touch many controls. The lock lasts to the end of this block, past the base
        // class's replay.
        const SurfacePaintLock redraw = LockForManyControls(*this);
        CKZWS_Painter::OnCommand(command, control, notification);
        break;
    }
    case cmd::InsertEvent: InsertEvent(); break;
    case cmd::InsertFunction: InsertFunction(); break;
    case cmd::InsertStructure: InsertStructure(); break;
    case cmd::RebindClasses: KZWS_SurfaceRebindClasses(*this); break;
    case cmd::ModifyRavelin: KZWS_SurfaceModifyRVObject(*this); break;
    case cmd::CustomColors: rvp_CustomColorsDialog(windows.painter); break;
    case cmd::AutosizeHeight: KZWS_SelectionAutoHeight(*this); break;
    case cmd::SetFormStyle: PF_FormRVSetStyle(this); break;
    case cmd::ReloadRavelinControls: KZWS_SurfaceReloadRVControls(*this); break;
    case cmd::DropObjectList:
    case cmd::DropScriptList:
    case cmd::DropAncestorList: Broadcast(event::DropNavigationList, &record); break;
    case cmd::CloseSheet:
        // Edits still open in the views are committed first, so that they belong to the document
        // by the time the sheet closes.
        Publish(Events(), this, event::CommitPendingEdits);
        windows.CloseSheet();
        break;
    case cmd::SelectionSettled:
        KZWS_PainterSelectedObjects(*this);
        Publish(Events(), this, event::SelectionChanged);
        selectNotify = true;
        break;
    case cmd::CheckDuplicateNames:
        KZWS_SurfaceCheckDuplicateNames(*this, false);
        // Posted rather than called, so the rebinding starts only after this command has returned
        // to the message loop.
        PostMessageW(windows.painter, WM_COMMAND, cmd::RebindClasses, 0);
        break;
    case cmd::ViewProperties: {
        // Read before the base class runs the command, because afterwards the view may be present
        // and could not be told from one that was open already.
        const bool isNew = !IsViewPresent(view_code::Properties);
        CKZWS_Painter::OnCommand(command, control, notification);
        if (isNew && painterKind != PainterKind::Menu)
            KZWS_PainterSelectedObjects(*this);
        break;
    }
    default: CKZWS_Painter::OnCommand(command, control, notification);
    }
}

void CKZWS_SharedPainter::OpenSelectedScript()
{
    if (!document.Main())
        return;
    // With controls selected, the first of them becomes the current one. With none selected, an
    // object of the three kinds below uses its first control, if it has one; in other cases the
    // current object stays as it was.
    if (!selection.Empty())
        selection.SetCurrent(selection.First());
    else if (document.Main()->HasKind(kind_bit::StandardVisual | kind_bit::Tab | kind_bit::ExternalVisual)
             && !document.Empty())
        selection.SetCurrent(document.Controls().front());
    KZWS_ObjectOpenScript(*this, nullptr);
}

void CKZWS_SharedPainter::ShowProperties()
{
    // Sent, not posted: the view has to exist before the next step asks for it to be brought
    // forward.
    if (!IsViewPresent(view_code::Properties))
        SendMessageW(windows.sheet, WM_COMMAND, cmd::ViewProperties, 0);
    Publish(Events(), this, event::BringViewForward, view_code::Properties);
}

void CKZWS_SharedPainter::ToggleShowInvisibles()
{
    // The menu mark, the stored setting and the surface all follow this flag, so it changes first.
    // Initialize reads the setting back under the same key.
    showInvisibles = !showInvisibles;
    CheckCommand(m_menu, cmd::ShowInvisibles, showInvisibles);
    PutSettingInt(context, kShowInvisiblesKey, showInvisibles);
    KZWS_SurfaceApplyShowInvisibles(*this);
}

// The accelerator takes the key from whichever window has the focus, so it is handed back.
void CKZWS_SharedPainter::OnEscape()
{
    const HWND focus = GetFocus();
    // IsChild does not count a window as its own child, hence the separate comparison with the
    // surface. When the focus is elsewhere, or there is no surface, the key belongs to that other
    // window and the tool stays as it is.
    if (!windows.surface || (focus != windows.surface && !IsChild(windows.surface, focus)))
        return SendEscape(context, focus);
    if (tabOrder.on)
        KZWS_SurfaceToggleTabOrder(*this, nullptr);
    ResetTool(*this);
    // The focus may have been in a child of the surface; it ends on the surface itself.
    SetFocus(windows.surface);
}

} // namespace kz
