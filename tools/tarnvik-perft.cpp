// tarnvik-perft [--divide] DEPTH [POSITION]
// Counts the leaves of the legal move tree from the start position or from a
// position in the engine's notation. --divide prints one line per legal root
// move ("e3e4: 1234") before the total, in the form fairy-stockfish's
// "go perft" prints, so that the two can be sorted and compared.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Notation.h"
#include "Perft.h"
#include "Tchs.h"

namespace {

constexpr int MaxDepth = 20;

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "tarnvik-perft: %s\n", message);
    std::fprintf(stderr,
                 "usage: tarnvik-perft [--divide] DEPTH [POSITION]\n"
                 "  DEPTH     1..%d\n"
                 "  POSITION  e.g. \"1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\"\n"
                 "            (the start position when left out)\n",
                 MaxDepth);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarnvik;
    bool divide = false;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--divide") == 0) {
        divide = true;
        ++arg;
    }
    if (arg >= argc) return Usage(nullptr);
    char* end = nullptr;
    const long depth = std::strtol(argv[arg], &end, 10);
    if (end == argv[arg] || *end != '\0' || depth < 1 || depth > MaxDepth)
        return Usage("DEPTH must be a whole number from 1 to 20");
    ++arg;
    std::string position;
    for (; arg < argc; ++arg) {
        if (!position.empty()) position += ' ';
        position += argv[arg];
    }

    auto board = std::make_unique<TCBoard>();
    if (!position.empty()) {
        std::string error;
        if (!SetPosition(*board, position, &error)) {
            std::fprintf(stderr, "tarnvik-perft: bad position: %s\n", error.c_str());
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t nodes = 0;
    if (divide) {
        for (const TDivideEntry& e : Divide(*board, static_cast<int>(depth))) {
            std::printf("%s: %llu\n", MoveToString(e.Move).c_str(), static_cast<unsigned long long>(e.Nodes));
            nodes += e.Nodes;
        }
        std::printf("\n");
    } else {
        nodes = Perft(*board, static_cast<int>(depth));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(nodes));
    std::fprintf(stderr, "%.3f s, %.0f nodes/s\n", seconds, seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0);
    return 0;
}
