#include "painters/designobjects/design_object.h"
#include "painters/surface/surface_context.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "tests/controls/window_sources.h"
#include "tests/harness/benchmark.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using Controls = PainterTest;

TEST_F(Controls, RestyleALongList)
{
    std::wstring items = L"string item[] = {\"first\"";
    for (int index = 1; index < 1000; ++index)
        items += Format(L",\"Item %d\"", index);
    s_workspace->Write(L"w_list.srw", SourceOf({L"w_list", L"window", At(0, 0, 400, 300), L"",
                                                {{L"lb_1", L"listbox", At(8, 8, 200, 200) + items + L"}"}}}));
    const auto* surface = static_cast<SurfaceContext*>(GetPropW(OpenWindow(L"w_list").Surface(), L"PROP_KZWSSURFACE"));

    bool sorted = false;
    const auto restyle = [&](tagThis*) {
        ComPtr<IMT_VariableModify> variable;
        surface->controlList.front()->m_pType->GetVariable(KZStringPtr(L"Sorted").Get(), IID_PPV_ARGS(&variable));
        variable->SetBoolean(sorted = !sorted);
    };
    ReportAtMost("Restyling a list of 1,000 items", MedianSeconds(5, [&] { ide.Run(restyle); }), 0.3, "s");
}

TEST_F(Controls, PasteALargeTab)
{
    ObjectSource tab{L"tab_1", L"tab", At(0, 0, 360, 260)};
    for (int page = 0; page < 10; ++page) {
        tab.children.push_back({Format(L"page_%d", page), L"userobject", L"string text = \"Page\""});
        for (int index = 0; index < 30; ++index) {
            tab.children.back().children.push_back(
                {Format(L"cb_%d_%d", page, index), L"commandbutton", At(index % 6 * 50, index / 6 * 30, 48, 28)});
        }
    }
    s_workspace->Write(L"w_tab.srw", SourceOf({L"w_tab", L"window", At(0, 0, 400, 300), L"", {tab}}));
    OpenWindow(L"w_tab").ClickSurface({20, 10});
    ide.Command(cmd::Copy);

    std::optional<PainterDriver> target;
    const double seconds = MedianSeconds(3, [&] { ide.Command(cmd::Paste); }, [&] { target.emplace(NewWindow()).ClickSurface({5, 5}); });
    EXPECT_EQ(target->Surface().AllOfClass(L"Button").size(), 30u);
    ReportAtMost("Pasting a tab of 10 pages with 30 controls each", seconds, 1.5, "s");
}

} // namespace
} // namespace kz::test
