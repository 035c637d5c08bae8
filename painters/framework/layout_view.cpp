/*
 * Reports and carries out the edit and layout commands for the views that derive from
 * CKZWS_LayoutView. OnCommand tries the view commands, then the edit commands, and passes what
 * neither recognizes to the base class. The command methods share the painter's surface context:
 * its selection, current tool, tab order mode and windows. They choose the target and check the
 * conditions, while the KZWS_ functions do the work on the objects. Both groups of commands need a
 * document with a main object.
 */
#include "painters/framework/layout_view.h"

#include "kz/shell/toolbars.h"
#include "painters/framework/duplicate.h"
#include "painters/framework/toolbar_lists.h"
#include "painters/surface/arrange.h"
#include "painters/surface/control_clipboard.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/ole_commands.h"
#include "painters/surface/placement.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_window.h"
#include "painters/surface/tab_order.h"
#include "painters/surface/tab_pages.h"
#include "painters/surface/z_order.h"

namespace kz {
namespace {

struct ArrangeCommand {
    CommandId command;
    // Spacing needs three objects, because two have only one gap and nothing to even out.
    size_t leastObjects = 2;
};

constexpr ArrangeCommand kArrangeCommands[] = {
    {cmd::AlignLeft},
    {cmd::AlignHorizontalCenter},
    {cmd::AlignRight},
    {cmd::AlignTop},
    {cmd::AlignVerticalCenter},
    {cmd::AlignBottom},
    {cmd::SpaceHorizontally, 3},
    {cmd::SpaceVertically, 3},
    {cmd::SizeWidth},
    {cmd::SizeHeight},
    {cmd::SizeBoth},
};

// A form places its columns, computed fields and nested reports as other painters place controls.
constexpr CommandId kFormTools[] = {cmd::ToolColumn, cmd::ToolComputedField, cmd::ToolReport};

// An inherited control belongs to the ancestor.
bool IsFixed(const CDS_Object* object)
{
    return IsInherited(*object);
}

// The form painter's data presentation controls and their inner objects can't be copied.
bool IsDuplicable(const CDS_Object* object)
{
    return !object->HasStyle(style_bit::HasInnerObjects) && !object->HasState(state_bit::InnerObject);
}

// The selected tab or page, else the tab that is being painted.
CDS_Object* PasteCandidate(const SurfaceContext& surface)
{
    // A null result means that no particular target was found; Paste passes it on as it is.
    CDS_Object* selected = surface.selection.Single();
    if (selected && (IsTab(*selected) || selected->HasState(state_bit::DeclaredPage)))
        return selected;
    return PaintedObjectIs(surface, kind_bit::Tab) ? surface.document.Main() : nullptr;
}

} // namespace

// The surface service must be available, as its pointer is used at once to bind m_surface.
CKZWS_LayoutView::CKZWS_LayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code)
    : ComExtension(services, pane, code),
      m_painter(FindService<IKZWS_Surface>(services)),
      m_surface(*m_painter->GetSurface())
{
}

HRESULT CKZWS_LayoutView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    // The answer tells the sender whether this view took the class. Only a view that holds the
    // view commands stores it, and only one that holds the edit commands gives it back, so data is
    // untouched when the answer is zero.
    case event::SetCurrentClass:
        *answer = m_holdsViewCommands;
        if (*answer)
            m_currentClass = *static_cast<ClassHandle*>(data);
        return S_OK;
    case event::GetCurrentClass:
        *answer = m_holdsEditCommands;
        if (*answer)
            *static_cast<ClassHandle*>(data) = m_currentClass;
        return S_OK;
    case event::ViewActivated:
        // Activating the view ends the tab order mode. The mode is tested first because the call
        // is a toggle and would otherwise switch it on. The base class still gets the
        // notification.
        if (m_holdsEditCommands && m_surface.tabOrder.on)
            KZWS_SurfaceToggleTabOrder(m_surface, nullptr);
        break;
    }
    return CKZWS_View::Notify(code, data, answer);
}

