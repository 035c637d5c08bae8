#include "tests/painters/surface/surface_fixture.h"

#include <algorithm>

namespace kz::test {
namespace {

using SurfaceInput = SurfaceTest;

// The buttons' rectangles on the surface, from the top down.
std::vector<RECT> ButtonRects(const PainterDriver& painter)
{
    const Control surface = painter.Surface();
    std::vector<RECT> rects;
    const POINT origin = surface.ToScreen({});
    for (const Control& button : surface.AllOfClass(WC_BUTTONW)) {
        RECT rect = ScreenRect(button);
        OffsetRect(&rect, -origin.x, -origin.y);
        rects.push_back(rect);
    }
    std::ranges::sort(rects, {}, &RECT::top);
    return rects;
}

std::vector<LONG> Lefts(const PainterDriver& painter)
{
    std::vector<LONG> lefts;
    for (const RECT& rect : ButtonRects(painter))
        lefts.push_back(rect.left);
    return lefts;
}

std::vector<LONG> Widths(const PainterDriver& painter)
{
    std::vector<LONG> widths;
    for (const RECT& rect : ButtonRects(painter))
        widths.push_back(Width(rect));
    return widths;
}

TEST_F(SurfaceInput, TheSelectionMovesAsOneStepWithinTheWindowAndEachControlIsSizedAsItsOwn)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    const Control surface = painter.Surface();
    // A press that does not move the mouse far enough is only a click, and so is a move that the grid takes back.
    painter.ClickSurface({40, 28});
    Drag(surface.ToScreen({40, 28}), surface.ToScreen({46, 30}));
    EXPECT_EQ(Lefts(painter), std::vector<LONG>(3, 16));
    EXPECT_EQ(UndoText(), L"&Undo Control Add");

