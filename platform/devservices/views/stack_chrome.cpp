#include "platform/devservices/views/stack_chrome.h"

#include "platform/devservices/flat_look.h"

#include <algorithm>

namespace kz {
namespace {

RECT CutTop(RECT& rest, int height)
{
    RECT part = rest;
    rest.top = part.bottom = std::min(rest.top + height, rest.bottom);
    return part;
}

RECT CutBottom(RECT& rest, int height)
{
    RECT part = rest;
    rest.bottom = part.top = std::max(rest.bottom - height, rest.top);
    return part;
}

// The widest tabs give way first when the strip is too short for them all.
std::vector<RECT> LayOutTabs(const PaneNode& stack, const RECT& strip)
{
    std::vector<int> widths;
    int excess = strip.left - strip.right;
    for (const auto& pane : stack.panes)
        excess += widths.emplace_back(look::TabWidth(pane->TabText()));
    for (; excess > 0; --excess)
        --*std::ranges::max_element(widths);

    std::vector<RECT> tabs;
    long left = strip.left;
    for (const int width : widths) {
        tabs.push_back({left, strip.top, left + width, strip.bottom});
        left += width;
    }
    return tabs;
}

RECT GlyphBounds(const RECT& button)
{
    const int size = look::Scaled(8);
    const long left = (button.left + button.right - size) / 2, top = (button.top + button.bottom - size) / 2;
    return {left, top, left + size, top + size};
}

void PaintCross(HDC dc, const RECT& glyph, COLORREF color)
{
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, color);
    MoveToEx(dc, glyph.left, glyph.top, nullptr);
    LineTo(dc, glyph.right, glyph.bottom);
    MoveToEx(dc, glyph.right - 1, glyph.top, nullptr);
    LineTo(dc, glyph.left - 1, glyph.bottom);
    SelectObject(dc, oldPen);
}

} // namespace

StackChrome::StackChrome(const PaneNode& node) : stack(node), body(node.bounds)
{
    InflateRect(&body, -1, -1);
    body.right = std::max(body.left, body.right);
    body.bottom = std::max(body.top, body.bottom);
    caption = CutTop(body, look::TextHeight() + look::Scaled(7));
    const long buttonWidth = caption.bottom - caption.top;
    closeButton = {caption.right - buttonWidth, caption.top, caption.right, caption.bottom};
    maximizeButton = closeButton;
    OffsetRect(&maximizeButton, -buttonWidth, 0);
    if (stack.panes.size() > 1) {
        tabStrip = stack.TabsBelow() ? CutBottom(body, look::TabHeight()) : CutTop(body, look::TabHeight());
        tabs = LayOutTabs(stack, tabStrip);
    }
}

void StackChrome::Paint(HDC dc, bool maximized) const
{
    const ViewPane& pane = stack.ShownPane();
    const bool active = pane.HasStatus(view_status::HoldsEditCommands);
    const COLORREF ink = GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    look::Frame(dc, stack.bounds, look::LineColor());
    look::Fill(dc, caption, active ? GetSysColor(COLOR_HIGHLIGHT) : look::Blend(COLOR_BTNTEXT, COLOR_BTNFACE, 9));
    look::Text(dc, {caption.left + look::Scaled(6), caption.top, maximizeButton.left, caption.bottom}, pane.Caption(),
               ink);

    RECT box = GlyphBounds(maximizeButton);
    look::Frame(dc, box, ink);
    if (maximized) {
        OffsetRect(&box, 2, -2);
        look::Frame(dc, box, ink);
    }
    if (pane.HasStatus(view_status::Closable))
        PaintCross(dc, GlyphBounds(closeButton), ink);

    for (size_t index = 0; index < tabs.size(); ++index)
        look::Tab(dc, tabs[index], stack.panes[index]->TabText(), index == stack.shown, stack.TabsBelow());
}

} // namespace kz
