#include "platform/devservices/flat_look.h"

#include "support/window.h"

namespace kz::look {
namespace {

constexpr int kReferenceDpi = 96;
constexpr int kTabPadding = 8;

// A device context with the font selected, kept for measuring.
HDC MeasuringDc()
{
    static const HDC dc = [] {
        const HDC made = CreateCompatibleDC(nullptr);
        SelectObject(made, InterfaceFont());
        return made;
    }();
    return dc;
}

SIZE Extent(std::wstring_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(MeasuringDc(), text.data(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

int TextHeight()
{
    static const int height = Extent(L"Ag").cy;
    return height;
}

int TextWidth(std::wstring_view text)
{
    return Extent(text).cx;
}

int Scaled(int length)
{
    static const int dpi = GetDeviceCaps(MeasuringDc(), LOGPIXELSY);
    return MulDiv(length, dpi, kReferenceDpi);
}

COLORREF Blend(int first, int second, int percent)
{
    const COLORREF over = GetSysColor(first), under = GetSysColor(second);
    const auto mix = [percent](int a, int b) { return (a * percent + b * (100 - percent)) / 100; };
    return RGB(mix(GetRValue(over), GetRValue(under)), mix(GetGValue(over), GetGValue(under)),
               mix(GetBValue(over), GetBValue(under)));
}

COLORREF LineColor()
{
    return Blend(COLOR_BTNTEXT, COLOR_BTNFACE, 22);
}

void Fill(HDC dc, const RECT& bounds, COLORREF color)
{
    SetDCBrushColor(dc, color);
    FillRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Frame(HDC dc, const RECT& bounds, COLORREF color)
{
    SetDCBrushColor(dc, color);
    FrameRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Text(HDC dc, RECT bounds, std::wstring_view text, COLORREF color, UINT format)
{
    const HGDIOBJ oldFont = SelectObject(dc, InterfaceFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &bounds,
              format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
}

int TabHeight()
{
    return TextHeight() + Scaled(9);
}

int TabWidth(std::wstring_view text)
{
    return TextWidth(text) + 2 * Scaled(kTabPadding);
}

void Tab(HDC dc, const RECT& bounds, std::wstring_view text, bool selected, bool below)
{
    if (selected) {
        Fill(dc, bounds, GetSysColor(COLOR_WINDOW));
        RECT accent = bounds;
        (below ? accent.top : accent.bottom) = below ? bounds.bottom - Scaled(2) : bounds.top + Scaled(2);
        Fill(dc, accent, GetSysColor(COLOR_HIGHLIGHT));
    }
    RECT label = bounds;
    InflateRect(&label, -Scaled(2), 0);
    Text(dc, label, text, selected ? GetSysColor(COLOR_WINDOWTEXT) : Blend(COLOR_BTNTEXT, COLOR_BTNFACE, 72),
         DT_CENTER);
}

BufferedPaint::BufferedPaint(HWND window) : m_window(window)
{
    const HDC screen = BeginPaint(window, &m_paint);
    m_dc = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, Area().right - Area().left, Area().bottom - Area().top);
    SelectObject(m_dc, m_bitmap);
    SetWindowOrgEx(m_dc, Area().left, Area().top, nullptr);
}

BufferedPaint::~BufferedPaint()
{
    BitBlt(m_paint.hdc, Area().left, Area().top, Area().right - Area().left, Area().bottom - Area().top, m_dc,
           Area().left, Area().top, SRCCOPY);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
    EndPaint(m_window, &m_paint);
}

} // namespace kz::look
