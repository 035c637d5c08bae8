/*
 * Keeps the toolbars that a window draws on its own surface: stores them, lays them out, paints
 * them and finds the button under a point. Bars stand in a list sorted by number, and each bar
 * holds its buttons in the order they were added. Layout turns look, sizes, texts and order into
 * rectangles that Paint and ButtonAt then read, so it has to run again after a change to these.
 * Callers know a button by the address of its record, which is also its key in later calls. The
 * object is found again through a property of its window.
 */
#include "platform/runtime/toolbar/window_toolbars.h"

#include "kz/runtime/control_record.h"
#include "kz/runtime/system_types.h"
#include "kz/shared/menu_renderer.h"
#include "platform/runtime/toolbar/pictures.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <ranges>

namespace kz {
namespace {

// The window property under which the constructor stores the object's pointer and
// vm_WindowToolbarsOf looks it up.
constexpr wchar_t kProperty[] = L"KZWindowToolbars";
constexpr int kRowMargin = 2;
constexpr int kSpaceWidth = 8;
// As many gaps as a setting of 16 bits gives.
constexpr int kMostSpace = 0x7FFF;
constexpr int kPictureMargin = 4;
constexpr int kTextPadding = 4;
constexpr int kToolbarCount = 16;
// Classic toolbars keep the grey they had before the system's colours could be chosen.
constexpr COLORREF kClassicToolbarFace = RGB(192, 192, 192);

// A control without a window, as a line, has a size all the same.
bool IsControl(const KZ_ToolbarButton& record)
{
    // Size alone is enough, which is why the callers that add controls raise both measures to at
    // least 1: a windowless control of size 0 would be taken for an ordinary button.
    return record.control || record.controlSize.cx > 0;
}

std::wstring ShortText(const std::wstring& text)
{
    // Only the part before the first comma is shown: "Open,Open a file" gives "Open". Without a
    // comma find gives npos and the whole text stays; a leading comma gives an empty text, which
    // takes no room.
    return text.substr(0, text.find(L','));
}

// Points to the right: the button opens a menu beside it.
void DrawCascadeArrow(HDC dc, const RECT& area, COLORREF color)
{
    constexpr int kHalf = 3;
    const int x = (area.left + area.right) / 2 - 1;
    const int y = (area.top + area.bottom) / 2;
    // Each column is two pixels shorter than the one before: with kHalf 3 they are 5, 3 and 1
    // pixels high, centred on y.
    for (int column = 0; column < kHalf; ++column)
        FillColor(dc, {x + column, y - kHalf + column + 1, x + column + 1, y + kHalf - column}, color);
}

// Those that show, by order and then as they were added.
std::vector<WindowToolbars::Button*> Arranged(std::list<WindowToolbars::Button>& buttons)
{
    std::vector<WindowToolbars::Button*> shown;
    for (WindowToolbars::Button& button : buttons) {
        // A hidden button loses its rectangle, so no position from an earlier layout stays in its
        // record.
        if (button.record.visible)
            shown.push_back(&button);
        else
            button.record.rect = {};
    }
    std::ranges::stable_sort(shown, {}, [](const WindowToolbars::Button* button) { return button->record.order; });
    return shown;
}

} // namespace

// Until SetLook is called the look is the classic one, without a gradient and in the system's
// colours.
WindowToolbars::WindowToolbars(HWND window)
    : m_window(window),
      m_colors{FALSE, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_BTNTEXT), FALSE}
{
    SetPropW(window, kProperty, this);
}

WindowToolbars::~WindowToolbars()
{
    // Another object may have taken over the property for the same window; its entry must then
    // stay.
    if (GetPropW(m_window, kProperty) == this)
        RemovePropW(m_window, kProperty);
}

void WindowToolbars::SetLook(const KZ_WindowToolbarLook& look)
{
    m_colors = look;
    // Starts from a fresh look, so that going back to classic leaves nothing of an earlier
    // contemporary setting.
    m_look = ToolbarLook();
    if (look.contemporary)
        m_look.SetContemporary(look.background, look.hotlight);
}

ToolbarId WindowToolbars::AddBar(WORD number)
{
    // Ids count up from 1 and are not taken back by RemoveBar or Clear. The functions that return
    // an id can therefore use 0 for no toolbar.
    const ToolbarId id = ++m_lastId;
    // The new bar goes before the first one with a greater number, which keeps the list sorted and
    // puts equals in order of arrival: a 3 added to 1, 3, 5 lands between 3 and 5.
    const auto behind = std::ranges::find_if(m_bars, [number](const Bar& bar) { return bar.number > number; });
    m_bars.insert(behind, Bar{id, number});
    return id;
}

