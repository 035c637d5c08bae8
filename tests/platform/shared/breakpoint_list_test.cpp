/*
 * Checks the list of breakpoint stops, the iterator that walks and edits it, and the stop itself.
 * The list keeps copies of what it is given, while a stop removed through the iterator passes to
 * the caller, who deletes it. The walking tests number stops by line, so a sequence of lines
 * describes both the order and the content of a list. The last two tests concern the stop alone:
 * what counts as equal, and how its fields are laid out.
 */
#include "kz/shared/breakpoint_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kz {
namespace {

// Makes distinct pointer values to compare. They point at nothing, so no test may read through
// them.
RuntimeContext* FakeContext(uintptr_t value)
{
    return reinterpret_cast<RuntimeContext*>(value);
}

CKZ_Stop At(int line, const wchar_t* condition = nullptr)
{
    CKZ_Stop stop({3, 0x8001}, 7, line);
    stop.SetExpr(condition);
    return stop;
}

std::vector<int> Lines(CKZ_BreakpointList& list)
{
    std::vector<int> lines;
    CKZ_StopIterator walk(list);
    for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next())
        lines.push_back(stop->line);
    return lines;
}

TEST(BreakpointList, KeepsItsOwnCopiesOfTheStopsAdded)
{
    auto list = std::make_unique<CKZ_BreakpointList>(FakeContext(0x40));
    {
        // The array and the stop end with this block, and both are changed after the first Add.
        // The checks below hold only if the list has its own copy of the stop and of the
        // condition's text.
        wchar_t condition[] = L"i > 2";
        CKZ_Stop stop = At(5, condition);
        stop.enabled = TRUE;
        stop.occurrence = 3;
        list->Add(stop);
        condition[0] = L'j';
        stop.line = 6;
        stop.context = FakeContext(0x80);
        list->Add(stop);
    }
    ASSERT_EQ(list->Count(), 2u);
    CKZ_StopIterator walk(*list);
    const CKZ_Stop* first = walk.First();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->line, 5);
    EXPECT_STREQ(first->condition, L"i > 2");
    EXPECT_EQ(first->occurrence, 3);
    EXPECT_TRUE(first->enabled);
    // A stop without a context block takes the list's; one with its own keeps it.
    EXPECT_EQ(first->context, FakeContext(0x40));
    EXPECT_EQ(walk.Next()->context, FakeContext(0x80));
    EXPECT_EQ(walk.Next(), nullptr);

    CKZ_Stop empty;
    // An empty condition is stored as none, so null is the one form that callers have to test for.
    empty.SetExpr(L"");
    EXPECT_EQ(empty.condition, nullptr);
    EXPECT_EQ(empty.classHandle, kNoClass);
    EXPECT_EQ(empty.script, kNoScript);
}

TEST(BreakpointList, RemovingWhileWalkingGoesOnAfterTheRemovedStop)
{
    struct Case {
        std::vector<int> removed;
        std::vector<int> kept;
    };
    // The cases remove the first stop, two neighbors, the last stop and all of them, the places
    // where the links are easiest to get wrong.
    const Case cases[] = {
        {{1}, {2, 3, 4}},
        {{2, 3}, {1, 4}},
        {{4}, {1, 2, 3}},
        {{1, 2, 3, 4}, {}},
    };
    for (const Case& each : cases) {
        CKZ_BreakpointList list(nullptr);
        for (int line = 1; line <= 4; ++line)
            list.Add(At(line));
        std::vector<int> visited;
        CKZ_StopIterator walk(list);
        for (const CKZ_Stop* stop = walk.First(); stop; stop = walk.Next()) {
            visited.push_back(stop->line);
            if (std::ranges::count(each.removed, stop->line)) {
                // Remove takes the stop out of the list without deleting it, so the result needs
                // an owner. The loop's pointer dangles after this block and is only overwritten by
                // Next.
                std::unique_ptr<CKZ_Stop> removed(walk.Remove());
                EXPECT_EQ(removed.get(), stop);
                // After a removal the walk stands on no stop until it moves on, yet Next must
                // still find the right successor.
                EXPECT_EQ(walk.Current(), nullptr);
            }
        }
        EXPECT_EQ(visited, (std::vector{1, 2, 3, 4}));
        EXPECT_EQ(Lines(list), each.kept);
        EXPECT_EQ(list.Count(), each.kept.size());
    }
}

