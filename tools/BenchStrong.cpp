// Strong-search section of tarnvik-bench: the strong player from a fresh
// table on the search positions, to a fixed depth; each finished iteration
// prints its depth, the processor seconds and nodes so far, the nodes per
// second, the score and the best move. The nodes at a depth are the strong
// search's fingerprint (one thread, no time limit: they depend on nothing
// but the code).
#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "Notation.h"
#include "StrongPlayer.h"
#include "Tchs.h"

namespace tarnvik {

namespace {

constexpr TBenchPosition StrongPositions[] = {
    {"opening", nullptr, 13, 9},
    {"middle game", "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", 11, 8},
    {"endgame", "3k4/8/1p2p3/8/2P1N3/6P1/3K4/8 w r", 15, 11},
    {"hands", "1n1krqnb/1q6/p1pp1ppp/1pq5/1P2p3/P1NP1NP1/1BQ5/3KR3 b Bppppb", 11, 8},
};

}  // namespace

void RunStrongBench(bool quick) {
    std::printf("\n%-14s %-11s %5s %9s %12s %12s %7s %-8s\n", "section", "position", "depth", "seconds", "nodes",
                "nodes/s", "score", "move");
    unsigned long long allNodes = 0;
    double allSeconds = 0;
    for (const TBenchPosition& p : StrongPositions) {
        auto board = std::make_unique<TCBoard>();
        std::string error;
        if (!SetPosition(*board, PositionText(p), &error)) {
            std::printf("%-14s %-11s bad position: %s\n", "strong", p.Name, error.c_str());
            continue;
        }
        TStrongPlayer player;
        TStrongLimits limits;
        limits.Depth = quick ? p.QuickDepth : p.Depth;
        TStrongOptions options;
        const double start = CpuSeconds();
        double seconds = 0;
        unsigned long long nodes = 0;
        options.OnIteration = [&](const TStrongProgress& progress) {
            seconds = CpuSeconds() - start;
            nodes = progress.Nodes;
            std::printf("%-14s %-11s %5d %9.3f %12llu %12.0f %7d %-8s\n", "strong", p.Name, progress.Depth, seconds,
                        nodes, seconds > 0 ? nodes / seconds : 0.0, progress.Score,
                        progress.PvLength > 0 ? MoveToString(progress.Pv[0]).c_str() : "-");
            std::fflush(stdout);
        };
        player.Think(*board, limits, options);
        allNodes += nodes;
        allSeconds += seconds;
    }
    std::printf("%-14s %-11s %5s %9.3f %12llu %12.0f\n", "strong", "all", "", allSeconds, allNodes,
                allSeconds > 0 ? allNodes / allSeconds : 0.0);
}

}  // namespace tarnvik
