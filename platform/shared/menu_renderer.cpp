/*
 * Measures and paints menu items on a device context that the caller supplies. The measure and
 * draw functions each build a temporary renderer from the same look and item; its constructor
 * prepares the font and splits the text, one method does the work, and its destructor puts the
 * context back. Both passes take their left indent from shr_MenuIndent, so the width measured
 * agrees with the layout drawn. Pictures pass through shr_MenuDrawPicture, which callers can also
 * use by itself, and grayed ones end in a pixel by pixel blend.
 */
#include "kz/shared/menu_renderer.h"

#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kTitleWidth = 17;
constexpr int kPictureColumnWidth = 28;
constexpr int kPictureSize = 16;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kTextMargin = 6;
constexpr int kGlyphWidth = 16; // the room for a check mark, and for the arrow of a submenu
constexpr int kDefaultTextSize = 8;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A weighted average in whole numbers for each channel. Black mixed with white at 30 gives (0 * 30
// + 255 * 70) / 100 = 178 in each channel.
COLORREF Mix(COLORREF first, COLORREF second, int percentOfFirst)
{
    const auto mix = [&](int a, int b) { return (a * percentOfFirst + b * (100 - percentOfFirst)) / 100; };
    return RGB(mix(GetRValue(first), GetRValue(second)), mix(GetGValue(first), GetGValue(second)),
               mix(GetBValue(first), GetBValue(second)));
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF color)
{
    // Gradient vertices take 16 bits a channel with the value in the high byte, so 0xFF becomes
    // 0xFF00.
    const auto wide = [](BYTE part) { return static_cast<COLOR16>(part << 8); };
    return {x, y, wide(GetRValue(color)), wide(GetGValue(color)), wide(GetBValue(color)), 0};
}

// From a lighter shade at the top or the left.
void Shade(HDC dc, const RECT& area, COLORREF color, bool gradient, ULONG direction)
{
    // Without a gradient both corners get the same color, so a plain fill takes the same path as a
    // shaded one.
    TRIVERTEX corners[] = {Vertex(area.left, area.top, gradient ? Mix(color, kWhite, 30) : color),
                           Vertex(area.right, area.bottom, color)};
    GRADIENT_RECT mesh{0, 1};
    GdiGradientFill(dc, corners, 2, &mesh, 1, direction);
}

// A third of the picture's lightness over what lies behind it.
DWORD Fade(DWORD pixel, DWORD behind)
{
    const auto channel = [](DWORD value, int index) { return (value >> (8 * index)) & 0xFF; };
    // Green counts twice. The weights add up to four, so the result stays within a byte, and
    // swapping red and blue would not change it.
    const DWORD grey = (channel(pixel, 0) + 2 * channel(pixel, 1) + channel(pixel, 2)) / 4;
    DWORD result = 0;
    // Two parts of grey to three of background: grey 100 over a channel of 255 gives (200 + 765) /
    // 5 = 193. The division comes before the shift, so no remainder spills into the channel below.
    for (int index = 0; index < 3; ++index)
        result |= (2 * grey + 3 * channel(behind, index)) / 5 << (8 * index);
    return result;
}

// Not every system draws an icon in the disabled state, so the pixels that the picture changes are faded here.
void DrawFaded(HDC dc, HICON picture, POINT topLeft)
{
    constexpr DWORD kOpaque = 0xFF000000;
    // The negative height stores the rows from the top down. At 32 bits a pixel the rows need no
    // padding, so the picture is one run of 256 values.
    const BITMAPINFO format = {{sizeof(BITMAPINFOHEADER), kPictureSize, -kPictureSize, 1, 32, BI_RGB}};
    DWORD* pixels = nullptr;
    const UniqueBitmap bitmap(
        CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0));
    const UniqueDC canvas(CreateCompatibleDC(dc));
    if (!pixels || !canvas)
        return;
    const SelectedObject selected(canvas.get(), bitmap.get());
    BitBlt(canvas.get(), 0, 0, kPictureSize, kPictureSize, dc, topLeft.x, topLeft.y, SRCCOPY);
    // GDI may hold drawing calls back in a batch. They must be carried out before the pixels are
    // read through the pointer, here for the background and again after the icon is drawn.
    GdiFlush();
    const std::span<DWORD> drawn(pixels, kPictureSize * kPictureSize);
    const std::vector<DWORD> behind(drawn.begin(), drawn.end());
    DrawIconEx(canvas.get(), 0, 0, picture, kPictureSize, kPictureSize, 0, nullptr, DI_NORMAL);
    GdiFlush();
    for (size_t index = 0; index < drawn.size(); ++index) {
        // The top byte is left out of the comparison, since drawing may change it where the
        // visible color stays the same. Unchanged pixels keep the background exactly.
        if ((drawn[index] ^ behind[index]) & ~kOpaque)
            drawn[index] = Fade(drawn[index], behind[index]);
    }
    BitBlt(dc, topLeft.x, topLeft.y, kPictureSize, kPictureSize, canvas.get(), 0, 0, SRCCOPY);
}

