// The strong player: its key with hands, exchange evaluation and check test
// against the rules engine, its evaluation, mates at the root, the end of
// a game, stopping, the time manager and the beginner levels.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameEnd.h"
#include "Notation.h"
#include "RandomMove.h"
#include "StrongBench.h"
#include "StrongEval.h"
#include "StrongPlayer.h"
#include "StrongPosition.h"
#include "Tchs.h"
#include "TimeBudget.h"
#include "TranspositionTable.h"

using namespace tarnvik;
using namespace tarnvik::strong;

namespace {

std::unique_ptr<TCBoard> Board(const std::string& position) {
    auto board = std::make_unique<TCBoard>();
    std::string error;
    EXPECT_TRUE(SetPosition(*board, position, &error)) << position << ": " << error;
    return board;
}

TMove Move(TCBoard& board, const std::string& text) {
    TMove move{NoSquare, NoSquare, 0};
    std::string error;
    EXPECT_TRUE(MoveFromString(board, text, move, &error)) << text << ": " << error;
    return move;
}

// Calls `check` on the positions of seeded random games (drops, promotions
// and captures come up within a few dozen plies).
template <class TCheck>
void ForRandomPositions(int games, int plies, TCheck check) {
    std::mt19937 random(2024);
    auto board = std::make_unique<TCBoard>();
    for (int game = 0; game < games; ++game) {
        board->NewGame();
        for (int ply = 0; ply < plies && GameEndAfterMove(*board) == TGameEnd::None; ++ply) {
            check(*board);
            if (!PlayRandomMove(*board, random)) break;
        }
    }
}

TStrongResult Think(const TCBoard& board, TStrongLimits limits, int level = 0, std::uint32_t seed = 1) {
    TStrongPlayer player(4);
    TStrongOptions options;
    options.Level = level;
    options.Seed = seed;
    return player.Think(board, limits, options);
}

TStrongLimits Depth(int depth) {
    TStrongLimits limits;
    limits.Depth = depth;
    return limits;
}

}  // namespace

// The key of every position reached by a move equals the key computed from
// scratch, and every move packs into the table and back.
TEST(StrongPosition, KeyAndPackedMoveFollowEveryMove) {
    int positions = 0;
    ForRandomPositions(30, 120, [&](TCBoard& b) {
        const std::uint64_t key = PositionKey(b);
        for (const TMove& m : LegalMoves(b)) {
            EXPECT_TRUE(SameMove(UnpackMove(PackMove(m)), m)) << MoveToString(m);
            const std::uint64_t expected = KeyAfterMove(b, key, m);
            ASSERT_TRUE(b.DoMove(m));
            ASSERT_EQ(PositionKey(b), expected) << PositionString(b) << " after " << MoveToString(m);
            b.UndoMove();
        }
        ++positions;
    });
    EXPECT_GT(positions, 1000);
}

// The rules engine's hash leaves the hands out; this key does not.
TEST(StrongPosition, KeysOfBoardsWithDifferentHandsDiffer) {
    const auto a = Board("4k3/8/8/8/8/8/8/4K3 w Pn");
    const auto b = Board("4k3/8/8/8/8/8/8/4K3 w Np");
    const auto c = Board("4k3/8/8/8/8/8/8/4K3 w PPn");
    EXPECT_EQ(a->Hash, b->Hash);
    EXPECT_NE(PositionKey(*a), PositionKey(*b));
    EXPECT_NE(PositionKey(*a), PositionKey(*c));
}

// GivesCheck answers what making the move and testing the other king answers.
TEST(StrongPosition, GivesCheckAgreesWithTheRules) {
    int checks = 0;
    ForRandomPositions(30, 120, [&](TCBoard& b) {
        for (const TMove& m : LegalMoves(b)) {
            const bool predicted = GivesCheck(b, m);
            ASSERT_TRUE(b.DoMove(m));
            const bool actual = b.IsInCheck(b.Side);
            b.UndoMove();
            ASSERT_EQ(predicted, actual) << PositionString(b) << " " << MoveToString(m);
            checks += actual;
        }
    });
    EXPECT_GT(checks, 100);
}