ToolbarId WindowToolbars::Numbered(WORD number)
{
    const auto found = std::ranges::find(m_bars, number, &Bar::number);
    return found == m_bars.end() ? AddBar(number) : found->id;
}

HICON WindowToolbars::Picture(ob_this* session, const wchar_t* name)
{
    if (!name || !*name)
        return nullptr;
    // Each name is loaded once, whatever its case. The map owns the icons and buttons hold bare
    // handles, so entries must not be dropped while a button may still show them.
    const auto [entry, isNew] = m_pictures.try_emplace(name);
    if (isNew)
        entry->second.reset(vm_LoadToolbarPicture(session, name));
    return entry->second.get();
}

KZ_ToolbarButton* WindowToolbars::AddItem(ob_this* session, const KZ_ToolbarItem& item)
{
    // An item that is no control needs a picture; without one no button is made and the caller
    // gets null.
    if (!item.isControl && OrEmpty(item.picture)[0] == 0)
        return nullptr;
    const auto number = static_cast<WORD>(vm_ToolbarNumberOf(item.barIndex));
    const SIZE size{std::max<LONG>(item.controlSize.cx, 1), std::max<LONG>(item.controlSize.cy, 1)};
    KZ_ToolbarButton* button =
        item.isControl ? AddButton(Numbered(number), item.control, size) : AddButton(Numbered(number), nullptr, {});
    if (button)
        FillItem(session, *button, item);
    return button;
}

void WindowToolbars::FillItem(ob_this* session, KZ_ToolbarButton& button, const KZ_ToolbarItem& item)
{
    // Order 0 becomes 1, so items sort behind buttons whose order is 0.
    button.order = item.order + 1;
    // A control keeps its size and shows always.
    if (item.isControl)
        return;
    button.space = item.space;
    button.visible = item.visible;
    const bool down = item.checked || item.down;
    // The bits that follow the pointer survive a refill, so a button under the mouse does not lose
    // its highlight. Checked and Disabled are set anew from the item: Lit with Checked becomes Lit
    // alone when the item is enabled and neither checked nor down.
    button.state = (button.state & (button_state::Lit | button_state::Hot | button_state::Pressed))
                   | (down ? button_state::Checked : 0) | (item.enabled ? 0 : button_state::Disabled);
    button.style =
        (item.cascade ? button_style::Cascade : button_style::Plain) | (item.animated ? button_style::Animated : 0);
    button.picture = Picture(session, item.picture);
    button.downPicture = Picture(session, item.downPicture);
    // The text lies beside the record and not in it, so the owning Button has to be looked up. A
    // record of no bar here simply gets no text.
    if (Button* found = Find(&button))
        found->text = OrEmpty(item.text);
}

void WindowToolbars::RemoveBar(ToolbarId id)
{
    // The buttons go with the bar, so pointers to their records are invalid afterwards. An unknown
    // id changes nothing.
    m_bars.remove_if([id](const Bar& bar) { return bar.id == id; });
}

WindowToolbars::Bar* WindowToolbars::Find(ToolbarId id)
{
    const auto found = std::ranges::find(m_bars, id, &Bar::id);
    return found == m_bars.end() ? nullptr : &*found;
}

WindowToolbars::Bar* WindowToolbars::BarAt(int index)
{
    if (index < 0 || index >= static_cast<int>(m_bars.size()))
        return nullptr;
    return &*std::next(m_bars.begin(), index);
}

KZ_ToolbarButton* WindowToolbars::AddButton(ToolbarId id, HWND control, SIZE size)
{
    Bar* bar = Find(id);
    if (!bar)
        return nullptr;
    Button& added = bar->buttons.emplace_back();
    // With a null control and an empty size IsControl is false, and the record is an ordinary
    // button.
    added.record = {.id = -1, .visible = TRUE, .control = control, .controlSize = size};
    return &added.record;
}

WindowToolbars::Bar* WindowToolbars::BarOf(const KZ_ToolbarButton* record)
{
    // The record is compared by address and not read, so null or a record of another window gives
    // null.
    for (Bar& bar : m_bars) {
        if (std::ranges::any_of(bar.buttons, [record](const Button& button) { return &button.record == record; }))
            return &bar;
    }
    return nullptr;
}

