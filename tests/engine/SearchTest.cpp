// The computer player's search: opening replies, mates, time-outs from any
// depth, reproducibility and the node-count fingerprint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BoardSnapshot.h"
#include "GameEnd.h"
#include "Notation.h"
#include "Tchs.h"

using namespace tarnvik;
using tarnvik::test::Snapshot;

namespace {

// A budget no test search comes near.
constexpr std::int32_t NoTimeLimit = 100000000;

constexpr const char* StartPosition = "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -";
// Both sides hold pieces in hand (from a game of the engine against itself).
constexpr const char* MiddleGame = "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp";
constexpr const char* Endgame = "3k4/8/1p2p3/8/2P1N3/6P1/3K4/8 w r";

// Puts the engine on the position as a fresh one would be (HistoryScore all
// zero, which orders the root moves), with the generator seeded and the time
// limit out of the way.
void Reset(TCBoard& board, const std::string& position, std::uint32_t seed, int maxDepth) {
    std::memset(board.HistoryScore, 0, sizeof board.HistoryScore);
    std::string error;
    EXPECT_TRUE(SetPosition(board, position, &error)) << position << ": " << error;
    board.SeedRandom(seed);
    board.TimeBudgetMs = NoTimeLimit;
    board.MaxDepth = maxDepth;
    board.NodeLimit = 0;
}

std::unique_ptr<TCBoard> Board(const std::string& position, std::uint32_t seed, int maxDepth) {
    auto board = std::make_unique<TCBoard>();
    Reset(*board, position, seed, maxDepth);
    return board;
}

using MoveKey = std::tuple<int, int, int>;

MoveKey Key(const TMove& m) { return {m.From, m.To, m.Piece}; }

std::vector<MoveKey> RootMoves(const TCBoard& board) {
    std::vector<MoveKey> moves;
    for (std::uint32_t i = 0; i < board.FirstMove[1]; ++i) moves.push_back(Key(board.MoveList[i].Move));
    return moves;
}

// Everything a search must leave as it found it, the set of root moves included.
Snapshot SearchSnapshot(const TCBoard& b) { return Snapshot(b, Snapshot::WithRootMoves); }

bool IsRootMove(const TCBoard& board, const TMove& m) {
    const auto moves = RootMoves(board);
    return std::find(moves.begin(), moves.end(), Key(m)) != moves.end();
}

// The move the search will take as its random first choice.
TMove RandomFirstChoice(TCBoard& board, std::uint32_t seed) {
    board.SeedRandom(seed);
    const TMove m = board.MoveList[board.NextRandom() % board.FirstMove[1]].Move;
    board.SeedRandom(seed);
    return m;
}

struct Result {
    MoveKey move;
    int score, depth, nodes;
    bool operator==(const Result&) const = default;
};

Result Search(TCBoard& board, const std::string& position, std::uint32_t seed, int maxDepth, int nodeLimit = 0) {
    Reset(board, position, seed, maxDepth);
    board.NodeLimit = nodeLimit;
    board.FindBestMove();
    return {Key(board.PrincipalVariation[0][0]), board.LastScore, board.LastDepth, board.NodeCount};
}

Result Search(const std::string& position, std::uint32_t seed, int maxDepth, int nodeLimit = 0) {
    auto board = std::make_unique<TCBoard>();
    return Search(*board, position, seed, maxDepth, nodeLimit);
}

}  // namespace

