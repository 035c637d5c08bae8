#pragma once

#include "support/text.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {

inline constexpr wchar_t kClickedScript[] = L"event clicked;Visible = false\nend event\n";

// The declaration of a control, with its values and up to its "end type"; empty when there is none.
inline std::wstring Declaration(const std::wstring& source, const std::wstring& control)
{
    const size_t start = source.find(L"type " + control + L" from", source.find(L"end forward"));
    return start == source.npos ? L"" : source.substr(start, source.find(L"end type", start) - start);
}

// The tab values that the controls' declarations store, in the order of the names; empty where one stores none.
inline std::vector<std::wstring> StoredTabOrders(const std::wstring& source,
                                                 std::initializer_list<std::wstring> controls)
{
    constexpr std::wstring_view kKey = L"TabOrder = ";
    std::vector<std::wstring> values;
    for (const std::wstring& control : controls) {
        const std::wstring declaration = Declaration(source, control);
        const size_t start = declaration.find(kKey);
        values.push_back(
            start == declaration.npos
                ? L""
                : declaration.substr(start + kKey.size(), declaration.find(L"\r\n", start) - start - kKey.size()));
    }
    return values;
}

class SurfaceTest : public PainterTest {
protected:
    // A copy of w_main whose button has a script.
    PainterDriver OpenScripted(const std::wstring& name)
    {
        s_workspace->Write(name + L".srw", WindowSource(name, L"", kClickedScript));
        return OpenWindow(name);
    }

    // A new window with a column of buttons, at y = 16, 64 and 112.
    PainterDriver NewWindowWithThreeButtons()
    {
        const PainterDriver painter = NewWindow();
        for (const LONG y : {16, 64, 112})
            painter.Place(cmd::ToolCommandButton, {16, y});
        return painter;
    }

    std::wstring Save(const std::wstring& name)
    {
        ide.Command(cmd::Save);
        return Source(name);
    }

    static POINT PlaceOf(const PainterDriver& painter, size_t button)
    {
        const auto buttons = painter.Surface().AllOfClass(WC_BUTTONW);
        std::vector<POINT> places;
        for (const Control& control : buttons) {
            RECT bounds{};
            GetWindowRect(control, &bounds);
            const POINT origin = painter.Surface().ToScreen({});
            places.push_back({bounds.left - origin.x, bounds.top - origin.y});
        }
        std::ranges::sort(places, {}, &POINT::y);
        return button < places.size() ? places[button] : POINT{-1, -1};
    }
};

} // namespace kz::test

#define EXPECT_POINT(point, expectedX, expectedY)                                                                      \
    EXPECT_EQ(std::pair((point).x, (point).y), (std::pair<LONG, LONG>(expectedX, expectedY)))
