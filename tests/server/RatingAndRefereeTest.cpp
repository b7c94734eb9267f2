// The parts of the server without a network: Glicko-2 against the worked
// example of its description, the referee against a board that keeps the
// whole game, and the clocks.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GameEnd.h"
#include "Glicko2.h"
#include "Notation.h"
#include "RateLimit.h"
#include "Referee.h"
#include "Uci.h"

namespace {

using namespace tarnvik;
using namespace tarnvik::server;

TEST(Glicko2Test, WorkedExampleOfTheDescription) {
    // A player of 1500 (deviation 200, volatility 0.06) beats 1400/30 and
    // loses to 1550/100 and 1700/300, with tau 0.5.
    const TGlickoRating player{1500, 200, 0.06};
    // The three games go in together as one rating period, rated against the player's values from
    // before it, so feeding them in one at a time would give other numbers.
    const std::vector<TGlickoGame> games = {
        {{1400, 30, 0.06}, 1},
        {{1550, 100, 0.06}, 0},
        {{1700, 300, 0.06}, 0},
    };
    const TGlickoRating after = GlickoUpdate(player, games, 0.5);
    EXPECT_NEAR(after.Rating, 1464.06, 0.01);
    EXPECT_NEAR(after.Deviation, 151.52, 0.01);
    EXPECT_NEAR(after.Volatility, 0.05999, 0.00001);
}

TEST(Glicko2Test, PeriodsWithoutGamesWidenTheDeviationUpToANewPlayers) {
    const TGlickoRating settled{1700, 50, 0.06};
    // One idle period turns 50 into about 51.07: 0.06 on the Glicko-2 scale is about 10.42 points,
    // and sqrt(50^2 + 10.42^2) = 51.07.
    const TGlickoRating oneIdle = GlickoIdle(settled, 1);
    EXPECT_EQ(oneIdle.Rating, 1700);
    // phi* = sqrt(phi^2 + sigma^2) on the Glicko-2 scale.
    EXPECT_NEAR(oneIdle.Deviation, 173.7178 * std::sqrt(std::pow(50 / 173.7178, 2) + 0.06 * 0.06), 1e-9);
    // An empty list of games must equal one idle period exactly, since EXPECT_EQ allows the
    // doubles no tolerance.
    EXPECT_EQ(GlickoUpdate(settled, {}).Deviation, oneIdle.Deviation);
    EXPECT_EQ(GlickoIdle(settled, 1000000).Deviation, MaxDeviation);
    EXPECT_FALSE(IsProvisional(settled));
    EXPECT_TRUE(IsProvisional(TGlickoRating{}));
}

TEST(Glicko2Test, AWinBetweenNewPlayersMovesBothAsFarAndNarrowsThem) {
    const TGlickoRating fresh;
    const TGlickoRating winner = GlickoUpdate(fresh, {{fresh, 1}});
    const TGlickoRating loser = GlickoUpdate(fresh, {{fresh, 0}});
    EXPECT_GT(winner.Rating, 1500);
    EXPECT_NEAR(winner.Rating - 1500, 1500 - loser.Rating, 1e-6);
    EXPECT_LT(winner.Deviation, 350);
    const TGlickoRating drawn = GlickoUpdate(fresh, {{fresh, 0.5}});
    EXPECT_NEAR(drawn.Rating, 1500, 1e-6);
}

// The referee and a board that keeps every move agree on every move's
// legality and on the end, over random games.
TEST(RefereeTest, AgreesWithABoardThatKeepsTheWholeGame) {
    auto board = std::make_unique<TCBoard>();
    // The fixed seed repeats the same numbers on every run, and the plain modulo below avoids a
    // distribution, whose results differ between libraries.
    std::mt19937 random(20261218);
    int ends = 0;
    for (int game = 0; game < 40; ++game) {
        board->NewGame();
        TReferee referee;
        for (int ply = 0; ply < 600; ++ply) {
            const std::vector<TMove> legal = LegalMoves(*board);
            // The loop is left when a game ends, so a position reached here must have a move; an
            // empty list would make the modulo below divide by zero.
            ASSERT_FALSE(legal.empty());
            // Every legal move is taken; a move of the list that leaves the
            // king attacked is refused.
            const TMove move = legal[random() % legal.size()];
            std::string reason;
            ASSERT_EQ(referee.Play(MoveToString(move), &reason), TReferee::TVerdict::Played)
                << "game " << game << " ply " << ply << ": " << reason;
            PlayListedMove(*board, move);
            // Plies count from 0, so ply names the move just played, and board->Side is by now the
            // side that has to answer it.
            EXPECT_EQ(referee.GivesCheck(ply), board->IsInCheck(board->Side));
            const TGameEnd end = GameEndAfterMove(*board);
            ASSERT_EQ(referee.End(), end) << "game " << game << " ply " << ply;
            if (end != TGameEnd::None) {
                ++ends;
                EXPECT_EQ(referee.Play("a3a4"), TReferee::TVerdict::GameOver);
                break;
            }
        }
    }
    // Without a finished game the loop would have compared nothing but TGameEnd::None.
    EXPECT_GT(ends, 0);
}

// One referee serves the whole list: a refused move must leave position and turn alone, or the
// later cases would be judged from another position.
TEST(RefereeTest, RefusesMovesThatAreNotLegalHere) {
    TReferee referee;
    struct TCase {
        const char* Move;
        const char* Why;
    };
    const TCase cases[] = {
        {"e3e5", "two squares"},     {"e6e5", "Black's pawn on White's turn"},
        {"P@e5", "nothing in hand"}, {"e3e4+", "no promotion"},
        {"z9e4", "no such square"},  {"", "empty"},
        {"e3e4 e6e5", "two moves"},
    };
    for (const TCase& c : cases) {
        std::string reason;
        EXPECT_EQ(referee.Play(c.Move, &reason), TReferee::TVerdict::Illegal) << c.Why;
        EXPECT_FALSE(reason.empty()) << c.Why;
    }
    EXPECT_EQ(referee.Plies(), 0);
}

TEST(RefereeTest, EndsOfTheRules) {
    struct TCase {
        std::vector<std::string> Moves;
        TGameEnd End;
        std::string Result;
    };
    // Four plies take both pieces out and back. The start position counts once before any move and
    // again after plies 4, 8 and 12, so the draw falls on the last move and the third occurrence
    // must not end the game.
    std::vector<std::string> shuffle;
    for (int i = 0; i < 3; ++i) shuffle.insert(shuffle.end(), {"b1a1", "b8a8", "a1b1", "a8b8"});
    // In the mate line d6d5 opens the diagonal to f8, the bishop takes the queen there, and that
    // queen is then dropped on d6.
    const TCase cases[] = {
        {{"a3a4", "b8a8", "b2a3", "d6d5", "a3f8+", "e8d7", "Q@d6"}, TGameEnd::Checkmate, "1-0"},
        // The start position for the fourth time.
        {shuffle, TGameEnd::Repetition, "1/2-1/2"},
    };
    for (const TCase& c : cases) {
        TReferee referee;
        for (std::size_t i = 0; i < c.Moves.size(); ++i) {
            std::string reason;
            ASSERT_EQ(referee.Play(c.Moves[i], &reason), TReferee::TVerdict::Played) << c.Moves[i] << ": " << reason;
            if (i + 1 < c.Moves.size()) {
                ASSERT_FALSE(referee.IsOver()) << "after " << c.Moves[i];
            }
        }
        EXPECT_EQ(referee.End(), c.End);
        EXPECT_EQ(referee.Result(), c.Result);
    }
}

TEST(RefereeTest, ResignationOutOfTurnIsLostByTheResigner) {
    TReferee referee;
    ASSERT_EQ(referee.Play("e3e4"), TReferee::TVerdict::Played);
    // Black to move; White resigns.
    referee.EndBy(TGameEnd::Resignation, White);
    // The side passed to EndBy decides the result, not the side to move.
    EXPECT_EQ(referee.Result(), "0-1");
    TReferee aborted;
    aborted.EndBy(TGameEnd::None, White);
    EXPECT_TRUE(aborted.IsOver());
    EXPECT_EQ(aborted.Result(), "");
}

TEST(GameClockTest, ChargesTheMoverAndAddsTheIncrement) {
    TGameClock clock;
    clock.Left[White] = clock.Left[Black] = 60000;
    clock.Increment = 2000;
    clock.Start(White, 1000);
    // LeftAt gives a remaining time, 60000 - (4000 - 1000) = 57000, while FlagAt gives a point in
    // time, 1000 + 60000 = 61000.
    EXPECT_EQ(clock.LeftAt(White, 4000), 57000);
    EXPECT_EQ(clock.LeftAt(Black, 4000), 60000);
    EXPECT_EQ(clock.FlagAt(), 61000);
    clock.Switch(11000);  // White took 10 s
    // 60000 - 10000 + 2000: the increment is added at the switch, after the time used is taken
    // off.
    EXPECT_EQ(clock.Left[White], 52000);
    EXPECT_EQ(clock.Running, Black);
    EXPECT_EQ(clock.LeftAt(Black, 12000), 59000);
    clock.Stop(13000);
    // Stopping charges the 2000 ms since the switch but adds no increment.
    EXPECT_EQ(clock.Left[Black], 58000);
    EXPECT_EQ(clock.Running, -1);
    EXPECT_EQ(clock.LeftAt(Black, 99000), 58000);
    EXPECT_EQ(clock.FlagAt(), -1);
}

TEST(RateLimitTest, AllowsABurstThenTheSteadyRate) {
    TRateLimit limit(2, 4);  // two a second, four at once
    int allowed = 0;
    for (int i = 0; i < 10; ++i) allowed += limit.Take(1000) ? 1 : 0;
    EXPECT_EQ(allowed, 4);
    // After 400 ms only 0.8 of a permit has grown back. The refusal must not use that up, or the
    // take at 1500, with exactly 1.0, would fail.
    EXPECT_FALSE(limit.Take(1400));
    EXPECT_TRUE(limit.Take(1500));  // half a second: one more
    EXPECT_FALSE(limit.Take(1500));
}

}  // namespace
