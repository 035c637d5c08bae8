#pragma once

#include <array>
#include <string>

namespace kz {

// How the navigation bar divides its width among its three lists, in percent.
class ListWidths {
public:
    static constexpr int kSplitterWidth = 4;

    // From a text such as "40%40%20". Anything else gives those widths.
    static ListWidths Parse(const std::wstring& text);
    std::wstring ToText() const;

    // The left edges of the two splitters in a bar of that width.
    std::array<int, 2> Splitters(int barWidth) const;
    // The splitter, 0 or 1, was dropped at x. No list gets too narrow to be found again.
    void MoveSplitter(int splitter, int x, int barWidth);

private:
    int m_objects = 40;
    int m_scripts = 40;
    int m_ancestors = 20;
};

} // namespace kz
