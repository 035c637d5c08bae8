#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz::wed {

struct Position {
    int line = 0;
    int column = 0;

    auto operator<=>(const Position&) const = default;
};

struct Span {
    Position start;
    Position end;

    bool Empty() const { return start == end; }
    bool operator==(const Span&) const = default;
};

enum class LineBreak : std::uint8_t { CrLf, Lf, Cr };

struct Line {
    std::wstring text;
    LineBreak lineBreak = LineBreak::CrLf; // meaningless on the last line
    void* data = nullptr;
};

// A piece of text cut into lines; never empty.
using Fragment = std::vector<Line>;

Fragment CutIntoLines(std::wstring_view text);

// The text as a list of lines. Each line remembers the break it came with, so that a file is
// written back as it was read, while offsets and extracted text always use CR LF.
class TextDocument {
public:
    // What Replace took out, and where the new text lies: enough to reverse it.
    struct Change {
        Span inserted;
        Fragment removed;
    };

    void Assign(std::wstring_view text);
    Change Replace(Span span, Fragment fragment);

    // Splits new text into lines that break the way this document's do.
    Fragment MakeFragment(std::wstring_view text) const;

    int LineCount() const { return static_cast<int>(m_lines.size()); }
    bool HasLine(int line) const { return line >= 0 && line < LineCount(); }
    const std::wstring& LineText(int line) const { return m_lines[line].text; }
    int LineLength(int line) const { return static_cast<int>(m_lines[line].text.size()); }
    Position LineEnd(int line) const { return {line, LineLength(line)}; }
    Position End() const { return LineEnd(LineCount() - 1); }
    Span Whole() const { return {{}, End()}; }

    void* LineData(int line) const { return m_lines[line].data; }
    void SetLineData(int line, void* data) { m_lines[line].data = data; }

    // The nearest position that exists and does not split a surrogate pair.
    Position Clamp(Position position) const;
    int OffsetOf(Position position) const;
    Position PositionAt(int offset) const;
    int Length() const { return OffsetOf(End()); }

    std::wstring Text(Span span) const;
    std::wstring TextWithOwnBreaks() const;

private:
    Fragment Extract(Span span) const;
    void CarryLineData(Span span, Fragment& fragment) const;
    void ComputeOffsetsThrough(int line) const;

    std::vector<Line> m_lines{1};
    LineBreak m_lineBreak = LineBreak::CrLf;
    mutable std::vector<int> m_offsets{0}; // of the leading lines; extended on demand
};

} // namespace kz::wed
