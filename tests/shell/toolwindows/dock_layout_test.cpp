/*
 * Checks the dock's layout arithmetic without opening a window, and the decoding of character
 * references in dropped text. A stored line goes through Parse and then Normalise against a fixed
 * 1200 by 600 screen, and the tests compare the result as text, as one column of the table or as
 * rectangles. The line starts with the dominance flag, followed by nine numbers per pane: id,
 * side, shown, size, share and a rectangle. After a pane is hidden or moved to another band,
 * Normalise has to run again before shares or sizes are compared.
 */
#include "shell/toolwindows/dock_layout.h"
#include "shell/toolwindows/dropped_data.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

constexpr SIZE kScreen{1200, 600};

DockLayout Normalised(const wchar_t* line)
{
    DockLayout layout = DockLayout::Parse(line);
    layout.Normalise(kScreen);
    return layout;
}

std::vector<int> Column(const DockLayout& layout, int tagDockEntry::*field)
{
    std::vector<int> values;
    for (const tagDockEntry& entry : layout.entries)
        values.push_back(entry.*field);
    return values;
}

TEST(DockLayout, MakesSenseOfWhatIsStored)
{
    // Shares of 0 and 0 become 50 and 50, and the rectangle 5 5 15 15 grows to 200 by 100. Sides 0
    // and 2 asking for 60 each are cut to 35, and a rectangle left of the screen moves to 0 with
    // its 100 by 50 kept. An entry with side 4 is dropped, as is the unfinished one at the end of
    // the line.
    const std::pair<const wchar_t*, const wchar_t*> kCases[] = {
        {L"1 1 0 1 25 0 0 0 0 0 2 0 1 25 0 5 5 15 15", L"1 1 0 1 25 50 0 0 200 100 2 0 1 25 50 5 5 205 105"},
        {L"0 1 0 1 60 7 9 9 99 99 2 2 1 60 -1 -500 0 -400 50", L"0 1 0 1 35 100 9 9 99 99 2 2 1 35 100 0 0 100 50"},
        {L"1 1 4 1 25 50 0 0 0 0 2 5 0 25 50 9 9 99 99 3 0 1", L"1 2 5 0 25 50 9 9 99 99"},
        {L"garbage", L"1"},
    };
    for (const auto& [stored, expected] : kCases)
        EXPECT_EQ(Normalised(stored).Format(), expected);

    // Two shares of 2000000000 already exceed a 32-bit int, so their sum needs care. The twenty
    // ids test the cap on entries.
    std::wstring many = L"1";
    for (int id = 1; id <= 20; ++id)
        many += L" " + std::to_wstring(id) + L" 0 1 25 2000000000 0 0 0 0";
    EXPECT_EQ(Normalised(many.c_str()).entries.size(), DockLayout::kMaxEntries);
}

TEST(DockLayout, AHiddenPaneGetsItsShareBack)
{
    DockLayout layout = Normalised(L"1 1 0 1 25 68 0 0 0 0 2 0 1 25 32 0 0 0 0");
    layout.SetVisible(*layout.Find(2), false);
    layout.Normalise(kScreen);
    // With 68 now counted as 100, the hidden 32 is scaled along to 47 (32 * 100 / 68), so showing
    // it again divides 147 back into 68 and 32.
    EXPECT_EQ(Column(layout, &tagDockEntry::share), (std::vector{100, 47}));
    layout.SetVisible(*layout.Find(2), true);
    layout.Normalise(kScreen);
    EXPECT_EQ(Column(layout, &tagDockEntry::share), (std::vector{68, 32}));
}

TEST(DockLayout, PanesMoveAndGrowWithinTheirBand)
{
    const DockLayout three =
        Normalised(L"1 1 0 1 25 20 0 0 0 0 9 3 1 25 100 0 0 0 0 2 0 1 25 30 0 0 0 0 3 0 1 25 50 0 0 0 0");
    // A pane lands just before or after the one it is dropped on, whichever way it moves in the table.
    const std::tuple<int, int, bool, std::vector<int>> kMoves[] = {
        {3, 1, true, {3, 9, 1, 2}}, {3, 1, false, {1, 9, 3, 2}}, {1, 3, true, {2, 9, 1, 3}},
        {1, 2, true, {1, 9, 2, 3}}, {9, 3, false, {1, 2, 3, 9}},
    };
    for (const auto& [moved, neighbour, before, order] : kMoves) {
        // Pane 9 sits on another side, so moves among 1, 2 and 3 trade the first, third and fourth
        // places and leave 9 second.
        DockLayout layout = three;
        layout.MoveBeside(moved, neighbour, before);
        EXPECT_EQ(Column(layout, &tagDockEntry::id), order);
    }

    DockLayout layout = three;
    // Of the 99 asked for, pane 3 gets 90, because panes 1 and 2 keep 5 each.
    layout.SetShare(*layout.Find(3), 99, 5, true);
    EXPECT_EQ(Column(layout, &tagDockEntry::share), (std::vector{5, 100, 5, 90}));
}

