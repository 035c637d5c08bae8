/*
 * Tests the graph on two levels: GraphData alone, with its numbering, lookups and axis steps, and
 * then a live graph window reached through the rve_Graph calls. The window test fills one series,
 * paints it in each type from 0 to 7 and resets it. The graph is a child of a plain popup, so
 * destroying that parent at the end removes both.
 */
#include <gtest/gtest.h>

#include <cmath>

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
    // Names match without regard to case, so this finds series 1 and does not open a third.
    EXPECT_EQ(data.AddSeries(L"SALES"), 1);
    EXPECT_EQ(data.AddData(1, L"Q1", 10), 1);
    EXPECT_EQ(data.AddData(2, L"Q2", -4), 2);
    // AddData answers with the series number, and "q2" falls into the category that "Q2" opened,
    // which is why two categories remain.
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
        // The axis begins at the multiple of the step at or below low. With a step of 5, -4 to 10
        // would begin at -5 and need three steps to reach 10.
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
    // AddData has already opened this category, so its number comes back and no new one is added.
    EXPECT_EQ(rve_GraphAddCategory(graph, L"North"), 1);
    EXPECT_EQ(rve_GraphGetData(graph, 1, 2), 30);
    rve_GraphSetTitle(graph, L"Regions");
    rve_GraphSetLegend(graph, GraphLegend::Bottom);
    for (int type = 0; type <= 7; ++type) {
        rve_GraphSetType(graph, static_cast<GraphType>(type));
        rve_GraphSetRender(graph, type % 2);
        UpdateWindow(graph);
    }
    rve_GraphReset(graph);
    EXPECT_EQ(rve_GraphSeriesCount(graph), 0);
    EXPECT_EQ(rve_GraphCategoryCount(graph), 0);
    EXPECT_EQ(rve_GraphSeriesCount(parent), -1); // no graph
    DestroyWindow(parent);
}

} // namespace
} // namespace kz
