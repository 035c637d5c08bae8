#include "tests/surface/surface_fixture.h"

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

} // namespace
} // namespace kz::test
