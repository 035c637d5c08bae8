#include "tests/surface/surface_fixture.h"

namespace kz::test {
namespace {

using SurfaceOpening = SurfaceTest;

TEST_F(SurfaceOpening, InheritingFromAMissingObjectIsReportedAndOpensNothing)
{
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_nowhere");
    const Control message = WaitForDialog(L"Inherit of w_nowhere failed.");
    EXPECT_EQ(message.Text(), L"Inherit Failed");
    // It gives the one reason, not a list of guesses.
    EXPECT_CONTAINS(message.AllText(), L"No Window of that name could be loaded from the library list.");
    EXPECT_EQ(message.AllText().find(L"Painter"), std::wstring::npos);
    message.Push(L"OK");
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
}

} // namespace
} // namespace kz::test
