/*
 * Shows and edits the tab order of the painted object's controls as numbers drawn over the
 * surface. Toggling the mode renumbers the controls, sets the menus and tools to match, and
 * refreshes the surface. Within the mode, clicks and the Tab key choose the current number, and
 * digit keys rewrite it. Numbers are read from each control's record and changed through its
 * TabOrder property. Objects inside a control have numbers too; these are left to the painter, and
 * either a control or an inner object is current, not both.
 */
#include "painters/surface/tab_order.h"

#include "kz/devservices/undo.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/control_list.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/overlay_dc.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"

namespace kz {
namespace {

// The gaps leave room to place a control between two others: after a renumbering to 10, 20 and 30,
// typing 15 puts it between the first two, and the next renumbering restores even steps.
constexpr int kTabStep = 10;
// Limits typing to 999. Renumbering is not bound by it: the hundredth control gets 1000, which the
// four characters of the box still hold.
constexpr size_t kMaxDigits = 3;
constexpr int kBoxCharacters = 4;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Zero means the control takes no part in the order: renumbering, stepping and the choice of a
// first number all pass over it. The object must have a record.
int TabValue(const CDS_Object* object)
{
    return object->m_pRecord->tabOrder;
}

// A null container stands for the document's main object. Lines and shapes, which have no window,
// and tab pages carry no number.
ObjectList NumberedChildren(const SurfaceContext& surface, const CDS_Object* container)
{
    ObjectList children;
    std::ranges::copy_if(CKZWS_ChildIterator(surface, container ? container : surface.document.Main()),
                         std::back_inserter(children),
                         [](const CDS_Object* child) { return !IsWindowless(*child) && !IsTabPage(*child); });
    return children;
}

// The controls that show their values in the mode.
ObjectList ShownControls(const SurfaceContext& surface)
{
    ObjectList controls = NumberedChildren(surface, surface.tabOrder.container);
    std::erase_if(controls,
                  [&](CDS_Object* control) { return !control->ControlWindow() || !IsShown(surface, *control); });
    return controls;
}

RECT WindowOnSurface(const SurfaceContext& surface, HWND window)
{
    return MapRect(ScreenRect(window), nullptr, surface.windows.surface);
}

// The box straddles the control's top edge at its right end, and stays on the surface.
RECT KZWS_TabOrderNumberRect(const SurfaceContext& surface, const CDS_Object& control)
{
    const int width = kBoxCharacters * surface.context->charWidth;
    const int height = surface.context->charHeight;
    const RECT frame = WindowOnSurface(surface, control.ControlWindow());
    const RECT client = ClientRect(surface.windows.surface);
    // With a box 32 wide and 16 high on a 300 by 200 client area, a control whose right edge is
    // 200 and top 50 gets its box at left 168, top 42. If the control ran on to 320, the box would
    // stop at 299 and start at 267. The box of a group box begins at its top edge instead of half
    // a line above it. The lower limit of 1 is applied last, so it wins on a very small surface.
    const int raise = control.m_typeId == systype::GroupBox ? 0 : height / 2;
    const LONG left = std::max(std::min(frame.right, client.right - 1) - width, 1L);
    const LONG top = std::max(std::min(frame.top - raise, client.bottom - height - 1), 1L);
    return {left, top, left + width, top + height};
}

void KZWS_DrawTabOrderNumber(const SurfaceContext& surface, const CDS_Object& control, HDC dc)
{
    KZWS_DrawTabValue(dc, KZWS_TabOrderNumberRect(surface, control), std::to_wstring(TabValue(&control)),
                      &control == surface.tabOrder.current);
}

// Painting what lies under the box draws the number again.
void RepaintNumber(const SurfaceContext& surface, const CDS_Object* control)
{
    if (!control)
        return;
    // The box depends on where the control lies and not on its value, so the same rectangle covers
    // the old number and the new one.
    RECT box = KZWS_TabOrderNumberRect(surface, *control);
    InflateRect(&box, 1, 1);
    // RDW_UPDATENOW makes the surface and the controls under the box paint before the call
    // returns; a later paint would cover the number drawn next.
    RedrawWindow(surface.windows.surface, &box, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    KZWS_DrawTabOrderNumber(surface, *control, OverlayDC(surface.windows.surface));
}

// The digit keys have the codes of their characters, while the number pad has a range of its own:
// VK_NUMPAD7 becomes 7.
std::optional<wchar_t> DigitOf(UINT key)
{
    if (key >= '0' && key <= '9')
        return static_cast<wchar_t>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<wchar_t>(L'0' + key - VK_NUMPAD0);
    return std::nullopt;
}

// While the mode is on, the only command is the one that ends it.
void ShowModeInMenus(const SurfaceContext& surface)
{
    const HMENU bar = KZ_SheetGetMenu(surface.context, surface.windows.painter);
    const UINT state = surface.tabOrder.on ? MF_GRAYED : MF_ENABLED;
    // Run, Tools, Window and Help are shared with every sheet, so only their titles are grayed.
    constexpr int kFramePopups = 4;
    const int popups = GetMenuItemCount(bar);
    for (int position = 0; position < popups; ++position) {
        const HMENU popup = GetSubMenu(bar, position);
        // GetMenuState returns -1 for a popup without the command. The popup that has it keeps its
        // title enabled, or the mode could not be ended from the menu.
        const bool holdsCommand = GetMenuState(popup, cmd::TabOrder, MF_BYCOMMAND) != static_cast<UINT>(-1);
        EnableMenuItem(bar, position, MF_BYPOSITION | (holdsCommand ? MF_ENABLED : state));
        for (int item = 0; position < popups - kFramePopups && item < GetMenuItemCount(popup); ++item)
            EnableMenuItem(popup, item, MF_BYPOSITION | state);
    }
    // Must follow the loop, which has just grayed this item along with the rest of its popup.
    EnableMenuItem(bar, cmd::TabOrder, MF_ENABLED);
    CheckMenuItem(bar, cmd::TabOrder, surface.tabOrder.on ? MF_CHECKED : MF_UNCHECKED);
    // No operation of the painter runs on, to be skipped or stopped, either way.
    for (const CommandId command : {cmd::SkipOperation, cmd::StopOperation})
        EnableMenuItem(bar, command, MF_BYCOMMAND | MF_GRAYED);
    // Changes to the titles of a menu bar do not show until the bar is drawn again.
    DrawMenuBar(surface.context->hwndFrame);

    EnableControlTools(surface, !surface.tabOrder.on);
    EnableStyleTools(surface, !surface.tabOrder.on);
    KZ_ToolBarSetState(surface.context, surface.windows.painter, cmd::StyleText,
                       surface.tabOrder.on ? button_state::Disabled : button_state::Normal);
}

} // namespace

void KZWS_DrawTabValue(HDC dc, RECT box, const std::wstring& value, bool current)
{
    if (current) {
        // Spaces drawn with an opaque background lay down the red ground; the value then goes over
        // it transparently in blue. Other numbers are red on whatever lies beneath.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, kRed);
        DrawTextW(dc, L"      ", -1, &box, DT_SINGLELINE | DT_RIGHT);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, current ? kBlue : kRed);
    DrawTextW(dc, value.c_str(), -1, &box, DT_SINGLELINE | DT_RIGHT);
}

// False when the key changes nothing.
bool KZWS_TabOrderEditDigits(std::wstring& digits, UINT key, int value)
{
    if (const auto digit = DigitOf(key)) {
        // A fourth digit is refused with a beep and the text stays as it was. While nothing has
        // been typed the text is empty, so the first digit replaces the old value instead of
        // extending it.
        if (digits.size() == kMaxDigits) {
            MessageBeep(MB_OK);
            return false;
        }
        // A value has no leading zeros to add.
        if (*digit == L'0' && digits.starts_with(L'0'))
            return false;
        digits += *digit;
    } else if (key == VK_DELETE) {
        // The first Delete starts from the value shown: 120 becomes 12, and 1230 is first cut to
        // 123 and then becomes 12 as well. It also ensures there is a character for pop_back to
        // remove.
        if (digits.empty())
            digits = std::to_wstring(value).substr(0, kMaxDigits);
        digits.pop_back();
    } else if (key == VK_BACK) {
        digits.clear();
    } else {
        return false;
    }
    return true;
}

void KZWS_SurfaceToggleTabOrder(SurfaceContext& surface, CDS_Object* container)
{
    if (!surface.selection.Empty())
        KZWS_SelectionClear(surface);

    // The mode flips first, and everything after this reads the new state.
    surface.tabOrder.Switch();
    // Numbers are put in even steps both on entering and on leaving. On leaving, the container
    // comes from the stored mode, so this has to run before the next line clears it.
    KZWS_TabOrderRenumber(surface, surface.tabOrder.on ? container : surface.tabOrder.container);
    surface.tabOrder.container = surface.tabOrder.on ? container : nullptr;

    ShowModeInMenus(surface);
    KZWS_SurfaceRefreshFrames(surface);
}

void KZWS_TabOrderRenumber(SurfaceContext& surface, const CDS_Object* container)
{
    ObjectList controls = NumberedChildren(surface, container);
    std::erase_if(controls, [](const CDS_Object* control) { return TabValue(control) == 0; });
    // A single numbered control keeps whatever value it has, since there is nothing to order it
    // against.
    if (controls.size() < 2)
        return;
    // Values 20, 10, 15 and 0 end as 30, 10, 20 and 0. The sort is stable, so controls with equal
    // values keep their order in the child list.
    std::ranges::stable_sort(controls, {}, TabValue);

    // Gathers all the changes into one undo step. Controls that already have the right value are
    // not written, so they add nothing to it.
    const UndoGroup group(*surface.undo, LoadText(text::UndoPropertyChange));
    int value = 0;
    for (CDS_Object* control : controls) {
        value += kTabStep;
        if (TabValue(control) != value)
            control->SetShortProperty(name::TabOrder, value);
    }
}

void KZWS_SurfaceDrawTabOrder(SurfaceContext& surface)
{
    RedrawTabOrderOver(surface, surface.windows.surface);
}

void RedrawTabOrderOver(SurfaceContext& surface, HWND window)
{
    // Given the surface window itself, the area covers the whole surface; given a control's
    // window, only the boxes that reach over that control are drawn again.
    const RECT area = WindowOnSurface(surface, window);
    const OverlayDC dc(surface.windows.surface);
    for (const CDS_Object* control : ShownControls(surface)) {
        RECT box = KZWS_TabOrderNumberRect(surface, *control);
        if (IntersectRect(&box, &box, &area))
            KZWS_DrawTabOrderNumber(surface, *control, dc);
    }
    if (surface.painter)
        surface.painter->DrawTabOrderInside();
}

void KZWS_TabOrderSetCurrent(SurfaceContext& surface, CDS_Object* object)
{
    if (object == surface.tabOrder.current)
        return;
    // The mode changes before either number is drawn, so the control that was current is painted
    // plain and the new one highlighted. Either may be null, which RepaintNumber ignores.
    RepaintNumber(surface, surface.tabOrder.MakeCurrent(object));
    RepaintNumber(surface, object);
    ReleaseCapture();
    ClipCursor(nullptr);
}

void KZWS_TabOrderClick(SurfaceContext& surface, POINT point)
{
    // An object inside a control, such as a column of a form, has a number of its own.
    if (surface.painter && surface.painter->TabOrderClickInside(point)) {
        // Clearing the current control here sends the digit keys that follow to the inner object.
        KZWS_TabOrderSetCurrent(surface, nullptr);
        surface.painter->DrawTabOrderInside();
        return;
    }
    const ObjectList controls = ShownControls(surface);
    const auto holdsPoint = [point](const RECT& rect) { return PtInRect(&rect, point) != FALSE; };

    // A number may lie over another control.
    auto found = std::ranges::find_if(controls, holdsPoint,
                                      [&](CDS_Object* control) { return KZWS_TabOrderNumberRect(surface, *control); });
    // Only when no number box holds the point does the control under it count. A click on neither
    // leaves no control current.
    if (found == controls.end()) {
        found = std::ranges::find_if(controls, holdsPoint, [&](CDS_Object* control) {
            return WindowOnSurface(surface, control->ControlWindow());
        });
    }
    KZWS_TabOrderSetCurrent(surface, found == controls.end() ? nullptr : *found);
}

void KZWS_TabOrderTypeDigit(SurfaceContext& surface, UINT key)
{
    // The painter is offered the key only while no control is current, so a key never edits two
    // numbers.
    if (!surface.tabOrder.current && surface.painter && surface.painter->TabOrderKeyInside(key))
        return;
    CDS_Object* control = surface.tabOrder.current;
    if (!control || !KZWS_TabOrderEditDigits(surface.tabOrder.digits, key, TabValue(control)))
        return;
    // Text that does not parse as a number sets 0, which takes the control out of the order. The
    // property is set before the repaint, because the number is drawn from the record.
    control->SetShortProperty(name::TabOrder, ParseInt(surface.tabOrder.digits).value_or(0));
    RepaintNumber(surface, control);
}

void KZWS_TabOrderStep(SurfaceContext& surface, bool backwards)
{
    using InnerTabStop = CKZWS_SharedPainter::InnerTabStop;
    // The controls, then the objects inside them, such as the columns of a form.
    struct Stop {
        CDS_Object* control = nullptr;
        InnerTabStop inner;
        int value = 0;
    };
    std::vector<Stop> stops;
    for (CDS_Object* control : ShownControls(surface))
        stops.push_back({control, {}, TabValue(control)});
    std::optional<InnerTabStop> picked;
    if (surface.painter) {
        for (InnerTabStop& inner : surface.painter->TabStopsInside())
            stops.push_back({nullptr, inner, inner.value});
        picked = surface.painter->TabStopPickedInside();
    }

    const CDS_Object* current = surface.tabOrder.current;
    // A current control takes precedence over a picked inner object, so the step has one starting
    // point.
    if (current)
        picked.reset();
    const auto isCurrent = [&](const Stop& stop) {
        return stop.control ? stop.control == current
                            : picked && stop.inner.control == picked->control && stop.inner.name == picked->name;
    };
    // The starting stop is left out as well as those valued 0, so if it is the only one in the
    // order the step does nothing.
    std::erase_if(stops, [&](const Stop& stop) { return stop.value == 0 || isCurrent(stop); });
    if (stops.empty())
        return;

    // Negating the values lets one search serve both directions. Going back from 20 among 10 and
    // 30, the ranks sort as -30, -10, and the first one above -20 is -10, the control with 10.
    const auto rank = [backwards](int value) { return backwards ? -value : value; };
    std::ranges::stable_sort(stops, {}, [&](const Stop& stop) { return rank(stop.value); });
    const std::optional<int> start = current  ? std::optional(TabValue(current))
                                     : picked ? std::optional(picked->value)
                                              : std::nullopt;
    const auto next =
        start ? std::ranges::upper_bound(stops, rank(*start), {}, [&](const Stop& stop) { return rank(stop.value); })
              : stops.end();
    // Past the last stop the step wraps round: forwards from 30 among 10 and 20 it goes to 10.
    // With nothing current it takes the front too, which is the lowest value forwards and the
    // highest backwards.
    const Stop& chosen = next == stops.end() ? stops.front() : *next;
    if (chosen.control) {
        // A picked stop can only have come from the painter, so the painter is not null here; the
        // same holds for the inner stops in the other branch.
        if (picked)
            surface.painter->PickTabStopInside({});
        KZWS_TabOrderSetCurrent(surface, chosen.control);
    } else {
        KZWS_TabOrderSetCurrent(surface, nullptr);
        surface.painter->PickTabStopInside(chosen.inner);
    }
}

void KZWS_ObjectInitTabOrder(SurfaceContext& surface, CDS_Object& object)
{
    // Compares y before x, so a control one pixel lower comes later even if it lies further left.
    // The object must already have its record and position.
    const auto readingOrder = [](const CDS_Object* control) {
        return std::pair(control->m_pRecord->y, control->m_pRecord->x);
    };

    // Every numbered object of the list counts, whatever holds it.
    const CDS_Object* previous = nullptr;
    for (const CDS_Object* other : surface.document.Controls()) {
        if (other != &object && other->m_pRecord && TabValue(other) != 0 && readingOrder(other) < readingOrder(&object)
            && (!previous || readingOrder(previous) < readingOrder(other)))
            previous = other;
    }
    // The new control goes one step after its nearest numbered predecessor. With 10 at y 10 and 20
    // at y 40, x 5, an object at y 40, x 90 gets 30; one above them all has no predecessor and
    // gets 10.
    object.SetShortProperty(name::TabOrder, (previous ? TabValue(previous) : 0) + kTabStep);
}

} // namespace kz
