#include "Bench.h"
namespace tarnvik {
void RunPerftBench(bool) {}
}  // namespace tarnvik