WindowToolbars::Button* WindowToolbars::Find(const KZ_ToolbarButton* record)
{
    Bar* bar = BarOf(record);
    if (!bar)
        return nullptr;
    // BarOf has just found the record in this bar, so the search cannot come to the end.
    return &*std::ranges::find_if(bar->buttons, [record](const Button& button) { return &button.record == record; });
}

void WindowToolbars::RemoveButton(const KZ_ToolbarButton* record)
{
    if (Bar* bar = BarOf(record))
        bar->buttons.remove_if([record](const Button& button) { return &button.record == record; });
}

// The device context must already have the interface font selected, because the text is measured
// with it. A text 30 pixels wide adds 34 to the look's button width, and a cascade adds the
// arrow's width on top.
SIZE WindowToolbars::ButtonSize(HDC dc, const Button& button) const
{
    const KZ_ToolbarButton& record = button.record;
    if (IsControl(record))
        return {std::max<LONG>(record.controlSize.cx, 1), std::max<LONG>(record.controlSize.cy, 1)};
    SIZE size = m_look.ButtonSize();
    if (const std::wstring text = ShortText(button.text); !text.empty()) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        size.cx += extent.cx + kTextPadding;
    }
    if (record.style & button_style::Cascade)
        size.cx += ToolbarLook::kArrowWidth;
    return size;
}

RECT WindowToolbars::Layout(const RECT& area, bool columns)
{
    m_columns = columns;
    const WindowDC screen(m_window);
    // Paint selects the same font; measuring with another would leave texts cut off or with gaps.
    const SelectedObject font(screen, InterfaceFont());
    RECT used{area.left, area.top, area.left, area.top};
    // Along a toolbar and across the toolbars.
    LONG across = columns ? area.left : area.top;
    for (Bar& bar : m_bars) {
        const std::vector<Button*> shown = Arranged(bar.buttons);
        const SIZE plain = m_look.ButtonSize();
        // A bar is at least one plain button thick, even when it has no visible buttons.
        LONG thickness = columns ? plain.cx : plain.cy;
        for (const Button* button : shown) {
            const SIZE size = ButtonSize(screen, *button);
            thickness = std::max(thickness, columns ? size.cx : size.cy);
        }
        LONG along = (columns ? area.top : area.left) + kRowMargin;
        for (Button* button : shown) {
            KZ_ToolbarButton& record = button->record;
            const SIZE size = ButtonSize(screen, *button);
            // The space counts gaps of 8 pixels before the button: 2 gives 16. The clamp ignores
            // negative values and keeps the product small enough for the sum.
            along += std::clamp(record.space, 0, kMostSpace) * kSpaceWidth;
            record.rect = columns ? RECT{across + kRowMargin, along, across + kRowMargin + size.cx, along + size.cy}
                                  : RECT{along, across + kRowMargin, along + size.cx, across + kRowMargin + size.cy};
            // Buttons touch each other, but a control is followed by a margin of 2 pixels. In rows
            // from 0, 0 a button of 23 by 22 with space 1 gets 10, 2, 33, 24, and the next starts
            // at 33.
            along = (columns ? record.rect.bottom : record.rect.right) + (IsControl(record) ? kRowMargin : 0);
        }
        const LONG end = across + thickness + 2 * kRowMargin;
        if (columns) {
            // The bar reaches to the end of the area, or past it when its buttons need more, while
            // the returned extent counts only what the buttons take.
            bar.rect = {across, area.top, end, std::max(area.bottom, along)};
            used.bottom = std::max(used.bottom, along);
        } else {
            bar.rect = {area.left, across, std::max(area.right, along), end};
            used.right = std::max(used.right, along);
        }
        across = end;
    }
    (columns ? used.right : used.bottom) = across;
    return used;
}

void WindowToolbars::Paint(HDC dc) const
{
    const int saved = SaveDC(dc);
    SelectObject(dc, InterfaceFont());
    SetBkMode(dc, TRANSPARENT);
    for (const Bar& bar : m_bars) {
        // Skips what lies outside the clipping region. Within a bar the background comes first,
        // since it would cover the buttons.
        if (!RectVisible(dc, &bar.rect))
            continue;
        PaintBar(dc, bar);
        for (const Button& button : bar.buttons) {
            const KZ_ToolbarButton& record = button.record;
            // A control draws itself.
            if (record.visible && !IsControl(record) && RectVisible(dc, &record.rect))
                PaintButton(dc, button);
        }
    }
    RestoreDC(dc, saved);
}

