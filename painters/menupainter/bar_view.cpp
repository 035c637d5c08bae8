#include "painters/menupainter/bar_view.h"

#include <ranges>

#include "kz/shell/help.h"
#include "painters/designobjects/design_object.h"
#include "painters/menupainter/bar_drawing.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/surface_window.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kScrollLine = 1; // pixels
constexpr int kMenuBarMargin = 2;

// A child window lies over whatever its parent paints, so the open drop-downs are cut out of it.
void CutOut(HWND window, const RECT& place, const std::vector<RECT>& covers)
{
    UniqueRegion visible(CreateRectRgn(0, 0, Width(place), Height(place)));
    bool covered = false;
    for (const RECT& cover : covers) {
        RECT overlap{};
        if (!IntersectRect(&overlap, &cover, &place))
            continue;
        OffsetRect(&overlap, -place.left, -place.top);
        const UniqueRegion hole(CreateRectRgnIndirect(&overlap));
        CombineRgn(visible.get(), visible.get(), hole.get(), RGN_DIFF);
        covered = true;
    }
    // Setting a region repaints, so an unchanged one is left alone.
    const UniqueRegion present(CreateRectRgn(0, 0, 0, 0));
    const bool hasRegion = GetWindowRgn(window, present.get()) != ERROR;
    if (!covered && hasRegion)
        SetWindowRgn(window, nullptr, TRUE);
    else if (covered && !(hasRegion && EqualRgn(present.get(), visible.get())))
        SetWindowRgn(window, visible.release(), TRUE); // the window owns it now
}

// The toolbars begin on the bar's last row, under its frame.
LONG ToolbarTop(const BarLayout& layout)
{
    return layout.levels.front().box.bottom - 1;
}

void MoveChild(HWND window, int dx, int dy)
{
    const RECT place = RectInParent(window);
    SetWindowPos(window, nullptr, place.left + dx, place.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

CKZWS_BarMenuLayoutView::CKZWS_BarMenuLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : CKZWS_MenuLayoutView(services, pane),
      m_deepestOpen(m_document.Current().IsRoot() ? m_document.Root() : m_document.Current().Parent())
{
}

HRESULT CKZWS_BarMenuLayoutView::Create(HWND parent)
{
    return CreateViewWindow(parent, L"CKZWS_BarMenuLayoutView", COLOR_WINDOW);
}

LRESULT CKZWS_BarMenuLayoutView::OnCreate()
{
    m_toolbars.emplace(Window(), m_document);
    return CKZWS_MenuLayoutView::OnCreate();
}

void CKZWS_BarMenuLayoutView::OnDestroy()
{
    m_layout.reset();
    m_toolbars.reset();
    CKZWS_MenuLayoutView::OnDestroy();
}

HRESULT CKZWS_BarMenuLayoutView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case event::MenuItemRemoving:
        if (auto& item = *static_cast<CKZWS_MenuItemInfo*>(data); IsOpen(item))
            m_deepestOpen = item.Parent();
        DropToolbars();
        break;
    case event::ControlsChanged: // it follows every insertion and removal
        DropToolbars();
        DropLayout();
        break;
    case event::MenuItemChanged: OnItemChanged(*static_cast<const MenuItemChange*>(data)); break;
    case event::MenuAppearanceChanged:
        if (m_toolbars)
            m_toolbars->Restyle();
        DropLayout();
        break;
    case event::CurrentMenuItem: ShowCurrent(); break;
    case event::MenuItemsMarked: InvalidateRect(Window(), nullptr, FALSE); break;
    case event::BeforeLayoutChange: DropToolbars(); break;
    }
    return CKZWS_MenuLayoutView::Notify(code, data, answer);
}

// The toolbars are made again when the view is next drawn.
HRESULT CKZWS_BarMenuLayoutView::Refresh()
{
    DropToolbars();
    return S_OK;
}