TEST(DockLayout, APaneDroppedBesideAnotherIsOutlinedAtItsShareThere)
{
    const DockLayout layout =
        Normalised(L"1 1 0 1 25 20 0 0 0 0 9 3 1 25 100 0 0 0 0 2 0 1 25 30 0 0 0 0 3 0 1 25 50 0 0 0 0");
    // The bottom pane's 100 percent of one pane is 33 of three; the others are placed after the shares before them.
    const std::tuple<int, int, bool, LONG, LONG> kDrops[] = {
        {3, 1, true, 0, 500},
        {3, 2, false, 500, 1000},
        {9, 2, true, 200, 530},
        {1, 3, true, 300, 500},
    };
    for (const auto& [moved, neighbour, before, top, bottom] : kDrops) {
        // One percent is 10 pixels here: pane 1 dropped before 3 starts after pane 2's 30 percent
        // and keeps its own 20, so it runs from 300 to 500.
        const RECT slot = layout.SlotBeside(moved, neighbour, before, {0, 0, 250, 1000});
        EXPECT_EQ(std::tuple(slot.left, slot.top, slot.right, slot.bottom), std::tuple(0, top, 250, bottom))
            << moved << " beside " << neighbour;
    }
}

TEST(DockLayout, TheDominantBandsSpanTheWholeArea)
{
    DockLayout layout = Normalised(L"1 1 0 1 25 100 0 0 0 0 2 3 1 1 100 0 0 0 0");
    for (tagDockEntry& entry : layout.entries)
        entry.window = reinterpret_cast<HWND>(INT_PTR{entry.id});
    // The band placed first takes the full width: at index 0 the bottom pane starts at x 0, at
    // index 1 it starts at 250, beside the left band.
    for (const bool horizontal : {true, false}) {
        layout.horizontalDominant = horizontal;
        // Arrange cuts the area down to what the panes leave, so each round needs a fresh one.
        RECT area{0, 0, 1000, 500};
        const RECT bottom = layout.Arrange(area).at(horizontal ? 0 : 1).rect;
        EXPECT_EQ(std::tuple(bottom.left, bottom.top), std::tuple(horizontal ? 0 : 250, 480));
        EXPECT_EQ(std::tuple(area.left, area.bottom), std::tuple(250, 480));
    }
}

TEST(DockLayout, EachPaneIsItsShareOfTheBandLong)
{
    // Rounding leaves the end pixels over unless the last pane ends within one of the band's end.
    const std::tuple<LONG, std::vector<std::pair<LONG, LONG>>> kCases[] = {
        {299, {{0, 98}, {98, 196}, {196, 297}}},
        {101, {{0, 33}, {33, 66}, {66, 101}}},
    };
    // At 299 the shares round down to 98, 98 and 101 and end at 297, so two pixels stay empty. At
    // 101 they give 33, 33 and 34 and end at 100, so the last pane is stretched to 101.
    for (const auto& [height, spans] : kCases) {
        DockLayout layout = Normalised(L"1 1 0 1 25 33 0 0 0 0 2 0 1 25 33 0 0 0 0 3 0 1 25 34 0 0 0 0");
        for (tagDockEntry& entry : layout.entries)
            entry.window = reinterpret_cast<HWND>(INT_PTR{entry.id});
        RECT area{0, 0, 1000, height};
        std::vector<std::pair<LONG, LONG>> placed;
        for (const auto& place : layout.Arrange(area))
            placed.emplace_back(place.rect.top, place.rect.bottom);
        EXPECT_EQ(placed, spans) << height;
    }
}

TEST(DockLayout, APaneMovedIntoAnotherBandKeepsItsOwnSize)
{
    DockLayout layout = Normalised(L"1 1 0 1 30 100 0 0 0 0 2 3 1 20 100 0 0 0 0");
    // Pane 1 lands behind pane 2 in the table, and still its size of 30 replaces the band's 20.
    layout.MoveBeside(1, 2, false);
    layout.Normalise(kScreen);
    EXPECT_EQ(Column(layout, &tagDockEntry::id), (std::vector{2, 1}));
    EXPECT_EQ(Column(layout, &tagDockEntry::size), (std::vector{30, 30}));
}

TEST(DroppedText, DecodesOnlyReferencesFrom160On)
{
    // 159 is just below the limit, 123456 does not fit one UTF-16 unit and the last reference
    // lacks its semicolon, so these stay as typed.
    EXPECT_EQ(DecodeCharacterReferences(L"&#169; &#65; &#159; &#8364;&#123456; &#169"),
              L"© &#65; &#159; €&#123456; &#169");
}

} // namespace
} // namespace kz
