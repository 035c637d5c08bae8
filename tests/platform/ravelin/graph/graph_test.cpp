#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "platform/ravelin/graph/graph_data.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

TEST(RavelinGraph, SeriesTakeValuesByCategoryAndNamesAreKeptOnce)
{
    ravelin::GraphData data;
    EXPECT_EQ(data.AddSeries(L"Sales"), 1);
    EXPECT_EQ(data.AddSeries(L"Costs"), 2);
    EXPECT_EQ(data.AddSeries(L"SALES"), 1);
    EXPECT_EQ(data.AddData(1, L"Q1", 10), 1);
    EXPECT_EQ(data.AddData(2, L"Q2", -4), 2);
    EXPECT_EQ(data.AddData(1, L"q2", 7.5), 1);
    EXPECT_EQ(data.AddData(3, L"Q1", 1), -1);
    EXPECT_EQ(data.categories.size(), 2u);
    EXPECT_EQ(data.Value(1, 2), 7.5);
    EXPECT_FALSE(data.Value(2, 1)); // never given
    EXPECT_FALSE(data.Value(9, 1));
    EXPECT_EQ(data.Range(), std::pair(-4.0, 10.0));

    const std::pair<double, double> ranges[] = {{0, 1}, {0, 97}, {-4, 10}, {0, 12345}};
    for (const auto& [low, high] : ranges) {
        const auto [step, steps] = ravelin::GraphData::Steps(low, high);
        EXPECT_GT(step, 0) << high;
        EXPECT_LE(steps, 7) << high;
        EXPECT_GE(std::floor(low / step) * step + step * steps, high) << high;
    }
}

TEST(RavelinGraph, TheWindowDrawsEveryTypeOfItsData)
{
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                        ThisModule(), nullptr);
    const HWND graph = rve_GraphCreateControl(0, WS_CHILD | WS_VISIBLE, 0, 0, 380, 280, parent, 1);
    ASSERT_TRUE(graph);
    EXPECT_EQ(rve_GraphSeriesCount(graph), 0);
    const int sales = rve_GraphAddSeries(graph, L"Sales");
    EXPECT_EQ(rve_GraphAddData(graph, sales, L"North", 12), sales);
    EXPECT_EQ(rve_GraphAddData(graph, sales, L"South", 30), sales);
    EXPECT_EQ(rve_GraphAddCategory(graph, L"North"), 1);
    EXPECT_EQ(rve_GraphGetData(graph, 1, 2), 30);
    rve_GraphSetTitle(graph, L"Regions");
    rve_GraphSetLegend(graph, GraphLegend::AtBottom);
    for (int type = -1; type <= kGraphTypeCount; ++type) {
        rve_GraphSetType(graph, static_cast<GraphType>(type));
        rve_GraphSetRender3D(graph, type % 2);
        UpdateWindow(graph);
    }
    GraphSettings settings;
    rve_GraphGetSettings(graph, &settings);
    EXPECT_EQ(settings.type, GraphType::ColGraph); // unknown types draw columns
    EXPECT_EQ(settings.title, ControlText(L"Regions"));
    rve_GraphReset(graph);
    EXPECT_EQ(rve_GraphSeriesCount(graph), 0);
    EXPECT_EQ(rve_GraphCategoryCount(graph), 0);
    EXPECT_EQ(rve_GraphSeriesCount(parent), -1); // no graph
    DestroyWindow(parent);
}

// The pixels that a graph shows.
std::vector<DWORD> Pixels(HWND graph)
{
    UpdateWindow(graph);
    const RECT client = ClientRect(graph);
    const HDC screen = GetDC(graph);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB};
    std::vector<DWORD> pixels(static_cast<size_t>(client.right) * client.bottom);
    GetDIBits(memory, bitmap, 0, client.bottom, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(graph, screen);
    return pixels;
}

// A graph that has the focus shows a focus rectangle when its FocusRectangle setting asks for one, and only then.
TEST(RavelinGraph, AFocusedGraphDrawsItsFocusRectangleWhenItsSettingAsks)
{
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 120, nullptr, nullptr,
                                        ThisModule(), nullptr);
    const HWND graph = rve_GraphCreateControl(0, WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent, 1);
    rve_GraphAddData(graph, rve_GraphAddSeries(graph, L"Sales"), L"North", 12);
    for (const bool wanted : {false, true}) {
        GraphSettings settings;
        rve_GraphGetSettings(graph, &settings);
        settings.focusRectangle = wanted;
        rve_GraphSetSettings(graph, &settings);
        SetFocus(parent);
        const std::vector<DWORD> unfocused = Pixels(graph);
        SetFocus(graph);
        ASSERT_EQ(GetFocus(), graph);
        EXPECT_EQ(Pixels(graph) != unfocused, wanted) << wanted;
        SetFocus(parent);
        EXPECT_EQ(Pixels(graph), unfocused) << wanted; // gone with the focus
    }
    DestroyWindow(parent);
}