LRESULT CKZWS_LayoutView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These three messages activate the view; the rest go straight to the base class.
    if (message != WM_ACTIVATE && message != WM_MOUSEACTIVATE && message != msg::ActivateLayoutView)
        return CKZWS_View::WindowProc(message, wParam, lParam);
    Activate();
    // The sheet is to hear of the click too, so that it comes to the front.
    return message == WM_MOUSEACTIVATE ? CKZWS_View::WindowProc(message, wParam, lParam) : 0;
}

LRESULT CKZWS_LayoutView::OnCreate()
{
    CKZWS_View::OnCreate();
    // Registered after the base class has done its creation and revoked before its destruction, so
    // the shell knows this drop target only while the view is set up.
    RegisterShellDropTarget(m_services.Get(), Window(), this);
    return 0;
}

void CKZWS_LayoutView::OnDestroy()
{
    RevokeShellDropTarget(m_services.Get(), Window());
    CKZWS_View::OnDestroy();
}

LRESULT CKZWS_LayoutView::OnCommand(CommandId command, HWND control, UINT notification)
{
    // Both methods return true for a command that they recognize, even if its conditions fail and
    // nothing happens. Such a command doesn't reach the base class.
    if (DoViewCommand(command) || DoEditCommand(command))
        return 0;
    return CKZWS_View::OnCommand(command, control, notification);
}

void CKZWS_LayoutView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    if (!m_surface.document.Main())
        return;
    for (const CommandId command : {cmd::Copy, cmd::Cut})
        list.AddEnabled(command, CanEditSelection());
    // The objects selected inside controls are deleted there.
    const bool inside = CanHoldControls(m_surface) && !m_surface.selection.InnerObjects().empty();
    // Objects selected inside a control enable Delete but not Cut or Copy.
    list.AddEnabled(cmd::Delete, CanEditSelection() || inside);
    list.AddEnabled(cmd::Duplicate, CanDuplicateSelection());
    list.AddEnabled(cmd::Paste, CanPaste());
    // The surface's own menu (no object under the point) pastes one copied control at the point.
    list.AddEnabled(cmd::PasteAtPoint,
                    CanPaste() && (m_surface.selection.Current() || ControlClipboardState().singleObject));
    list.AddEnabled(cmd::SelectAll, CanHoldControls(m_surface) && m_surface.document.Count() > 1);
}

void CKZWS_LayoutView::GetViewCommandStates(KZWS_CommandStateList& list)
{
    // In tab order mode the tools and the arranging commands are disabled. TabOrder is added at
    // the end regardless of this, so that the mode can be left again.
    const bool usable = CanHoldControls(m_surface) && !m_surface.tabOrder.on;
    const ObjectList& selection = m_surface.selection.Objects();
    const size_t inside = m_surface.selection.InnerObjects().size();
    for (const CommandId tool : ControlTools())
        list.AddEnabled(tool, usable);
    if (m_surface.painterKind == PainterKind::Form) {
        for (const CommandId tool : kFormTools)
            list.AddEnabled(tool, usable);
    }
    for (const CommandId command : {cmd::BringToFront, cmd::SendToBack})
        list.AddEnabled(command, usable && (inside > 0 || !std::ranges::all_of(selection, IsFixed)));
    // Controls and inner objects count together: two controls and one inner object make three and
    // enable the spacing commands.
    for (const ArrangeCommand& arrange : kArrangeCommands)
        list.AddEnabled(arrange.command, usable && selection.size() + inside >= arrange.leastObjects);
    list.Add(cmd::TabOrder, KZWS_CommandStateList::Enabled);
}

void CKZWS_LayoutView::DisableEditCommands(KZWS_CommandStateList& list)
{
    for (const CommandId command :
         {cmd::Cut, cmd::Copy, cmd::Paste, cmd::PasteAtPoint, cmd::Delete, cmd::Duplicate, cmd::SelectAll})
        list.Add(command, KZWS_CommandStateList::Disabled);
}

