/*
 * Stacks rows of varying height in content coordinates and paints those in view. MeasureRows fills
 * m_rowTops, which hit testing, painting, selecting and scrolling all read; subtracting m_scroll
 * turns its values into client coordinates. After the items change, Relayout has to run before a
 * row is looked up or selected. Selecting and scrolling end in ScrollTo, which keeps the position
 * in range, updates the bar and asks for a repaint.
 */
#include "shell/tools/todo/item_view.h"

#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "shell/dialogs/texts.h"
#include "shell/tools/todo/commands.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::todo {
namespace {

// Each with what a display that cannot show it exactly takes instead, in order.
constexpr COLORREF kPapers[] = {RGB(255, 255, 160), RGB(255, 251, 240), RGB(255, 255, 0)};
constexpr COLORREF kSelections[] = {RGB(166, 202, 240), RGB(0, 255, 255)};
constexpr COLORREF kLinkText = RGB(0, 0, 128);
constexpr COLORREF kPlainText = RGB(0, 0, 0);
constexpr COLORREF kRule = RGB(192, 192, 192);
constexpr COLORREF kMarginRule = RGB(128, 0, 0);

constexpr int kTextIndent = 4;
constexpr int kRowPadding = 2;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

template <size_t Count>
COLORREF Shown(HDC dc, const COLORREF (&choices)[Count])
{
    // A colour is exact when the device's nearest match is the colour itself. The last choice is
    // the fallback and is taken even if it is not exact.
    const auto exact = std::ranges::find_if(choices, [dc](COLORREF each) { return GetNearestColor(dc, each) == each; });
    return exact == std::end(choices) ? choices[Count - 1] : *exact;
}

HBRUSH BrushOf(HDC dc, COLORREF color)
{
    // The stock brush takes its colour from the DC, so there is nothing to delete. The next call
    // for the same DC recolours it, so use the result before then.
    SetDCBrushColor(dc, color);
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    FillRect(dc, &rect, BrushOf(dc, color));
}

COLORREF TextColor(const tagToDoItem& item)
{
    return item.link.empty() ? kPlainText : kLinkText;
}

// The system's check-mark picture (OBM_CHECK of its OEM bitmaps): black on white, so that an AND leaves the paper.
constexpr UINT kSystemCheckMark = 32760;

// Centred across the width.
void DrawCheckMark(HDC dc, int left, int top, int width)
{
    const UniqueBitmap mark(LoadBitmapW(nullptr, MAKEINTRESOURCEW(kSystemCheckMark)));
    BITMAP size{};
    if (!mark || !GetObjectW(mark.get(), sizeof size, &size))
        return;
    const UniqueDC memory(CreateCompatibleDC(dc));
    const SelectedObject selected(memory.get(), mark.get());
    // Copying a monochrome bitmap to a colour DC maps its bits to the text and background colours.
    // They must be black and white for the AND to work, and are put back afterwards.
    const COLORREF text = SetTextColor(dc, kPlainText);
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, left + (width - size.bmWidth) / 2, top, size.bmWidth, size.bmHeight, memory.get(), 0, 0, SRCAND);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

} // namespace

ItemView::ItemView(tagThis* context) : m_context(context)
{
    LOGFONTW font{};
    GetObjectW(KZ_UtilGetProfFont(context), sizeof font, &font);
    m_font.reset(CreateFontIndirectW(&font));
    // The same font with a line through it, for checked items. Rows are measured with the plain
    // font alone, so the two must not differ in size.
    font.lfStrikeOut = TRUE;
    m_struckFont.reset(CreateFontIndirectW(&font));
}