    Drag(surface.ToScreen({200, 180}), surface.ToScreen({4, 4}));
    const LONG width = Widths(painter).front();
    Press(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(Widths(painter), std::vector<LONG>(3, width + 8));
    SaveScreenshot(L"surface-sized");
    painter.Command(cmd::Undo);
    EXPECT_EQ(std::ranges::count(Widths(painter), width + 8), 2);
    painter.Command(cmd::Redo);

    Press(VK_LEFT);
    EXPECT_EQ(Lefts(painter), std::vector<LONG>(3, 8));
    Press(VK_LEFT);
    EXPECT_EQ(Lefts(painter), std::vector<LONG>(3, 0));
    SaveScreenshot(L"surface-moved");
    // None may leave the window, so none moves.
    Press(VK_LEFT);
    EXPECT_EQ(Lefts(painter), std::vector<LONG>(3, 0));
    painter.Command(cmd::Undo);
    EXPECT_EQ(Lefts(painter), std::vector<LONG>(3, 8));

    // The mouse takes them as far as the window's edges, and keeps them in step.
    Drag(surface.ToScreen({40, 76}), surface.ToScreen({4, 4}));
    EXPECT_EQ(Lefts(painter), std::vector<LONG>(3, 0));
    EXPECT_EQ(ButtonRects(painter).front().top, 0);
    EXPECT_EQ(ButtonRects(painter).back().top, 96);
}

// Control and a click takes a control out of the selection, and its handles off the surface at once.
TEST_F(SurfaceInput, AControlTakenOutOfTheSelectionLosesItsHandles)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    painter.ClickSurface({40, 28});
    const RECT second = ButtonRects(painter).at(1);
    const auto cornerShown = [&] {
        COLORREF color = CLR_INVALID;
        ide.Run([&](tagThis*) {
            // Read from the screen, where the handle lies in the button's top left corner.
            POINT corner{second.left + 1, second.top + 1};
            MapWindowPoints(painter.Surface(), nullptr, &corner, 1);
            const HDC dc = GetDC(nullptr);
            color = GetPixel(dc, corner.x, corner.y);
            ReleaseDC(nullptr, dc);
        });
        return color;
    };
    painter.ClickSurface({40, 76}, {VK_CONTROL});
    EXPECT_EQ(cornerShown(), RGB(0, 0, 0));
    // Apart from the first click, so that the two make no double click.
    painter.ClickSurface({80, 70}, {VK_CONTROL});
    SaveScreenshot(L"surface-deselected");
    EXPECT_NE(cornerShown(), RGB(0, 0, 0));
}

TEST_F(SurfaceInput, AClickHitsTheControlThatIsSeenOnTop)
{
    const PainterDriver painter = NewWindow();
    const Control surface = painter.Surface();
    for (const auto& [place, text] : {std::pair{POINT{16, 16}, L"first"}, {POINT{48, 32}, L"second"}}) {
        painter.Place(cmd::ToolCommandButton, place);
        painter.SetProperty(L"Text", text);
    }
    // A drawing lies below every control, whatever its place in the list.
    painter.Place(cmd::ToolRectangle, {8, 8});
    constexpr POINT kOverlap{70, 40};
    const auto seenOnTop = [&] { return Control(WindowFromPoint(surface.ToScreen(kOverlap))).Text(); };

    const std::wstring top = seenOnTop();
    painter.ClickSurface(kOverlap);
    EXPECT_BECOMES(painter.Property(L"Text"), top);

    painter.ClickSurface(top == L"first" ? POINT{140, 52} : POINT{20, 20});
    painter.Command(cmd::BringToFront);
    EXPECT_NE(seenOnTop(), top);
    painter.ClickSurface({300, 200});
    painter.ClickSurface(kOverlap);
    const std::wstring front = seenOnTop();
    EXPECT_BECOMES(painter.Property(L"Text"), front);

    // A control that does not show is not hit, unless the painter shows it.
    painter.GoToProperty(L"Visible");
    Type(L" ");
    painter.ClickSurface({300, 200});
    painter.ClickSurface(kOverlap);
    EXPECT_BECOMES(painter.Property(L"Text"), top);
    painter.Command(cmd::ShowInvisibles);
    painter.ClickSurface({300, 200});
    painter.ClickSurface(kOverlap);
    EXPECT_BECOMES(painter.Property(L"Text"), front);
    painter.Command(cmd::ShowInvisibles);
}

TEST_F(SurfaceInput, AHandleShrinksAControlNoFurtherThanItsMinimum)
{
    const PainterDriver painter = NewWindow();
    const Control surface = painter.Surface();
    painter.Place(cmd::ToolCommandButton, {64, 64});
    const RECT placed = ButtonRects(painter).front();
    const LONG middle = (placed.top + placed.bottom) / 2;
    Drag(surface.ToScreen({placed.right - 1, middle}), surface.ToScreen({8, middle}));
    // A step that would go below it is dropped, and what is left snaps to the grid.
    const RECT shrunk = ButtonRects(painter).front();
    EXPECT_EQ(shrunk.left, placed.left);
    EXPECT_LT(Width(shrunk), Width(placed));
    EXPECT_GE(Width(shrunk), GetSystemMetrics(SM_CXSIZE) / 2 / 8 * 8);
    EXPECT_EQ(Width(shrunk) % 8, 0);
}

TEST_F(SurfaceInput, ALineIsSizedByItsEndsAndMovedByTheRest)
{
    const PainterDriver painter = NewWindow();
    const Control surface = painter.Surface();
    constexpr POINT kStart{16, 40};
    painter.Place(cmd::ToolLine, kStart);
    const auto ends = [&] {
        std::vector<int> values;
        for (const wchar_t* name : {L"BeginX", L"BeginY", L"EndX", L"EndY"})
            values.push_back(std::stoi(painter.Property(name)));
        return values;
    };
    const std::vector<int> placed = ends();
    const double perPixelX = placed[0] / double(kStart.x), perPixelY = placed[1] / double(kStart.y);
    const POINT second{LONG(placed[2] / perPixelX + 0.5), LONG(placed[3] / perPixelY + 0.5)};
    const int down = int(40 * perPixelY + 0.5);

    // The end point keeps the line's extent on the grid of 8.
    Drag(surface.ToScreen(second), surface.ToScreen({second.x, second.y + 40}));
    const auto onGrid = [](LONG end, LONG start) { return start + (end - start) / 8 * 8; };
    EXPECT_EQ(ends(), (std::vector<int>{placed[0], placed[1], int(onGrid(second.x, kStart.x) * perPixelX + 0.5),
                                        int(onGrid(second.y + 40, kStart.y) * perPixelY + 0.5)}));

    painter.Command(cmd::Undo);
    const POINT middle{(kStart.x + second.x) / 2, (kStart.y + second.y) / 2};
    Drag(surface.ToScreen(middle), surface.ToScreen({middle.x, middle.y + 40}));
    EXPECT_EQ(ends(), (std::vector<int>{placed[0], placed[1] + down, placed[2], placed[3] + down}));
}

TEST_F(SurfaceInput, TabStepsThroughTheControlsAndPastTheLastToTheWindow)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    // The window stands for an empty selection: its properties have a title.
    std::vector<std::wstring> visited;
    for (int step = 0; step < 4; ++step) {
        Press(VK_TAB);
        ide.Settle();
        visited.push_back(painter.Property(L"Title") != L"(no such row)" ? L"the window" : painter.Property(L"Name"));
    }
    std::ranges::sort(visited);
    EXPECT_EQ(visited, (std::vector<std::wstring>{L"cb_1", L"cb_2", L"cb_3", L"the window"}));
}