// Exchanges on one square: the best each side can do by capturing there or
// stopping, with what a capture puts into the captor's hand counted.
TEST(StrongPosition, StaticExchangeOfCapturesAndDrops) {
    const int pawn = ExchangeValue[Pawn], knight = ExchangeValue[Knight], rook = ExchangeValue[Rook];
    struct Case {
        const char* position;
        const char* move;
        int expected;
    } cases[] = {
        // An undefended pawn, taken by the rook.
        {"4k3/8/8/3p4/8/8/8/3RK3 w -", "d1d5", pawn},
        // The rook steps where a pawn takes it.
        {"4k3/8/8/3p4/8/8/8/3RK3 w -", "d1d4", -rook},
        // A knight dropped where a pawn takes it, and where nothing does.
        {"4k3/8/8/3p4/8/8/8/4K3 w N", "N@d4", -knight},
        {"4k3/8/8/3p4/8/8/8/4K3 w N", "N@a4", 0},
        // Rook takes a pawn defended by a pawn: the rook is lost for two pawns.
        {"4k3/8/3p4/3p4/8/8/8/3RK3 w -", "d1d5", pawn - rook},
        // A pawn defended by a rook and attacked by two rooks, one behind the
        // other: the rook behind is seen, so Black does not take back (it
        // would lose its rook for one).
        {"3rk3/8/8/3p4/8/8/3R4/3RK3 w -", "d2d5", pawn},
        // Without the second rook Black takes back.
        {"3rk3/8/8/3p4/8/8/3R4/4K3 w -", "d2d5", pawn - rook},
        // A quiet move onto a square nobody attacks.
        {"4k3/8/8/8/8/8/8/3RK3 w -", "d1d4", 0},
    };
    for (const Case& c : cases) {
        auto b = Board(c.position);
        EXPECT_EQ(StaticExchange(*b, Move(*b, c.move)), c.expected) << c.position << " " << c.move;
    }
}

// The score is the sum of the traced features with their weights, the same
// for both colours of a mirrored position, and changes sign with the side
// to move but for the tempo.
TEST(StrongEval, TraceGivesTheScoreAndColoursAreSymmetric) {
    ForRandomPositions(10, 100, [&](TCBoard& b) {
        TEvalTrace trace;
        TraceEvaluation(b, trace);
        int white = 0;
        for (int f = 0; f < FeatureCount; ++f) white += TheWeights[f] * trace.Count[f];
        const int score = Evaluate(b);
        ASSERT_EQ(b.Side == White ? white : -white, score) << PositionString(b);

        // The position turned half round with the colours swapped.
        auto mirror = std::make_unique<TCBoard>(b);
        for (int sq = 0; sq < 64; ++sq) {
            mirror->Colour[63 - sq] = b.Colour[sq] == Empty ? Empty : b.Colour[sq] ^ 1;
            mirror->Kind[63 - sq] = b.Kind[sq];
        }
        for (int k = 0; k < 6; ++k) {
            mirror->Reserve[White][k] = b.Reserve[Black][k];
            mirror->Reserve[Black][k] = b.Reserve[White][k];
        }
        mirror->Side = b.Side ^ 1;
        mirror->XSide = b.Side;
        mirror->RefreshCaches();
        mirror->ComputeHash();
        ASSERT_EQ(Evaluate(*mirror), score) << PositionString(b);
    });
}

// Mates for and against the side to move are reported at the root as the
// classic player reports them (10000 less the plies to the mate), from
// positions of games that ended in a mate.
TEST(StrongSearch, MateScoresAtTheRoot) {
    struct Case {
        const char* position;
        int score;
    } cases[] = {
        // Mate in one.
        {"7k/8/6K1/8/8/8/8/8 w R", 9999},
        {"1Q6/k4G2/p1NM3B/1ppp3p/8/PP2Pg1P/1K1Q2P1/1N1qgBsb w PQppnbr", 9999},
        // Mate in two.
        {"8/1k3G2/p1NM3B/1ppp3p/8/PP2Pg1P/1K1Q2P1/1N1qgBsb w PQQppnbr", 9997},
        {"1nq5/4kb2/pppRN3/4p1pp/2PP1p2/PPN3PP/3R4/2K1Q3 w PBBBQQppn", 9997},
        // Mated in one, and in two.
        {"G2B1kn1/2B1q3/3pq1pp/1N3p2/P2P4/5PPP/3s1K2/3s2NQ w PPPPPNBQpb", -9998},
        {"1n1qk1n1/1G3q2/b1ppp1pp/8/1Ks5/P2bBPPP/8/1R2Q1N1 w PPPBQpppn", -9996},
    };
    for (const Case& c : cases) {
        auto b = Board(c.position);
        const TStrongResult r = Think(*b, Depth(8));
        EXPECT_EQ(r.Final.Score, c.score) << c.position;
        // The move played is the first of the reported line, and legal.
        ASSERT_GT(r.Final.PvLength, 0) << c.position;
        EXPECT_TRUE(SameMove(r.Final.Pv[0], r.Move)) << c.position;
        EXPECT_TRUE(b->DoMove(r.Move)) << c.position;
    }
}