LRESULT CKZWS_BarMenuLayoutView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const auto answer = KZWS_SurfaceHostMessage(m_document.Surface(), Window(), message, wParam, lParam))
        return *answer;
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        return OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
    case WM_SETFOCUS: Activate(); break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: OnKeyDown(wParam); break;
    case WM_LBUTTONDOWN: OnLButtonDown(PointFrom(lParam)); break;
    case WM_LBUTTONUP: OnLButtonUp(PointFrom(lParam)); break;
    case WM_MOUSEMOVE: OnMouseMove(PointFrom(lParam)); break;
    case WM_CAPTURECHANGED: m_press.reset(); break;
    case WM_RBUTTONDOWN: OnRButtonDown(PointFrom(lParam)); break;
    case WM_PARENTNOTIFY: OnChildClicked(LOWORD(wParam), PointFrom(lParam)); break;
    case WM_CONTEXTMENU: {
        // (-1, -1) comes from the keyboard.
        const POINT point = PointFrom(lParam);
        POINT inClient = point;
        ScreenToClient(Window(), &inClient);
        if ((point.x == -1 && point.y == -1) || HasContextMenuAt(inClient))
            ShowContextMenu(point, menu_res::BarContextMenu);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (ItemAt(PointFrom(lParam), true) == &m_document.Current())
            OpenScript();
        else
            OnLButtonDown(PointFrom(lParam));
        break;
    }
    return CKZWS_MenuLayoutView::WindowProc(message, wParam, lParam);
}

const BarLayout& CKZWS_BarMenuLayoutView::Layout()
{
    if (!m_layout) {
        m_layout.emplace(WindowDC(Window()), m_fonts, *m_deepestOpen);
        if (!std::exchange(m_toolbarsBuilt, true)) {
            m_toolbars->Rebuild();
            m_toolbars->Light(&m_document.Current());
            m_toolbars->SetHot(m_hotItem);
        }
        m_toolbarArea = m_toolbars->Layout(ToolbarTop(*m_layout), m_scroll.x + ClientRect(Window()).right);
    }
    return *m_layout;
}

// The items that the buttons stand for may be going.
void CKZWS_BarMenuLayoutView::DropToolbars()
{
    m_toolbarsBuilt = false;
    DropLayout();
}

// Most properties change a button at most; its picture and its toolbar decide which buttons there are.
void CKZWS_BarMenuLayoutView::OnItemChanged(const MenuItemChange& change)
{
    if (m_toolbars && !m_toolbars->Refill(*change.item, change.property))
        m_toolbarsBuilt = false;
    DropLayout();
}

// The toolbars count once the menu has a width.
SIZE CKZWS_BarMenuLayoutView::Extent()
{
    const SIZE menu = Layout().extent;
    if (menu.cx == 0 || IsRectEmpty(&m_toolbarArea))
        return menu;
    return {std::max(menu.cx, m_toolbarArea.right), std::max(menu.cy, m_toolbarArea.bottom)};
}

// The windows of the controls lie on the toolbars. The bar view makes them: undo puts a control back without one.
void CKZWS_BarMenuLayoutView::PlaceControls()
{
    std::vector<RECT> dropDowns;
    for (const BarLevel& level : Layout().levels | std::views::drop(1))
        dropDowns.push_back(ToClient(level.box));
    for (const BarCell& cell : m_toolbars->Controls()) {
        CDS_Object* control = cell.item->Control();
        if (IsWindowless(*control))
            continue;
        if (!control->ControlWindow())
            control->CreateControl(Window());
        const HWND window = control->ControlWindow();
        const RECT place = ToClient(cell.bounds);
        const RECT present = window ? RectInParent(window) : place;
        if (!EqualRect(&present, &place))
            SetWindowPos(window, HWND_TOP, place.left, place.top, Width(place), Height(place), SWP_NOACTIVATE);
        if (!window)
            continue;
        CutOut(window, place, dropDowns);
        // The control's record has the place too. Its size stays its own: a drop-down list's window is only as high
        // as its edit field.
        if (ControlRecord* record = control->m_pRecord) {
            const RECT shown = RectInParent(window);
            record->x = shown.left;
            record->y = shown.top;
        }
    }
}