// While a tab tracks the mouse with the capture of its own, the release of the button is its own too: it reports the
// click. Without the capture the release is the surface's, which has no drag to end.
TEST_F(SurfaceInput, ATabThatHoldsTheCaptureTakesTheButtonsRelease)
{
    static int s_clicks = 0;
    static WNDPROC s_procedure = nullptr;
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolTab, {16, 16});
    const HWND tab = painter.Surface().OfClass(L"KZTab170");
    const HWND parent = GetParent(tab);
    ide.Run([&](tagThis*) {
        s_procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            parent, GWLP_WNDPROC,
            reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                if (message == WM_NOTIFY && FromParam<NMHDR>(lParam)->code == static_cast<UINT>(NM_CLICK))
                    ++s_clicks;
                return CallWindowProcW(s_procedure, hwnd, message, wParam, lParam);
            })));
    });
    for (const auto& [captured, clicks] : {std::pair(false, 0), {true, 1}}) {
        int reported = -1;
        ide.Run([&](tagThis*) {
            s_clicks = 0;
            if (captured)
                SetCapture(tab);
            SendMessageW(tab, WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
            ReleaseCapture();
            reported = s_clicks;
        });
        EXPECT_EQ(reported, clicks) << captured;
    }
    ide.Run([&](tagThis*) { SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_procedure)); });
}

TEST_F(SurfaceInput, TypingStartsANewTextOnlyForASingleSelectedControl)
{
    const PainterDriver painter = NewWindowWithTwoTexts();
    const Control surface = painter.Surface();
    Type(L"x");
    EXPECT_EQ(HWND(FocusedControl()), HWND(surface));

    // A click on one of the selected controls keeps them all.
    painter.ClickSurface({300, 200});
    painter.ClickSurface({20, 20});
    Type(L"Hi");
    EXPECT_NE(HWND(FocusedControl()), HWND(surface));
    EXPECT_EQ(FocusedControl().Text(), L"Hi");
    Type(L"\n");
    EXPECT_BECOMES(painter.Property(L"Text"), L"Hi");

    // Backspace starts a new, empty text too.
    painter.ClickSurface({20, 20});
    EXPECT_EQ(HWND(FocusedControl()), HWND(surface));
    Press(VK_BACK);
    EXPECT_NE(HWND(FocusedControl()), HWND(surface));
    EXPECT_EQ(FocusedControl().Text(), L"");
}

// Each surface window is found through its window property, whose atom lives as long as a surface does; the class
// keeps no bytes of its own with the windows.
TEST_F(SurfaceInput, TwoSurfacesShareTheirPropertyUntilTheLastCloses)
{
    constexpr wchar_t kProperty[] = L"PROP_KZWSSURFACE";
    const PainterDriver first = NewWindow();
    const HWND firstSurface = first.Surface();
    const PainterDriver second = NewWindow();
    const HWND secondSurface = second.Surface();
    ide.Run([&](tagThis*) {
        WNDCLASSEXW surfaceClass{sizeof surfaceClass};
        ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(L"kzudo170.dll"), L"kzwssurface170", &surfaceClass));
        EXPECT_EQ(surfaceClass.cbWndExtra, 0);
        EXPECT_EQ(surfaceClass.cbClsExtra, 0);
        EXPECT_EQ(surfaceClass.style, UINT(CS_DBLCLKS));
        // Registered without a cursor; once the mouse has been over a surface, the cursor of its edges or the cross.
        const HCURSOR classCursor = surfaceClass.hCursor;
        EXPECT_TRUE(!classCursor
                    || std::ranges::any_of(std::initializer_list{IDC_CROSS, IDC_SIZEWE, IDC_SIZENS, IDC_SIZENWSE},
                                           [&](LPCWSTR id) { return LoadCursorW(nullptr, id) == classCursor; }))
            << classCursor;
        EXPECT_NE(GlobalFindAtomW(kProperty), 0);
        EXPECT_NE(GetPropW(firstSurface, kProperty), nullptr);
        EXPECT_NE(GetPropW(secondSurface, kProperty), nullptr);
    });
    second.Close();
    ide.Run([&](tagThis*) { EXPECT_NE(GetPropW(firstSurface, kProperty), nullptr); });
    first.Close();
    ide.Run([&](tagThis*) { EXPECT_EQ(GlobalFindAtomW(kProperty), 0); });
}

