// The colours and tab strip that the panes and the properties view share.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kz::look {

int TextHeight();
int TextWidth(std::wstring_view text);
// A length given for 96 dots per inch.
int Scaled(int length);

// `percent` of the first system colour over the second.
COLORREF Blend(int first, int second, int percent);
COLORREF LineColor();

void Fill(HDC dc, const RECT& bounds, COLORREF color);
void Frame(HDC dc, const RECT& bounds, COLORREF color);
// One line, centred vertically and cut with an ellipsis.
void Text(HDC dc, RECT bounds, std::wstring_view text, COLORREF color, UINT format = DT_LEFT);

int TabHeight();
int TabWidth(std::wstring_view text);
void Tab(HDC dc, const RECT& bounds, std::wstring_view text, bool selected, bool below);

// Paints a window through a bitmap, so that it does not flicker.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND window);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;

    HDC Dc() const { return m_dc; }
    const RECT& Area() const { return m_paint.rcPaint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
    HBITMAP m_bitmap;
};

} // namespace kz::look
