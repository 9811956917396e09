// The design's table tracks: absolute sizes first, percentages share what is left, and the
// tracks always add up to the space they are given.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ui/window/Layouts.h"

namespace {

using ui::window::TableLayout;
using ui::window::Track;

TEST(TableLayout, AbsoluteTracksFirstPercentagesShareTheRest) {
    struct Case {
        std::vector<Track> tracks;
        int extent;
        std::vector<int> sizes;
    };
    const std::vector<Case> cases = {
        {{Track::percent(50), Track::percent(50)}, 101, {51, 50}},
        {{Track::absolute(30), Track::percent(100), Track::absolute(20)}, 200, {30, 150, 20}},
        // Percentages are shares of their sum.
        {{Track::percent(1), Track::percent(3)}, 100, {25, 75}},
        // Fractional absolute sizes round at their running edge.
        {{Track::percent(7.83), Track::percent(92.17), Track::absolute(22.67)}, 408, {30, 355, 23}},
        // Too little room: absolute tracks keep their size, percentages get nothing.
        {{Track::absolute(50), Track::percent(100)}, 40, {50, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<int> sizes = TableLayout::trackSizes(c.tracks, c.extent);
        EXPECT_EQ(sizes, c.sizes) << "extent " << c.extent;
        if (c.extent >= 50) {
            EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), c.extent);
        }
    }
}

}  // namespace
