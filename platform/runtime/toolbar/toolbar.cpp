#include "platform/runtime/toolbar/toolbar.h"

#include "platform/runtime/toolbar/floating_frame.h"
#include "platform/runtime/toolbar/toolbar_drag.h"
#include "platform/runtime/toolbar/toolbar_manager.h"
#include "platform/runtime/toolbar/toolbar_menu.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kClassName[] = L"KZTOOLBAR170";
constexpr int kMargin = 1;
constexpr int kControlGap = 2;
constexpr int kEditHeight = 21;

using Kind = ToolbarItem::Kind;

} // namespace

Toolbar::Toolbar(fn_toolthis& manager, ToolbarId id, const KZ_ToolbarInfo& info, HWND parent)
    : m_manager(manager), m_id(id), m_title(OrEmpty(info.title)), m_info(info)
{
    m_autoDelete = false;
    m_info.title = m_title.c_str();
    RegisterClass(kClassName, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ThisModule(), nullptr,
                  LoadCursorW(nullptr, IDC_ARROW), -1);
    Create(kClassName, m_info.title, WS_CHILD, 0, 0, 0, 0, 0, parent, id, ThisModule());
}

Toolbar::~Toolbar()
{
    m_manager.HideTip();
    if (m_window)
        DestroyWindow(m_window);
}

void Toolbar::Add(ToolbarItem item)
{
    // Lists from which commands were dropped may have gaps with nothing between them.
    const bool followsGap = m_items.empty() || m_items.back().kind == Kind::Separator;
    if (item.kind != Kind::Separator || !followsGap)
        m_items.push_back(std::move(item));
}