// A mate in one is seen by the second iteration (the first one meets the
// replies in the capture search, which never scores a mate), and no further
// iteration runs.
TEST(Search, MateInOneEndsTheIterations) {
    const char* positions[] = {
        "k7/8/1K6/8/8/8/8/8 w R",   // a rook drop on the back row
        "k7/8/1K6/8/8/8/8/7R w -",  // H1-H8, promoting
    };
    for (const char* position : positions) {
        const Result first = Search(position, 5, 1);
        EXPECT_LT(first.score, MateThreshold) << position;

        auto board = Board(position, 5, 2);
        board->FindBestMove();
        EXPECT_EQ(board->LastScore, 9999) << position;
        EXPECT_EQ(board->LastDepth, 2) << position;
        const Result deeper = Search(position, 5, 6);
        EXPECT_EQ(deeper, (Result{Key(board->PrincipalVariation[0][0]), 9999, 2, board->NodeCount})) << position;

        // The chosen move mates.
        ASSERT_TRUE(board->DoMove(board->PrincipalVariation[0][0])) << position;
        board->Ply = 0;
        board->GenerateMoves(false);
        EXPECT_TRUE(board->IsInCheck(board->Side)) << position;
        EXPECT_FALSE(HasLegalMove(*board)) << position;
    }
}

// White's only move, K H1-G1, is met by a rook drop on the first rank: the
// third iteration sees the mate at ply 2 and the search stops there.
TEST(Search, ForcedMateAgainstTheSideToMoveEndsTheIterations) {
    const char* position = "8/8/8/8/8/6k1/8/7K w r";
    const Result result = Search(position, 3, 3);
    EXPECT_EQ(result.move, MoveKey(63, 62, 0));
    EXPECT_EQ(result.score, 2 - 10000);
    EXPECT_EQ(result.depth, 3);
    EXPECT_EQ(Search(position, 3, 9), result);
}

// No legal move scores 0 without check and Ply - 10000 when in check.
TEST(Search, NodeWithoutLegalMove) {
    const struct {
        const char* position;
        int score;
    } cases[] = {
        {"k7/2Q5/1K6/8/8/8/8/8 b -", 0},       // stalemate
        {"k7/1Q6/1K6/8/8/8/8/8 b -", -10000},  // mate, at ply 0
    };
    for (const auto& c : cases) {
        auto board = Board(c.position, 1, 1);
        const Snapshot before = SearchSnapshot(*board);
        EXPECT_EQ(board->SearchNode(-10000, 10000, 1), c.score) << c.position;
        EXPECT_EQ(SearchSnapshot(*board), before) << c.position;
    }
}

// When the computer makes Black's first move it plays one of seven fixed
// replies chosen by the generator, without searching, whatever White played.
TEST(Search, OpeningRepliesForBlacksFirstMove) {
    const MoveKey replies[7] = {{17, 25, 0}, {9, 12, 0}, {9, 13, 0}, {3, 11, 0}, {5, 13, 0}, {19, 27, 0}, {21, 29, 0}};
    auto start = Board(StartPosition, 0, 1);
    const std::vector<MoveKey> whiteMoves = RootMoves(*start);
    ASSERT_EQ(whiteMoves.size(), 25u);

    bool seen[7] = {};
    std::uint32_t seed = 0;
    for (const MoveKey& white : whiteMoves) {
        for (int k = 0; k < 3; ++k, ++seed) {
            auto board = Board(StartPosition, 0, 12);
            ASSERT_TRUE(board->PlayUserMove(std::get<0>(white), std::get<1>(white), AnyPiece));
            board->TimeBudgetMs = 0;
            board->SeedRandom(seed);
            const int r = static_cast<int>(board->NextRandom() % 7);
            board->SeedRandom(seed);
            const Snapshot before = SearchSnapshot(*board);
            board->FindBestMove();
            EXPECT_EQ(Key(board->PrincipalVariation[0][0]), replies[r]) << "seed " << seed;
            EXPECT_EQ(board->NodeCount, 0);
            EXPECT_EQ(SearchSnapshot(*board), before);
            seen[r] = true;
        }
    }
    for (int r = 0; r < 7; ++r) EXPECT_TRUE(seen[r]) << "reply " << r << " never drawn";
}

