#include "kz/shell/util.h"
#include "support/handles.h"
#include "tests/painters/surface/surface_fixture.h"

namespace kz::test {
namespace {

using SurfaceOpening = SurfaceTest;

TEST_F(SurfaceOpening, InheritingFromAMissingObjectIsReportedAndOpensNothing)
{
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_nowhere");
    const Control message = WaitForDialog(L"Inherit of w_nowhere failed.");
    EXPECT_EQ(message.Text(), L"Inherit Failed");
    EXPECT_CONTAINS(message.AllText(), L"already open in another\n      Window Painter");
    message.Push(L"OK");
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
}

TEST_F(SurfaceOpening, AStoredLayoutIsReadWholeHoweverLongItIs)
{
    const auto storeLayout = [&](const std::wstring& layout) {
        ide.Run([&](tagThis* context) { KZ_UtilPutRegStr(context, L"Layout\\Default", L"Window", layout.c_str()); });
    };
    // What comes after a long view state counts too: here the control list is in front of the properties.
    storeLayout(L"KZTV{0 KZTB{1 WSL{0 }WSS{0 40%40%20 33 33 0 0 1}WSEL{0 " + std::wstring(3000, L'x')
                + L"}WSFL{0 }WSV{0 40%40%20 33 33 0 2 1}0 }70 KZTB{1 KZPL{0 0}WSCL{0 }WSNC{0 }1 }30 }");
    // Closing stores the layout again; the other tests want the usual one.
    const ScopeExit restore([&] {
        TearDown();
        storeLayout(L"");
    });
    const PainterDriver painter = OpenWindow();
    painter.Pane(L"Layout");
    painter.Pane(L"Control List");
    EXPECT_TRUE(painter.Sheet().AllOfClass(L"KZPropertiesView").empty());
}

} // namespace
} // namespace kz::test