void WindowToolbars::PaintBar(HDC dc, const Bar& bar) const
{
    if (m_colors.contemporary && m_colors.gradient)
        m_look.DrawBar(dc, bar.rect, m_columns);
    else
        FillColor(dc, bar.rect, m_colors.background);
    RECT edge = bar.rect;
    // The line is on the side towards the next bar, which depends on the direction of the last
    // Layout.
    DrawEdge(dc, &edge, EDGE_ETCHED, m_columns ? BF_RIGHT : BF_BOTTOM);
}

void WindowToolbars::PaintButton(HDC dc, const Button& button) const
{
    const KZ_ToolbarButton& record = button.record;
    const bool lit = record.state & button_state::Lit;
    const bool pressed = record.state & button_state::Pressed;
    const bool enabled = !(record.state & button_state::Disabled);
    const bool checked = record.state & button_state::Checked;
    // Pressed goes before lit, as a button under a held mouse key can have both bits.
    m_look.DrawFace(dc, record.rect,
                    pressed ? ToolbarLook::Pointer::Pressing
                    : lit   ? ToolbarLook::Pointer::Over
                            : ToolbarLook::Pointer::Away,
                    checked);
    if (lit && !checked && !m_colors.contemporary) {
        RECT frame = record.rect;
        DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    }
    // The picture keeps to the left part, one plain button wide; the text and the arrow share the
    // rest.
    const RECT face{record.rect.left, record.rect.top, record.rect.left + m_look.ButtonSize().cx, record.rect.bottom};
    const RECT picture = m_look.PictureRect(face);
    const bool lifted = m_colors.contemporary && (record.style & button_style::Animated)
                        && (record.state & (button_state::Lit | button_state::Hot));
    // A classic toolbar hatches a disabled button's picture in its own colour.
    const bool hatched = !enabled && !m_colors.contemporary;
    // A missing down picture falls back to the normal one, and without either nothing is drawn.
    // The last argument leaves out hatched buttons, so a disabled picture is not marked twice.
    if (const HICON shown = pressed && record.downPicture ? record.downPicture : record.picture)
        shr_MenuDrawPicture(dc, shown, {picture.left, picture.top}, lifted, !enabled && !hatched);
    if (hatched)
        HatchRect(dc, picture, m_colors.background);

    const COLORREF textColor = enabled ? m_colors.text : GetSysColor(COLOR_GRAYTEXT);
    RECT rest{face.right, record.rect.top, record.rect.right, record.rect.bottom};
    if (record.style & button_style::Cascade) {
        DrawCascadeArrow(dc, {rest.right - ToolbarLook::kArrowWidth, rest.top, rest.right, rest.bottom}, textColor);
        // The arrow's room is taken off first, so that the text cannot run under it.
        rest.right -= ToolbarLook::kArrowWidth;
    }
    if (const std::wstring text = ShortText(button.text); !text.empty()) {
        SetTextColor(dc, textColor);
        DrawTextW(dc, text.c_str(), -1, &rest, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

KZ_ToolbarButton* WindowToolbars::ButtonAt(POINT point)
{
    // Controls and disabled buttons are found as well; the caller has to check the state. The
    // right and bottom edges do not count as inside.
    for (Bar& bar : m_bars) {
        for (Button& button : bar.buttons) {
            if (button.record.visible && PtInRect(&button.record.rect, point))
                return &button.record;
        }
    }
    return nullptr;
}

SIZE vm_ToolbarControlSize(const ControlRecord* control)
{
    constexpr SIZE kUnsized = {24, 24};
    if (!control)
        return kUnsized;
    // A line keeps its end point in width and height, so its size is the distance: x 10 and width
    // 50 give 40. A level line still gets a height of 1.
    const bool line = control->kind == systype::Line;
    return {std::max(line ? std::abs(control->width - control->x) : control->width, 1),
            std::max(line ? std::abs(control->height - control->y) : control->height, 1)};
}

int vm_ToolbarNumberOf(int barIndex)
{
    // Brings any index into 1 to 16: 0 gives 1 and 20 gives 16.
    return std::clamp(barIndex, 1, kToolbarCount);
}

WindowToolbars* vm_WindowToolbarsCreate(HWND window)
{
    return new WindowToolbars(window);
}

void vm_WindowToolbarsDestroy(WindowToolbars* toolbars)
{
    delete toolbars;
}

WindowToolbars* vm_WindowToolbarsOf(HWND window)
{
    return static_cast<WindowToolbars*>(GetPropW(window, kProperty));
}

void vm_WindowToolbarsSetLook(WindowToolbars* toolbars, const KZ_WindowToolbarLook* look)
{
    toolbars->SetLook(*look);
}

void vm_WindowToolbarsSetMenuLook(WindowToolbars* toolbars, const KZ_MenuToolbarLook* look)
{
    const bool contemporary = look->style != 0;
    // The classic look ignores the chosen background and text colours. The gradient is passed on
    // regardless, as PaintBar uses it only together with the contemporary look.
    toolbars->SetLook({contemporary, contemporary ? vm_ColorToRGB(look->background) : kClassicToolbarFace,
                       vm_ColorToRGB(look->highlight),
                       contemporary ? vm_ColorToRGB(look->text) : GetSysColor(COLOR_BTNTEXT), look->gradient});
}

KZ_ToolbarButton* vm_WindowToolbarsAddItem(WindowToolbars* toolbars, ob_this* session, const KZ_ToolbarItem* item)
{
    return toolbars->AddItem(session, *item);
}

void vm_WindowToolbarsFillItem(WindowToolbars* toolbars, ob_this* session, KZ_ToolbarButton* button,
                               const KZ_ToolbarItem* item)
{
    toolbars->FillItem(session, *button, *item);
}

ToolbarId vm_WindowToolbarsAddBar(WindowToolbars* toolbars, WORD number)
{
    return toolbars->AddBar(number);
}

void vm_WindowToolbarsRemoveBar(WindowToolbars* toolbars, ToolbarId toolbar)
{
    toolbars->RemoveBar(toolbar);
}

void vm_WindowToolbarsClear(WindowToolbars* toolbars)
{
    toolbars->Clear();
}

ToolbarId vm_WindowToolbarsBar(WindowToolbars* toolbars, int index)
{
    const WindowToolbars::Bar* bar = toolbars->BarAt(index);
    return bar ? bar->id : 0;
}

BOOL vm_WindowToolbarsBarRect(WindowToolbars* toolbars, ToolbarId toolbar, RECT* rect)
{
    const WindowToolbars::Bar* bar = toolbars->Find(toolbar);
    *rect = bar ? bar->rect : RECT{};
    return bar != nullptr;
}

KZ_ToolbarButton* vm_WindowToolbarsAddButton(WindowToolbars* toolbars, ToolbarId toolbar)
{
    return toolbars->AddButton(toolbar, nullptr, {});
}

KZ_ToolbarButton* vm_WindowToolbarsAddControl(WindowToolbars* toolbars, ToolbarId toolbar, HWND control, SIZE size)
{
    return toolbars->AddButton(toolbar, control, {std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1)});
}

void vm_WindowToolbarsRemoveButton(WindowToolbars* toolbars, KZ_ToolbarButton* button)
{
    toolbars->RemoveButton(button);
}

void vm_WindowToolbarsSetText(WindowToolbars* toolbars, KZ_ToolbarButton* button, const wchar_t* text)
{
    if (WindowToolbars::Button* found = toolbars->Find(button))
        found->text = OrEmpty(text);
}

KZ_ToolbarButton* vm_WindowToolbarsButton(WindowToolbars* toolbars, ToolbarId toolbar, int index)
{
    WindowToolbars::Bar* bar = toolbars->Find(toolbar);
    // The index counts in order of adding and includes hidden buttons, so it is not the position
    // on the screen.
    if (!bar || index < 0 || index >= static_cast<int>(bar->buttons.size()))
        return nullptr;
    return &std::next(bar->buttons.begin(), index)->record;
}

ToolbarId vm_WindowToolbarsBarOf(WindowToolbars* toolbars, const KZ_ToolbarButton* button)
{
    const WindowToolbars::Bar* bar = toolbars->BarOf(button);
    return bar ? bar->id : 0;
}

RECT vm_WindowToolbarsLayout(WindowToolbars* toolbars, const RECT* area)
{
    return toolbars->Layout(*area, false);
}

RECT vm_WindowToolbarsLayoutColumns(WindowToolbars* toolbars, const RECT* area)
{
    return toolbars->Layout(*area, true);
}

void vm_WindowToolbarsPaint(WindowToolbars* toolbars, HDC dc)
{
    toolbars->Paint(dc);
}

KZ_ToolbarButton* vm_WindowToolbarsButtonAt(WindowToolbars* toolbars, POINT point)
{
    return toolbars->ButtonAt(point);
}

} // namespace kz
