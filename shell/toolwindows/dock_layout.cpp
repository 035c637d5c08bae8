#include "shell/toolwindows/dock_layout.h"

#include "support/text.h"
#include "support/window.h"

#include <ranges>

namespace kz {
namespace {

constexpr int kWhole = 100;
constexpr int kDefaultSize = 25;
constexpr int kMinBand = 20;
constexpr int kMinFloating = 20;
constexpr size_t kNumbersPerEntry = 9;
// Far beyond any real share or coordinate, and small enough to calculate with.
constexpr int kMaxNumber = 1'000'000;

std::vector<int> LeadingNumbers(std::wstring_view line)
{
    std::vector<int> numbers;
    for (const std::wstring& word : Split(line, L' ')) {
        if (const auto number = ParseInt(word))
            numbers.push_back(std::clamp(*number, -kMaxNumber, kMaxNumber));
        else if (!word.empty())
            break;
    }
    return numbers;
}

bool IsKnownSide(DockSide side)
{
    return side == DockSide::Floating || std::ranges::count(kDockedSides, side);
}

void BringOnScreen(RECT& rect, SIZE screen)
{
    if (std::min(Width(rect), Height(rect)) < kMinFloating || Width(rect) > screen.cx || Height(rect) > screen.cy) {
        rect.right = rect.left + screen.cx / 6;
        rect.bottom = rect.top + screen.cy / 6;
    }
    if (rect.right < 1 || rect.left >= screen.cx || rect.bottom < 1 || rect.top >= screen.cy)
        OffsetRect(&rect, -rect.left, -rect.top);
}

} // namespace

LONG& EdgeOf(RECT& rect, DockSide edge)
{
    switch (edge) {
    case DockSide::Left: return rect.left;
    case DockSide::Top: return rect.top;
    case DockSide::Right: return rect.right;
    default: return rect.bottom;
    }
}

DockLayout DockLayout::Parse(std::wstring_view line)
{
    DockLayout layout;
    const std::vector<int> numbers = LeadingNumbers(line);
    if (!numbers.empty())
        layout.horizontalDominant = numbers.front() != 0;

    for (size_t first = 1; first + kNumbersPerEntry <= numbers.size(); first += kNumbersPerEntry) {
        const int* n = &numbers[first];
        const tagDockEntry entry{.id = n[0],
                                 .side = static_cast<DockSide>(n[1]),
                                 .visible = n[2] != 0,
                                 .size = std::max(n[3], 0),
                                 .share = n[4],
                                 .floating = {n[5], n[6], n[7], n[8]}};
        if (IsKnownSide(entry.side) && !layout.Find(entry.id) && layout.entries.size() < kMaxEntries)
            layout.entries.push_back(entry);
    }
    return layout;
}

std::wstring DockLayout::Format() const
{
    std::wstring line = horizontalDominant ? L"1" : L"0";
    for (const tagDockEntry& entry : entries) {
        const RECT& rect = entry.floating;
        line += kz::Format(L" %d %d %d %d %d %d %d %d %d", entry.id, entry.side, entry.visible, entry.size, entry.share,
                           rect.left, rect.top, rect.right, rect.bottom);
    }
    return line;
}

tagDockEntry* DockLayout::Find(int id)
{
    const auto found = std::ranges::find(entries, id, &tagDockEntry::id);
    return found == entries.end() ? nullptr : &*found;
}

tagDockEntry* DockLayout::Find(HWND window)
{
    const auto found = std::ranges::find(entries, window, &tagDockEntry::window);
    return !window || found == entries.end() ? nullptr : &*found;
}

int DockLayout::CountShown(DockSide side) const
{
    return static_cast<int>(std::ranges::count_if(entries, [&](const auto& entry) { return entry.IsShownOn(side); }));
}

tagDockEntry* DockLayout::Add(int id, DockSide side)
{
    if (entries.size() >= kMaxEntries)
        return nullptr;

    tagDockEntry added{.id = id, .side = IsKnownSide(side) ? side : DockSide::Left, .size = kDefaultSize};
    int neighbours = 0;
    int shares = 0;
    for (const tagDockEntry& entry : entries) {
        if (entry.side != added.side)
            continue;
        if (neighbours++ == 0)
            added.size = entry.size;
        shares += entry.share;
    }
    added.share = neighbours ? shares / neighbours : kWhole;
    return &entries.emplace_back(added);
}

void DockLayout::SetVisible(tagDockEntry& entry, bool visible)
{
    if (entry.visible && !visible && entry.share < kWhole)
        entry.share = entry.share * kWhole / (kWhole - entry.share);
    entry.visible = visible;
}

void DockLayout::SetSize(DockSide side, int size)
{
    for (tagDockEntry& entry : entries) {
        if (entry.side == side)
            entry.size = size;
    }
}

void DockLayout::SetShare(tagDockEntry& entry, int share, int minimum, bool fromEarlier)
{
    int wanted = std::max(share, minimum) - entry.share;
    const int step = fromEarlier ? -1 : 1;
    for (auto i = &entry - entries.data() + step; wanted != 0 && i >= 0 && i < std::ssize(entries); i += step) {
        tagDockEntry& neighbour = entries[i];
        if (!neighbour.IsShownOn(entry.side))
            continue;
        const int given = std::min(wanted, std::max(neighbour.share - minimum, 0));
        neighbour.share -= given;
        entry.share += given;
        wanted -= given;
    }
}

int DockLayout::ShareOn(const tagDockEntry& entry, DockSide side) const
{
    const int there = CountShown(side);
    if (side == entry.side || there == 0)
        return entry.share;
    return (entry.share * CountShown(entry.side) + there / 2) / there;
}

void DockLayout::MoveBeside(int id, int neighbourId, bool before)
{
    tagDockEntry* moved = Find(id);
    tagDockEntry* const neighbour = Find(neighbourId);
    const DockSide side = neighbour->side;
    moved->share = ShareOn(*moved, side);
    moved->side = side;

    // The pane changes places with those of the side between it and its place; the others keep theirs.
    const int step = neighbour < moved ? -1 : 1;
    tagDockEntry* const last = (step < 0) == before ? neighbour : neighbour - step;
    for (tagDockEntry* other = moved; other != last;) {
        other += step;
        if (other->side == side)
            std::swap(*other, *std::exchange(moved, other));
    }
}

RECT DockLayout::SlotBeside(int id, int neighbourId, bool before, RECT band) const
{
    const auto moved = std::ranges::find(entries, id, &tagDockEntry::id);
    const auto neighbour = std::ranges::find(entries, neighbourId, &tagDockEntry::id);
    const DockSide side = neighbour->side;
    int offset = 0;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry != moved && entry->IsShownOn(side) && (entry != neighbour || !before))
            offset += entry->share;
        if (entry == neighbour)
            break;
    }

    const DockSide start = IsUpright(side) ? DockSide::Top : DockSide::Left;
    const LONG along = IsUpright(side) ? Height(band) : Width(band);
    EdgeOf(band, start) += along * offset / kWhole;
    EdgeOf(band, Opposite(start)) = EdgeOf(band, start) + along * ShareOn(*moved, side) / kWhole;
    return band;
}

