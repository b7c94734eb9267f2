// The go limits, the time rule, scores and the match figures.
#include <gtest/gtest.h>

#include <cmath>

#include "MatchStats.h"
#include "Uci.h"

using namespace tarnvik;

TEST(UciParts, TimeRule) {
    struct Case {
        const char* go;
        // Selects whose clock counts: "btime 1000" gives White -1, because White's own time is
        // absent.
        TPieceColour side;
        std::int64_t budget;  // -1: no time limit
    };
    // A movetime gives up 15: 1000 becomes 985, while 5 would fall below zero and is raised to 1.
    // White's increment of 1000 lifts 1836 by 750 to 2586. With 100 left, even an increment of
    // 5000 yields only 34, still under half the clock.
    const Case cases[] = {
        {"movetime 1000", White, 985},  // less the margin for the answer
        {"movetime 5", Black, 1},
        {"movetime 500 wtime 100000 btime 100000", White, 485},  // movetime wins
        {"wtime 60000 btime 30000", White, 1836},                // about a thirtieth
        {"wtime 60000 btime 30000", Black, 917},
        {"wtime 60000 btime 60000 winc 1000 binc 0", White, 2586},  // and three quarters of the increment
        {"wtime 60000 btime 60000 winc 1000 binc 0", Black, 1836},
        {"wtime 10000 btime 10000 movestogo 5", White, 1954},
        {"wtime 1000 btime 1000 movestogo 1", White, 475},  // never more than half of what is left
        {"wtime 100 btime 100 winc 5000 binc 5000", Black, 34},
        {"wtime 5 btime 5", White, 1},
        {"wtime 1000 btime 1000 winc 9223372036854775807 binc 9223372036854775807", Black, 475},
        {"movetime 9223372036854775807", White, INT32_MAX - 15},
        {"wtime 9223372036854775807 btime 0 movestogo 1", White, 1052266972},
        {"btime 1000", White, -1},
        {"depth 5", White, -1},
        {"nodes 1000", White, -1},
        {"infinite", White, -1},
        {"", White, -1},
    };
    // The longest movetime expects INT32_MAX - 15, so an oversized value must be cut to INT32_MAX
    // before the margin comes off.
    for (const Case& c : cases) EXPECT_EQ(TimeBudgetFor(ParseGoLimits(c.go, nullptr), c.side), c.budget) << c.go;
}

