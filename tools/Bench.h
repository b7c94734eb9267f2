// Sections of tarnvik-bench.
#pragma once

#include "Notation.h"

namespace tarnvik {

// A position of a bench section with its depths.
struct TBenchPosition {
    const char* Name;
    const char* Position;  // in the position notation; nullptr: the start position
    int Depth;             // full run
    int QuickDepth;        // --quick
};

// Each prints its figures to standard output; `quick` chooses smaller workloads.
void RunPerftBench(bool quick);
void RunSearchBench(bool quick);
// The depth FindBestMove finishes within 1, 7 and 30 seconds from the search
// positions (the clock of the search, so the figures depend on the machine's load).
void RunTimedSearchBench();
// The strong player to fixed depths: time, nodes and nodes per second at each
// finished iteration.
void RunStrongBench(bool quick);
// The review of a fixed game of about 80 plies through the analysis worker,
// msPerPosition for each position: wall and processor seconds and the moves
// marked (the wall time depends on the machine's load).
void RunReviewBench(int msPerPosition);

// The position of a bench position's text.
inline std::string_view PositionText(const TBenchPosition& p) {
    return p.Position ? std::string_view(p.Position) : std::string_view(StartPositionText());
}

// Processor time used by the process so far, in seconds.
double CpuSeconds();
}  // namespace tarnvik
