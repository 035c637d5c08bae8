/*
 * Turns the chosen tool and a point on the surface into a new control in the right container. A
 * click goes through KZWS_SurfacePlaceControl, which finds the tool's class, then the innermost
 * tab page or main object under the point, and creates the control there. User objects take a
 * longer way: one is chosen first, its name is kept in surface.tools, and it is loaded and checked
 * each time a class is asked for. The current tool, the chosen name and its class are shared
 * through surface.tools, and ResetTool ends a placement.
 */
#include "painters/surface/placement.h"

#include <set>

#include "kz/devservices/cell_grid.h"
#include "kz/devservices/undo.h"
#include "kz/library/dialogs.h"
#include "kz/painters/events.h"
#include "kz/painters/exports.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/ole.h"
#include "kz/shell/entry.h"
#include "kz/shell/help.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/control_services.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/tab_pages.h"

namespace kz {
namespace {

struct Tool {
    CommandId command;
    TypeId type;
};

// Looked up by command, as a type can occur twice: ToolRavelin and ToolReport both make a Ravelin.
// ToolUserObject is absent because its class depends on the user's choice.
constexpr Tool kTools[] = {
    {cmd::ToolAnimation, systype::Animation},
    {cmd::ToolCheckBox, systype::CheckBox},
    {cmd::ToolCommandButton, systype::CommandButton},
    {cmd::ToolDatePicker, systype::DatePicker},
    {cmd::ToolDropDownListBox, systype::DropDownListBox},
    {cmd::ToolDropDownPictureListBox, systype::DropDownPictureListBox},
    {cmd::ToolEditMask, systype::EditMask},
    {cmd::ToolGraph, systype::Graph},
    {cmd::ToolGroupBox, systype::GroupBox},
    {cmd::ToolHProgressBar, systype::HProgressBar},
    {cmd::ToolHScrollBar, systype::HScrollBar},
    {cmd::ToolHTrackBar, systype::HTrackBar},
    {cmd::ToolInkEdit, systype::InkEdit},
    {cmd::ToolInkPicture, systype::InkPicture},
    {cmd::ToolLine, systype::Line},
    {cmd::ToolListBox, systype::ListBox},
    {cmd::ToolListView, systype::ListView},
    {cmd::ToolMonthCalendar, systype::MonthCalendar},
    {cmd::ToolMultiLineEdit, systype::MultiLineEdit},
    {cmd::ToolOle, systype::OleControl},
    {cmd::ToolOleControl, systype::OleCustomControl},
    {cmd::ToolOval, systype::Oval},
    {cmd::ToolPicture, systype::Picture},
    {cmd::ToolPictureButton, systype::PictureButton},
    {cmd::ToolPictureHyperLink, systype::PictureHyperLink},
    {cmd::ToolPictureListBox, systype::PictureListBox},
    {cmd::ToolRadioButton, systype::RadioButton},
    {cmd::ToolRavelin, systype::Ravelin},
    {cmd::ToolRectangle, systype::Rectangle},
    {cmd::ToolReport, systype::Ravelin},
    {cmd::ToolRichTextEdit, systype::RichTextEdit},
    {cmd::ToolRoundRectangle, systype::RoundRectangle},
    {cmd::ToolSingleLineEdit, systype::SingleLineEdit},
    {cmd::ToolStaticHyperLink, systype::StaticHyperLink},
    {cmd::ToolStaticText, systype::StaticText},
    {cmd::ToolTab, systype::Tab},
    {cmd::ToolTreeView, systype::TreeView},
    {cmd::ToolVProgressBar, systype::VProgressBar},
    {cmd::ToolVScrollBar, systype::VScrollBar},
    {cmd::ToolVTrackBar, systype::VTrackBar},
    {cmd::ToolSystemUserObject, systype::UserObject},
    {cmd::InsertSnSync, systype::SnSync},
    {cmd::InsertFbSync, systype::FbSync},
};

// For a user object this is more than a lookup: it loads the class again, may show a message and
// sets tools.userObjectClass. A command that is not in the table gives kNoClass.
ClassHandle ClassOfTool(SurfaceContext& surface)
{
    if (surface.tools.current == cmd::ToolUserObject)
        return KZWS_SurfaceOpenPlaceUserObject(surface, surface.tools.userObjectName) ? surface.tools.userObjectClass
                                                                                      : kNoClass;
    const auto tool = std::ranges::find(kTools, surface.tools.current, &Tool::command);
    return tool == std::end(kTools) ? kNoClass : SystemClassHandle(tool->type);
}

// The page that the tab shows, if the point lies on it.
CDS_Object* PageAt(const SurfaceContext& surface, const CDS_Object& tab, POINT point)
{
    const HWND window = tab.ControlWindow();
    RECT display = ClientRect(window);
    // With FALSE the call shrinks the client area to the part that shows the page, so a point on
    // the row of tabs does not count.
    TabCtrl_AdjustRect(window, FALSE, &display);
    if (!HasVisibleStyle(window) || !PtInRect(&display, MapPoint(point, surface.windows.surface, window)))
        return nullptr;
    return CKZWS_ChildIterator(surface, &tab).At(static_cast<size_t>(TabCtrl_GetCurSel(window)));
}

// The page under the point, of the topmost tab that lies directly in the container.
CDS_Object* PageIn(const SurfaceContext& surface, const CDS_Object& container, POINT point)
{
    CDS_Object* found = nullptr;
    for (const CDS_Object* child : CKZWS_ChildIterator(surface, &container)) {
        // A tab that is a user object of its own is edited in its own painter.
        if (!IsTab(*child) || child->HasState(state_bit::HasCounterpart) || (found && !IsOnTop(*child)))
            continue;
        if (CDS_Object* page = PageAt(surface, *child, point))
            found = page;
    }
    return found;
}

// The innermost container under the point; null when nothing may be placed there.
CDS_Object* KZWS_SurfacePlacementTarget(SurfaceContext& surface, POINT point)
{
    const RECT client = ClientRect(surface.windows.surface);
    if (!PtInRect(&client, point) || uis_GridHitSplitter(surface.windows.surface, point))
        return nullptr;

    // If the painted object is itself a tab, a point outside its page gives null at once, as the
    // tab does not take controls directly.
    CDS_Object* target =
        IsTab(*surface.document.Main()) ? PageAt(surface, *surface.document.Main(), point) : surface.document.Main();
    // Goes one level deeper with each turn. For a tab that sits on a page of another tab, the
    // target moves from the main object to the outer page, then to the inner page, and stops where
    // no further page lies under the point.
    while (target) {
        if (target->HasState(state_bit::UserObjectPage)) {
            // Dropping the tool ends the placement, so the next click does not bring the same
            // warning again.
            ResetTool(surface);
            Warn(surface, text::PageTakesNoControls);
            return nullptr;
        }
        CDS_Object* page = PageIn(surface, *target, point);
        if (!page)
            break;
        target = page;
    }
    return target;
}

// Does what a control needs once it exists: OLE content, or a page for a tab.
void CompleteNewControl(SurfaceContext& surface, CDS_Object& control)
{
    if (control.m_typeId == systype::OleControl) {
        const CommandId next = vm_OleHasObject(control.m_pRecord->ole) ? cmd::OleOpen : cmd::OleInsert;
        // Posted to the frame, so the command runs after the placement and its undo group are
        // finished.
        PostMessageW(surface.context->hwndFrame, WM_COMMAND, next, 0);
    } else if (IsTab(control) && control.HasState(state_bit::HasCounterpart)) {
        // A tab with a counterpart gets no new page here; its first page is shown instead.
        CDS_TabSelectPage(surface, control.ControlWindow(), 0);
    } else if (IsTab(control)) {
        KZWS_TabAddPage(surface, control, true);
    }
    // Comes after the page is added, so that the tab itself ends up as the current object.
    surface.selection.SetCurrent(&control);
}

// The class is the named one, descends from it, or holds a control that does, at any depth: placing it inside the
// named user object would make every instance of that build another one, without end.
bool Encloses(RuntimeSession* session, ClassHandle handle, const std::wstring& className, std::set<GroupId>& searched)
{
    // Walks from the class up through its ancestors. If u_b descends from u_a, and u_a holds a
    // control of the painted class, placing u_b is refused although u_b itself does not show that
    // control.
    for (; handle; handle = vm_ClassGetAncestor(session, handle)) {
        // Only a class without a parent is compared by name; a control inside another object may
        // bear the same name without being that object.
        if (!vm_ClassGetParent(session, handle) && EqualsNoCase(OrEmpty(vm_ClassGetName(session, handle)), className))
            return true;
        // Each group is listed once, which saves work and makes the recursion end even when groups
        // refer to each other. The walk still goes on to the ancestor.
        if (handle.IsSystem() || !searched.insert(handle.group).second)
            continue;
        const auto inside = TakeList(session, [&](int* count) {
            return vm_GroupListClasses(session, handle.group, systype::UserObject, count);
        });
        for (const NamedClass& control : inside) {
            if (control.handle != handle && Encloses(session, control.handle, className, searched))
                return true;
        }
    }
    return false;
}

// The id of the message that refuses the user object, or 0.
TextId ObjectionToPlacing(const SurfaceContext& surface, ClassHandle handle)
{
    RuntimeSession* session = SessionOf(surface);
    // Refuses non-visual classes before the costlier search for recursion.
    if (KZWS_ClassIsNonVisual(surface.context, handle))
        return text::ClassCannotBePlaced;
    // Only a user object can end up inside itself, so the other painters skip the search. Each
    // check starts with an empty set.
    if (std::set<GroupId> searched; surface.painterKind == PainterKind::UserObject
                                    && Encloses(session, handle, surface.document.Main()->m_szName, searched))
        return text::RecursiveUserObject;
    // A user object whose group is open for writing is not placed.
    return vm_GroupIsOpenForWrite(session, handle.group) ? text::UserObjectToPlaceIsOpen : 0;
}

} // namespace

void ResetTool(SurfaceContext& surface)
{
    surface.mouseDrag.mode = DragMode::None;
    // The ready message appears only if another tool was active, while the toolbar below is reset
    // in any case.
    if (std::exchange(surface.tools.current, cmd::ToolSelect) != cmd::ToolSelect)
        ShowReady(surface.context);
    KZ_ToolBarReset(surface.context, surface.windows.painter);
}

// The painter may handle the click itself; otherwise the order of steps matters, because the class
// and the wait cursor depend on the current tool, which is reset before the control is made.
void KZWS_SurfacePlaceControl(SurfaceContext& surface, UINT modifiers, POINT point)
{
    if (surface.painter && surface.painter->PlaceTool(point))
        return;
    const ClassHandle ancestor = surface.windows.surface ? ClassOfTool(surface) : kNoClass;
    if (!ancestor)
        return ResetTool(surface);
    // A graph takes a while to make.
    std::optional<WaitCursor> wait;
    if (surface.tools.current == cmd::ToolGraph)
        wait.emplace();
    // Null leaves the tool active, so the user can click elsewhere, unless the search itself has
    // reset it.
    const CDS_Object* target = KZWS_SurfacePlacementTarget(surface, point);
    if (!target)
        return;

    // Snapping comes before mapping, so the grid is applied in the surface's coordinates, wherever
    // the container lies. The result is then relative to the container's window.
    point = surface.grid.Snap(point);
    point = MapPoint(point, surface.windows.surface, target->ControlWindow());
    // With Shift held the tool stays, so several controls of one type can be placed in a row. The
    // class is already in a local variable and survives the reset.
    if (!(modifiers & MK_SHIFT))
        ResetTool(surface);
    KZWS_SelectionClear(surface);

    // A non-visual object has no window: it joins the non-visual object list.
    if (KZWS_ClassIsNonVisual(surface.context, ancestor)) {
        const TypeId type = vm_ClassGetType(SessionOf(surface), ancestor);
        // The type is a local variable passed by address, so the views can use it only during this
        // call.
        PublishToViews(surface, event::PlaceNonVisualObject, &type);
        return;
    }
    // A tab and its first page are one step.
    const UndoGroup group(*surface.undo, LoadText(text::UndoControlAdd));
    KZWS_SurfacePlaceClass(surface, ancestor, *target, target->ControlWindow(), point);
}

bool KZWS_IsControlTool(CommandId command)
{
    return command == cmd::ToolUserObject || std::ranges::count(kTools, command, &Tool::command) > 0;
}

// Swaps in the command just for the lookup and restores the current tool on return. For
// ToolUserObject the load and its effect on tools.userObjectClass still take place.
ClassHandle KZWS_ToolClass(SurfaceContext& surface, CommandId command)
{
    const ScopedValue tool(surface.tools.current, command);
    return ClassOfTool(surface);
}

CDS_Object* KZWS_SurfacePlaceClass(SurfaceContext& surface, ClassHandle ancestor, const CDS_Object& container,
                                   HWND parentWindow, POINT point)
{
    // Negative coordinates become 0, so a point of (-3, 12) places the control at (0, 12).
    // Defaults are asked for only with a system class; a user object brings its own values.
    const NewControl control{.position = {std::max(point.x, 0L), std::max(point.y, 0L)},
                             .ancestor = ancestor,
                             .container = container.m_hClass,
                             .parentWindow = parentWindow,
                             .withDefaults = ancestor.IsSystem()};
    CDS_Object* placed = KZWS_ObjectCreate(surface, control);
    // On a failed creation the null goes back to the caller, and the selection is not set.
    if (placed)
        CompleteNewControl(surface, *placed);
    return placed;
}

// Keeps the name only when an entry was chosen and clears it otherwise, so an earlier choice
// cannot be placed by mistake.
UserObjectChoice KZWS_SelectUserObject(SurfaceContext& surface, HWND owner)
{
    const bool inUserObject = surface.painterKind == PainterKind::UserObject;
    EntryChoice choice{};
    lib_SelectEntryDialog(surface.context,
                          inUserObject ? ObjectKind::UserObjectForUserObject : ObjectKind::UserObjectForWindow, owner,
                          &choice);
    surface.tools.userObjectName = choice.status == ChoiceStatus::Chosen ? choice.name : L"";
    if (choice.status != ChoiceStatus::New)
        return choice.status == ChoiceStatus::Chosen ? UserObjectChoice::Chosen : UserObjectChoice::Cancelled;

    // Placing goes on when the user comes back to this sheet.
    KZWS_Create(nullptr, Number(PainterCommand::UserObject), 0,
                KZ_EntryCreate(surface.context, cmd::UserObjectPainter, EntryAction::New, nullptr, nullptr),
                surface.context);
    surface.pendingCommand = cmd::ToolUserObject;
    return UserObjectChoice::NewPainter;
}

void KZWS_SurfaceBeginPlaceUserObject(SurfaceContext& surface)
{
    // A new painter counts as not chosen: the tool is reset, but pendingCommand keeps the request.
    if (KZWS_SelectUserObject(surface, surface.windows.surface) != UserObjectChoice::Chosen)
        return ResetTool(surface);

    const auto hasTheName = [&](const CDS_Object* control) {
        // The main object is passed over here; in a user object painter its name is dealt with by
        // Encloses when the class is loaded.
        return control != surface.document.Main() && EqualsNoCase(control->m_szName, surface.tools.userObjectName);
    };
    if (std::ranges::any_of(surface.document.Controls(), hasTheName)) {
        surface.tools.userObjectName.clear();
        KZWS_SurfaceMessageBox(surface, surface.windows.painter, text::UserObjectNameConflict, MB_ICONERROR);
        return ResetTool(surface);
    }
    surface.mouseDrag.mode = DragMode::Placing;
    surface.tools.current = cmd::ToolUserObject;
}

// Loads the named user object and sets tools.userObjectClass if it may be placed. The class is
// cleared first, so every failure leaves kNoClass behind.
bool KZWS_SurfaceOpenPlaceUserObject(SurfaceContext& surface, const std::wstring& name)
{
    surface.tools.userObjectClass = kNoClass;
    if (name.empty())
        return false;

    const WaitCursor wait;
    const ClassHandle handle = vm_GroupLoad(SessionOf(surface), name.c_str(), nullptr, nullptr, objectkind::UserObject);
    // A failed load skips the objections and is reported below, so the user sees one message and
    // not two.
    if (const TextId objection = handle ? ObjectionToPlacing(surface, handle) : 0) {
        Warn(surface, objection, name);
        return false;
    }
    // Creating an instance shows that the class can be instantiated; the instance is not kept
    // here.
    if (!handle || !CreateInstance(SessionOf(surface), handle)) {
        lib_ReportError(surface.context, ObjectKind::UserObject, surface.windows.painter, name.c_str(), L"");
        return false;
    }
    surface.tools.userObjectClass = handle;
    return true;
}

} // namespace kz