// The fixed replies belong to a game that began at the start position: any
// other position with Black to move is searched, and a reply that is not
// listed is never played.
TEST(Search, OnlyAGameFromTheStartPositionGetsAFixedReply) {
    struct Case {
        const char* name;
        const char* position;
        const char* fairyPosition;
    };
    const Case cases[] = {
        // The start without the B6 pawn: reply 0 (B6-B5) is not even listed.
        {"the start without a pawn, Black to move", "1nbqkqn1/1r4b1/p1pppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 b -", nullptr},
        {"the position after e3e4, set up", "1nbqkqn1/1r4b1/pppppppp/8/4P3/PPPP1PPP/1B4R1/1NQKQBN1 b -", nullptr},
        // The drawn reply named no listed move, and the first listed one was played unsearched.
        {"a queen against a bare king", nullptr, "8/8/8/8/8/6k1/1q6/7K[] b - - 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 0; seed < 7; ++seed) {
            auto board = std::make_unique<TCBoard>();
            ASSERT_TRUE(c.position ? SetPosition(*board, c.position) : SetFairyPosition(*board, c.fairyPosition));
            board->MaxDepth = 4;
            board->TimeBudgetMs = 1 << 30;
            board->SeedRandom(seed);
            board->FindBestMove();
            EXPECT_EQ(board->LastDepth, 4) << "seed " << seed;
            EXPECT_GT(board->NodeCount, 0) << "seed " << seed;
        }
    }
}

TEST(Search, FindMoveIndex) {
    auto board = Board("4k3/8/8/8/8/8/8/3K4 w NP", 0, 1);
    const int e5 = 28;
    const int pawnDrop = board->FindMoveIndex(e5, e5, 0);
    const int knightDrop = board->FindMoveIndex(e5, e5, Knight);
    EXPECT_EQ(Key(board->MoveList[pawnDrop].Move), MoveKey(e5, e5, Pawn));
    EXPECT_EQ(Key(board->MoveList[knightDrop].Move), MoveKey(e5, e5, Knight));
    EXPECT_EQ(knightDrop, pawnDrop + 1);
    EXPECT_EQ(board->FindMoveIndex(e5, e5, Queen), 0);  // not in hand
    EXPECT_EQ(board->FindMoveIndex(0, 63, 0), 0);
}

// A side without any generated move gets no move (From 255) and no search.
TEST(Search, NoGeneratedMove) {
    const char* positions[] = {
        // White walled in by its own knights on the last rank, which only
        // step sideways there, and its pawns below them.
        "KNNNNNNN/PPPPPPPP/8/8/8/8/8/7k w -",
        "7K/8/8/8/8/8/pppppppp/knnnnnnn b -",  // the same for Black, at its first move
    };
    for (const char* position : positions) {
        auto board = Board(position, 9, 6);
        ASSERT_EQ(board->FirstMove[1], 0u) << position;
        const Snapshot before = SearchSnapshot(*board);
        board->FindBestMove();
        EXPECT_EQ(board->PrincipalVariation[0][0].From, NoSquare) << position;
        EXPECT_EQ(board->NodeCount, 0) << position;
        EXPECT_EQ(SearchSnapshot(*board), before) << position;
    }
}

// With no time at all the search still runs until the first clock reading at
// the 1024th node, and answers a root move.
TEST(Search, ZeroBudgetStopsAtTheFirstClockReading) {
    auto board = Board(StartPosition, 11, 10);
    board->TimeBudgetMs = 0;
    const Snapshot before = SearchSnapshot(*board);
    board->FindBestMove();
    EXPECT_EQ(board->NodeCount, 1024);
    EXPECT_TRUE(board->StopRequested);
    EXPECT_TRUE(IsRootMove(*board, board->PrincipalVariation[0][0]));
    EXPECT_EQ(SearchSnapshot(*board), before);
}

// History counters stop at 2^30 instead of overflowing, so that a counter plus
// the principal-variation bonus stays a valid ordering score.
TEST(Search, HistoryCountersSaturate) {
    auto board = Board(MiddleGame, 3, 3);
    constexpr std::int32_t Cap = 1 << 30;
    for (auto& row : board->HistoryScore)
        for (auto& counter : row) counter = Cap - 1;
    board->StartMs = TCBoard::NowMs();
    board->GenerateMoves(false);  // quiet moves ordered by the preset counters
    board->SearchNode(-10000, 10000, 3);
    int atCap = 0;
    for (const auto& row : board->HistoryScore)
        for (const std::int32_t counter : row) {
            ASSERT_GE(counter, Cap - 1);
            ASSERT_LE(counter, Cap);
            atCap += counter == Cap;
        }
    EXPECT_GT(atCap, 0);
}