// A text object shows what its display expression makes of its value, and a value in its display format.
TEST(RavelinGraph, TextsShowTheirDisplayExpressionAndFormat)
{
    const HWND parent = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 420, 200, nullptr, nullptr,
                                        ThisModule(), nullptr);
    const auto make = [&](const wchar_t* title, const wchar_t* expression, const wchar_t* valueFormat, int y) {
        const HWND graph = rve_GraphCreateControl(0, WS_CHILD | WS_VISIBLE, 0, y, 200, 90, parent, 1);
        rve_GraphAddData(graph, rve_GraphAddSeries(graph, L"Sales"), L"North", 12);
        rve_GraphSetTitle(graph, title);
        GraphSettings settings;
        rve_GraphGetSettings(graph, &settings);
        settings.titleText.displayExpression = expression;
        settings.Axis(GraphAxisKind::Value).text.format = valueFormat;
        rve_GraphSetSettings(graph, &settings);
        return graph;
    };
    const HWND shown = make(L"ABC", L"", L"", 0);
    const HWND upper = make(L"abc", L"upper(title)", L"", 100);
    EXPECT_EQ(Pixels(shown), Pixels(upper));
    rve_GraphSetTitle(upper, L"xyz");
    EXPECT_NE(Pixels(shown), Pixels(upper));
    const HWND formatted = make(L"ABC", L"", L"0.000", 100);
    EXPECT_NE(Pixels(shown), Pixels(formatted)); // the value labels have three places
    DestroyWindow(parent);

    struct Check {
        GraphText text;
        const wchar_t* expression;
        bool valid;
        const wchar_t* reason;
    };
    const Check checks[] = {
        {GraphText::ValueText, L"value * 2", true, L""},
        {GraphText::ValueText, L"", true, L""},
        {GraphText::PieLabels, L"category + ' ' + string(percentofseries) + '%'", true, L""},
        {GraphText::ValueText, L"category", false, L"This text shows no category: its expression can name value."},
        {GraphText::PieLabels, L"title", false,
         L"This text shows no title: its expression can name category, value, percentofseries."},
        {GraphText::Title, L"title +", false, nullptr},
    };
    for (const Check& check : checks) {
        wchar_t reason[300] = L"";
        EXPECT_EQ(rve_GraphCheckExpression(check.text, check.expression, reason, 300), check.valid) << check.expression;
        if (check.reason)
            EXPECT_STREQ(reason, check.reason);
        else
            EXPECT_STRNE(reason, L"");
    }
}

TEST(RavelinGraph, AFixedValueAxisTakesItsBoundsAndDivisionsAndStacksAddUp)
{
    ravelin::GraphData data;
    data.AddSeries(L"A");
    data.AddSeries(L"B");
    data.AddData(1, L"Q1", 30);
    data.AddData(2, L"Q1", 45);
    data.AddData(1, L"Q2", -10);

    const auto automatic = data.ValueScale(false);
    EXPECT_LE(automatic.bottom, -10);
    EXPECT_GE(automatic.top, 45);
    EXPECT_GE(data.ValueScale(true).top, 75); // the bars of Q1 stand on each other

    GraphAxis& values = data.settings.Axis(GraphAxisKind::Value);
    values.autoScale = false;
    values.minimumValue = 0;
    values.maximumValue = 50;
    values.majorDivisions = 5;
    const auto fixed = data.ValueScale(false);
    EXPECT_EQ(std::tuple(fixed.bottom, fixed.top, fixed.step, fixed.steps), std::tuple(0.0, 50.0, 10.0, 5));
    values.maximumValue = -5; // no range: the axis scales itself again
    EXPECT_EQ(data.ValueScale(false).top, automatic.top);
}

