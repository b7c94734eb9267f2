// Sections of tarnvik-bench.
#pragma once

namespace tarnvik {
// Each prints its figures to standard output; `quick` chooses smaller workloads.
void RunPerftBench(bool quick);
void RunSearchBench(bool quick);
}  // namespace tarnvik
