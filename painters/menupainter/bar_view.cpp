#include "painters/menupainter/bar_view.h"

#include "painters/menupainter/bar_drawing.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kScrollLine = 1; // pixels

} // namespace

CKZWS_BarMenuLayoutView::CKZWS_BarMenuLayoutView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : CKZWS_MenuLayoutView(services, pane),
      m_deepestOpen(m_document.Current().IsRoot() ? m_document.Root() : m_document.Current().Parent())
{
}

HRESULT CKZWS_BarMenuLayoutView::Create(HWND parent)
{
    return CreateViewWindow(parent, L"CKZWS_BarMenuLayoutView", -1, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

HRESULT CKZWS_BarMenuLayoutView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case event::MenuItemRemoving:
        if (auto& item = *static_cast<CKZWS_MenuItemInfo*>(data); IsOpen(item))
            m_deepestOpen = item.Parent();
        break;
    case event::ControlsChanged: // it follows every insertion and removal
    case event::MenuItemChanged:
    case event::MenuAppearanceChanged: DropLayout(); break;
    case event::CurrentMenuItem: ShowCurrent(); break;
    case event::MenuItemsMarked: InvalidateRect(Window(), nullptr, FALSE); break;
    }
    return CKZWS_MenuLayoutView::Notify(code, data, answer);
}

LRESULT CKZWS_BarMenuLayoutView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); return 0;
    case WM_SETFOCUS: Activate(); break;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: OnKeyDown(wParam); break;
    case WM_LBUTTONDOWN: OnLButtonDown(PointFrom(lParam)); break;
    case WM_LBUTTONUP: OnLButtonUp(PointFrom(lParam)); break;
    case WM_MOUSEMOVE: OnMouseMove(PointFrom(lParam)); break;
    case WM_CAPTURECHANGED: m_press.reset(); break;
    case WM_RBUTTONDOWN: OnRButtonDown(PointFrom(lParam)); break;
    case WM_CONTEXTMENU: ShowContextMenu(PointFrom(lParam)); return 0;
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
    if (!m_layout)
        m_layout.emplace(WindowDC(Window()), m_fonts, *m_deepestOpen);
    return *m_layout;
}

void CKZWS_BarMenuLayoutView::DropLayout()
{
    m_layout.reset();
    InvalidateRect(Window(), nullptr, FALSE);
}

void CKZWS_BarMenuLayoutView::Paint()
{
    UpdateScrollRanges();
    const PaintDC screen(Window());
    const RECT client = ClientRect(Window());
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
    const UniqueDC buffer(CreateCompatibleDC(screen));
    const SelectedObject selected(buffer.get(), bitmap.get());
    FillRect(buffer.get(), &client, GetSysColorBrush(COLOR_WINDOW));
    SetWindowOrgEx(buffer.get(), m_scroll.x, m_scroll.y, nullptr);
    BarDrawing{buffer.get(), Layout(), m_fonts, m_document, m_pictures, m_hotItem}.Draw(m_scroll.x + client.right);
    BitBlt(screen, 0, 0, client.right, client.bottom, buffer.get(), m_scroll.x, m_scroll.y, SRCCOPY);
}

// The scroll bars keep the position within the range.
void CKZWS_BarMenuLayoutView::UpdateScrollRanges()
{
    const auto update = [this](int bar, LONG extent, LONG page, LONG position) {
        const SCROLLINFO range{sizeof range,
                               SIF_RANGE | SIF_PAGE | SIF_POS,
                               0,
                               std::max<LONG>(extent - 1, 0),
                               static_cast<UINT>(page),
                               position,
                               0};
        return SetScrollInfo(Window(), bar, &range, TRUE);
    };
    const SIZE extent = Layout().extent;
    m_scroll.y = update(SB_VERT, extent.cy, ClientRect(Window()).bottom, m_scroll.y);
    m_scroll.x = update(SB_HORZ, extent.cx, ClientRect(Window()).right, m_scroll.x);
}

