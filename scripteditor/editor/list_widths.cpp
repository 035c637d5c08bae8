/*
 * Converts between stored percentages, pixel positions of the splitters and the place where a
 * splitter was dropped. A dropped splitter sets the object or the ancestor share, and the script
 * list takes what these two leave of 100.
 */
#include "scripteditor/editor/list_widths.h"

#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr int kWhole = 100;
constexpr int kNarrowest = 6;
constexpr int kWidest = kWhole - 2 * kNarrowest;

void KeepVisible(int& narrow, int& first, int& second)
{
    if (narrow >= kNarrowest)
        return;
    narrow = kNarrowest;
    if (first > second)
        first -= kNarrowest;
    if (second > first)
        second -= kNarrowest;
}

} // namespace

ListWidths ListWidths::Parse(const std::wstring& text)
{
    ListWidths read;
    // All three numbers must be read; a text that breaks off has already changed some fields, so
    // the defaults come from a new object.
    const bool complete =
        swscanf(text.c_str(), L"%3d%%%3d%%%3d", &read.m_objects, &read.m_scripts, &read.m_ancestors) == 3;
    return complete && read.m_objects > 0 && read.m_scripts > 0 ? read : ListWidths();
}

std::wstring ListWidths::ToText() const
{
    return Format(L"%d%%%d%%%d", m_objects, m_scripts, m_ancestors);
}

std::array<int, 2> ListWidths::Splitters(int barWidth) const
{
    // The percentages divide the bar without its two splitters. A bar of 408 leaves 400, so
    // 40%40%20 puts the splitters at 160 and 324.
    const int room = barWidth - 2 * kSplitterWidth;
    const int first = room * m_objects / kWhole;
    return {first, first + kSplitterWidth + room * m_scripts / kWhole};
}

void ListWidths::MoveSplitter(int splitter, int x, int barWidth)
{
    // The share of the room left of the splitter, in single precision as the stored layouts were made.
    const int room = std::max(barWidth - 2 * kSplitterWidth, 1);
    const float ratio = static_cast<float>(room) / static_cast<float>(x);
    const float percent = static_cast<float>(kWhole) / ratio;
    // With a room of 400, splitter 0 dropped at 100 makes the object share 25, and splitter 1
    // dropped at 200 makes the ancestor share 50.
    if (splitter == 0)
        m_objects = static_cast<int>(percent);
    else
        m_ancestors = static_cast<int>(static_cast<float>(kWhole) - percent);
    m_scripts = kWhole - m_objects - m_ancestors;

    if (m_objects > kWidest) {
        m_objects = kWidest;
        m_scripts = m_ancestors = kNarrowest;
    }
    if (m_ancestors > kWidest) {
        m_ancestors = kWidest;
        m_objects = m_scripts = kNarrowest;
    }
    KeepVisible(m_scripts, m_objects, m_ancestors);
    KeepVisible(m_objects, m_scripts, m_ancestors);
    KeepVisible(m_ancestors, m_objects, m_scripts);
}

} // namespace kz