TEST(UciParts, GoLimitsTakeWhatIsSoundAndNameTheRest) {
    struct Case {
        const char* go;
        int depth;
        std::int64_t nodes;
        bool infinite;
        // Complaints are counted per faulty part: searchmoves with two moves is one, two oversized
        // increments are two.
        std::size_t problems;
    };
    // Numbers out of range move to the nearest bound and are reported: depth 0 becomes 1, depth 99
    // becomes 32. A missing or unreadable number leaves the limit at 0, and parsing goes on, so
    // "depth x infinite" still sets Infinite.
    const Case cases[] = {
        {"depth 7 nodes 5000", 7, 5000, false, 0},
        {"depth 0", 1, 0, false, 1},
        {"depth 99", 32, 0, false, 1},
        {"nodes 0 depth 3", 3, 1, false, 1},
        {"depth", 0, 0, false, 1},
        {"depth x infinite", 0, 0, true, 1},
        {"sideways depth 4", 4, 0, false, 1},
        {"searchmoves e3e4 d3d4 depth 2", 2, 0, false, 1},
        {"ponder infinite", 0, 0, true, 1},
        {"mate 3", 0, 0, false, 1},
        {"wtime 1 btime 1 winc 9223372036854775807 binc 9223372036854775807 depth 4", 4, 0, false, 2},
        {"movetime 99999999999999999999 depth 2", 2, 0, false, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const TGoLimits limits = ParseGoLimits(c.go, &problems);
        EXPECT_EQ(limits.Depth, c.depth) << c.go;
        EXPECT_EQ(limits.Nodes, c.nodes) << c.go;
        EXPECT_EQ(limits.Infinite, c.infinite) << c.go;
        EXPECT_EQ(problems.size(), c.problems) << c.go;
    }
    // Negative times and increments become 0 rather than reaching the budget arithmetic.
    const TGoLimits clock = ParseGoLimits("wtime -50 btime 70 winc -1 binc 3 movestogo 12", nullptr);
    EXPECT_EQ(clock.TimeMs[White], 0);
    EXPECT_EQ(clock.TimeMs[Black], 70);
    EXPECT_EQ(clock.IncrementMs[White], 0);
    EXPECT_EQ(clock.IncrementMs[Black], 3);
    EXPECT_EQ(clock.MovesToGo, 12);
}

TEST(UciParts, ScoresInHundredthsOfAPawnAndMatesInMoves) {
    // Below the mate range a score is doubled, so 25 gives cp 50. From 9001 up, 10000 minus the
    // size counts plies: 9997 is 3 plies, mate 2. A winning count rounds up and a losing one down,
    // so 999 plies give mate 500 but mate -499.
    const std::pair<int, const char*> cases[] = {
        {0, "cp 0"},          {25, "cp 50"},      {-481, "cp -962"},  {9000, "cp 18000"},
        {-9000, "cp -18000"}, {9999, "mate 1"},   {9998, "mate 1"},   {9997, "mate 2"},
        {9001, "mate 500"},   {-9998, "mate -1"}, {-9996, "mate -2"}, {-9001, "mate -499"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(UciScore(score), text) << score;
}

TEST(MatchStats, EloAndItsErrorBar) {
    // The fields are wins, draws and losses; 20, 10, 20 scores exactly one half, hence 0 Elo and a
    // symmetric interval.
    const TEloEstimate even = EstimateElo({20, 10, 20});
    EXPECT_DOUBLE_EQ(even.Elo, 0);
    EXPECT_NEAR(even.High, -even.Low, 1e-9);

    // 30 wins and 10 losses: a score of 3/4 is 191 Elo; the spread of the
    // per-game score gives the interval 82..353.
    const TEloEstimate e = EstimateElo({30, 0, 10});
    // 400 * log10(0.75 / 0.25) = 190.85.
    EXPECT_NEAR(e.Elo, 190.85, 0.01);
    EXPECT_NEAR(e.Low, 81.97, 0.05);
    EXPECT_NEAR(e.High, 353.1, 0.1);
    // The interval is lopsided around Elo, so the margin is half its width: (353.1 - 81.97) / 2 is
    // about 135.6.
    EXPECT_NEAR(e.Margin, 135.6, 0.1);
    EXPECT_EQ(EloText({30, 0, 10}), "+191 +/- 136 (95 %)");
    EXPECT_EQ(EloText({10, 0, 30}), "-191 +/- 136 (95 %)");

    // Draws narrow the bar.
    EXPECT_LT(EstimateElo({20, 20, 0}).Margin, EstimateElo({30, 0, 10}).Margin);

    // Every game lost: the difference is unbounded below, with a bound above.
    const TEloEstimate lost = EstimateElo({0, 0, 40});
    EXPECT_TRUE(std::isinf(lost.Elo) && lost.Elo < 0);
    // Identical results have no spread to build an interval from. The bound matches a score near
    // 0.088, at which 40 straight losses have a chance of 0.912^40, about 0.025.
    EXPECT_NEAR(lost.High, -406, 1);
    EXPECT_EQ(EloText({0, 0, 40}), "-inf (95 % bound: below -406)");
    // Swapping wins and losses must mirror the sign and turn "below" into "above".
    EXPECT_EQ(EloText({40, 0, 0}), "+inf (95 % bound: above +406)");
    // One game each way: the interval leaves the finite range.
    EXPECT_EQ(EloText({1, 0, 1}), "+0 (95 % interval -inf to +inf)");
}
