#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kz {

// Also names the edges of a pane.
enum class DockSide { Left, Top, Right, Bottom, Floating = 5 };

inline constexpr DockSide kDockedSides[] = {DockSide::Left, DockSide::Top, DockSide::Right, DockSide::Bottom};

// Whether the side's band runs from top to bottom.
constexpr bool IsUpright(DockSide side)
{
    return side == DockSide::Left || side == DockSide::Right;
}

constexpr DockSide Opposite(DockSide side)
{
    return static_cast<DockSide>((static_cast<int>(side) + 2) % 4);
}

LONG& EdgeOf(RECT& rect, DockSide edge);

inline SIZE FullScreenSize()
{
    return {GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
}

struct tagDockEntry {
    int id = 0;
    DockSide side = DockSide::Left;
    bool visible = true;
    // The thickness of the side's band and the pane's length along it, both in percent.
    int size = 0;
    int share = 0;
    RECT floating{};
    // Null until the pane is first shown.
    HWND window = nullptr;

    bool IsShownOn(DockSide other) const { return visible && side == other; }
};

// Where the tool windows are: the table that the profile stores as one line of numbers, and its geometry.
class DockLayout {
public:
    static constexpr size_t kMaxEntries = 16;

    // Skips what makes no sense.
    static DockLayout Parse(std::wstring_view line);
    std::wstring Format() const;

    tagDockEntry* Find(int id);
    tagDockEntry* Find(HWND window);
    int CountShown(DockSide side) const;

    // Null when the table is full.
    tagDockEntry* Add(int id, DockSide side);
    // A hidden pane keeps a share that gives it its old proportion back.
    void SetVisible(tagDockEntry& entry, bool visible);
    void SetSize(DockSide side, int size);
    // Takes the difference from the neighbours before the pane, or after it, leaving each of them the minimum.
    void SetShare(tagDockEntry& entry, int share, int minimum, bool fromEarlier);
    // The share that the pane would have on that side.
    int ShareOn(const tagDockEntry& entry, DockSide side) const;
    // Puts the pane on the neighbour's side, before or after it.
    void MoveBeside(int id, int neighbourId, bool before);
    // Where in the neighbour's band the pane would go: its share there, after the shares of the panes before it.
    RECT SlotBeside(int id, int neighbourId, bool before, RECT band) const;

    // Makes shares add up and sizes fit, and brings floating frames onto a screen of this size.
    void Normalise(SIZE screen);

    struct Placement {
        HWND window;
        RECT rect;
    };
    // The places of the docked panes. Leaves the area that remains.
    std::vector<Placement> Arrange(RECT& area) const;

    bool horizontalDominant = true;
    std::vector<tagDockEntry> entries;

private:
    void NormaliseShares(DockSide side);
    void NormaliseSizes(DockSide first, DockSide second);
    void ArrangeSide(DockSide side, const RECT& bandArea, RECT& remaining, std::vector<Placement>& places) const;
};

} // namespace kz