LRESULT ItemView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        const PaintDC dc(m_window);
        Paint(dc, dc.Area());
        return 0;
    }
    // Claims the erasing as done, since Paint fills the whole area itself; this avoids flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFOCUS:
    // The focus rectangle is drawn only while the window has the focus.
    case WM_KILLFOCUS: return InvalidateRect(m_window, nullptr, FALSE);
    case WM_SIZE: Relayout(); return 0;
    case WM_VSCROLL: OnScroll(LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: OnScroll(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN); return 0;
    default: return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

tagToDoItem* ItemView::Selected()
{
    // The pointer leads into the vector, so it is good only until items are added or removed.
    return m_items.selection >= 0 && m_items.selection < Count() ? &m_items.all[m_items.selection] : nullptr;
}

std::wstring ItemView::DisplayText(const tagToDoItem& item) const
{
    if (!m_showsOwners)
        return item.text;
    return item.target ? Format(L"%s (%s)", item.text, NameOf(item.target.Get()))
                       : item.text + L' ' + LoadText(text::CurrentWorkspace);
}

void ItemView::Relayout()
{
    // Showing or hiding the scroll bar resizes the window.
    if (m_measuring)
        return;
    const ScopedValue measuring(m_measuring, true);
    CloseEditor();
    const int width = ClientRect(m_window).right;
    MeasureRows();
    // If measuring brought up a scroll bar, say narrowing 300 to 283, the text wraps differently
    // and needs a second pass. The WM_SIZE sent meanwhile returns early through m_measuring.
    if (ClientRect(m_window).right != width)
        MeasureRows();
}

void ItemView::MeasureRows()
{
    const WindowDC dc(m_window);
    const SelectedObject font(dc, Font());
    const int right = ClientRect(m_window).right - kTextIndent;
    m_rowTops.assign(1, 0);
    for (const tagToDoItem& item : m_items.all) {
        const std::wstring text = DisplayText(item);
        RECT rect{kMargin + kTextIndent, 0, right, 0};
        // An empty item is measured as one letter, so its row still has the height of a line.
        DrawTextW(dc, text.empty() ? L"X" : text.c_str(), -1, &rect, kTextFormat | DT_CALCRECT);
        // Text 16 high makes a row of 16 + 2 * 2 + 1 = 21, the last pixel being the rule. Two such
        // items give the tops 0, 21 and 42, one entry more than there are items.
        m_rowTops.push_back(m_rowTops.back() + rect.bottom + 2 * kRowPadding + 1);
    }
    // The content may have shrunk, so the old position is clamped again.
    ScrollTo(m_scroll);
}

void ItemView::Paint(HDC dc, const RECT& area) const
{
    Fill(dc, area, Shown(dc, kPapers));
    SetBkMode(dc, TRANSPARENT);
    // Starts at the row under the top of the area and stops at the first one below it. If the area
    // lies under the last item, ItemAt gives -1 and nothing is drawn.
    for (int index = ItemAt({0, area.top}); index >= 0 && index < Count() && RowRect(index).top < area.bottom; ++index)
        PaintItem(dc, index);
    // Drawn after the rows, so that the selection's fill does not cover the two lines.
    for (const int x : {kMargin - 2, kMargin})
        Fill(dc, {x, area.top, x + 1, area.bottom}, kMarginRule);
}

void ItemView::PaintItem(HDC dc, int index) const
{
    const tagToDoItem& item = m_items.all[index];
    const RECT row = RowRect(index);
    if (index == m_items.selection)
        Fill(dc, row, Shown(dc, kSelections));
    if (item.checked)
        DrawCheckMark(dc, 0, row.top + kRowPadding, kMargin - 2);

    const SelectedObject font(dc, item.checked ? m_struckFont.get() : Font());
    RECT text{kMargin + kTextIndent, row.top + kRowPadding, row.right - kTextIndent, row.bottom};
    SetTextColor(dc, TextColor(item));
    DrawTextW(dc, DisplayText(item).c_str(), -1, &text, kTextFormat);
    // RowRect leaves out the row's last pixel, which is where this rule goes.
    Fill(dc, {row.left, row.bottom, row.right, row.bottom + 1}, kRule);
    if (index == m_items.selection && GetFocus() == m_window)
        DrawFocusRect(dc, &row);
}

HBRUSH ItemView::UseSelectionColors(HDC dc)
{
    SetTextColor(dc, Selected() ? TextColor(*Selected()) : kPlainText);
    const COLORREF selection = Shown(dc, kSelections);
    SetBkColor(dc, selection);
    return BrushOf(dc, selection);
}

int ItemView::ItemAt(POINT point) const
{
    // Finds the first top beyond the point and steps back one row. With tops 0, 21 and 42, content
    // position 21 gives row 1, and 42 gives -1. A position before the first row gives -1 too.
    const auto next = std::ranges::upper_bound(m_rowTops, point.y + m_scroll);
    return next == m_rowTops.end() ? -1 : static_cast<int>(next - m_rowTops.begin()) - 1;
}

RECT ItemView::RowRect(int index) const
{
    // Reads the next top as well, so the index must be that of an existing item.
    return {0, m_rowTops[index] - m_scroll, ClientRect(m_window).right, m_rowTops[index + 1] - m_scroll - 1};
}

void ItemView::Select(int index)
{
    m_items.selection = Count() > 0 ? std::clamp(index, 0, Count() - 1) : -1;
    if (!Selected())
        return ScrollTo(0);
    // The smallest scroll position that shows the row's bottom. For a row from 210 to 231 in a
    // view of 100 it is 131: from 0 the list scrolls to 131, from 250 back to 210. A row taller
    // than the view shows its top, as the minimum is taken last.
    const int lowest = m_rowTops[m_items.selection + 1] - ViewHeight();
    ScrollTo(std::min(std::max(m_scroll, lowest), m_rowTops[m_items.selection]));
}

void ItemView::PageUp()
{
    // Goes to the topmost visible row, or at least one up, and then puts that row at the bottom of
    // the view.
    Select(std::min(ItemAt({0, 0}), m_items.selection - 1));
    if (Selected())
        ScrollTo(m_rowTops[m_items.selection + 1] - ViewHeight());
}

void ItemView::PageDown()
{
    const int atBottom = ItemAt({0, ViewHeight() - 1});
    // -1 means that the list ends above the bottom of the view, so the last item is chosen.
    // Otherwise the selection moves down at least one row, which then goes to the top.
    Select(atBottom < 0 ? Count() - 1 : std::max(atBottom, m_items.selection + 1));
    if (Selected())
        ScrollTo(m_rowTops[m_items.selection]);
}

void ItemView::OnScroll(int request)
{
    CloseEditor();
    // The scroll message carries just 16 bits of the thumb's position; the tracking position read
    // here has all 32.
    SCROLLINFO bar{sizeof bar, SIF_TRACKPOS};
    GetScrollInfo(m_window, SB_VERT, &bar);
    const int line = ViewHeight() / 10;
    switch (request) {
    case SB_LINEUP: return ScrollTo(m_scroll - line);
    case SB_LINEDOWN: return ScrollTo(m_scroll + line);
    // Nine tenths of the view, so a page keeps some context: a view of 400 moves by 360.
    case SB_PAGEUP: return ScrollTo(m_scroll - 9 * line);
    case SB_PAGEDOWN: return ScrollTo(m_scroll + 9 * line);
    case SB_TOP: return ScrollTo(0);
    case SB_BOTTOM: return ScrollTo(INT_MAX);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return ScrollTo(bar.nTrackPos);
    }
}

void ItemView::ScrollTo(int position)
{
    // A quarter of the view stays free below the last row. Rows of 500 in a view of 400 make 600,
    // so the furthest position is 200.
    const int content = m_rowTops.back() + ViewHeight() / 4;
    // The inner max matters when everything fits: clamp needs an upper bound that is not below the
    // lower one.
    m_scroll = std::clamp(position, 0, std::max(content - ViewHeight(), 0));
    const SCROLLINFO bar{sizeof bar,  SIF_RANGE | SIF_PAGE | SIF_POS,  0,
                         content - 1, static_cast<UINT>(ViewHeight()), m_scroll};
    SetScrollInfo(m_window, SB_VERT, &bar, TRUE);
    InvalidateRect(m_window, nullptr, FALSE);
}

int ItemView::ViewHeight() const
{
    return ClientRect(m_window).bottom;
}

} // namespace kz::todo