void CKZWS_LayoutView::DisableViewCommands(KZWS_CommandStateList& list)
{
    CKZWS_View::DisableViewCommands(list);
    // Added after the base class has reported its states, so that the command which ends the mode
    // stays available while the mode is on.
    if (m_surface.tabOrder.on)
        list.AddEnabled(cmd::TabOrder, true);
}

bool CKZWS_LayoutView::DoEditCommand(CommandId command)
{
    if (!m_surface.document.Main())
        return false;
    switch (command) {
    case cmd::Copy:
    case cmd::Cut:
    case cmd::Delete:
        // Copy gives the flags (true, false), Cut (true, true) and Delete (false, true). One
        // inherited control in the selection stops all three.
        if (CanEditSelection())
            CopyAndDelete(command != cmd::Delete, command != cmd::Copy, true);
        break;
    // The commands for a tab page pass false for the whole selection and don't depend on
    // CanEditSelection.
    case cmd::CopyTabPage:
    case cmd::CutTabPage:
    case cmd::DeleteTabPage: CopyAndDelete(command != cmd::DeleteTabPage, command != cmd::CopyTabPage, false); break;
    case cmd::Duplicate:
        if (CanDuplicateSelection())
            DuplicateSelection(m_surface);
        break;
    case cmd::Paste:
    case cmd::PasteAtPoint: Paste(command == cmd::PasteAtPoint); break;
    case cmd::SelectAll: KZWS_SurfaceSelectInRect(m_surface, nullptr); break;
    default: return false;
    }
    return true;
}

bool CKZWS_LayoutView::DoViewCommand(CommandId command)
{
    if (!m_surface.document.Main())
        return false;
    // Tools and object commands return here, before the toolbar reset that follows the arranging
    // commands.
    if (ChooseTool(command) || RunObjectCommand(command))
        return true;
    // One function serves the whole table, so a new arranging command needs an entry in
    // kArrangeCommands to be enabled and to get here.
    if (std::ranges::count(kArrangeCommands, command, &ArrangeCommand::command))
        KZWS_SelectionAlign(m_surface, command);
    else if (command == cmd::BringToFront)
        KZWS_SelectionBringToFront(m_surface);
    else if (command == cmd::SendToBack)
        KZWS_SelectionSendToBack(m_surface);
    else if (command == cmd::TabOrder)
        ToggleTabOrder(m_surface.document.Main());
    else
        return false;
    KZ_ToolBarReset(m_context, m_surface.windows.painter);
    return true;
}

bool CKZWS_LayoutView::CanEditSelection() const
{
    // The test for an empty selection is needed because none_of is true for an empty list.
    return CanHoldControls(m_surface) && !m_surface.selection.Empty()
           && std::ranges::none_of(m_surface.selection.Objects(), IsFixed);
}

bool CKZWS_LayoutView::CanDuplicateSelection() const
{
    return CanEditSelection() && std::ranges::all_of(m_surface.selection.Objects(), IsDuplicable);
}

bool CKZWS_LayoutView::CanPaste() const
{
    const KZWS_ClipState clipboard = ControlClipboardState();
    // A copied tab page can go only into a tab, which must be the one selected object. Other
    // contents need no selection.
    return clipboard.available
           && (!clipboard.tabPage || (m_surface.selection.Count() == 1 && IsTab(*m_surface.selection.First())));
}

