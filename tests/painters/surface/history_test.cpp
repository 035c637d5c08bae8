#include "tests/painters/surface/surface_fixture.h"

#include <random>

namespace kz::test {
namespace {

// A save empties the history, so each source that is compared takes a run of its own. The runs have one seed.
class SurfaceHistory : public SurfaceTest {
protected:
    enum class Then { Nothing, Undo, UndoAndRedo };

    std::wstring SavedAfter(int edits, Then then = Then::Nothing)
    {
        const PainterDriver painter = OpenScripted(L"w_random");
        EditAtRandom(painter, edits);
        int steps = 0;
        for (; then != Then::Nothing && UndoText().starts_with(L"&Undo"); ++steps)
            painter.Command(cmd::Undo);
        EXPECT_TRUE(then == Then::Nothing || steps > edits / 4) << "Most edits did nothing.";
        for (; then == Then::UndoAndRedo && steps > 0; --steps)
            painter.Command(cmd::Redo);
        const std::wstring source = SaveAs(L"w_random");
        painter.Close();
        return source;
    }

private:
    static void EditAtRandom(const PainterDriver& painter, int edits)
    {
        constexpr UINT kTools[] = {cmd::ToolCommandButton, cmd::ToolStaticText, cmd::ToolSingleLineEdit, cmd::ToolLine,
                                   cmd::ToolRadioButton};
        constexpr UINT kCommands[] = {cmd::AlignLeft, cmd::AlignTop,     cmd::SizeBoth,
                                      cmd::Delete,    cmd::BringToFront, cmd::Duplicate};
        std::mt19937 random(170);
        const auto below = [&](size_t limit) { return static_cast<LONG>(random() % limit); };
        std::vector<POINT> placed{kButton};
        for (int step = 0; step < edits; ++step) {
            const POINT corner = placed[below(placed.size())];
            const POINT control{corner.x + 6, corner.y + 6};
            switch (below(8)) {
            case 0:
            case 1:
                placed.push_back({8 * below(30), 8 * below(18)});
                painter.Place(kTools[below(std::size(kTools))], placed.back());
                break;
            case 2: Press(VK_LEFT + static_cast<WORD>(below(4)), {VK_SHIFT}); break;
            case 3: Press(VK_LEFT + static_cast<WORD>(below(4))); break;
            case 4: painter.ClickSurface(control, {VK_CONTROL}); break;
            case 5:
                painter.SetProperty(below(2) && painter.Property(L"Name") != L"(no such row)" ? L"Name" : L"Tag",
                                    Format(L"n_%d", step));
                painter.ClickSurface(control);
                break;
            default: painter.Command(kCommands[below(std::size(kCommands))]);
            }
        }
    }
};

TEST_F(SurfaceHistory, RandomEditsUndoToTheStart)
{
    EXPECT_EQ(SavedAfter(200, Then::Undo), SavedAfter(0));
}

TEST_F(SurfaceHistory, RandomEditsRedoToTheEnd)
{
    EXPECT_EQ(SavedAfter(200, Then::UndoAndRedo), SavedAfter(200));
}

} // namespace
} // namespace kz::test