void CKZWS_BarMenuLayoutView::OnScroll(int bar, int code)
{
    SCROLLINFO state{.cbSize = sizeof state, .fMask = SIF_ALL};
    GetScrollInfo(Window(), bar, &state);
    POINT position = m_scroll;
    LONG& along = bar == SB_HORZ ? position.x : position.y;
    switch (code) {
    case SB_LINEUP: along -= kScrollLine; break;
    case SB_LINEDOWN: along += kScrollLine; break;
    case SB_PAGEUP: along -= static_cast<LONG>(state.nPage); break;
    case SB_PAGEDOWN: along += static_cast<LONG>(state.nPage); break;
    case SB_TOP: along = 0; break;
    case SB_BOTTOM: along = state.nMax; break;
    case SB_THUMBTRACK: along = state.nTrackPos; break;
    default: return;
    }
    m_editor.End(CKZWS_MenuTextEditor::Ending::Keep);
    ScrollTo(position);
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
    m_hotItem = nullptr;
    if (!IsOpen(current))
        OpenDownTo(*current.Parent());
    InvalidateRect(Window(), nullptr, FALSE);
}

RECT CKZWS_BarMenuLayoutView::ToClient(RECT bounds) const
{
    OffsetRect(&bounds, -m_scroll.x, -m_scroll.y);
    return bounds;
}

CKZWS_MenuItemInfo* CKZWS_BarMenuLayoutView::ItemAt(POINT point, bool orButton)
{
    point = {point.x + m_scroll.x, point.y + m_scroll.y};
    const BarCell* cell = Layout().CellAt(point);
    if (!cell && orButton)
        cell = Layout().ButtonAt(point);
    return cell ? cell->item : nullptr;
}

RECT CKZWS_BarMenuLayoutView::RevealLabel(CKZWS_MenuItemInfo& item)
{
    if (item.IsRoot())
        return {};
    if (!IsOpen(*item.Parent()))
        OpenDownTo(*item.Parent());
    const RECT cell = Layout().CellOf(item)->bounds;
    UpdateScrollRanges();
    const RECT client = ClientRect(Window());
    ScrollTo({std::min(std::max(m_scroll.x, cell.right - client.right), cell.left),
              std::min(std::max(m_scroll.y, cell.bottom - client.bottom), cell.top - 1)});
    return ToClient(cell);
}

void CKZWS_BarMenuLayoutView::BeginTextEdit(bool inserted)
{
    m_lastEdited = &m_document.Current();
    CKZWS_MenuLayoutView::BeginTextEdit(inserted);
}

// In a cell's first half the items go in front, in its second half behind, and in its right fifth inside.
std::optional<CKZWS_MenuLayoutView::DropPlace> CKZWS_BarMenuLayoutView::DropPlaceAt(POINT point)
{
    CKZWS_MenuItemInfo* item = ItemAt(point);
    if (!item)
        return std::nullopt;
    const RECT cell = ToClient(Layout().CellOf(*item)->bounds);
    const auto across = [&](LONG y) { return RECT{cell.left + 3, y - 1, cell.right - 3, y + 1}; };
    const auto down = [&](LONG x) { return RECT{x - 1, cell.top + 1, x + 1, cell.bottom - 1}; };
    const bool onBar = item->IsOnBar();
    if (point.x >= cell.right - Width(cell) / 5)
        return DropPlace{item, MenuPosition::FirstChild, onBar ? across(cell.bottom) : down(cell.right - 2)};
    if (onBar ? point.x < (cell.left + cell.right) / 2 : point.y < (cell.top + cell.bottom) / 2)
        return DropPlace{item, MenuPosition::InFront, onBar ? down(cell.left + 1) : across(cell.top)};
    return DropPlace{item, MenuPosition::Behind, onBar ? down(cell.right) : across(cell.bottom)};
}

} // namespace kz