bool CKZWS_LayoutView::ChooseTool(CommandId command)
{
    // Going back to the selection tool is handled before the tests below, so it works even where
    // the surface can't hold controls.
    if (command == cmd::ToolSelect) {
        ResetTool(m_surface);
        return true;
    }
    // The form's own tools are offered only there.
    const bool formTool = std::ranges::count(kFormTools, command) != 0;
    const bool known = formTool ? m_surface.painterKind == PainterKind::Form : KZWS_IsControlTool(command);
    // False also for a known tool on a surface that can't hold controls; DoViewCommand then goes
    // on to its other commands.
    if (!known || !CanHoldControls(m_surface))
        return false;
    if (command == cmd::ToolUserObject) {
        KZWS_SurfaceBeginPlaceUserObject(m_surface);
    } else if (command == cmd::ToolOle) {
        KZWS_UtilSelectOLE(&m_surface);
    } else {
        // No control is created yet: the mode and the tool are only noted for the placing. The two
        // tools above need a further choice and have functions of their own.
        m_surface.mouseDrag.mode = DragMode::Placing;
        m_surface.tools.current = command;
    }
    return true;
}

bool CKZWS_LayoutView::RunObjectCommand(CommandId command)
{
    // These commands need a current object. Without one they count as not recognized and can go on
    // to the base class.
    CDS_Object* object = m_surface.selection.Current();
    if (!object)
        return false;
    switch (command) {
    // The selected object is the container here, whereas cmd::TabOrder passes the main object.
    case cmd::TabPageTabOrder: ToggleTabOrder(object); break;
    case cmd::InsertTabPage: KZWS_TabAddPage(m_surface, *object, false); break;
    case cmd::InsertUserObjectPage: KZWS_TabInsertUserObject(m_surface, *object); break;
    case cmd::OleControlProperties:
    case cmd::OleOpen: KZWS_OLEOpen(m_surface); break;
    case cmd::OleClear: KZWS_OLEClear(m_surface); break;
    case cmd::OleInsert: KZWS_OLEInsert(m_surface); break;
    case cmd::OlePasteSpecial: KZWS_OLEPasteSpecial(m_surface); break;
    default: return false;
    }
    return true;
}

void CKZWS_LayoutView::ShowSurface()
{
    FindService<IViewService>(m_services.Get())->ShowView(view_code::Layout, ViewPlacement::Main, nullptr);
}

// The tab order is shown on the surface: without one it is made first.
void CKZWS_LayoutView::ToggleTabOrder(CDS_Object* container)
{
    if (!m_surface.windows.surface)
        ShowSurface();
    KZWS_SurfaceToggleTabOrder(m_surface, container);
}

void CKZWS_LayoutView::CopyAndDelete(bool copy, bool remove, bool wholeSelection)
{
    // A cut deletes only what was copied: if KZWS_ClipCopy fails, safe is false and the objects
    // stay. A plain delete has copy false, so it skips the clipboard and goes ahead.
    const bool safe = !copy || KZWS_ClipCopy(m_surface, wholeSelection);
    if (remove && safe)
        KZWS_SelectionDelete(m_surface, wholeSelection);
    // The commands of the tab page's menu leave the toolbars to the page's painter.
    if (wholeSelection)
        KZ_ToolBarReset(m_context, m_surface.windows.painter);
}

// A tab takes pages itself; other controls go to the page that it shows.
void CKZWS_LayoutView::Paste(bool atPopupPoint)
{
    // The surface comes first, because the page is found through the tab's window below.
    if (!m_surface.windows.surface)
        ShowSurface();
    CDS_Object* target = PasteCandidate(m_surface);
    // A copied page stays aimed at the tab itself, and a selected page is already a target; only a
    // control meant for a tab has to be redirected.
    if (target && IsTab(*target) && !ControlClipboardState().tabPage) {
        const CKZWS_ChildIterator pages(m_surface, target);
        // A tab without pages has no place for a control, so nothing is pasted.
        if (pages.Count() == 0)
            return;
        // The tab control's zero-based index is used as the index among the child objects, so both
        // must keep the pages in the same order.
        target = pages.At(TabCtrl_GetCurSel(target->ControlWindow()));
    }
    KZWS_ClipPaste(m_surface, target, atPopupPoint ? std::optional(m_surface.popupPoint) : std::nullopt);
}

} // namespace kz
