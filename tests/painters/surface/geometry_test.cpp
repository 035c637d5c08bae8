#include "painters/surface/geometry.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

TEST(SurfaceGeometry, ArrangingMovesAllButTheFirst)
{
    const Placement first{10, 10, 40, 20};
    const std::pair<UINT, Placement> cases[] = {
        {cmd::AlignLeft, {10, 50, 20, 10}},           {cmd::AlignRight, {30, 50, 20, 10}},
        {cmd::AlignVerticalCenter, {20, 50, 20, 10}}, {cmd::AlignTop, {70, 10, 20, 10}},
        {cmd::AlignBottom, {70, 20, 20, 10}},         {cmd::AlignHorizontalCenter, {70, 15, 20, 10}},
        {cmd::SizeWidth, {70, 50, 40, 10}},           {cmd::SizeBoth, {70, 50, 40, 20}},
    };
    for (const auto& [command, expected] : cases) {
        Placement placements[] = {first, {70, 50, 20, 10}};
        Arrange(command, placements);
        EXPECT_EQ(placements[0], first) << command;
        EXPECT_EQ(placements[1], expected) << command;
    }
}

TEST(SurfaceGeometry, SpacingRepeatsTheGapBetweenTheFirstTwo)
{
    Placement placements[] = {{0, 0, 10, 10}, {15, 0, 20, 10}, {100, 0, 10, 10}};
    Arrange(cmd::SpaceHorizontally, placements);
    EXPECT_EQ(placements[2].x, 40);
}

TEST(SurfaceGeometry, SpacingLeftwardsFollowsTheSecondButVerticalSpacingAlwaysRunsDown)
{
    Placement leftwards[] = {{100, 0, 10, 10}, {60, 0, 20, 10}, {0, 0, 10, 10}};
    Arrange(cmd::SpaceHorizontally, leftwards);
    EXPECT_EQ(leftwards[2].x, 30);

    Placement upwards[] = {{0, 100, 10, 10}, {0, 50, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}};
    Arrange(cmd::SpaceVertically, upwards);
    EXPECT_EQ(upwards[2].y, 0);
    EXPECT_EQ(upwards[3].y, -50);
}

TEST(SurfaceGeometry, AligningAnEdgeMovesALineWhole)
{
    const Placement first{10, 10, 40, 20};
    const std::pair<UINT, Placement> cases[] = {
        {cmd::AlignLeft, {10, 50, 40, 30, true}},
        {cmd::AlignRight, {20, 50, 50, 30, true}},
        {cmd::AlignBottom, {60, 30, 90, 10, true}},
    };
    for (const auto& [command, expected] : cases) {
        Placement placements[] = {first, {60, 50, 90, 30, true}};
        Arrange(command, placements);
        EXPECT_EQ(placements[1], expected) << command;
    }
}

TEST(SurfaceGeometry, ALineIsHitOnlyNearItself)
{
    const Placement diagonal{0, 0, 100, 100, true};
    EXPECT_TRUE(IsNearLine(diagonal, {51, 50}));
    EXPECT_FALSE(IsNearLine(diagonal, {90, 10}));
}

} // namespace
} // namespace kz
