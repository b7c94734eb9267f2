#include <cstring>

#include "Bench.h"

int main(int argc, char** argv) {
    bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    tarnvik::RunPerftBench(quick);
    tarnvik::RunSearchBench(quick);
    return 0;
}