namespace {
// A clock that advances 1 ms per reading from a set value.
std::uint32_t FakeNow;
std::uint32_t FakeClock() { return FakeNow++; }
}  // namespace

// The budget is measured from the start of the search, so it holds when the
// 32-bit millisecond clock wraps to 0 during the search: with one reading
// every 1024 nodes and a 5 ms budget the search stops at node 5 * 1024,
// wherever the clock stands.
TEST(Search, BudgetHoldsAcrossTheClockWrap) {
    for (const std::uint32_t start : {1000u, 0xFFFFFFFEu, 0xFFFFFF00u, 0x7FFFFFFFu}) {
        auto board = Board(StartPosition, 7, 10);
        board->TimeBudgetMs = 5;
        board->ClockHook = FakeClock;
        FakeNow = start;
        const Snapshot before = SearchSnapshot(*board);
        board->FindBestMove();
        EXPECT_EQ(board->NodeCount, 5 * 1024) << "clock at " << start;
        EXPECT_EQ(board->StartMs, start);
        EXPECT_EQ(board->StopMs, start + 5u);
        EXPECT_EQ(SearchSnapshot(*board), before);
    }
}

// Cut off inside the first iteration, the answer is the random first choice
// until a better root move has been searched to the end, then that move. Here
// the only capture (the rook takes the queen) is the second move searched.
TEST(Search, TimeOutInTheFirstIteration) {
    const char* position = "4k3/8/8/3q4/8/8/3R4/3K4 w -";
    const MoveKey capture{51, 27, 0};
    std::uint32_t seed = 0;
    for (;; ++seed) {
        auto board = Board(position, seed, 1);
        if (Key(RandomFirstChoice(*board, seed)) != capture) break;
    }
    auto board = Board(position, seed, 1);
    const MoveKey randomChoice = Key(RandomFirstChoice(*board, seed));
    board->FindBestMove();
    const int iterationNodes = board->NodeCount;
    ASSERT_EQ(Key(board->PrincipalVariation[0][0]), capture);

    int switches = 0, switchedAt = 0;
    MoveKey previous = randomChoice;
    for (int limit = 1; limit <= iterationNodes; ++limit) {
        const Result r = Search(*board, position, seed, 1, limit);
        ASSERT_EQ(r.nodes, limit);
        ASSERT_EQ(r.depth, 0);  // no iteration finished
        ASSERT_TRUE(r.move == randomChoice || r.move == capture) << "limit " << limit;
        if (r.move != previous) {
            ++switches;
            switchedAt = limit;
        }
        previous = r.move;
    }
    EXPECT_EQ(switches, 1);
    EXPECT_LT(switchedAt, iterationNodes);
    EXPECT_EQ(previous, capture);
}