// One item on one device context, whose state it leaves as it found it.
class KZContempMenuRenderer : NonCopyable {
public:
    // The look and the item are held by reference and must outlive the renderer. SaveDC runs in
    // the initializer list, before the body changes anything on the context.
    KZContempMenuRenderer(HDC dc, const MenuLook& look, const MenuItemLook& item)
        : m_dc(dc), m_look(look), m_item(item), m_savedState(SaveDC(dc))
    {
        const std::wstring_view text = OrEmpty(item.text);
        // The last tab parts label and shortcut: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without
        // a tab the whole text is the label.
        const size_t tab = text.rfind(L'\t');
        m_label = text.substr(0, tab);
        m_shortcut = tab == text.npos ? L"" : text.substr(tab + 1);

        // The sign of the size is dropped, so -9 and 9 both mean nine points; zero takes the
        // default.
        LOGFONTW font = FontOf(look.faceName, look.textSize ? std::abs(look.textSize) : kDefaultTextSize);
        font.lfWeight = look.bold || item.state & ODS_DEFAULT ? FW_BOLD : FW_NORMAL;
        font.lfItalic = look.italic != 0;
        font.lfUnderline = look.underline != 0;
        m_font.reset(CreateFontIndirectW(&font));
        SelectObject(dc, m_font.get());
        SetBkMode(dc, TRANSPARENT);
    }

    // The body runs before the members are destroyed, so the earlier font is selected again by the
    // time m_font deletes its own.
    ~KZContempMenuRenderer() { RestoreDC(m_dc, m_savedState); }

    SIZE OnMeasureItem() const
    {
        // An empty label is measured as a blank, which still yields the height of a line.
        const SIZE label = Extent(m_label.empty() ? L" " : m_label);
        if (m_item.onMenuBar)
            return {label.cx + kTextMargin, label.cy + kTextMargin / 2};
        const int shortcut = m_shortcut.empty() ? 0 : kGlyphWidth + Extent(m_shortcut).cx;
        return {TextIndent() + label.cx + shortcut + kGlyphWidth,
                IsSeparator() ? kSeparatorHeight : std::max<LONG>(kItemHeight, label.cy + kTextMargin)};
    }

    void OnDrawItem(const RECT& cell, const RECT& level) const
    {
        // The margins are painted below for the whole level. The clip lets through just this
        // cell's slice, so the gradient and the upright title join up from item to item.
        IntersectClipRect(m_dc, cell.left, cell.top, cell.right, cell.bottom);
        Fill(cell, m_look.backColor);
        // In a drop-down the item's highlight begins where the margins end: the title strip and the picture column
        // stay as they are, and the picture stands on its column.
        RECT body = cell;
        RECT text = cell;
        RECT picture = cell;
        if (!m_item.onMenuBar) {
            DrawMargins(level);
            body.left += shr_MenuIndent(&m_look);
            picture.left += m_look.showTitles ? kTitleWidth : 0;
            text.left += TextIndent();
            text.right -= kGlyphWidth;
            // With a picture column the text margin is taken off again, which leaves exactly the
            // column. With titles too, text begins at 51 and the picture area runs from 17 to 45.
            picture.right = text.left - (m_look.showBitmaps ? kTextMargin : 0);
        }
        if (m_item.state & (ODS_SELECTED | ODS_HOTLIGHT)) {
            Fill(body, m_look.highlightColor);
            // The inner fill is one pixel smaller on each side, so the full highlight color
            // remains as a frame around the paler body.
            Fill({body.left + 1, body.top + 1, body.right - 1, body.bottom - 1},
                 Mix(m_look.highlightColor, m_look.backColor, 25));
        }

        const COLORREF faint = Mix(m_look.textColor, m_look.backColor, 40);
        if (const LONG middle = (cell.top + cell.bottom) / 2; IsSeparator())
            return Fill({text.left, middle, cell.right, middle + 1}, faint);
        // This has to follow DrawMargins, which leaves the text color white after the title.
        // DrawBitmap reads the color set here for its check mark.
        SetTextColor(m_dc, m_item.state & ODS_GRAYED ? faint : m_look.textColor);
        Write(m_label, text, m_item.onMenuBar ? DT_CENTER : DT_LEFT);
        if (!m_item.onMenuBar) {
            Write(m_shortcut, text, DT_RIGHT);
            DrawBitmap(picture);
        }
    }

private:
    bool IsSeparator() const { return m_label == L"-"; }
    // Without a picture column the check mark needs room of its own, so the wider glyph space
    // replaces the margin.
    int TextIndent() const { return shr_MenuIndent(&m_look) + (m_look.showBitmaps ? kTextMargin : kGlyphWidth); }

    LOGFONTW FontOf(const wchar_t* face, int points) const
    {
        LOGFONTW font{};
        // A negative height asks for the character height without internal leading. Eight points
        // at 96 dots per inch give 8 * 96 / 72, rounded to 11 pixels.
        font.lfHeight = -MulDiv(points, GetDeviceCaps(m_dc, LOGPIXELSY), 72);
        font.lfCharSet = DEFAULT_CHARSET;
        CopyText(font.lfFaceName, face);
        return font;
    }