TEST(RavelinGraph, AxisBoundsAreReadAsTheAxisTypeAndARefusedPairChangesNothing)
{
    const HWND parent =
        CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, ThisModule(), nullptr);
    const HWND graph = rve_GraphCreateControl(0, WS_CHILD | WS_VISIBLE, 0, 0, 280, 180, parent, 1);
    ASSERT_TRUE(graph);
    const auto text = [&](bool maximum) {
        wchar_t* bound = maximum ? rve_GraphGetAxisMaxText(graph, GraphAxisKind::Value)
                                 : rve_GraphGetAxisMinText(graph, GraphAxisKind::Value);
        std::wstring value = bound;
        rve_FreeString(bound);
        return value;
    };
    const struct {
        AxisDataType type;
        const wchar_t* minimum;
        const wchar_t* maximum;
        bool taken;
    } kCases[] = {
        {AxisDataType::Double, L"0", L"12.5", true},
        {AxisDataType::Double, L"12x", L"100", false},
        {AxisDataType::Double, L"5", L"5", false},
        {AxisDataType::Double, L"", L"3", false},
        {AxisDataType::Date, L"2024-01-31", L"2024-12-31", true},
        {AxisDataType::Date, L"2024-13-01", L"2024-12-31", false},
        {AxisDataType::Date, L"2024-12-31", L"2024-01-31", false},
        {AxisDataType::DateTime, L"2024-01-31 10:20:30", L"2024-01-31 10:20:31.5", true},
        {AxisDataType::Time, L"08:00:00", L"17:30:00", true},
        {AxisDataType::Time, L"17:30:00", L"25:00:00", false},
    };
    for (const auto& each : kCases) {
        GraphAxis axis;
        axis.dataType = each.type;
        rve_GraphSetAxis(graph, GraphAxisKind::Value, &axis);
        ASSERT_EQ(rve_GraphSetAxisRange(graph, GraphAxisKind::Value, L"2024-01-01 00:00:00", L"2025-01-01 00:00:00")
                      == 0,
                  each.type == AxisDataType::DateTime);
        const std::wstring before[] = {text(false), text(true)};
        EXPECT_EQ(rve_GraphSetAxisRange(graph, GraphAxisKind::Value, each.minimum, each.maximum) == 0, each.taken)
            << each.minimum << L" " << each.maximum;
        if (!each.taken) {
            EXPECT_EQ(text(false), before[0]);
            EXPECT_EQ(text(true), before[1]);
            continue;
        }
        EXPECT_EQ(text(false), each.minimum);
        EXPECT_EQ(text(true),
                  each.type == AxisDataType::DateTime ? ReplaceAll(each.maximum, L".5", L".500000") : each.maximum);
    }
    GraphDispAttr attr;
    EXPECT_FALSE(rve_GraphGetDispAttr(graph, static_cast<GraphText>(0), &attr));
    attr.font.lfWeight = FW_BOLD;
    rve_GraphSetDispAttr(graph, GraphText::CategoryLabel, &attr);
    GraphAxis category;
    ASSERT_TRUE(rve_GraphGetAxis(graph, GraphAxisKind::Category, &category));
    EXPECT_EQ(category.title.font.lfWeight, FW_BOLD);
    EXPECT_EQ(category.text.font.lfWeight, FW_NORMAL);
    DestroyWindow(parent);
}

// A window holding a Ravelin control with a graph inside it, and a graph on the window itself.
struct GraphsInAndOutOfAControl {
    GraphsInAndOutOfAControl()
    {
        window = CreateWindowExW(0, WC_STATICW, L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        object = rve_ObjectCreate(L"ravelin(style=grid) detail(height=20) "
                                  L"table(column=(type=char(10) name=dept)) "
                                  L"column(band=detail id=1 name=dept x=0 width=80)",
                                  nullptr, 0);
        control = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD, 0, 0, 380, 280, window, 1, nullptr, object);
        inside = rve_GraphCreateControl(0, WS_CHILD, 0, 0, 200, 100, control, 2);
        onWindow = rve_GraphCreateControl(0, WS_CHILD, 0, 0, 200, 100, window, 3);
    }
    GraphsInAndOutOfAControl(const GraphsInAndOutOfAControl&) = delete;
    GraphsInAndOutOfAControl& operator=(const GraphsInAndOutOfAControl&) = delete;
    ~GraphsInAndOutOfAControl() { DestroyWindow(window); }
    bool Made() const { return object && control && inside && onWindow; }

    HWND window = nullptr;
    RavelinObject* object = nullptr; // the control's
    HWND control = nullptr;
    HWND inside = nullptr;
    HWND onWindow = nullptr;
};