TEST_F(SurfaceInput, TheWindowIsSizedByTheBottomEdgeOfTheSurfaceInOneStep)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolCommandButton, {16, 16});
    painter.ClickSurface({300, 200});
    const Control surface = painter.Surface();
    const LONG height = Height(ScreenRect(surface));
    const POINT edge = surface.ToScreen({100, height - 1});
    Drag(edge, {edge.x, edge.y - 40});
    EXPECT_NEAR(Height(ScreenRect(surface)), height - 40, 1);
    SaveScreenshot(L"surface-window-sized");
    EXPECT_POINT(PlaceOf(painter, 0), 16, 16);
    EXPECT_EVENTUALLY(painter.Sheet().Text().find(L" * ") != std::wstring::npos);
    EXPECT_EQ(UndoText(), L"&Undo Size/Move");
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(Height(ScreenRect(surface)), height);

    // However far the edge is pulled, something is left to take hold of.
    Drag(edge, surface.ToScreen({100, -4}));
    EXPECT_EQ(Height(ScreenRect(surface)), GetSystemMetrics(SM_CYSIZE));
}

// Up and down, the surface follows the thumb where it is let go, and a position that is no position moves nothing.
TEST_F(SurfaceInput, TheSurfaceScrollsUpAndDownWhereTheThumbIsLetGo)
{
    const PainterDriver painter = NewWindow();
    painter.SetProperty(L"Height", L"4000");
    const Control surface = painter.Surface();
    const HWND layout = GetParent(surface);
    const auto top = [&] {
        POINT origin{};
        MapWindowPoints(surface, layout, &origin, 1);
        return origin.y;
    };
    const LONG start = top();
    const LONG unit = std::max(GetSystemMetrics(SM_CYVTHUMB) / 4, 1);
    for (const auto& [request, position] : {std::pair{MAKEWPARAM(SB_THUMBTRACK, 5), 0},
                                            {MAKEWPARAM(SB_THUMBPOSITION, 5), 5},
                                            {MAKEWPARAM(SB_THUMBPOSITION, 0xFFFF), 5},
                                            {MAKEWPARAM(SB_LINEUP, 0), 4},
                                            {MAKEWPARAM(SB_PAGEUP, 0), 0},
                                            {MAKEWPARAM(SB_PAGEDOWN, 0), 20}}) {
        SendMessageW(layout, WM_VSCROLL, request, 0);
        EXPECT_EQ(top(), start - position * unit) << LOWORD(request) << " " << HIWORD(request);
    }
}

