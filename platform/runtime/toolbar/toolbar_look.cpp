#include "platform/runtime/toolbar/toolbar_look.h"

#include "kz/runtime/units.h"
#include "platform/runtime/toolbar/pictures.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr SIZE kPlainButton = {24, 24};
constexpr int kPictureMargin = 4;
constexpr int kDefaultFontHeight = -9;
constexpr int kSwatchHeight = 4;
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF Blend(COLORREF base, COLORREF tint, int percent)
{
    const auto mix = [percent](int from, int to) { return from + (to - from) * percent / 100; };
    return RGB(mix(GetRValue(base), GetRValue(tint)), mix(GetGValue(base), GetGValue(tint)),
               mix(GetBValue(base), GetBValue(tint)));
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF color)
{
    const auto wide = [](BYTE channel) { return static_cast<COLOR16>(channel << 8); };
    return {x, y, wide(GetRValue(color)), wide(GetGValue(color)), wide(GetBValue(color)), 0};
}

void DrawArrow(HDC dc, const RECT& area, COLORREF color)
{
    constexpr int kRows = 3;
    const int x = (area.left + area.right) / 2;
    const int y = (area.top + area.bottom) / 2 - 1;
    for (int row = 0; row < kRows; ++row)
        FillColor(dc, {x - kRows + 1 + row, y + row, x + kRows - row, y + row + 1}, color);
}

} // namespace