// The search can be cut off at any node: the board, reserves, Hash, Ply,
// UndoCount and the set of root moves come back as they were, and the answer
// is a root move; cut off at the root of iteration k + 1, it is the answer of
// the full search to depth k.
TEST(Search, CutOffAtAnyNodeRestoresThePosition) {
    const struct {
        const char* position;
        int depth;
    } cases[] = {
        {StartPosition, 4},
        {MiddleGame, 3},
        {Endgame, 3},
        {"4k3/8/8/8/8/8/3r4/3K4 w BPq", 2},                           // White in check, pieces in hand
        {"1nr2kqn/1CP4p/2b1pp2/p7/2pP4/P3Pg2/1K3P2/8 w PPPNrpp", 3},  // many drops
        {"k7/8/1K6/8/8/8/8/8 w R", 3},                                // a mate in one
    };
    const std::uint32_t seed = 21;
    auto board = std::make_unique<TCBoard>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Node counts at the end of each iteration, and each depth's answer.
        std::vector<int> iterationEnd{0};
        std::vector<MoveKey> answer{MoveKey()};
        for (int depth = 1; depth <= c.depth; ++depth) {
            const Result full = Search(*board, c.position, seed, depth);
            iterationEnd.push_back(full.nodes);
            answer.push_back(full.move);
        }
        const int total = iterationEnd.back();

        std::vector<int> limits;
        for (int n = 1; n <= 40; ++n) limits.push_back(n);
        for (int n = 1; n <= 80; ++n)
            limits.push_back(1 + static_cast<int>(static_cast<long long>(total - 1) * n / 80));
        for (int depth = 1; depth < c.depth; ++depth)
            for (int extra = 1; extra <= 2; ++extra) limits.push_back(iterationEnd[depth] + extra);

        for (const int limit : limits) {
            if (limit > total) continue;
            Reset(*board, c.position, seed, c.depth);
            const Snapshot before = SearchSnapshot(*board);
            const MoveKey randomChoice = Key(RandomFirstChoice(*board, seed));
            board->NodeLimit = limit;
            board->FindBestMove();
            ASSERT_EQ(SearchSnapshot(*board), before) << "limit " << limit;
            ASSERT_EQ(board->NodeCount, limit);
            const MoveKey move = Key(board->PrincipalVariation[0][0]);
            ASSERT_TRUE(IsRootMove(*board, board->PrincipalVariation[0][0])) << "limit " << limit;
            if (limit <= 2) {
                EXPECT_EQ(move, randomChoice) << "limit " << limit;
            }
            for (int depth = 1; depth < c.depth; ++depth) {
                if (limit == iterationEnd[depth] + 1 || limit == iterationEnd[depth] + 2) {
                    EXPECT_EQ(move, answer[depth]) << "limit " << limit;
                    EXPECT_EQ(board->LastDepth, depth) << "limit " << limit;
                }
            }
        }
    }
}

// Same position, seed and limits: same move, score and node count, including
// on an engine that has searched before once its history is cleared (the
// root moves are ordered by the history at generation). Playing White from
// the start position is a real search, not an opening reply.
TEST(Search, Reproducible) {
    for (const char* position : {StartPosition, MiddleGame, Endgame}) {
        SCOPED_TRACE(position);
        const Result first = Search(position, 1234, 4);
        EXPECT_GT(first.nodes, 1000);
        EXPECT_EQ(first.depth, 4);
        EXPECT_EQ(Search(position, 1234, 4), first);

        auto board = Board(MiddleGame, 99, 4);
        board->FindBestMove();
        std::memset(board->HistoryScore, 0, sizeof board->HistoryScore);
        ASSERT_TRUE(SetPosition(*board, position));
        board->SeedRandom(1234);
        board->FindBestMove();
        EXPECT_EQ((Result{Key(board->PrincipalVariation[0][0]), board->LastScore, board->LastDepth, board->NodeCount}),
                  first);
    }
}

// The node counts of tarnvik-bench --quick (seed 20240, fresh engine, no time
// limit). A faster search must keep them; a change of search, ordering or
// evaluation shows here first. The README lists them with the full depths.
TEST(Search, Fingerprint) {
    const struct {
        const char* position;
        int depth;
        const char* move;
        int score, nodes;
    } cases[] = {
        {StartPosition, 5, "d3d4", 4, 54633},
        {MiddleGame, 4, "g2h2", 37, 238360},
        {Endgame, 5, "d2e2", -481, 136253},
    };
    for (const auto& c : cases) {
        auto board = Board(c.position, 20240, c.depth);
        board->FindBestMove();
        EXPECT_EQ(MoveToString(board->PrincipalVariation[0][0]), c.move) << c.position;
        EXPECT_EQ(board->LastScore, c.score) << c.position;
        EXPECT_EQ(board->LastDepth, c.depth) << c.position;
        EXPECT_EQ(board->NodeCount, c.nodes) << c.position;
    }
}
