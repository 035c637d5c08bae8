/*
 * Holds text as a list of lines without their breaks and edits it by splicing in fragments.
 * Replace returns what it removed and the span of the new text. Conversion between offsets and
 * positions rests on a table of line starts, which lookups extend, even through const methods, and
 * edits cut back. There is always at least one line, and the code relies on that.
 */
#include "platform/editcontrol/text_document.h"

#include <algorithm>
#include <iterator>

namespace kz::wed {

namespace {

// Indexed by the value of LineBreak, so the order must match the enumeration.
constexpr std::wstring_view kBreakTexts[] = {L"\r\n", L"\n", L"\r"};
// Every break counts as two in offsets, whichever one the line has.
constexpr int kBreakLength = 2;

std::wstring_view BreakText(LineBreak lineBreak)
{
    return kBreakTexts[static_cast<int>(lineBreak)];
}

LineBreak BreakAt(std::wstring_view text, size_t index)
{
    if (text[index] == L'\n')
        return LineBreak::Lf;
    return index + 1 < text.size() && text[index + 1] == L'\n' ? LineBreak::CrLf : LineBreak::Cr;
}

} // namespace

Fragment CutIntoLines(std::wstring_view text)
{
    Fragment lines;
    // Only an estimate: a CR LF pair counts once, and lone CRs are not counted.
    lines.reserve(std::ranges::count(text, L'\n') + 1);
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != L'\r' && text[i] != L'\n') {
            ++i;
            continue;
        }
        const LineBreak lineBreak = BreakAt(text, i);
        lines.push_back({std::wstring(text.substr(start, i - start)), lineBreak});
        i += BreakText(lineBreak).size();
        start = i;
    }
    // Added even when nothing follows the last break, so "a\n" gives two lines and empty text
    // gives one.
    lines.push_back({std::wstring(text.substr(start))});
    return lines;
}

void TextDocument::Assign(std::wstring_view text)
{
    m_lines = CutIntoLines(text);
    m_lineBreak = m_lines.front().lineBreak;
    m_offsets.resize(1);
}

Fragment TextDocument::MakeFragment(std::wstring_view text) const
{
    Fragment fragment = CutIntoLines(text);
    for (Line& line : fragment)
        line.lineBreak = m_lineBreak;
    return fragment;
}

TextDocument::Change TextDocument::Replace(Span span, Fragment fragment)
{
    const auto [start, end] = span;
    const int oldCount = end.line - start.line + 1;
    const int newCount = static_cast<int>(fragment.size());
    // Has to be worked out before the surrounding text is joined on below. Putting "xy" over
    // columns 2 to 5 of one line ends at column 4; with several new lines only the length of the
    // last one counts.
    const int newEndColumn = (newCount == 1 ? start.column : 0) + static_cast<int>(fragment.back().text.size());
    Change change{{start, {start.line + newCount - 1, newEndColumn}}, Extract(span)};

    CarryLineData(span, fragment);
    fragment.front().text.insert(0, LineText(start.line), 0, start.column);
    fragment.back().text.append(LineText(end.line), end.column);
    fragment.back().lineBreak = m_lines[end.line].lineBreak;

    const auto first = m_lines.begin() + start.line;
    // Only the difference in line count is inserted or erased; the move below then overwrites
    // every line concerned.
    if (newCount > oldCount)
        m_lines.insert(first, newCount - oldCount, Line{});
    else
        m_lines.erase(first, first + (oldCount - newCount));
    std::ranges::move(fragment, m_lines.begin() + start.line);

    // The start of a line depends only on the lines before it, so entries up to the first changed
    // line stay valid.
    m_offsets.resize(std::min<size_t>(m_offsets.size(), start.line + 1));
    return change;
}

// A line's data follows the text that survives of that line.
void TextDocument::CarryLineData(Span span, Fragment& fragment) const
{
    const auto [start, end] = span;
    if (static_cast<int>(fragment.size()) == end.line - start.line + 1) {
        for (size_t i = 0; i < fragment.size(); ++i)
            fragment[i].data = m_lines[start.line + i].data;
        return;
    }
    // A break inserted at column 3 of a longer line leaves the data with the upper line. At column
    // 0 no head survives, so the data moves down with the text. When two lines are joined, the
    // head's data wins if it has any.
    const bool headSurvives = start.column > 0;
    const bool tailSurvives = end.column == 0 || end.column < LineLength(end.line);
    if (headSurvives)
        fragment.front().data = LineData(start.line);
    const bool alreadyCarried = headSurvives && start.line == end.line;
    if (tailSurvives && !alreadyCarried && !fragment.back().data)
        fragment.back().data = LineData(end.line);
}

Fragment TextDocument::Extract(Span span) const
{
    Fragment fragment;
    fragment.reserve(span.end.line - span.start.line + 1);
    for (int line = span.start.line; line <= span.end.line; ++line) {
        const int from = line == span.start.line ? span.start.column : 0;
        const int to = line == span.end.line ? span.end.column : LineLength(line);
        fragment.push_back({LineText(line).substr(from, to - from), m_lines[line].lineBreak});
    }
    return fragment;
}

Position TextDocument::Clamp(Position position) const
{
    const int line = std::clamp(position.line, 0, LineCount() - 1);
    int column = std::clamp(position.column, 0, LineLength(line));
    const std::wstring& text = LineText(line);
    // At the end of the line, text[column] reads the string's terminating null, which is no
    // surrogate.
    if (column > 0 && IS_SURROGATE_PAIR(text[column - 1], text[column]))
        --column;
    return {line, column};
}

void TextDocument::ComputeOffsetsThrough(int line) const
{
    for (int known = static_cast<int>(m_offsets.size()); known <= line; ++known)
        m_offsets.push_back(m_offsets.back() + LineLength(known - 1) + kBreakLength);
}

int TextDocument::OffsetOf(Position position) const
{
    ComputeOffsetsThrough(position.line);
    return m_offsets[position.line] + position.column;
}

Position TextDocument::PositionAt(int offset) const
{
    ComputeOffsetsThrough(LineCount() - 1);
    offset = std::max(offset, 0);
    // Finds the last line that starts at or before the offset. With lines "ab" and "c" the starts
    // are 0 and 4; offset 3 lies inside the first break, and Clamp brings column 3 back to 2.
    const auto next = std::ranges::upper_bound(m_offsets, offset);
    const int line = static_cast<int>(next - m_offsets.begin()) - 1;
    return Clamp({line, offset - m_offsets[line]});
}

std::wstring TextDocument::Text(Span span) const
{
    std::wstring text;
    text.reserve(OffsetOf(span.end) - OffsetOf(span.start));
    int from = span.start.column;
    for (int line = span.start.line; line < span.end.line; ++line, from = 0)
        text.append(LineText(line), from).append(BreakText(LineBreak::CrLf));
    return text.append(LineText(span.end.line), from, span.end.column - from);
}

std::wstring TextDocument::TextWithOwnBreaks() const
{
    std::wstring text;
    text.reserve(Length());
    for (const Line& line : m_lines) {
        text += line.text;
        // Compared by address, because an earlier line may have the same text as the last.
        if (&line != &m_lines.back())
            text += BreakText(line.lineBreak);
    }
    return text;
}

} // namespace kz::wed
