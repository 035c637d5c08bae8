#pragma once

#include "platform/devservices/views/pane_tree.h"

namespace kz {

// What surrounds the views of a stack: the caption with its buttons and, for several panes, the tabs.
struct StackChrome {
    explicit StackChrome(const PaneNode& stack);

    void Paint(HDC dc, bool maximized) const;

    const PaneNode& stack;
    RECT caption{};
    RECT maximizeButton{};
    RECT closeButton{};
    RECT body{};
    RECT tabStrip{};
    std::vector<RECT> tabs;
};

} // namespace kz