TEST(BreakpointList, WalksBothWaysAndStopsAtEitherEnd)
{
    CKZ_BreakpointList list(nullptr);
    CKZ_StopIterator walk(list);
    EXPECT_EQ(walk.First(), nullptr);
    EXPECT_EQ(walk.Last(), nullptr);
    EXPECT_EQ(walk.Current(), nullptr);
    EXPECT_EQ(walk.Remove(), nullptr);

    for (int line = 1; line <= 3; ++line)
        list.Add(At(line));
    EXPECT_EQ(walk.Last()->line, 3);
    EXPECT_EQ(walk.Previous()->line, 2);
    // Backwards over a removal: the stop before the removed one comes next.
    delete walk.Remove();
    EXPECT_EQ(walk.Previous()->line, 1);
    EXPECT_EQ(walk.Previous(), nullptr);
    // A walk that has run off the front doesn't start again by itself; it takes First or Last to
    // do so.
    EXPECT_EQ(walk.Next(), nullptr);
    EXPECT_EQ(walk.First()->line, 1);
    EXPECT_EQ(walk.Next()->line, 3);
    EXPECT_EQ(walk.Current()->line, 3);
    EXPECT_EQ(walk.Next(), nullptr);
    static_assert(sizeof(CKZ_StopIterator) == 2 * sizeof(void*));
}

TEST(BreakpointList, FreedListStaysUsable)
{
    CKZ_BreakpointList* list = new CKZ_BreakpointList(nullptr);
    list->Add(At(1, L"a"));
    list->Add(At(2));
    // Free empties the list but leaves the object alive, so it can be filled again and still has
    // to be deleted.
    list->Free();
    EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(CKZ_StopIterator(*list).First(), nullptr);
    list->Add(At(9));
    EXPECT_EQ(Lines(*list), std::vector{9});
    delete list;
}

TEST(Stop, ComparesByPlaceOnly)
{
    // The base has a condition and isn't enabled by the test, while each stop compared with it is
    // enabled and has no condition. The first case can be equal only if those fields are ignored;
    // each of the others changes one part of the place.
    const CKZ_Stop base = At(5, L"x = 1");
    struct Case {
        ClassHandle owner;
        ScriptIndex script;
        int line;
        bool same;
    };
    const Case cases[] = {
        {{3, 0x8001}, 7, 5, true},  {{4, 0x8001}, 7, 5, false}, {{3, 0x8002}, 7, 5, false},
        {{3, 0x8001}, 8, 5, false}, {{3, 0x8001}, 7, 6, false},
    };
    for (const Case& each : cases) {
        CKZ_Stop other(each.owner, each.script, each.line);
        other.enabled = TRUE;
        EXPECT_EQ(base.Compare(other) == 0, each.same) << each.line << ' ' << each.script;
    }
}

TEST(Stop, KeepsItsFieldsInTheOrderThatCallersReadThem)
{
    CKZ_Stop stop;
    // Measures in bytes from the start of the stop, so the first field must give 0.
    const auto offset = [&stop](const void* field) {
        return static_cast<const std::byte*>(field) - reinterpret_cast<const std::byte*>(&stop);
    };
    const std::ptrdiff_t offsets[] = {offset(&stop.classHandle), offset(&stop.script),     offset(&stop.line),
                                      offset(&stop.condition),   offset(&stop.occurrence), offset(&stop.enabled),
                                      offset(&stop.context)};
    EXPECT_TRUE(std::ranges::is_sorted(offsets));
    EXPECT_EQ(offsets[0], 0);
    // The context ends exactly where the stop does, so neither a further field nor padding may
    // follow it.
    EXPECT_EQ(offset(&stop.context) + sizeof(void*), sizeof(CKZ_Stop));
}

} // namespace
} // namespace kz
