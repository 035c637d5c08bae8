/*
 * Checks how a name is shortened to fit a placeholder's area. The fixture's memory DC carries one
 * font, and both the measuring helper and the call under test use it, so the expected widths
 * follow from the machine's font and are not fixed numbers. The tests add 4 pixels to a measured
 * width, the room that the label leaves free of text.
 */
#include "platform/runtime/windowhost/placeholder_label.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

class PlaceholderLabel : public ::testing::Test {
protected:
    PlaceholderLabel() { SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT)); }
    ~PlaceholderLabel() override { DeleteDC(m_dc); }

    int Width(const std::wstring& text) const
    {
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    std::wstring Fit(int width, int height, const wchar_t* name) const
    {
        return vm::FitPlaceholderLabel(m_dc, {0, 0, width, height}, name);
    }

    HDC m_dc = CreateCompatibleDC(nullptr);
};

TEST_F(PlaceholderLabel, ShowsTheWholeNameOrElidesItWithinTheArea)
{
    constexpr int kTall = 40;
    EXPECT_EQ(Fit(400, kTall, L"C:\\pictures\\gone.bmp"), L"C:\\pictures\\gone.bmp");
    EXPECT_EQ(Fit(400, kTall, L"Not available"), L"Not available");

    // A path keeps its file name, other text its start.
    const int fileNameWidth = Width(L"...\\gone.bmp") + 4;
    EXPECT_EQ(Fit(fileNameWidth, kTall, L"C:\\a\\long\\folder\\gone.bmp"), L"...\\gone.bmp");
    const std::wstring cut = Fit(Width(L"Not av...") + 4, kTall, L"Not available");
    EXPECT_EQ(cut, L"Not av...");

    struct Case {
        int width;
        const wchar_t* name;
    };
    // The last case is one pixel narrower than what "...\gone.bmp" needs, so even the file name
    // can't stay whole.
    for (const Case& each : {Case{30, L"C:\\pictures\\a_very_long_file_name.bmp"}, Case{30, L"Not available"},
                             Case{fileNameWidth - 1, L"C:\\a\\gone.bmp"}}) {
        const std::wstring fitted = Fit(each.width, kTall, each.name);
        EXPECT_LE(Width(fitted), each.width - 4) << each.name;
        // Dots at the end mark shortened text, dots at the start a shortened path; an empty label
        // is allowed where neither fits.
        EXPECT_TRUE(fitted.empty() || fitted.ends_with(L"...") || fitted.starts_with(L"...")) << fitted;
    }
}

TEST_F(PlaceholderLabel, LeavesOutALabelThatCannotShowALetter)
{
    // There is room for the dots but for no letter beside them, so the label is dropped
    // altogether.
    EXPECT_EQ(Fit(Width(L"...") + 4, 40, L"Not available"), L"");
    // Here the width is ample and the height of 8 pixels is what rules the label out.
    EXPECT_EQ(Fit(400, 8, L"Not available"), L"");
    EXPECT_EQ(Fit(400, 40, L""), L"");
}

} // namespace
} // namespace kz::test