void CKZWS_BarMenuLayoutView::DropLayout()
{
    m_layout.reset();
    InvalidateRect(Window(), nullptr, FALSE);
}

void CKZWS_BarMenuLayoutView::Paint()
{
    UpdateScrollRanges();
    PlaceControls();
    const PaintDC screen(Window());
    const RECT client = ClientRect(Window());
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
    const UniqueDC buffer(CreateCompatibleDC(screen));
    const SelectedObject selected(buffer.get(), bitmap.get());
    FillRect(buffer.get(), &client, GetSysColorBrush(COLOR_WINDOW));
    SetWindowOrgEx(buffer.get(), m_scroll.x, m_scroll.y, nullptr);
    // The toolbars reach across the window wherever it is scrolled to. A contemporary menu's colour is behind their
    // top, as it is behind a window's menu bar.
    m_toolbarArea = m_toolbars->Layout(ToolbarTop(Layout()), m_scroll.x + client.right);
    if (Layout().look && m_document.Root()->HasChildren()) {
        const RECT menuBar{0, 0, client.right, GetSystemMetrics(SM_CYMENU) + kMenuBarMargin};
        FillRect(buffer.get(), &menuBar, UniqueBrush(CreateSolidBrush(Layout().look->backColor)).get());
    }
    m_toolbars->Paint(buffer.get());
    // What can be scrolled to, and a window more.
    const SIZE extent = Extent();
    BarDrawing{buffer.get(),
               Layout(),
               m_toolbars->Controls(),
               m_fonts,
               m_glyphs,
               m_document,
               m_hasCurrent ? &m_document.Current() : nullptr,
               m_pictures,
               m_hotItem,
               m_toolbarArea}
        .Draw({extent.cx + client.right, extent.cy + client.bottom});
    BitBlt(screen, 0, 0, client.right, client.bottom, buffer.get(), m_scroll.x, m_scroll.y, SRCCOPY);
}

// A scroll bar shows while the content is larger than the window, and then reaches to the content's extent; it keeps
// the position within its range. Setting a bar draws it again, so one that has its values already is left alone:
// every paint comes here.
void CKZWS_BarMenuLayoutView::UpdateScrollRanges()
{
    const auto update = [this](int bar, LONG extent, LONG page, LONG position) {
        const bool needed = page < extent;
        const SCROLLINFO range{sizeof range,
                               SIF_RANGE | SIF_PAGE | SIF_POS,
                               0,
                               needed ? extent : 0,
                               needed ? static_cast<UINT>(page) : 0,
                               position,
                               0};
        // A bar keeps a page no larger than its range.
        const UINT keptPage = std::min<UINT>(range.nPage, range.nMax - range.nMin + 1);
        SCROLLINFO shown{sizeof shown, SIF_RANGE | SIF_PAGE | SIF_POS};
        if (GetScrollInfo(Window(), bar, &shown) && shown.nMin == range.nMin && shown.nMax == range.nMax
            && shown.nPage == keptPage && shown.nPos == range.nPos)
            return shown.nPos;
        return SetScrollInfo(Window(), bar, &range, TRUE);
    };
    const SIZE extent = Extent();
    m_scroll.y = update(SB_VERT, extent.cy, ClientRect(Window()).bottom, m_scroll.y);
    m_scroll.x = update(SB_HORZ, extent.cx, ClientRect(Window()).right, m_scroll.x);
}

