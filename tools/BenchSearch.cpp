// Search section of tarnvik-bench: FindBestMove at fixed depths on fixed
// positions with a fixed seed (BenchSeed) and no time limit, timed in
// processor seconds. The node counts are the search's fingerprint: any change
// to the search, its move ordering or the evaluation changes them
// (tests/engine checks the quick ones).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "Notation.h"
#include "Tchs.h"

namespace tarnvik {

namespace {

constexpr std::uint32_t BenchSeed = 20240;
constexpr std::int32_t NoTimeLimit = 100000000;

constexpr TBenchPosition SearchPositions[] = {
    {"opening", nullptr, 7, 5},
    {"middle game", "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", 6, 4},
    {"endgame", "3k4/8/1p2p3/8/2P1N3/6P1/3K4/8 w r", 7, 5},
};

}  // namespace

void RunSearchBench(bool quick) {
    std::printf("\n%-14s %-11s %5s %-8s %6s %12s %9s %12s\n", "section", "position", "depth", "move", "score", "nodes",
                "seconds", "nodes/s");
    long long allNodes = 0;
    double allSeconds = 0;
    for (const TBenchPosition& p : SearchPositions) {
        // A fresh engine each time: the root moves are ordered by the history
        // counters, which a previous search leaves behind.
        auto board = std::make_unique<TCBoard>();
        std::string error;
        if (!SetPosition(*board, PositionText(p), &error)) {
            std::printf("%-14s %-11s bad position: %s\n", "search", p.Name, error.c_str());
            continue;
        }
        board->SeedRandom(BenchSeed);
        board->TimeBudgetMs = NoTimeLimit;
        board->MaxDepth = quick ? p.QuickDepth : p.Depth;

        const double start = CpuSeconds();
        board->FindBestMove();
        const double seconds = CpuSeconds() - start;

        const long long nodes = static_cast<std::uint32_t>(board->NodeCount);
        allNodes += nodes;
        allSeconds += seconds;
        std::printf("%-14s %-11s %5d %-8s %6d %12lld %9.3f %12.0f\n", "search", p.Name, board->MaxDepth,
                    MoveToString(board->PrincipalVariation[0][0]).c_str(), board->LastScore, nodes, seconds,
                    seconds > 0 ? nodes / seconds : 0.0);
        std::fflush(stdout);
    }
    std::printf("%-14s %-11s %5s %-8s %6s %12lld %9.3f %12.0f\n", "search", "all", "", "", "", allNodes, allSeconds,
                allSeconds > 0 ? allNodes / allSeconds : 0.0);
}

void RunTimedSearchBench() {
    // The budgets of a quick move, the game's default and a long think.
    constexpr std::int32_t BudgetsMs[] = {1000, 7000, 30000};
    std::printf("%-14s %-11s %7s %5s %-8s %6s %12s %9s %9s\n", "section", "position", "budget", "depth", "move",
                "score", "nodes", "seconds", "cpu");
    for (const TBenchPosition& p : SearchPositions) {
        for (const std::int32_t budget : BudgetsMs) {
            auto board = std::make_unique<TCBoard>();
            std::string error;
            if (!SetPosition(*board, PositionText(p), &error)) {
                std::printf("%-14s %-11s bad position: %s\n", "timed", p.Name, error.c_str());
                break;
            }
            board->SeedRandom(BenchSeed);
            board->TimeBudgetMs = budget;
            board->MaxDepth = MaxPly;  // as deep as the time allows
            const auto wallStart = std::chrono::steady_clock::now();
            const double cpuStart = CpuSeconds();
            board->FindBestMove();
            const double cpu = CpuSeconds() - cpuStart;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            // LastDepth is the deepest iteration finished within the budget.
            std::printf("%-14s %-11s %6ds %5d %-8s %6d %12lld %9.3f %9.3f\n", "timed", p.Name, budget / 1000,
                        board->LastDepth, MoveToString(board->PrincipalVariation[0][0]).c_str(), board->LastScore,
                        static_cast<long long>(static_cast<std::uint32_t>(board->NodeCount)), wall, cpu);
            std::fflush(stdout);
        }
    }
}

}  // namespace tarnvik