// Without a legal move there is nothing to play: mated scores the mate, a
// stalemate scores a draw.
TEST(StrongSearch, NoLegalMove) {
    // White's king on H8: the black king covers G8 and G7, the bishop H7;
    // the rook on A8 gives check.
    struct Case {
        const char* position;
        int score;
    } cases[] = {{"r6K/5k2/8/8/8/3b4/8/8 w -", -InfinityScore}, {"7K/5k2/8/8/8/3b4/8/8 w -", 0}};
    for (const Case& c : cases) {
        auto b = Board(c.position);
        ASSERT_FALSE(HasLegalMove(*b)) << c.position;
        const TStrongResult r = Think(*b, Depth(3));
        EXPECT_EQ(r.Move.From, NoSquare) << c.position;
        EXPECT_EQ(r.Final.Score, c.score) << c.position;
    }
}

// The same search twice gives the same nodes, line and move: nothing depends
// on memory left from before.
TEST(StrongSearch, SearchesAreReproducible) {
    for (const char* position :
         {"n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", "3k4/8/1p2p3/8/2P1N3/6P1/3K4/8 w r"}) {
        auto b = Board(position);
        const TStrongResult first = Think(*b, Depth(7));
        const TStrongResult second = Think(*b, Depth(7));
        EXPECT_EQ(first.Final.Nodes, second.Final.Nodes) << position;
        EXPECT_TRUE(SameMove(first.Move, second.Move)) << position;
        EXPECT_EQ(first.Final.Score, second.Final.Score) << position;
    }
}

// A position that stood on the board three times before counts as a draw
// when it comes again: the side that is lost takes the repetition.
TEST(StrongSearch, TakesTheFourthRepetitionWhenLost) {
    // Black has a bare king and knight against a rook in White's hand; the
    // knights' side steps repeat the position.
    auto b = Board("n3k3/8/8/8/8/8/8/4K2N w R");
    const char* shuffle[] = {"h1g1", "a8b8", "g1h1", "b8a8"};
    for (int ply = 0; ply < 11; ++ply) {
        const TMove m = Move(*b, shuffle[ply % 4]);
        ASSERT_TRUE(b->PlayUserMove(m.From, m.To, AnyPiece));
        ASSERT_EQ(GameEndAfterMove(*b), TGameEnd::None);
    }
    // The start position has stood three times; b8a8 makes the fourth.
    const TStrongResult r = Think(*b, Depth(6));
    EXPECT_EQ(MoveToString(r.Move), "b8a8");
    EXPECT_EQ(r.Final.Score, 0);
}

// The strong search's fingerprint: the bench's positions to the bench's
// depths (tarnvik-bench --strong) from a fresh player, and the nodes, score
// and move of the last iteration. Any change of the search, its ordering, its
// table or the evaluation shows here; a change meant to play differently
// records the new figures (and is measured by a match).
TEST(StrongSearch, BenchFingerprint) {
    const struct {
        const char* move;
        int score;
        std::uint64_t nodes;
    } expected[] = {
        {"g3g4", 2, 155016},
        {"P@c5", 72, 38338},
        {"e4d4", -460, 717013},
        {"B@f2", 1254, 38259},
    };
    static_assert(std::size(expected) == std::size(StrongBenchPositions));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TStrongBenchPosition& p = StrongBenchPositions[i];
        auto board = Board(p.Position ? p.Position : StartPositionText());
        TStrongPlayer player;
        TStrongLimits limits;
        limits.Depth = p.Depth;
        const TStrongResult r = player.Think(*board, limits, TStrongOptions{});
        EXPECT_EQ(r.Final.Depth, p.Depth) << p.Name;
        EXPECT_EQ(MoveToString(r.Move), expected[i].move) << p.Name;
        EXPECT_EQ(r.Final.Score, expected[i].score) << p.Name;
        EXPECT_EQ(r.Final.Nodes, expected[i].nodes) << p.Name;
    }
}