void DockLayout::Normalise(SIZE screen)
{
    for (const DockSide side : kDockedSides)
        NormaliseShares(side);
    NormaliseSizes(DockSide::Left, DockSide::Right);
    NormaliseSizes(DockSide::Top, DockSide::Bottom);
    for (tagDockEntry& entry : entries)
        BringOnScreen(entry.floating, screen);
}

void DockLayout::NormaliseShares(DockSide side)
{
    std::vector<int*> shares;
    int sum = 0;
    for (tagDockEntry& entry : entries) {
        if (!entry.IsShownOn(side))
            continue;
        if (entry.share < 0)
            entry.share = kWhole / 2;
        shares.push_back(&entry.share);
        sum += entry.share;
    }
    if (shares.empty() || sum == kWhole)
        return;

    int rest = kWhole;
    for (int* share : shares | std::views::take(shares.size() - 1)) {
        *share = std::min(rest, sum ? (sum / 2 + *share * kWhole) / sum : kWhole / static_cast<int>(shares.size()));
        rest -= *share;
    }
    *shares.back() = rest;
}

void DockLayout::NormaliseSizes(DockSide first, DockSide second)
{
    int firstSize = 0;
    int secondSize = 0;
    for (const tagDockEntry& entry : entries) {
        if (entry.side == first)
            firstSize = entry.size;
        else if (entry.side == second)
            secondSize = entry.size;
    }
    // Too large a pair shrinks far enough to leave the MDI client some room.
    const int sum = firstSize + secondSize;
    const int scale = sum > kWhole ? sum + kWhole / 2 : kWhole;
    SetSize(first, firstSize * kWhole / scale);
    SetSize(second, secondSize * kWhole / scale);
}

std::vector<DockLayout::Placement> DockLayout::Arrange(RECT& area) const
{
    std::vector<Placement> places;
    for (const bool dominant : {true, false}) {
        const RECT bandArea = area;
        const DockSide side = dominant == horizontalDominant ? DockSide::Top : DockSide::Left;
        ArrangeSide(side, bandArea, area, places);
        ArrangeSide(Opposite(side), bandArea, area, places);
    }
    return places;
}

void DockLayout::ArrangeSide(DockSide side, const RECT& bandArea, RECT& remaining, std::vector<Placement>& places) const
{
    const bool upright = IsUpright(side);
    const int across = upright ? Width(bandArea) : Height(bandArea);
    const int along = upright ? Height(bandArea) : Width(bandArea);
    const int inwards = side == DockSide::Left || side == DockSide::Top ? 1 : -1;
    const DockSide startEdge = upright ? DockSide::Top : DockSide::Left;

    // Each pane is its share of the band long; only a last pixel or so that rounding leaves over goes to the end one.
    RECT band = bandArea;
    const LONG bandEnd = EdgeOf(band, Opposite(startEdge));
    LONG offset = 0;
    for (const tagDockEntry& entry : entries) {
        if (!entry.IsShownOn(side) || !entry.window)
            continue;
        RECT pane = bandArea;
        const LONG innerEdge = EdgeOf(pane, side) + inwards * std::max(across * entry.size / kWhole, kMinBand);
        EdgeOf(pane, Opposite(side)) = EdgeOf(remaining, side) = innerEdge;

        const LONG length = along * entry.share / kWhole;
        EdgeOf(pane, startEdge) += offset;
        offset += length;
        const LONG end = EdgeOf(pane, startEdge) + length;
        EdgeOf(pane, Opposite(startEdge)) = std::abs(bandEnd - end) <= 1 ? bandEnd : end;
        places.push_back({entry.window, pane});
    }
}

} // namespace kz
