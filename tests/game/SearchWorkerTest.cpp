// The search on the worker thread, without the window: the handover of the
// board, the exact result of a direct call, progress and stopping. Built
// without Qt, so that ThreadSanitizer sees every access of both threads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "BoardSnapshot.h"
#include "Notation.h"
#include "SearchWorker.h"

using namespace tarnvik;
using tarnvik::test::Snapshot;

namespace {

struct TSearchCase {
    const char* name;
    const char* position;
    int depth;
};

const TSearchCase SearchCases[] = {
    {"opening", "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -", 4},
    {"middle game with pieces in hand", "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", 3},
    {"promoted pieces", "n6Q/1pk2G2/p4G2/2pp2pp/P2cB1B1/Q6P/3K1p2/NsB2N1R w PPNQpppq", 2},
    {"endgame, Black to move", "3k4/8/1p2p3/8/2P1N3/6P1/3K4/8 b R", 4},
};

// A board on the position with the given limits; no time limit unless given.
std::unique_ptr<TCBoard> Board(const char* position, int depth, std::uint32_t seed) {
    auto board = std::make_unique<TCBoard>();
    std::string error;
    EXPECT_TRUE(SetPosition(*board, position, &error)) << error;
    // As after earlier moves of a game, so that no fixed first reply is used.
    board->UndoCount = 10;
    board->MaxDepth = depth;
    board->TimeBudgetMs = 1 << 30;
    board->SeedRandom(seed);
    return board;
}

// Everything the search leaves behind that a caller can see.
void ExpectSameSearch(const TCBoard& a, const TCBoard& b) {
    EXPECT_TRUE(SameMove(a.PrincipalVariation[0][0], b.PrincipalVariation[0][0]));
    EXPECT_EQ(a.NodeCount, b.NodeCount);
    EXPECT_EQ(a.LastScore, b.LastScore);
    EXPECT_EQ(a.LastDepth, b.LastDepth);
    EXPECT_EQ(std::memcmp(a.PrincipalVariation, b.PrincipalVariation, sizeof a.PrincipalVariation), 0);
    EXPECT_EQ(std::memcmp(a.PvLength, b.PvLength, sizeof a.PvLength), 0);
    EXPECT_EQ(std::memcmp(a.HistoryScore, b.HistoryScore, sizeof a.HistoryScore), 0);
    EXPECT_EQ(std::memcmp(a.MoveList, b.MoveList, a.RootMoveCount() * sizeof(TMoveEntry)), 0)
        << "the root moves in the same order with the same scores";
    EXPECT_EQ(a.RandomState, b.RandomState);
    EXPECT_EQ(Snapshot(a), Snapshot(b));
}

// Waits until the search has finished an iteration of at least depth.
void AwaitDepth(const TSearchWorker& worker, int depth) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (worker.Progress().Depth < depth) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(SearchWorker, GivesExactlyTheResultOfADirectCall) {
    TSearchWorker worker;
    for (const TSearchCase& c : SearchCases) {
        for (std::uint32_t seed : {1u, 20240u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            auto direct = Board(c.position, c.depth, seed);
            auto threaded = Board(c.position, c.depth, seed);
            direct->FindBestMove();

            worker.Start(*threaded);
            EXPECT_TRUE(worker.Running());
            worker.Wait();
            EXPECT_TRUE(worker.Done());
            EXPECT_FALSE(worker.Running());
            ExpectSameSearch(*threaded, *direct);
            // The hooks are gone with the search.
            EXPECT_EQ(threaded->StopSignal, nullptr);
            EXPECT_EQ(threaded->IterationHook, nullptr);

            // The last iteration published is the search's result.
            const TSearchWorker::TProgress progress = worker.Progress();
            EXPECT_EQ(progress.Depth, direct->LastDepth);
            EXPECT_EQ(progress.Score, direct->LastScore);
            EXPECT_EQ(progress.Nodes, direct->NodeCount);
            EXPECT_TRUE(SameMove(progress.Best, direct->PrincipalVariation[0][0]));
        }
    }
}

TEST(SearchWorker, StopEndsTheSearchWithTheBoardAsItWas) {
    const char* position = SearchCases[1].position;
    auto board = Board(position, 32, 7);
    const Snapshot before(*board, Snapshot::WithRootMoves);
    TSearchWorker worker;
    worker.Start(*board);
    AwaitDepth(worker, 2);
    worker.Stop();
    EXPECT_TRUE(worker.StopRaised());
    worker.Wait();

    EXPECT_EQ(board->StopRequested, 1);
    EXPECT_EQ(Snapshot(*board, Snapshot::WithRootMoves), before);
    EXPECT_TRUE(board->BoardIsOk());

    // Every finished iteration is that of a search stopped at its depth.
    const TSearchWorker::TProgress progress = worker.Progress();
    ASSERT_GE(progress.Depth, 2);
    EXPECT_EQ(board->LastDepth, progress.Depth);
    auto direct = Board(position, progress.Depth, 7);
    direct->FindBestMove();
    EXPECT_TRUE(SameMove(progress.Best, direct->PrincipalVariation[0][0]));
    EXPECT_EQ(progress.Score, direct->LastScore);
    EXPECT_EQ(progress.Nodes, direct->NodeCount);

    // The worker takes the next search as the first.
    auto again = Board(position, 2, 7);
    worker.Start(*again);
    worker.Wait();
    EXPECT_EQ(again->StopRequested, 0);
    EXPECT_EQ(worker.Progress().Depth, 2);
}

TEST(SearchWorker, ItsEndWaitsForARunningSearch) {
    auto board = Board(SearchCases[0].position, 32, 3);
    {
        TSearchWorker worker;
        worker.Start(*board);
        AwaitDepth(worker, 1);
    }
    // The destructor stopped the search and took the board back.
    EXPECT_EQ(board->StopRequested, 1);
    EXPECT_EQ(board->StopSignal, nullptr);
    EXPECT_EQ(board->Ply, 0u);
    EXPECT_TRUE(board->BoardIsOk());
}

TEST(SearchWorker, TheStrongPlayerOnTheWorkerAnswersAsADirectCall) {
    TSearchWorker worker;
    TStrongLimits limits;
    limits.Depth = 4;
    for (const TSearchCase& c : SearchCases) {
        SCOPED_TRACE(c.name);
        auto board = Board(c.position, 1, 1);
        const Snapshot before(*board, Snapshot::WithRootMoves);
        TStrongPlayer direct(1);
        TStrongPlayer threaded(1);
        const TStrongResult expected = direct.Think(*board, limits, {});

        worker.StartStrong(threaded, *board, limits, {});
        worker.Wait();
        EXPECT_TRUE(worker.Done());
        const TStrongResult& result = worker.StrongResult();
        EXPECT_TRUE(SameMove(result.Move, expected.Move));
        EXPECT_EQ(result.Final.Nodes, expected.Final.Nodes);
        EXPECT_EQ(result.Final.Score, expected.Final.Score);
        // The worker's last progress is the answer's iteration; the board was only read.
        EXPECT_EQ(worker.Progress().Depth, 4);
        EXPECT_EQ(worker.Progress().Score, expected.Final.Score);
        EXPECT_EQ(Snapshot(*board, Snapshot::WithRootMoves), before);
    }

    // Stopped without a limit of its own, it answers with a legal move.
    auto board = Board(SearchCases[1].position, 1, 1);
    TStrongPlayer player(1);
    worker.StartStrong(player, *board, TStrongLimits{}, {});
    AwaitDepth(worker, 3);
    worker.Stop();
    worker.Wait();
    const TMove move = worker.StrongResult().Move;
    ASSERT_NE(move.From, NoSquare);
    EXPECT_TRUE(board->DoMove(move));
}
