/*
 * Times how long a list box of 1,000 items, shown on the window painter's surface, takes to change
 * its Sorted property. The window source is generated and opened first, and the timed part is the
 * property change alone, made through the control's type.
 */
#include "painters/designobjects/design_object.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/window_sources.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using Controls = PainterTest;

TEST_F(Controls, RestyleALongList)
{
    // The literal holds the first item and the loop adds Item 1 to Item 999, which makes 1,000.
    // The closing brace follows where the list box is written.
    std::wstring items = L"string item[] = {\"first\"";
    for (int index = 1; index < 1000; ++index)
        items += Format(L",\"Item %d\"", index);
    s_workspace->Write(L"w_list.srw", SourceOf({L"w_list",
                                                L"window",
                                                At(0, 0, 400, 300),
                                                L"",
                                                {{L"lb_1", L"listbox", At(8, 8, 200, 200) + items + L"}"}}}));
    IKZWS_Surface& surface = SurfaceOf(OpenWindow(L"w_list"));

    bool sorted = false;
    const auto restyle = [&](tagThis*) {
        ComPtr<IMT_VariableModify> variable;
        surface.GetControl(0)->m_pType->GetVariable(KZStringPtr(L"Sorted").Get(), IID_PPV_ARGS(&variable));
        // The value flips on each call, so no run sets what the run before it has already set.
        variable->SetBoolean(sorted = !sorted);
    };
    ReportAtMost("Restyling a list of 1,000 items", MedianSeconds(5, [&] { ide.Run(restyle); }), 0.3, "s");
}

} // namespace
} // namespace kz::test
