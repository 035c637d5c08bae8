// Drawing objects, owner-drawn buttons, and controls that are blended with their background.
#include "platform/runtime/windowhost/control_painting.h"

#include <uxtheme.h>
#include <vssym32.h>

#include "kz/runtime/control_styles.h"
#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "platform/runtime/windowhost/list_controls.h"
#include "platform/runtime/windowhost/placeholder_label.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr BYTE kDisabledOpacity = 96;
constexpr int kFullyTransparent = 100;

// By FillPattern, from 1.
constexpr int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};

UniqueBrush HatchBrush(int fillPattern, COLORREF lines)
{
    const auto index = static_cast<size_t>(fillPattern - 1);
    return UniqueBrush(index < std::size(kHatches) ? CreateHatchBrush(kHatches[index], lines) : nullptr);
}

UniquePen OutlinePen(const ShapeBlock& shape, int solidStyle)
{
    const int style = color::IsTransparent(shape.lineColor) ? PS_NULL : shape.lineStyle;
    return UniquePen(
        CreatePen(style == PS_SOLID ? solidStyle : style, shape.lineThickness, vm_ColorToRGB(shape.lineColor)));
}

class SavedDC : NonCopyable {
public:
    explicit SavedDC(HDC dc) : m_dc(dc), m_state(SaveDC(dc)) {}
    ~SavedDC() { RestoreDC(m_dc, m_state); }

private:
    HDC m_dc;
    int m_state;
};

class MemoryDC : NonCopyable {
public:
    MemoryDC(HDC like, const RECT& area)
        : m_bitmap(CreateCompatibleBitmap(like, Width(area), Height(area))),
          m_dc(CreateCompatibleDC(like)),
          m_selected(m_dc.get(), m_bitmap.get())
    {
    }
    operator HDC() const { return m_dc.get(); }

private:
    UniqueBitmap m_bitmap;
    UniqueDC m_dc;
    SelectedObject m_selected;
};

void DrawButtonFace(const ControlRecord& record, const DRAWITEMSTRUCT& item)
{
    const bool pressed = item.itemState & ODS_SELECTED;
    const auto& block = record.Block<ButtonBlock>();
    const Unique<HTHEME, CloseThemeData> theme(OpenThemeData(nullptr, VSCLASS_BUTTON));
    const bool ownColor = record.kind == systype::PictureButton && record.backColor != color::ButtonFace;
    RECT area = item.rcItem;
    if (record.kind == systype::PictureButton)
        PaintBackground(record, item.hDC);
    else
        FillRect(item.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));

    if (block.flatStyle) {
        FrameRect(item.hDC, &area, GetSysColorBrush(pressed || block.isDefault ? COLOR_3DDKSHADOW : COLOR_3DSHADOW));
    } else if (theme && !ownColor) {
        const int state = item.itemState & ODS_DISABLED ? PBS_DISABLED
                          : pressed                     ? PBS_PRESSED
                          : block.isDefault             ? PBS_DEFAULTED
                                                        : PBS_NORMAL;
        DrawThemeBackground(theme.get(), item.hDC, BP_PUSHBUTTON, state, &area, nullptr);
    } else {
        DrawEdge(item.hDC, &area, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    }
}

UINT ButtonTextFormat(const ControlRecord& record)
{
    if (record.kind != systype::PictureButton)
        return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    constexpr UINT kVertical[] = {DT_TOP | DT_SINGLELINE, DT_VCENTER | DT_SINGLELINE, DT_BOTTOM | DT_SINGLELINE,
                                  DT_WORDBREAK};
    const auto& block = record.Block<ButtonBlock>();
    return TextFormatOf(block.hTextAlign) | kVertical[static_cast<size_t>(block.vTextAlign) % std::size(kVertical)];
}

void DrawButton(const ControlRecord& record, const DRAWITEMSTRUCT& item)
{
    const ControlResources& resources = *record.resources;
    const bool disabled = item.itemState & ODS_DISABLED;
    DrawButtonFace(record, item);

    RECT inside = item.rcItem;
    const int margin = PictureButtonMargin(IsAppThemed()) / 2;
    InflateRect(&inside, -margin, -margin);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &inside);
    if (item.itemState & ODS_SELECTED)
        OffsetRect(&inside, 1, 1);
    if (disabled && resources.disabledPicture)
        resources.disabledPicture.Draw(item.hDC, inside);
    else
        resources.picture.Draw(item.hDC, inside, disabled ? kDisabledOpacity : 255);

    const SelectedObject font(item.hDC, resources.font.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : vm_ColorToRGB(record.textColor));
    DrawTextW(item.hDC, WindowText(record.window).c_str(), -1, &inside, ButtonTextFormat(record));
}

void PrintControl(const ControlRecord& record, HDC dc)
{
    PaintBackground(record, dc);
    SendMessageW(record.window, WM_PRINT, AsParam(dc), PRF_CLIENT | PRF_ERASEBKGND);
}

void PrintWithoutText(const ControlRecord& record, HDC dc)
{
    const std::wstring shownText = WindowText(record.window);
    const auto setText = [&](const wchar_t* newText) {
        SendMessageW(record.window, WM_SETREDRAW, FALSE, 0);
        SetWindowTextW(record.window, newText);
        SendMessageW(record.window, WM_SETREDRAW, TRUE, 0);
    };
    setText(L"");
    PrintControl(record, dc);
    setText(shownText.c_str());
    ValidateRect(record.window, nullptr);
}

} // namespace