// Stopping: the flag is read every 1024 nodes, so a flag raised after an
// iteration ends the next one within that many nodes; raised from another
// thread at any time, it ends the search with a legal move (the test waits
// for the search: one that never looked at the flag would run to depth 64).
TEST(StrongSearch, StopFlagEndsTheSearch) {
    auto b = Board("n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp");
    {
        TStrongPlayer player(4);
        std::atomic<bool> stop{false};
        std::uint64_t nodesAtStop = 0;
        TStrongOptions options;
        options.Stop = &stop;
        options.OnIteration = [&](const TStrongProgress& p) {
            if (p.Depth == 6) {
                nodesAtStop = p.Nodes;
                stop = true;
            }
        };
        const TStrongResult r = player.Think(*b, TStrongLimits{}, options);
        EXPECT_EQ(r.Final.Depth, 6);
        EXPECT_GT(r.Final.Nodes, nodesAtStop);
        EXPECT_LE(r.Final.Nodes, nodesAtStop + 1024);
    }
    TStrongPlayer player(4);
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> stop{false};
        TStrongOptions options;
        options.Stop = &stop;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
            stop = true;
        });
        const TStrongResult r = player.Think(*b, TStrongLimits{}, options);
        stopper.join();
        auto copy = std::make_unique<TCBoard>(*b);
        EXPECT_TRUE(copy->DoMove(r.Move)) << MoveToString(r.Move);
    }
}

// The time limits on a clock of the test's own, one millisecond a reading
// (the search reads it every 1024 nodes): a move time ends the search at the
// first reading past its budget, a clock lets no iteration start after its
// soft limit and stops the search at its hard one.
TEST(StrongSearch, TimeLimitsAreKept) {
    auto b = Board("n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp");
    for (const bool onClock : {false, true}) {
        TStrongPlayer player(4);
        TStrongLimits limits;
        if (onClock) {
            limits.ClockMs = 2000;
            limits.IncrementMs = 50;
        } else {
            limits.MoveTimeMs = 100;
        }
        TMoveClock clock;
        clock.MoveTimeMs = onClock ? -1 : limits.MoveTimeMs;
        clock.TimeLeftMs = limits.ClockMs;
        clock.IncrementMs = limits.IncrementMs;
        const TTimeBudget budget = MoveTimeBudget(clock);
        std::int64_t now = 0;
        std::vector<std::int64_t> iterationEnds;
        TStrongOptions options;
        options.Clock = [&] { return now++; };
        options.OnIteration = [&](const TStrongProgress& p) { iterationEnds.push_back(p.TimeMs); };
        const TStrongResult r = player.Think(*b, limits, options);
        ASSERT_FALSE(iterationEnds.empty());
        for (std::size_t i = 0; i + 1 < iterationEnds.size(); ++i)
            EXPECT_LT(iterationEnds[i], budget.SoftMs) << "iteration " << i + 1 << " started after the soft limit";
        EXPECT_GE(now, budget.SoftMs);  // the search's time is the test's clock
        EXPECT_GE(r.Final.TimeMs, budget.SoftMs);
        EXPECT_LE(r.Final.TimeMs, budget.HardMs + 2);
        EXPECT_LT(r.Final.Depth, StrongMaxDepth);
        auto copy = std::make_unique<TCBoard>(*b);
        EXPECT_TRUE(copy->DoMove(r.Move)) << MoveToString(r.Move);
    }
}

// The beginner levels play legal moves, different ones with different seeds
// where many moves are about equal, and never give away a rook for nothing.
TEST(StrongLevels, BeginnersVaryButDoNotThrowMaterialAway) {
    auto start = Board("1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -");
    auto b = Board("4k3/8/8/3p4/8/8/8/3RK3 w -");
    const TMove blunder = Move(*b, "d1d4");
    for (int level = 1; level <= BeginnerLevelCount; ++level) {
        std::vector<std::string> openings;
        for (std::uint32_t seed = 1; seed <= 24; ++seed) {
            const TStrongResult r = Think(*b, TStrongLimits{}, level, seed);
            auto copy = std::make_unique<TCBoard>(*b);
            ASSERT_TRUE(copy->DoMove(r.Move)) << "level " << level;
            EXPECT_FALSE(SameMove(r.Move, blunder)) << "level " << level << " seed " << seed;
            openings.push_back(MoveToString(Think(*start, TStrongLimits{}, level, seed).Move));
        }
        std::sort(openings.begin(), openings.end());
        openings.erase(std::unique(openings.begin(), openings.end()), openings.end());
        EXPECT_GT(openings.size(), 2u) << "level " << level;
    }
}

// Requested strengths map to levels in order, full strength at the top.
TEST(StrongLevels, EloChoosesTheLevel) {
    EXPECT_EQ(LevelForElo(MaximumElo()), 0);
    EXPECT_EQ(LevelForElo(MinimumElo()), 1);
    EXPECT_EQ(LevelForElo(MinimumElo() - 1000), 1);
    for (int level = 1; level <= BeginnerLevelCount; ++level) {
        EXPECT_EQ(LevelForElo(LevelInfo(level).Elo), level);
        if (level > 1) {
            EXPECT_LT(LevelInfo(level - 1).Elo, LevelInfo(level).Elo);
        }
    }
}