    SIZE Extent(const std::wstring& text) const
    {
        RECT bounds{};
        DrawTextW(m_dc, text.c_str(), -1, &bounds, DT_SINGLELINE | DT_CALCRECT);
        return {bounds.right, bounds.bottom};
    }

    // The area is taken by value because DrawTextW wants a rectangle that it may write to.
    void Write(const std::wstring& text, RECT area, UINT alignment) const
    {
        DrawTextW(m_dc, text.c_str(), -1, &area, DT_SINGLELINE | DT_VCENTER | alignment);
    }

    void Fill(const RECT& area, COLORREF color) const
    {
        SetDCBrushColor(m_dc, color);
        FillRect(m_dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }

    void DrawMargins(RECT level) const
    {
        if (m_look.showTitles) {
            level.right = level.left + kTitleWidth;
            Shade(m_dc, level, m_look.titleBackColor, m_look.titleGradient, GRADIENT_FILL_RECT_V);
            DrawTitle(level);
            level.left = level.right;
        }
        level.right = level.left + kPictureColumnWidth;
        if (m_look.showBitmaps)
            Shade(m_dc, level, m_look.bitmapBackColor, m_look.bitmapGradient, GRADIENT_FILL_RECT_H);
    }

    void DrawTitle(const RECT& strip) const
    {
        LOGFONTW upwards = FontOf(L"Tahoma", kDefaultTextSize);
        // The angle is in tenths of a degree: 900 turns the text a quarter counterclockwise, so it
        // climbs from the bottom of the strip.
        upwards.lfEscapement = upwards.lfOrientation = 900;
        upwards.lfWeight = FW_BOLD;
        const UniqueFont font(CreateFontIndirectW(&upwards));
        const SelectedObject selected(m_dc, font.get());
        SetTextColor(m_dc, kWhite);
        const wchar_t* title = OrEmpty(m_item.title);
        TextOutW(m_dc, strip.left + 1, strip.bottom - kTextMargin, title, lstrlenW(title));
    }

    void DrawBitmap(const RECT& area) const
    {
        const POINT middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        // A check mark takes the place of the picture when an item has both.
        if (m_item.state & ODS_CHECKED) {
            const UniquePen pen(CreatePen(PS_SOLID, 2, GetTextColor(m_dc)));
            const SelectedObject selected(m_dc, pen.get());
            // Around a middle of (31, 11) the tick runs from (27, 11) down to (30, 14) and up to
            // (35, 8).
            const POINT tick[] = {{middle.x - 4, middle.y}, {middle.x - 1, middle.y + 3}, {middle.x + 4, middle.y - 3}};
            Polyline(m_dc, tick, static_cast<int>(std::size(tick)));
        } else if (m_item.picture && m_look.showBitmaps) {
            const bool lifted =
                m_item.animated && m_item.state & (ODS_SELECTED | ODS_HOTLIGHT) && !(m_item.state & ODS_GRAYED);
            shr_MenuDrawPicture(m_dc, m_item.picture, {middle.x - kPictureSize / 2, middle.y - kPictureSize / 2},
                                lifted, (m_item.state & ODS_GRAYED) != 0);
        }
    }

    HDC m_dc;
    const MenuLook& m_look;
    const MenuItemLook& m_item;
    int m_savedState;
    UniqueFont m_font;
    std::wstring m_label;
    std::wstring m_shortcut;
};

} // namespace

void shr_MenuMeasureItem(HDC dc, const MenuLook* look, const MenuItemLook* item, SIZE* size)
{
    *size = KZContempMenuRenderer(dc, *look, *item).OnMeasureItem();
}

void shr_MenuDrawItem(HDC dc, const MenuLook* look, const MenuItemLook* item, const RECT* cell, const RECT* level)
{
    KZContempMenuRenderer(dc, *look, *item).OnDrawItem(*cell, *level);
}

void shr_MenuShade(HDC dc, const RECT* area, COLORREF color, BOOL gradient)
{
    Shade(dc, *area, color, gradient, GRADIENT_FILL_RECT_V);
}

void shr_MenuDrawPicture(HDC dc, HICON picture, POINT topLeft, BOOL lifted, BOOL grayed)
{
    constexpr int kLift = 1;
    if (lifted) {
        const UniqueBrush shadow(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)));
        DrawStateW(dc, shadow.get(), nullptr, AsParam(picture), 0, topLeft.x + kLift, topLeft.y + kLift, kPictureSize,
                   kPictureSize, DST_ICON | DSS_MONO);
        // The shadow has moved one pixel down and right, and the picture now moves one up and
        // left, so they stand two pixels apart each way.
        topLeft = {topLeft.x - kLift, topLeft.y - kLift};
    }
    if (grayed)
        DrawFaded(dc, picture, topLeft);
    else
        DrawIconEx(dc, topLeft.x, topLeft.y, picture, kPictureSize, kPictureSize, 0, nullptr, DI_NORMAL);
}

int shr_MenuIndent(const MenuLook* look)
{
    return (look->showTitles ? kTitleWidth : 0) + (look->showBitmaps ? kPictureColumnWidth : 0);
}

} // namespace kz
