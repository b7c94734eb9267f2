// The thinking time of one move: a move time less the answer's margin, a
// clock shared out over the moves to come with a reserve left on it, and the
// cap of the window's seconds a move.
#include <gtest/gtest.h>

#include <algorithm>

#include "TimeBudget.h"

using namespace tarnvik;

namespace {

TMoveClock Clock(std::int64_t timeLeft, std::int64_t increment = 0, int movesToGo = 0, std::int64_t cap = -1) {
    TMoveClock clock;
    clock.TimeLeftMs = timeLeft;
    clock.IncrementMs = increment;
    clock.MovesToGo = movesToGo;
    clock.MaxMoveMs = cap;
    return clock;
}

}  // namespace

TEST(TimeBudget, FixedTimesAndCaps) {
    const struct {
        std::int64_t moveTime, timeLeft, cap;
        std::int64_t soft, hard;
    } cases[] = {
        {-1, -1, -1, -1, -1},         // nothing given: no limit
        {1000, -1, -1, 985, 985},     // a move time less the margin
        {1000, 60000, -1, 985, 985},  // which wins over a clock
        {10, -1, -1, 1, 1},           // never below 1 ms
        {0, -1, -1, 1, 1},
        {-1, -1, 7000, 7000, 7000},       // the window's seconds a move alone
        {-1, 60000, 1000, 1000, 1000},    // a cap below the clock's share
        {-1, 60000, 100000, 1836, 7344},  // and above it
        {1000, -1, 500, 500, 500},
    };
    for (const auto& c : cases) {
        TMoveClock clock;
        clock.MoveTimeMs = c.moveTime;
        clock.TimeLeftMs = c.timeLeft;
        clock.MaxMoveMs = c.cap;
        const TTimeBudget b = MoveTimeBudget(clock);
        EXPECT_EQ(b.SoftMs, c.soft) << c.moveTime << " " << c.timeLeft << " " << c.cap;
        EXPECT_EQ(b.HardMs, c.hard) << c.moveTime << " " << c.timeLeft << " " << c.cap;
    }
}

// A clock is shared out over the moves to come, never more than the time left
// less a reserve, and more with an increment or fewer moves to go.
TEST(TimeBudget, ClockKeepsAReserveAndGrowsWithTheIncrement) {
    for (const std::int64_t time : {0, 5, 50, 200, 1000, 10000, 60000, 600000}) {
        for (const std::int64_t increment : {0, 100, 2000}) {
            for (const int movesToGo : {0, 1, 2, 10, 40, 100}) {
                const TTimeBudget b = MoveTimeBudget(Clock(time, increment, movesToGo));
                EXPECT_GT(b.SoftMs, 0);
                EXPECT_LE(b.SoftMs, b.HardMs);
                // Room is left for the answer to arrive.
                EXPECT_LE(b.HardMs, std::max<std::int64_t>(time - time / 50 - 2 * MoveOverheadMs, time / 2) + 1)
                    << time << "+" << increment << "/" << movesToGo;
            }
        }
    }
    EXPECT_GT(MoveTimeBudget(Clock(10000, 100)).SoftMs, MoveTimeBudget(Clock(10000)).SoftMs);
    EXPECT_GT(MoveTimeBudget(Clock(10000, 0, 2)).SoftMs, MoveTimeBudget(Clock(10000)).SoftMs);
    // A minute with nothing added: about a thirtieth of it.
    EXPECT_EQ(MoveTimeBudget(Clock(60000)).SoftMs, 1836);
}
