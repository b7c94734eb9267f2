#include "Bench.h"
namespace tarnvik {
void RunSearchBench(bool) {}
}  // namespace tarnvik