// A graph presents the rows of the Ravelin control it lies in; one on a window has no data object, so no context
// for its expressions either.
TEST(RavelinGraph, TheDataObjectIsTheRavelinControlTheGraphLiesIn)
{
    const GraphsInAndOutOfAControl graphs;
    ASSERT_TRUE(graphs.Made());
    const auto& [window, object, control, inside, onWindow] = graphs;

    EXPECT_EQ(rve_GraphGetDataObject(inside), control);
    EXPECT_EQ(rve_GraphReleaseDataAccess(inside), 0);
    EXPECT_EQ(rve_GraphGetDataObject(onWindow), nullptr);
    EXPECT_EQ(rve_GraphGetDataObject(control), nullptr); // no graph
    EXPECT_EQ(rve_GraphGetDataObject(nullptr), nullptr);

    HWND context = window;
    EXPECT_TRUE(rve_GraphBeginExpression(window, inside, &context, GraphText::ValueText));
    EXPECT_EQ(context, control);
    EXPECT_EQ(rve_GraphReleaseDataAccess(inside), 0);
    const struct {
        HWND graph;
        GraphText text;
    } none[] = {{onWindow, GraphText::Title}, {inside, static_cast<GraphText>(0)}, {nullptr, GraphText::Title}};
    for (const auto& [graph, text] : none) {
        context = window;
        EXPECT_FALSE(rve_GraphBeginExpression(window, graph, &context, text)) << static_cast<int>(text);
        EXPECT_EQ(context, nullptr);
    }
    EXPECT_FALSE(rve_GraphBeginExpression(window, inside, nullptr, GraphText::Title));
}

// Every use of a graph's data object is ended and released; the control keeps its rows and definition, even past
// its window, while one is held. Nothing is held where there is no data object.
TEST(RavelinGraph, ADataAccessHoldsTheControlUntilItIsEndedAndReleased)
{
    const GraphsInAndOutOfAControl graphs;
    ASSERT_TRUE(graphs.Made());
    const auto& [window, object, control, inside, onWindow] = graphs;
    // Opens and gives back one access: what is still held on the control afterwards.
    const auto heldAfterProbe = [&] {
        rve_GraphGetDataObject(inside);
        rve_GraphEndDataAccess(inside);
        return rve_GraphReleaseDataAccess(inside);
    };

    // Nested uses end and are given back latest first; a release ends a use still open.
    ASSERT_EQ(rve_GraphGetDataObject(inside), control);
    HWND context = nullptr;
    ASSERT_TRUE(rve_GraphBeginExpression(window, inside, &context, GraphText::Title));
    EXPECT_EQ(rve_GraphEndDataAccess(inside), 1);
    EXPECT_EQ(rve_GraphReleaseDataAccess(inside), 1);
    EXPECT_EQ(rve_GraphReleaseDataAccess(inside), 0);
    EXPECT_EQ(rve_GraphEndDataAccess(inside), -1);
    EXPECT_EQ(rve_GraphReleaseDataAccess(inside), -1);
    for (const HWND none : {onWindow, control, HWND{}}) {
        EXPECT_EQ(rve_GraphEndDataAccess(none), -1);
        EXPECT_EQ(rve_GraphReleaseDataAccess(none), -1);
    }

    // The guard the painter's uses go through gives back all it opened, and holds nothing without a data object.
    {
        const GraphDataAccess use(inside);
        const GraphDataAccess expression(window, inside, GraphText::ValueText);
        const GraphDataAccess outside(window, onWindow, GraphText::Title);
        EXPECT_EQ(use.Object(), control);
        EXPECT_EQ(expression.Object(), control);
        EXPECT_EQ(outside.Object(), nullptr);
        EXPECT_EQ(heldAfterProbe(), 2);
    }
    EXPECT_EQ(heldAfterProbe(), 0);

    // An access left open keeps the control's definition past its window; giving it back frees it.
    ASSERT_EQ(rve_GraphGetDataObject(inside), control);
    DestroyWindow(control);
    EXPECT_FALSE(IsWindow(control));
    wchar_t* width = rve_ObjectDescribe(object, L"dept.width");
    EXPECT_STREQ(width, L"80");
    rve_FreeString(width);
    EXPECT_EQ(rve_GraphEndDataAccess(inside), 0);
    EXPECT_EQ(rve_GraphReleaseDataAccess(inside), 0);
}

} // namespace
} // namespace kz
