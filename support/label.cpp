#include "support/label.h"

#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <string>

namespace kz {
namespace {

constexpr int kFontOffset = 0;

HFONT FontOfLabel(HWND label)
{
    return FromParam<HFONT__>(GetWindowLongPtrW(label, kFontOffset));
}

UINT TextFormat(HWND label, DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_SINGLELINE | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
    default: break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    else if (SendMessageW(label, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL)
        format |= DT_HIDEPREFIX;
    return format;
}

void Draw(HWND label, HDC dc)
{
    const HWND parent = GetParent(label);
    auto brush =
        FromParam<HBRUSH__>(SendMessageW(parent ? parent : label, WM_CTLCOLORSTATIC, AsParam(dc), AsParam(label)));
    if (!brush)
        brush = FromParam<HBRUSH__>(DefWindowProcW(label, WM_CTLCOLORSTATIC, AsParam(dc), AsParam(label)));
    RECT area = ClientRect(label);
    FillRect(dc, &area, brush);
    if (!IsWindowEnabled(label))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const HFONT font = FontOfLabel(label);
    const SelectedObject selected(dc, font ? font : GetCurrentObject(dc, OBJ_FONT));
    const std::wstring text = WindowText(label);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              TextFormat(label, static_cast<DWORD>(GetWindowLongW(label, GWL_STYLE))));
}

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // A sunken label has the half-sunken edge, which the frame of the window draws.
        if (GetWindowLongW(label, GWL_STYLE) & SS_SUNKEN)
            SetWindowLongW(label, GWL_EXSTYLE, GetWindowLongW(label, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        return DefWindowProcW(label, message, wParam, lParam);
    case WM_PAINT: {
        const PaintDC dc(label);
        Draw(label, dc);
        return 0;
    }
    case WM_PRINTCLIENT: Draw(label, FromParam<HDC__>(wParam)); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT:
        SetWindowLongPtrW(label, kFontOffset, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(label, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(GetWindowLongPtrW(label, kFontOffset));
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_UPDATEUISTATE: {
        const LRESULT result = DefWindowProcW(label, message, wParam, lParam);
        InvalidateRect(label, nullptr, TRUE);
        return result;
    }
    case WM_NCHITTEST: return GetWindowLongW(label, GWL_STYLE) & SS_NOTIFY ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProcW(label, message, wParam, lParam);
    }
}

bool Register(HINSTANCE module, UINT scope)
{
    const WNDCLASSW description{CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | scope,
                                LabelProc,
                                0,
                                sizeof(HFONT),
                                module,
                                nullptr,
                                LoadCursorW(nullptr, IDC_ARROW),
                                nullptr,
                                nullptr,
                                kLabelClass};
    return RegisterClassW(&description) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

const wchar_t* LabelClass()
{
    // Each module that is compiled with this file registers the class once, under its own handle.
    static const bool registered = Register(ThisModule(), 0);
    (void)registered;
    return kLabelClass;
}

bool RegisterProcessLabelClass(HINSTANCE module)
{
    return Register(module, CS_GLOBALCLASS);
}

void UnregisterProcessLabelClass(HINSTANCE module)
{
    UnregisterClassW(kLabelClass, module);
}

} // namespace kz
