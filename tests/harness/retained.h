#pragma once

// What a round of opening and closing something must give back, and the figures that show it.

#include "tests/harness/heap_blocks.h"
#include "tests/harness/ide.h"

#include <functional>
#include <string>

namespace kz::test {

struct Retained {
    long windows = 0, gdiObjects = 0, heapBlocks = 0, sessionBlocks = 0;
    BlocksBySize heapBlocksBySize;
};

// The process's windows, GDI objects and heap blocks, and the blocks of the session heap, once the IDE is at rest.
Retained CountRetained(const HostedIde& ide);

// `left` ends each figure's name, as in "windows left by 50 rounds".
void ReportLeft(const std::string& left, const Retained& before, const Retained& after, int rounds);

// Runs the round three times to warm up, then that many times, and reports what those rounds left.
void ReportRoundsLeft(const HostedIde& ide, const std::string& left, int rounds, const std::function<void()>& round);

} // namespace kz::test
