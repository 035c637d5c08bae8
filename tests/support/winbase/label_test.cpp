#include "support/handles.h"
#include "support/label.h"
#include "support/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz::test {
namespace {

constexpr SIZE kLabelSize{150, 40};

// The label's pixels as the screen shows them once it has painted.
std::vector<DWORD> Pixels(HWND label)
{
    UpdateWindow(label);
    const WindowDC screen(label);
    const UniqueDC copy(CreateCompatibleDC(screen));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, kLabelSize.cx, kLabelSize.cy));
    {
        const SelectedObject selected(copy.get(), bitmap.get());
        BitBlt(copy.get(), 0, 0, kLabelSize.cx, kLabelSize.cy, screen, 0, 0, SRCCOPY);
    }
    BITMAPINFO info{{sizeof(BITMAPINFOHEADER), kLabelSize.cx, -kLabelSize.cy, 1, 32, BI_RGB}};
    std::vector<DWORD> pixels(kLabelSize.cx * kLabelSize.cy);
    GetDIBits(copy.get(), bitmap.get(), 0, kLabelSize.cy, pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

struct LabelCase {
    const char* name;
    DWORD style;
    const wchar_t* text;
    bool disabled;
};

constexpr LabelCase kLabelCases[] = {
    {"left, wrapped", SS_LEFT | SS_NOPREFIX, L"Argument Name and a second line that wraps", false},
    {"centred", SS_CENTER, L"&Throws:", false},
    {"right, disabled", SS_RIGHT | SS_NOPREFIX, L"Event ID & more", true},
    {"not wrapped", SS_LEFTNOWORDWRAP, L"Structure Name:\tone line that runs out of room", false},
    {"centred on its height", SS_CENTERIMAGE | SS_NOPREFIX, L"Access", false},
};

// The label looks as the static text of the common controls looks, given the same text, style and font after it was
// made, and the text is drawn again when it changes.
TEST(Label, LooksAsAStaticTextLooks)
{
    const HFONT font = InterfaceFont();
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 20, 20, 2 * kLabelSize.cx + 20,
                                        kLabelSize.cy, nullptr, nullptr, nullptr, nullptr);
    for (const LabelCase& item : kLabelCases) {
        SCOPED_TRACE(item.name);
        HWND shown[2] = {};
        int left = 0;
        for (const wchar_t* className : {WC_STATICW, LabelClass()}) {
            HWND& window = shown[className == kLabelClass];
            window = CreateWindowExW(0, className, L"before", WS_CHILD | WS_VISIBLE | item.style, left, 0,
                                     kLabelSize.cx, kLabelSize.cy, parent, nullptr, nullptr, nullptr);
            left += kLabelSize.cx + 20;
            UpdateWindow(window);
            SendMessageW(window, WM_SETFONT, AsParam(font), FALSE);
            SetWindowTextW(window, item.text);
            EnableWindow(window, !item.disabled);
        }
        EXPECT_EQ(FromParam<HFONT__>(SendMessageW(shown[1], WM_GETFONT, 0, 0)), font);
        EXPECT_EQ(SendMessageW(shown[1], WM_NCHITTEST, 0, 0), HTTRANSPARENT);
        const std::vector<DWORD> label = Pixels(shown[1]);
        EXPECT_EQ(label, Pixels(shown[0]));
        EXPECT_GT(std::ranges::count_if(label, [&](DWORD pixel) { return pixel != label.back(); }), 20);
        for (const HWND window : shown)
            DestroyWindow(window);
    }
    DestroyWindow(parent);
}

} // namespace
} // namespace kz::test
