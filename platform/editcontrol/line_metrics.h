#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kz::wed {

// Where the characters of a line lie, for one font and tab size. Painting and hit testing both
// use these widths, so that they agree for proportional fonts too.
class LineMetrics {
public:
    struct Place {
        int column;
        int x;
    };

    LineMetrics() { SetFont(nullptr); }

    // The font stays the caller's; null chooses the system's fixed font.
    void SetFont(HFONT font);
    HFONT Font() const { return m_font; }
    void SetTabSize(int columns);

    int LineHeight() const { return m_lineHeight; }
    int AverageWidth() const { return m_averageWidth; }

    // The width of the character when it starts at x.
    int Advance(wchar_t character, int x) const;
    int XOf(std::wstring_view line, int column) const;
    // The character that covers x, or the end of the line.
    Place CharacterAt(std::wstring_view line, int x) const;
    int NearestColumn(std::wstring_view line, int x) const;

private:
    int WidthOf(wchar_t character) const;

    HFONT m_font = nullptr;
    int m_tabSize = 3;
    int m_lineHeight = 1;
    int m_averageWidth = 1;
    mutable std::vector<std::int16_t> m_widths; // by character; measured a page at a time
};

// The glyph that shows a character: control characters have none of their own.
wchar_t VisibleForm(wchar_t character);

} // namespace kz::wed