// By a pixel a line, by the window a page; the thumb's position comes with the message.
LRESULT CKZWS_BarMenuLayoutView::OnScroll(int bar, int code, short thumb)
{
    SCROLLINFO state{.cbSize = sizeof state, .fMask = SIF_ALL};
    GetScrollInfo(Window(), bar, &state);
    const SIZE extent = Extent();
    if ((bar == SB_HORZ ? extent.cx : extent.cy) == 0)
        return 0;
    POINT position = m_scroll;
    LONG& along = bar == SB_HORZ ? position.x : position.y;
    switch (code) {
    case SB_LINEUP: along -= kScrollLine; break;
    case SB_LINEDOWN: along += kScrollLine; break;
    case SB_PAGEUP: along -= static_cast<LONG>(state.nPage); break;
    case SB_PAGEDOWN: along += static_cast<LONG>(state.nPage); break;
    case SB_TOP: along = state.nMin; break;
    case SB_BOTTOM: along = state.nMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: along = thumb; break;
    default: return 0;
    }
    const POINT before = m_scroll;
    ScrollTo(position);
    // The text box moves with the item under it.
    if (m_editor.IsOpen())
        MoveChild(m_editor.Window(), before.x - m_scroll.x, before.y - m_scroll.y);
    return 1;
}

void CKZWS_BarMenuLayoutView::ScrollTo(POINT position)
{
    m_scroll = position;
    UpdateScrollRanges();
    InvalidateRect(Window(), nullptr, FALSE);
}

void CKZWS_BarMenuLayoutView::OpenDownTo(CKZWS_MenuItemInfo& item)
{
    if (std::exchange(m_deepestOpen, &item) != &item)
        DropLayout();
}

void CKZWS_BarMenuLayoutView::ShowCurrent()
{
    CKZWS_MenuItemInfo& current = m_document.Current();
    m_hasCurrent = true;
    m_hotItem = &current;
    if (m_toolbars) {
        m_toolbars->Light(&current);
        m_toolbars->SetHot(&current);
    }
    if (current.Parent() && !IsOpen(*current.Parent()))
        OpenDownTo(*current.Parent());
    InvalidateRect(Window(), nullptr, FALSE);
}

RECT CKZWS_BarMenuLayoutView::ToClient(RECT bounds) const
{
    OffsetRect(&bounds, -m_scroll.x, -m_scroll.y);
    return bounds;
}

CKZWS_MenuItemInfo* CKZWS_BarMenuLayoutView::ItemAt(POINT point, bool orControl)
{
    point = {point.x + m_scroll.x, point.y + m_scroll.y};
    if (const BarCell* cell = Layout().CellAt(point))
        return cell->item;
    // A picture button shows its item; only a control is chosen there.
    CKZWS_MenuItemInfo* onToolbar = orControl ? m_toolbars->ItemAt(point) : nullptr;
    return onToolbar && onToolbar->Control() ? onToolbar : nullptr;
}

RECT CKZWS_BarMenuLayoutView::RevealLabel(CKZWS_MenuItemInfo& item)
{
    if (item.IsRoot())
        return {};
    if (item.Control()) {
        Layout();
        const KZ_ToolbarButton* button = m_toolbars->ButtonOf(item);
        return button ? ToClient(button->rect) : RECT{};
    }
    if (!IsOpen(*item.Parent()))
        OpenDownTo(*item.Parent());
    return ToClient(Layout().CellOf(item)->bounds);
}

void CKZWS_BarMenuLayoutView::BeginTextEdit(bool inserted)
{
    m_lastEdited = &m_document.Current();
    // Only a move from here on leaves the text box.
    GetCursorPos(&m_pointer);
    ScreenToClient(Window(), &m_pointer);
    CKZWS_MenuLayoutView::BeginTextEdit(inserted);
}

HFONT CKZWS_BarMenuLayoutView::EditFont() const
{
    return m_fonts.normal.get();
}