void FillColor(HDC dc, const RECT& rect, COLORREF color)
{
    SetDCBrushColor(dc, color);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void FrameColor(HDC dc, const RECT& rect, COLORREF color)
{
    SetDCBrushColor(dc, color);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

ToolbarLook::ToolbarLook()
{
    SetFont(nullptr, 0);
}

void ToolbarLook::MakeLabelFont(LabelFont& label, const wchar_t* face, int height) const
{
    LOGFONTW font{};
    font.lfHeight = height != 0 ? height : kDefaultFontHeight;
    CopyText(font.lfFaceName, face && *face ? face : L"Tahoma");
    label.font.reset(CreateFontIndirectW(&font));
    label.textHeight = std::abs(font.lfHeight) * 5 / 4;
    MeasureSample(label);
}

void ToolbarLook::MeasureSample(LabelFont& label) const
{
    label.sampleWidth = 0;
    if (m_sample.empty() || !label.font)
        return;
    const WindowDC screen(nullptr);
    const SelectedObject selected(screen, label.font.get());
    SIZE extent{};
    GetTextExtentPoint32W(screen, m_sample.c_str(), static_cast<int>(m_sample.size()), &extent);
    label.sampleWidth = extent.cx + 2 * kPictureMargin;
}

void ToolbarLook::SetFont(const wchar_t* face, int height, const wchar_t* sample)
{
    if (sample)
        m_sample = sample;
    MakeLabelFont(m_font, face, height);
    MeasureSample(m_contemporaryFont);
}

void ToolbarLook::SetContemporaryFont(const wchar_t* face, int height)
{
    MakeLabelFont(m_contemporaryFont, face, height);
}

const ToolbarLook::LabelFont& ToolbarLook::Label() const
{
    return m_contemporary && m_contemporaryFont.font ? m_contemporaryFont : m_font;
}

void ToolbarLook::SetContemporary(COLORREF background, COLORREF hotlight)
{
    m_contemporary = true;
    m_background = background;
    m_hotlight = hotlight;
}

SIZE ToolbarLook::ButtonSize() const
{
    if (!m_showText)
        return kPlainButton;
    const LabelFont& label = Label();
    // Room for the sample, or for a label of eight letters.
    const int labelWidth = label.sampleWidth ? label.sampleWidth : 4 * label.textHeight;
    return {std::max<LONG>(kPlainButton.cx, labelWidth), kPlainButton.cy + label.textHeight};
}

COLORREF ToolbarLook::Background() const
{
    return GetSysColor(COLOR_BTNFACE);
}

void ToolbarLook::DrawBar(HDC dc, const RECT& bar, bool vertical) const
{
    if (!m_contemporary) {
        FillColor(dc, bar, Background());
        RECT edge = bar;
        DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
        return;
    }
    TRIVERTEX corners[] = {Vertex(bar.left, bar.top, Blend(m_background, kWhite, 70)),
                           Vertex(bar.right, bar.bottom, Blend(Background(), GetSysColor(COLOR_BTNSHADOW), 18))};
    GRADIENT_RECT whole = {0, 1};
    GradientFill(dc, corners, 2, &whole, 1, vertical ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void ToolbarLook::DrawGrip(HDC dc, const RECT& bar, bool vertical) const
{
    constexpr int kPitch = 4;
    const int length = vertical ? Width(bar) : Height(bar);
    for (int along = kPitch + 1; along < length - kPitch; along += kPitch) {
        const POINT dot = vertical ? POINT{along, 3} : POINT{3, along};
        FillColor(dc, {dot.x + 1, dot.y + 1, dot.x + 3, dot.y + 3}, GetSysColor(COLOR_BTNHIGHLIGHT));
        FillColor(dc, {dot.x, dot.y, dot.x + 2, dot.y + 2}, GetSysColor(COLOR_BTNSHADOW));
    }
}

void ToolbarLook::DrawSeparator(HDC dc, RECT rect, bool vertical) const
{
    const int across = kSeparatorWidth / 2;
    if (vertical)
        rect = {rect.left + kPictureMargin, rect.top + across, rect.right - kPictureMargin, rect.top + across + 1};
    else
        rect = {rect.left + across, rect.top + kPictureMargin, rect.left + across + 1, rect.bottom - kPictureMargin};
    FillColor(dc, rect, Blend(Background(), GetSysColor(COLOR_BTNSHADOW), 75));
}

void ToolbarLook::DrawFace(HDC dc, RECT rect, Pointer pointer, bool checked) const
{
    const bool down = checked || pointer == Pointer::Pressing;
    if (!m_contemporary) {
        DrawEdge(dc, &rect, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    } else if (down || pointer == Pointer::Over) {
        const int strength = pointer == Pointer::Pressing ? 40 : pointer == Pointer::Over ? 22 : 15;
        FillColor(dc, rect, Blend(kWhite, m_hotlight, strength));
        FrameColor(dc, rect, Blend(kWhite, m_hotlight, 75));
    }
}

RECT ToolbarLook::PictureRect(const RECT& button) const
{
    const int left = (button.left + button.right - kPictureSize) / 2;
    const int top = button.top + kPictureMargin;
    return {left, top, left + kPictureSize, top + kPictureSize};
}

void ToolbarLook::DrawButton(HDC dc, const ToolbarItem& item, Pointer pointer) const
{
    const bool usable = item.IsEnabled() || item.kind == ToolbarItem::Kind::Palette;
    DrawFace(dc, item.rect, usable ? pointer : Pointer::Away, item.State() & button_state::Checked);

    RECT face = item.rect;
    if (item.DropsDown()) {
        face.right -= kArrowWidth;
        DrawArrow(dc, {face.right - 1, face.top, item.rect.right, face.bottom},
                  GetSysColor(usable ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
    const RECT picture = PictureRect(face);
    DrawPicture(dc, {picture.left, picture.top},
                item.customPicture ? item.customPicture.get() : vm_PictureIcon(item.picture), item.IsEnabled());
    if (item.kind == ToolbarItem::Kind::Color && item.IsEnabled()) {
        const RECT swatch = {picture.left, picture.bottom - kSwatchHeight + 1, picture.right, picture.bottom + 2};
        FillColor(dc, swatch, vm_ColorToRGB(item.color));
        FrameColor(dc, swatch, GetSysColor(COLOR_BTNSHADOW));
    }
    if (m_showText)
        DrawLabel(dc, item, face);
}

void ToolbarLook::DrawLabel(HDC dc, const ToolbarItem& item, RECT face) const
{
    const SelectedObject font(dc, Label().font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(item.IsEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    face.top = PictureRect(face).bottom;
    DrawTextW(dc, item.Label().c_str(), -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace kz
