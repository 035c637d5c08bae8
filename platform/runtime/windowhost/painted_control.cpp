#include "platform/runtime/windowhost/painted_control.h"

#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_painting.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "platform/runtime/windowhost/ole_container.h"
#include "support/window.h"

namespace kz::vm {
namespace {

void PaintFocus(const ControlRecord& record, HDC dc, const RECT& client, bool wanted)
{
    if (wanted && GetFocus() == record.window)
        DrawFocusRect(dc, &client);
}

void PaintStaticText(const ControlRecord& record, HDC dc, RECT client)
{
    const auto& block = record.Block<StaticTextBlock>();
    const bool grayed = block.disabledLook && !IsWindowEnabled(record.window);
    const bool rightToLeft = record.exStyle & WS_EX_RTLREADING;
    DrawPattern(dc, client, block.fillPattern, vm_ColorToRGB(record.textColor));
    const SelectedObject font(dc, record.resources->font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, grayed ? GetSysColor(COLOR_GRAYTEXT) : vm_ColorToRGB(record.textColor));
    DrawTextW(dc, WindowText(record.window).c_str(), -1, &client,
              TextFormatOf(block.alignment) | DT_WORDBREAK | DT_EXPANDTABS | (rightToLeft ? DT_RTLREADING : 0));
    PaintFocus(record, dc, client, block.focusRectangle);
}

void PaintPicture(const ControlRecord& record, HDC dc, const RECT& client)
{
    const auto& block = record.Block<PictureBlock>();
    if (record.HasPicture())
        record.resources->picture.Draw(dc, client);
    else if (!block.picture.name.empty() || shr_WindowInDesignMode(record.window))
        DrawPlaceholder(dc, client, block.picture.name.c_str());
    PaintFocus(record, dc, client, block.focusRectangle);
}

RECT InkPictureArea(const ControlRecord& record, const RECT& client)
{
    const SIZE size = record.pictureSize;
    RECT area{0, 0, size.cx, size.cy};
    switch (record.Block<InkPictureBlock>().pictureSizeMode) {
    case PictureSizeMode::Stretch: return client;
    case PictureSizeMode::Normal: return area;
    case PictureSizeMode::AutoSize:
        area.right = std::min<LONG>(client.right, MulDiv(size.cx, client.bottom, size.cy));
        area.bottom = MulDiv(size.cy, area.right, size.cx);
        [[fallthrough]];
    case PictureSizeMode::Center: OffsetRect(&area, (client.right - area.right) / 2, (client.bottom - area.bottom) / 2);
    }
    return area;
}

void PaintInkPicture(const ControlRecord& record, HDC dc, const RECT& client)
{
    const auto& block = record.Block<InkPictureBlock>();
    if (record.HasPicture())
        record.resources->picture.Draw(dc, InkPictureArea(record, client));
    else if (!block.pictureFilename.empty())
        DrawPlaceholder(dc, client, block.pictureFilename.c_str());
    const UniquePen pen(CreatePen(PS_SOLID, block.inkWidth, vm_ColorToRGB(block.inkColor)));
    const SelectedObject selected(dc, pen.get());
    for (const auto& stroke : record.resources->strokes)
        Polyline(dc, stroke.data(), static_cast<int>(stroke.size()));
}

void Paint(const ControlRecord& record, HDC dc)
{
    const RECT client = ClientRect(record.window);
    PaintBackground(record, dc);
    switch (record.kind) {
    case systype::StaticText:
    case systype::StaticHyperLink: PaintStaticText(record, dc, client); break;
    case systype::Picture:
    case systype::PictureHyperLink: PaintPicture(record, dc, client); break;
    case systype::InkPicture: PaintInkPicture(record, dc, client); break;
    case systype::UserObject: DrawPlaceholder(dc, client, record.Block<UserObjectBlock>().className.c_str()); break;
    default:
        if (record.ole)
            record.ole->Draw(dc, client);
    }
}

void OnInkMouse(const ControlRecord& record, UINT message, POINT point)
{
    auto& strokes = record.resources->strokes;
    if (message == WM_LBUTTONDOWN && record.Block<InkPictureBlock>().inkEnabled) {
        strokes.emplace_back();
        SetCapture(record.window);
    }
    if (GetCapture() != record.window || strokes.empty())
        return;
    strokes.back().push_back(point);
    InvalidateRect(record.window, nullptr, FALSE);
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        SendMessageW(GetParent(record.window), WM_COMMAND, MAKEWPARAM(0, kStrokeNotification), AsParam(record.window));
    }
}

} // namespace

LRESULT CALLBACK PaintedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlRecord* record = RecordOf(window);
    if (!record)
        return DefWindowProcW(window, message, wParam, lParam);

    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(*record, PaintDC(window)); return 0;
    case WM_PRINTCLIENT: Paint(*record, FromParam<HDC__>(wParam)); return 0;
    case WM_NCPAINT:
        DefWindowProcW(window, message, wParam, lParam);
        vm_ControlDrawBorder(record->resources->host, record);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, FALSE); break;
    case WM_SIZE:
        if (record->ole)
            record->ole->FitToWindow();
        break;
    case WM_LBUTTONDBLCLK:
        if (record->ole && record->Block<OleBlock>().activation == OleActivation::DoubleClick)
            record->ole->Open(window);
        break;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (record->kind == systype::InkPicture)
            OnInkMouse(*record, message, PointFrom(lParam));
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kz::vm