HRESULT CKZWS_BarMenuLayoutView::DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                          DWORD* effect)
{
    const HRESULT result = CKZWS_MenuLayoutView::DragOver(kind, data, keys, x, y, allowed, effect);
    POINT point{x, y};
    ScreenToClient(Window(), &point);
    m_dropRefused = kind == kDragMenuItems && *effect == DROPEFFECT_NONE && DropPlaceAt(point);
    return result;
}

// A release where the items may not go ends the drag here too.
HRESULT CKZWS_BarMenuLayoutView::DragLeave(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                           DWORD* effect)
{
    const HRESULT result = CKZWS_MenuLayoutView::DragLeave(kind, data, keys, x, y, allowed, effect);
    if (std::exchange(m_dropRefused, false) && !IsKeyDown(VK_LBUTTON))
        ShowStatus(m_context, micro::Highlighted, text::CannotMove);
    return result;
}

// In a cell's first half the items go behind the item in front of it, or in front of the first item of a level; in
// the right fifth they go inside it, and elsewhere behind it. Nothing goes onto the dragged item or its own items,
// nor in front of the item that follows it.
std::optional<CKZWS_MenuLayoutView::DropPlace> CKZWS_BarMenuLayoutView::DropPlaceAt(POINT point)
{
    CKZWS_MenuItemInfo* hit = ItemAt(point);
    const CKZWS_MenuItemInfo* dragged = &m_document.Current();
    if (!hit || hit == dragged || hit->IsWithin(*dragged))
        return std::nullopt;
    const RECT cell = Layout().CellOf(*hit)->bounds;
    const POINT at{point.x + m_scroll.x, point.y + m_scroll.y};
    bool firstHalf = hit->IsOnBar() ? at.x < (cell.left + cell.right) / 2 : at.y < (cell.top + cell.bottom) / 2;
    const bool lastFifth = at.x >= cell.right - Width(cell) / 5;
    CKZWS_MenuItemInfo* marked = hit;
    if (firstHalf && hit->Previous()) {
        if (hit->Previous() == dragged)
            return std::nullopt;
        marked = hit->Previous();
        firstHalf = false;
    }
    const RECT mark = ToClient(DropMarkAt(*marked, firstHalf, lastFifth));
    if (lastFifth)
        return DropPlace{hit, MenuPosition::FirstChild, mark, marked};
    if (firstHalf)
        return DropPlace{hit, MenuPosition::InFront, mark, marked};
    return DropPlace{marked, MenuPosition::Behind, mark, marked};
}

// A line beside the item on the bar, over or under it in a drop-down, and a short bar at its right end for its first
// child. Lines keep off the current item's cell.
RECT CKZWS_BarMenuLayoutView::DropMarkAt(const CKZWS_MenuItemInfo& item, bool inFront, bool asChild)
{
    const RECT r = Layout().CellOf(item)->bounds;
    const CKZWS_MenuItemInfo* current = &m_document.Current();
    if (item.IsOnBar() && !(IsOpen(item) && item.HasChildren())) {
        if (asChild)
            return {r.left + 6, r.bottom - 1, r.right - 3, r.bottom};
        const LONG x = r.right - (item.Next() == current ? 2 : 0) + (&item == current ? 1 : 0);
        return {x, r.top + 1, x + 1, r.bottom - 1};
    }
    if (!item.Previous() && inFront)
        return {r.left + 3, r.top, r.right - 3, r.top + 1};
    if (asChild)
        return {r.right - 3, r.top + 1, r.right - 1, r.bottom - 1};
    const LONG bottom = r.bottom + (item.Next() && item.Next() != current ? 1 : 0);
    return {r.left + 3, bottom - 1, r.right - 3, bottom};
}

// Nothing goes in front of an inherited item: the ancestor's items keep their order.
bool CKZWS_BarMenuLayoutView::RefusesDrop(const DropPlace& place) const
{
    const CKZWS_MenuItemInfo* next = place.marked->Next();
    return next && next->IsInherited();
}

} // namespace kz
