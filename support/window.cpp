#include "support/window.h"

#include "support/handles.h"
#include "support/text.h"

namespace kz {
namespace {

std::wstring ItemText(HWND control, int index, UINT lengthMessage, UINT textMessage)
{
    const LRESULT length = SendMessageW(control, lengthMessage, index, 0);
    if (length <= 0)
        return {};
    std::wstring text(length, 0);
    text.resize(SendMessageW(control, textMessage, index, AsParam(text.data())));
    return text;
}

} // namespace

RECT ClientRect(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT ScreenRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT RectInParent(HWND window)
{
    RECT rect = ScreenRect(window);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void MoveTo(HWND window, const RECT& rect)
{
    MoveWindow(window, rect.left, rect.top, Width(rect), Height(rect), TRUE);
}

HWND UnlessClosedAtOnce(HWND sheet)
{
    MSG close{};
    while (IsWindow(sheet) && PeekMessageW(&close, sheet, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        DispatchMessageW(&close);
    return IsWindow(sheet) ? sheet : nullptr;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 0);
    text.resize(SendMessageW(window, WM_GETTEXT, text.size() + 1, AsParam(text.data())));
    return text;
}

std::wstring WindowClassName(HWND window)
{
    wchar_t name[256];
    return {name, static_cast<size_t>(GetClassNameW(window, name, ARRAYSIZE(name)))};
}

std::wstring ListBoxText(HWND list, int index)
{
    return ItemText(list, index, LB_GETTEXTLEN, LB_GETTEXT);
}

std::wstring ComboBoxText(HWND combo, int index)
{
    return ItemText(combo, index, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

// Items that their menu draws itself keep their texts too, which only this way gives.
std::wstring MenuItemText(HMENU menu, UINT item, bool byPosition)
{
    MENUITEMINFOW description{.cbSize = sizeof description, .fMask = MIIM_STRING};
    if (!GetMenuItemInfoW(menu, item, byPosition, &description) || description.cch == 0)
        return {};
    std::wstring text(description.cch, L'\0');
    description.cch += 1;
    description.dwTypeData = text.data();
    GetMenuItemInfoW(menu, item, byPosition, &description);
    return text;
}

HFONT InterfaceFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT FontOf(HWND window)
{
    const auto font = FromParam<HFONT__>(SendMessageW(window, WM_GETFONT, 0, 0));
    return font ? font : InterfaceFont();
}

void FitListBoxWidth(HWND list, int indent)
{
    const WindowDC dc(list);
    const SelectedObject font(dc, FontOf(list));
    LONG widest = 0;
    for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
        const std::wstring line = ListBoxText(list, i);
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        widest = std::max(widest, size.cx);
    }
    SendMessageW(list, LB_SETHORIZONTALEXTENT, indent + widest + 2 * GetSystemMetrics(SM_CXEDGE), 0);
}

void ShowPopupMenu(HMENU menu, POINT point, HWND owner)
{
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, owner, nullptr);
}

UINT ChooseFromPopupMenu(HMENU menu, POINT point, HWND owner)
{
    return TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, owner, nullptr);
}

void HatchRect(HDC dc, const RECT& area, COLORREF color)
{
    constexpr WORD kCheckerboard[] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    constexpr DWORD kTargetAndPattern = 0x00A000C9;
    constexpr DWORD kTargetOrPattern = 0x00FA0089;
    const UniqueBitmap pattern(CreateBitmap(8, 8, 1, 1, kCheckerboard));
    const UniqueBrush brush(CreatePatternBrush(pattern.get()));
    const HGDIOBJ previous = SelectObject(dc, brush.get());
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    // The clear bits of the pattern clear the target and then take the colour; the set bits leave it.
    PatBlt(dc, area.left, area.top, Width(area), Height(area), kTargetAndPattern);
    SetTextColor(dc, color);
    SetBkColor(dc, RGB(0, 0, 0));
    PatBlt(dc, area.left, area.top, Width(area), Height(area), kTargetOrPattern);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SelectObject(dc, previous);
}

const wchar_t* ProductTipClass()
{
    static constexpr wchar_t kTipClass[] = L"KZTooltips16_100";
    static const bool registered = [] {
        WNDCLASSEXW tip{sizeof tip};
        if (!GetClassInfoExW(nullptr, TOOLTIPS_CLASSW, &tip))
            return false;
        tip.hInstance = ThisModule();
        tip.lpszClassName = kTipClass;
        return RegisterClassExW(&tip) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered ? kTipClass : TOOLTIPS_CLASSW;
}

void MoveScreenOutline(RECT& shown, const RECT& outline)
{
    const WindowDC screen(nullptr);
    for (const RECT& rect : {std::exchange(shown, outline), outline}) {
        if (!IsRectEmpty(&rect))
            DrawFocusRect(screen, &rect);
    }
}

} // namespace kz