void DrawPattern(HDC dc, const RECT& area, int fillPattern, COLORREF lines)
{
    if (const UniqueBrush brush = HatchBrush(fillPattern, lines)) {
        SetBkMode(dc, TRANSPARENT);
        FillRect(dc, &area, brush.get());
    }
}

void DrawPlaceholder(HDC dc, const RECT& area, const wchar_t* name)
{
    const SavedDC saved(dc);
    FrameRect(dc, &area, GetSysColorBrush(COLOR_3DSHADOW));
    SelectObject(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, GetSysColor(COLOR_3DSHADOW));
    const POINT cross[] = {
        {area.left, area.top}, {area.right, area.bottom}, {area.left, area.bottom - 1}, {area.right, area.top - 1}};
    Polyline(dc, cross, 2);
    Polyline(dc, cross + 2, 2);

    RECT label = area;
    SelectObject(dc, InterfaceFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const std::wstring fitted = FitPlaceholderLabel(dc, area, name ? name : L"");
    DrawTextW(dc, fitted.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

UINT TextFormatOf(Alignment alignment)
{
    return alignment == Alignment::Center ? DT_CENTER : alignment == Alignment::Right ? DT_RIGHT : DT_LEFT;
}

} // namespace kz::vm

namespace kz {

using namespace vm;

void vm_DrawLineObject(const ControlRecord* record, HDC dc)
{
    const UniquePen pen = OutlinePen(record->Block<ShapeBlock>(), PS_SOLID);
    const SavedDC saved(dc);
    SelectObject(dc, pen.get());
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, record->x, record->y, nullptr);
    LineTo(dc, record->width, record->height);
}

void vm_DrawShapeObject(const ControlRecord* record, HDC dc)
{
    const auto& shape = record->Block<ShapeBlock>();
    const UniquePen pen = OutlinePen(shape, PS_INSIDEFRAME);
    const UniqueBrush hatch = HatchBrush(shape.fillPattern, vm_ColorToRGB(shape.lineColor));
    const bool hollow = color::IsTransparent(shape.fillColor);
    const SavedDC saved(dc);
    SelectObject(dc, pen.get());
    SelectObject(dc, hatch ? hatch.get() : GetStockObject(hollow ? NULL_BRUSH : DC_BRUSH));
    SetDCBrushColor(dc, vm_ColorToRGB(shape.fillColor));
    SetBkColor(dc, vm_ColorToRGB(shape.fillColor));
    SetBkMode(dc, hollow ? TRANSPARENT : OPAQUE);

    const RECT area{record->x, record->y, record->x + record->width, record->y + record->height};
    if (record->kind == systype::Oval)
        Ellipse(dc, area.left, area.top, area.right, area.bottom);
    else
        RoundRect(dc, area.left, area.top, area.right, area.bottom, shape.cornerWidth, shape.cornerHeight);
}

void vm_ControlDrawItem(WindowHost*, ControlRecord* record, const DRAWITEMSTRUCT* item)
{
    if (!record->resources)
        return;
    const SavedDC saved(item->hDC);
    if (IsPushButton(record->kind))
        DrawButton(*record, *item);
    else if (IsListBox(record->kind) || IsDropDown(record->kind))
        DrawListItem(*record, *item);
}

void vm_ControlDrawBorder(WindowHost*, ControlRecord* record)
{
    const bool isStatic = record->kind == systype::StaticText || record->kind == systype::StaticHyperLink;
    if (!isStatic || record->borderStyle != border::Box)
        return;
    const HDC dc = GetWindowDC(record->window);
    const ScopeExit release([&] { ReleaseDC(record->window, dc); });
    const RECT frame{0, 0, Width(ScreenRect(record->window)), Height(ScreenRect(record->window))};
    const UniqueBrush brush(CreateSolidBrush(vm_ColorToRGB(record->Block<StaticTextBlock>().borderColor)));
    FrameRect(dc, &frame, brush.get());
}

void vm_ControlPaintFaded(WindowHost*, ControlRecord* record, Fade fade)
{
    const PaintDC target(record->window);
    const RECT client = ClientRect(record->window);
    const MemoryDC background(target, client);
    const MemoryDC control(target, client);
    if (fade == Fade::Text)
        PrintWithoutText(*record, background);
    else
        PaintBackground(*record, background);
    if (fade == Fade::OverParent)
        SendMessageW(GetParent(record->window), msg::PaintBackground, AsParam<HDC__>(background),
                     AsParam(record->window));
    PrintControl(*record, control);

    const int opacity =
        255 * (kFullyTransparent - std::clamp(record->transparency, 0, kFullyTransparent)) / kFullyTransparent;
    GdiAlphaBlend(background, 0, 0, client.right, client.bottom, control, 0, 0, client.right, client.bottom,
                  {AC_SRC_OVER, 0, static_cast<BYTE>(opacity), 0});
    BitBlt(target, 0, 0, client.right, client.bottom, background, 0, 0, SRCCOPY);
}

} // namespace kz
