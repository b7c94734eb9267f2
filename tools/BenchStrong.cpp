// Strong-search section of tarnvik-bench: the strong player from a fresh
// table on the search positions, to a fixed depth; each finished iteration
// prints its depth, the processor seconds and nodes so far, the nodes per
// second, the score and the best move. The nodes at a depth are the strong
// search's fingerprint (StrongBench.h), which the strong player's tests keep.
#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "Notation.h"
#include "StrongBench.h"
#include "StrongPlayer.h"
#include "Tchs.h"

namespace tarnvik {

void RunStrongBench(bool quick) {
    std::printf("\n%-14s %-11s %5s %9s %12s %12s %7s %-8s\n", "section", "position", "depth", "seconds", "nodes",
                "nodes/s", "score", "move");
    unsigned long long allNodes = 0;
    double allSeconds = 0;
    for (const strong::TStrongBenchPosition& p : strong::StrongBenchPositions) {
        auto board = std::make_unique<TCBoard>();
        std::string error;
        if (!SetPosition(*board, p.Position ? p.Position : StartPositionText(), &error)) {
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
