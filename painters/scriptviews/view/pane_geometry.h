#pragma once

#include <windows.h>

// Where the parts of a script view and its popup list go. Nothing here touches a window.
namespace kz {

constexpr int kPaneButtonSize = 20;
constexpr int kSplitterHeight = 4;

struct PaneShare {
    bool shown = false;
    int percent = 33;
};

// The rectangles of a hidden pane and of its splitter are empty.
struct PaneGeometry {
    RECT prototypeButton{};
    RECT errorButton{};
    RECT prototype{};
    RECT prototypeSplitter{};
    RECT editor{};
    RECT errorSplitter{};
};

// Shares that add up to more than the whole both become one half.
PaneGeometry ArrangePanes(const RECT& client, int barHeight, PaneShare& prototype, PaneShare& errors);

int ClampSplitterPosition(const RECT& client, int barHeight, int y);

// The share, in percent, of a pane that is `height` pixels high.
int ShareOfHeight(const RECT& client, int barHeight, int height);

struct PopupMetrics {
    int rows = 0;
    int rowHeight = 1;
    int width = 0;
    int frameHeight = 0;        // borders and the horizontal scroll bar
    bool followsTyping = false; // the completion list, as against a list of names to paste
};

// Below the caret's line when the rows fit there. Otherwise the completion list opens above it when they fit there or
// there is more room, shortened to what fits; a paste list stays below while three rows fit, else opens above while
// three fit there, else shows three rows below.
RECT PlacePopupList(const PopupMetrics& list, POINT caret, int lineHeight, const RECT& screen);

} // namespace kz
