/*
 * Works out the rectangles of a script view's panes, turns splitter positions and pane heights
 * into allowed values and shares, and places popup lists on the screen. It is plain arithmetic and
 * keeps no state, but arranging the panes can correct the caller's shares.
 */
#include "painters/scriptviews/view/pane_geometry.h"

#include <algorithm>

namespace kz {
namespace {

constexpr int kDragMargin = 3;
constexpr int kMaxPopupRows = 10;
constexpr int kMinPopupRows = 3;

} // namespace

PaneGeometry ArrangePanes(const RECT& client, int barHeight, PaneShare& prototype, PaneShare& errors)
{
    // Shares of 60 and 50 both become 50, and the caller keeps the new values. A hidden pane's
    // share does not count.
    if (prototype.shown && errors.shown && prototype.percent + errors.percent > 100)
        prototype.percent = errors.percent = 50;

    PaneGeometry panes;
    const LONG split = client.right - kPaneButtonSize;
    panes.prototypeButton = {split - kPaneButtonSize, client.top, split, client.top + kPaneButtonSize};
    panes.errorButton = {split, client.top, client.right, client.top + kPaneButtonSize};
    panes.editor = {client.left, client.top + barHeight, client.right, client.bottom};

    const LONG space = panes.editor.bottom - panes.editor.top;
    if (prototype.shown) {
        // The bar's height comes off the share. For a client from 0 to 420, a bar of 20 and 33
        // percent, space is 400 and the pane runs from 20 to 132.
        const LONG bottom = panes.editor.top + std::max<LONG>(space * prototype.percent / 100 - barHeight, 0);
        panes.prototype = {client.left, panes.editor.top, client.right, bottom};
        panes.prototypeSplitter = {client.left, bottom, client.right, bottom + kSplitterHeight};
        panes.editor.top = panes.prototypeSplitter.bottom;
    }
    if (errors.shown) {
        const LONG top = client.bottom - space * errors.percent / 100;
        panes.errorSplitter = {client.left, top - kSplitterHeight, client.right, top};
        // When the panes leave no room, the editor becomes empty instead of ending above its top.
        panes.editor.bottom = std::max(panes.errorSplitter.top, panes.editor.top);
    }
    return panes;
}

int ClampSplitterPosition(const RECT& client, int barHeight, int y)
{
    // The lower limit is applied last, so it wins in a window too small for both.
    return std::max(barHeight, std::min<int>(y, client.bottom - kDragMargin));
}

int ShareOfHeight(const RECT& client, int barHeight, int height)
{
    const int space = client.bottom - client.top - barHeight;
    if (space <= 0 || height <= 0)
        return 0;
    // As a hundred over the number of times the height goes into the space, in single precision, cut towards zero.
    const float times = static_cast<float>(space) / static_cast<float>(height);
    // A height of 150 in a space of 400 gives 37. A height above the space would give more than
    // 100, hence the limit.
    return std::clamp(static_cast<int>(100.0f / times), 0, 100);
}

RECT PlacePopupList(const PopupMetrics& list, POINT caret, int lineHeight, const RECT& screen)
{
    const int wanted = std::min(list.rows, kMaxPopupRows);
    const int below = std::max<int>(0, (screen.bottom - caret.y - lineHeight - list.frameHeight) / list.rowHeight);
    // On a screen from 0 to 1000 with the caret at 900, lines and rows of 16 and a frame of 2, 5
    // rows fit below and 56 above. For ten wanted rows the completion list opens upwards with 10,
    // and a paste list stays below with 5.
    const int above = std::max<int>(0, (caret.y - screen.top - list.frameHeight) / list.rowHeight);
    bool opensUp = false;
    int rows = wanted;
    if (below >= wanted) {
    } else if (list.followsTyping) {
        // The completion list takes the side with more room.
        opensUp = above >= wanted || above > below;
        rows = std::max(1, std::min(wanted, opensUp ? above : below));
    } else if (below >= kMinPopupRows) {
        rows = below;
    } else {
        // A paste list keeps a few rows below the line when it fits neither way.
        opensUp = above >= kMinPopupRows;
        rows = opensUp ? std::min(wanted, above) : std::min(wanted, kMinPopupRows);
    }

    const int height = rows * list.rowHeight + list.frameHeight;
    const LONG top = opensUp ? caret.y - height : caret.y + lineHeight;
    // The left edge wins when the list is wider than the screen.
    const LONG left = std::max(screen.left, std::min(caret.x, screen.right - list.width));
    return {left, top, left + list.width, top + height};
}

} // namespace kz