void Toolbar::AddControl(const KZ_ToolbarControlRow& row, const wchar_t* text)
{
    const bool isEdit = EqualsNoCase(row.className, WC_EDITW);
    const HWND control = CreateWindowExW(isEdit ? WS_EX_CLIENTEDGE : 0, row.className, L"",
                                         (row.style | WS_CHILD) & ~(WS_VISIBLE | WS_BORDER), 0, 0, row.width,
                                         isEdit ? kEditHeight : row.height, m_window,
                                         FromParam<HMENU__>(UINT_PTR{row.command}), ThisModule(), nullptr);
    if (!control)
        return;
    SendMessageW(control, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
    // A control takes the pointer from the toolbar; it passes it on, so that it shows its tip and micro-help as a
    // button does. A combo box's edit field is a window of its own.
    SetWindowSubclass(control, ControlPointerProc, 0, AsParam(this));
    for (HWND part = GetWindow(control, GW_CHILD); part; part = GetWindow(part, GW_HWNDNEXT))
        SetWindowSubclass(part, ControlPointerProc, 0, AsParam(this));
    Add({.kind = Kind::Control, .command = row.command, .text = OrEmpty(text), .control = control});
}

void Toolbar::Clear()
{
    SetHot(kNone);
    m_pressed = kNone;
    for (const ToolbarItem& item : std::exchange(m_items, {})) {
        if (item.control)
            DestroyWindow(item.control);
    }
    InvalidateRect(m_window, nullptr, FALSE);
}

void Toolbar::Update(const ToolbarItem& item)
{
    if (item.control)
        EnableWindow(item.control, item.IsEnabled());
    else
        InvalidateRect(m_window, &item.rect, FALSE);
}

void Toolbar::Press(const ToolbarItem& item)
{
    if (item.kind == Kind::Color)
        m_manager.SendColor(item.command, item.color);
    else
        m_manager.SendCommand(item.action);
}

SIZE Toolbar::ItemSize(const ToolbarItem& item) const
{
    SIZE size = m_manager.Look().ButtonSize();
    if (!item.available)
        size = {};
    else if (item.kind == Kind::Separator)
        (IsVertical() ? size.cy : size.cx) = ToolbarLook::kSeparatorWidth;
    else if (item.DropsDown())
        size.cx += ToolbarLook::kArrowWidth;
    else if (item.control) // There is no room for one in a column.
        size = IsVertical() ? SIZE{} : SIZE{Width(ScreenRect(item.control)) + 2 * kControlGap, size.cy};
    return size;
}

SIZE Toolbar::Arrange(ToolbarDock dock, int maxLength)
{
    m_arrangedFor = dock;
    const bool vertical = IsVertical();
    const int start = dock == ToolbarDock::Floating ? kMargin : ToolbarLook::kGripWidth;
    const SIZE button = m_manager.Look().ButtonSize();
    int lineThickness = vertical ? button.cx : button.cy;
    int along = start;
    int across = kMargin;
    int length = start;
    for (ToolbarItem& item : m_items) {
        const SIZE size = ItemSize(item);
        const int itemLength = vertical ? size.cy : size.cx;
        if (along > start && along + itemLength + kMargin > maxLength) {
            along = start;
            across += lineThickness;
        }
        const POINT at = vertical ? POINT{across, along} : POINT{along, across};
        const RECT rect = {at.x, at.y, at.x + size.cx, at.y + size.cy};
        if (!EqualRect(&rect, &item.rect)) {
            item.rect = rect;
            InvalidateRect(m_window, nullptr, FALSE);
            if (item.control) {
                const int top = at.y + (size.cy - Height(ScreenRect(item.control))) / 2;
                const bool shown = !vertical && item.available;
                SetWindowPos(item.control, nullptr, at.x + kControlGap, top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
            }
        }
        along += itemLength;
        length = std::max(length, along);
        lineThickness = std::max<int>(lineThickness, vertical ? size.cx : size.cy);
    }
    const SIZE size = {length + kMargin, across + lineThickness + kMargin};
    return vertical ? SIZE{size.cy, size.cx} : size;
}

void Toolbar::ShowDocked(HWND strip, const RECT& rect)
{
    if (GetParent(m_window) != strip)
        SetParent(m_window, strip);
    if (m_floatingFrame)
        m_floatingFrame->Hide();
    SetWindowPos(m_window, nullptr, rect.left, rect.top, Width(rect), Height(rect),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Toolbar::ShowFloating()
{
    if (!m_floatingFrame)
        m_floatingFrame = std::make_unique<FloatingFrame>(m_manager, *this);
    m_floatingFrame->Show();
}

void Toolbar::Hide()
{
    if (GetWindowLongW(m_window, GWL_STYLE) & WS_VISIBLE)
        ShowWindow(m_window, SW_HIDE);
    if (m_floatingFrame)
        m_floatingFrame->Hide();
}

LRESULT Toolbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(PointFrom(lParam)); return 0;
    case WM_MOUSELEAVE:
        if (m_hotWindow == m_window) // Not when the pointer went on to one of the controls.
            SetHot(kNone);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(PointFrom(lParam), message == WM_LBUTTONDBLCLK); return 0;
    case WM_LBUTTONUP: OnButtonUp(PointFrom(lParam)); return 0;
    case WM_CAPTURECHANGED:
        m_pressed = kNone;
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_CONTEXTMENU: ShowToolbarMenu(m_manager, m_id, PointFrom(lParam)); return 0;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return SendMessageW(m_manager.Frame(), message, wParam, lParam);
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

void Toolbar::OnPaint()
{
    const PaintDC screen(m_window);
    const RECT bar = ClientRect(m_window);
    const UniqueBitmap buffer(CreateCompatibleBitmap(screen, bar.right, bar.bottom));
    const UniqueDC memory(CreateCompatibleDC(screen));
    const HDC dc = memory.get();
    const SelectedObject selected(dc, buffer.get());

    const ToolbarLook& look = m_manager.Look();
    look.DrawBar(dc, bar, IsVertical());
    if (m_arrangedFor != ToolbarDock::Floating)
        look.DrawGrip(dc, bar, IsVertical());
    for (int index = 0; const ToolbarItem& item : m_items) {
        using Pointer = ToolbarLook::Pointer;
        const Pointer pointer = index != m_hot ? Pointer::Away : index == m_pressed ? Pointer::Pressing : Pointer::Over;
        ++index;
        if (!RectVisible(screen, &item.rect) || item.control)
            continue;
        if (item.kind == Kind::Separator)
            look.DrawSeparator(dc, item.rect, IsVertical());
        else
            look.DrawButton(dc, item, pointer);
    }
    BitBlt(screen, 0, 0, bar.right, bar.bottom, dc, 0, 0, SRCCOPY);
}

int Toolbar::ButtonAt(POINT point) const
{
    const auto found = std::ranges::find_if(m_items, [point](const ToolbarItem& item) {
        return item.kind != Kind::Separator && PtInRect(&item.rect, point);
    });
    return found == m_items.end() ? kNone : static_cast<int>(found - m_items.begin());
}

void Toolbar::SetHot(int index, HWND over)
{
    if (!over)
        over = m_window;
    if (index == m_hot && over == m_hotWindow)
        return;
    if (m_hot != kNone)
        InvalidateRect(m_window, &m_items[m_hot].rect, FALSE);
    m_hot = index;
    m_hotWindow = over;
    if (index == kNone) {
        m_manager.HideTip();
        m_manager.ShowHelpFor(0);
        return;
    }
    const ToolbarItem& item = m_items[index];
    InvalidateRect(m_window, &item.rect, FALSE);
    // The tip's tool must be the window under the pointer, or the tip takes the pointer as gone.
    m_manager.OfferTip(over, over == m_window ? item.rect : ClientRect(over), item.Tip());
    m_manager.ShowHelpFor(item.action ? item.action : item.command);
    TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, over};
    TrackMouseEvent(&leave);
}

LRESULT CALLBACK Toolbar::ControlPointerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR toolbar)
{
    auto& bar = *FromParam<Toolbar>(toolbar);
    switch (message) {
    case WM_MOUSEMOVE: bar.OnControlPointer(window, PointFrom(lParam)); break;
    case WM_MOUSELEAVE:
        if (bar.m_hotWindow == window)
            bar.SetHot(kNone);
        break;
    case WM_NCDESTROY: RemoveWindowSubclass(window, ControlPointerProc, 0); break;
    default: break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void Toolbar::OnControlPointer(HWND window, POINT point)
{
    POINT onBar = point;
    MapWindowPoints(window, m_window, &onBar, 1);
    SetHot(ButtonAt(onBar), window);
    m_manager.RelayToTip(window, point);
}

void Toolbar::OnMouseMove(POINT point)
{
    const int index = ButtonAt(point);
    SetHot(m_pressed == kNone || index == m_pressed ? index : kNone);
    m_manager.RelayToTip(m_window, point);
}

void Toolbar::OnButtonDown(POINT point, bool doubleClick)
{
    const int index = ButtonAt(point);
    if (index == kNone) {
        if (doubleClick)
            m_manager.ToggleFloating(*this);
        else
            DragToolbar(m_manager, *this);
        return;
    }
    SetHot(index);
    m_manager.HideTip();
    const ToolbarItem& item = m_items[index];
    if (item.DropsDown() && point.x >= item.rect.right - ToolbarLook::kArrowWidth) {
        DropDown(item);
    } else if (item.IsEnabled() && !item.control) {
        SetCapture(m_window);
        m_pressed = index;
        Update(item);
    }
}

void Toolbar::OnButtonUp(POINT point)
{
    const int pressed = m_pressed;
    if (pressed == kNone)
        return;
    ReleaseCapture();
    if (ButtonAt(point) == pressed && m_items[pressed].IsEnabled())
        Press(m_items[pressed]);
}

void Toolbar::DropDown(const ToolbarItem& item)
{
    if (item.ownState & button_state::Disabled)
        return;
    ToolbarDropDown request = {
        {m_window, item.command, static_cast<UINT>(ToolbarNotification::DropDown)}, item.rect, m_arrangedFor};
    MapWindowPoints(m_window, nullptr, reinterpret_cast<POINT*>(&request.button), 2);
    SendMessageW(m_manager.Frame(), WM_NOTIFY, item.command, AsParam(&request));
}

} // namespace kz