// The window is sized by the last border's width of the surface's right and bottom edges; their far ends size it both
// ways. Anywhere else the surface shows no size cursor, and in tab-order mode none at all.
TEST_F(SurfaceInput, OnlyTheLastBorderOfTheSurfaceShowsTheSizeCursors)
{
    const PainterDriver painter = NewWindow();
    const Control surface = painter.Surface();
    // Small enough for both edges to be in sight.
    painter.SetProperty(L"Width", L"1600");
    EXPECT_EVENTUALLY(Width(ScreenRect(surface)) < 500);
    const auto cursorAt = [&](POINT screenPoint) {
        MoveMouseTo(screenPoint);
        ide.Settle();
        HCURSOR shown = nullptr;
        ide.Run([&](tagThis*) { shown = GetCursor(); });
        return shown;
    };
    // The surface's window rectangle is the painted window's, frame and all.
    const RECT outer = ScreenRect(surface);
    const LONG right = outer.right - 1;
    const LONG bottom = outer.bottom - 1;
    const HCURSOR sizeWE = LoadCursorW(nullptr, IDC_SIZEWE);
    const HCURSOR sizeNS = LoadCursorW(nullptr, IDC_SIZENS);
    const HCURSOR sizeBoth = LoadCursorW(nullptr, IDC_SIZENWSE);
    const struct {
        POINT at;
        HCURSOR expected;
    } kCases[] = {
        {{right, outer.top + 40}, sizeWE},
        {{right, outer.bottom - GetSystemMetrics(SM_CYSIZE)}, sizeBoth},
        {{outer.left + 40, bottom}, sizeNS},
        {{outer.right - GetSystemMetrics(SM_CXSIZE), bottom}, sizeBoth},
    };
    for (const auto& [at, expected] : kCases)
        EXPECT_EQ(cursorAt(at), expected) << at.x - outer.left << "," << at.y - outer.top;
    const RECT client = ClientRect(surface);
    for (const POINT inside : {POINT{client.right - 2, 40}, POINT{40, client.bottom - 2}}) {
        const HCURSOR shown = cursorAt(surface.ToScreen(inside));
        EXPECT_TRUE(shown != sizeWE && shown != sizeNS && shown != sizeBoth) << inside.x << "," << inside.y;
    }
    // The layout window beside the surface shows the size cursor once the mouse has left through the edge, and the
    // arrow once it has left through the inside.
    const POINT beside{outer.right + 20, outer.top + 40};
    cursorAt({right, outer.top + 40});
    EXPECT_EQ(cursorAt(beside), sizeWE);
    cursorAt(surface.ToScreen({40, 40}));
    EXPECT_EQ(cursorAt(beside), LoadCursorW(nullptr, IDC_ARROW));

    painter.Command(cmd::TabOrder);
    const HCURSOR inTabOrder = cursorAt({right, outer.top + 40});
    EXPECT_TRUE(inTabOrder != sizeWE && inTabOrder != sizeBoth);
    painter.Command(cmd::TabOrder);
}

TEST_F(SurfaceInput, NewControlsAreNamedIgnoringCaseAndNumberedInReadingOrder)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolCommandButton, {16, 16});
    painter.SetProperty(L"Name", L"CB_2");
    // A new control's tab value follows that of the control before it in reading order.
    for (const auto& [y, name, tabValue] :
         {std::tuple{64, L"cb_1", L"20"}, {112, L"cb_3", L"30"}, {0, L"cb_4", L"10"}}) {
        painter.Place(cmd::ToolCommandButton, {200, y});
        EXPECT_BECOMES(painter.Property(L"Name"), name);
        EXPECT_EQ(painter.Property(L"TabOrder"), tabValue) << name;
    }
}

TEST_F(SurfaceInput, OnlyAnInheritedWindowOpensChanged)
{
    const PainterDriver painter = NewWindow();
    EXPECT_EQ(painter.Sheet().Text().find(L" * "), std::wstring::npos);
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_main");
    const PainterDriver heir(ide, L"inherited from w_main");
    EXPECT_EVENTUALLY(heir.Sheet().Text().find(L" * ") != std::wstring::npos);
}

// Each kind is sized by the handle at its bottom right corner, those made of several windows too.
TEST_F(SurfaceInput, EachKindOfControlIsSizedByItsCornerHandle)
{
    for (const UINT tool : {cmd::ToolCommandButton, cmd::ToolRichTextEdit, cmd::ToolMultiLineEdit,
                            cmd::ToolDropDownListBox, cmd::ToolEditMask}) {
        SCOPED_TRACE(tool);
        const PainterDriver painter = NewWindow();
        const Control surface = painter.Surface();
        painter.Place(tool, {32, 32});
        const auto placedRect = [&] {
            const HWND control = ChildWindowFromPointEx(surface, {40, 40}, CWP_SKIPINVISIBLE);
            RECT rect = ScreenRect(Control(control));
            const POINT origin = surface.ToScreen({});
            OffsetRect(&rect, -origin.x, -origin.y);
            return rect;
        };
        const RECT placed = placedRect();
        Drag(surface.ToScreen({placed.right - 2, placed.bottom - 2}),
             surface.ToScreen({placed.right + 38, placed.bottom + 38}));
        const RECT sized = placedRect();
        EXPECT_EQ(std::pair(sized.left, sized.top), std::pair(placed.left, placed.top));
        EXPECT_GT(Width(sized), Width(placed));
        EXPECT_GT(Height(sized), Height(placed));
        TearDown();
    }
}

} // namespace
} // namespace kz::test
