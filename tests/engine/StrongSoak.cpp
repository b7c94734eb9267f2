// Strong-player soak: games of the strong player against itself at every
// level with small node limits, some searches stopped from another thread
// after a random delay and some positions searched far into a long game;
// every answer must be a legal move of the position, the caller's board must
// stay as it was, and the game is played to its end by the rules.
//
//   tarnvik-strong-soak [--seconds N] [--seed S]
//
// Exits 0 when every check held, 1 at the first failed check (with the seed,
// game and ply that reproduce it).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

#include "BoardSnapshot.h"
#include "GameEnd.h"
#include "Notation.h"
#include "StrongPlayer.h"
#include "Tchs.h"

using namespace tarnvik;
using tarnvik::test::Snapshot;

namespace {

struct Stats {
    long games = 0, plies = 0, stopped = 0, mates = 0, draws = 0;
};

[[noreturn]] void Fail(const char* what, std::uint32_t seed, long game, const TCBoard& b) {
    std::fprintf(stderr, "strong soak: %s (seed %u, game %ld, ply %d)\n  position: %s\n", what, seed, game, b.UndoCount,
                 PositionString(b).c_str());
    std::exit(1);
}

void PlayGame(TCBoard& b, TStrongPlayer (&players)[2], std::mt19937& rng, std::uint32_t seed, long game, Stats& stats) {
    b.NewGame();
    for (TStrongPlayer& p : players) p.NewGame();
    const int level = static_cast<int>(rng() % (BeginnerLevelCount + 1));
    for (;;) {
        TStrongLimits limits;
        limits.Nodes = 20 + static_cast<std::int64_t>(rng() % 600);
        TStrongOptions options;
        options.Level = rng() % 4 == 0 ? level : 0;
        options.Seed = rng();
        std::atomic<bool> stop{false};
        options.Stop = &stop;
        // Now and then a search is stopped from outside after a random delay.
        std::thread stopper;
        if (rng() % 16 == 0) {
            limits.Nodes = 0;
            const int delayUs = static_cast<int>(rng() % 3000);
            stopper = std::thread([&stop, delayUs] {
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                stop = true;
            });
            ++stats.stopped;
        }
        const Snapshot before(b, Snapshot::WithRootMoves);
        const TStrongResult r = players[b.Side].Think(b, limits, options);
        if (stopper.joinable()) stopper.join();
        if (!(Snapshot(b, Snapshot::WithRootMoves) == before)) Fail("Think changed the caller's board", seed, game, b);
        if (r.Move.From == NoSquare) {
            if (HasLegalMove(b)) Fail("no move answered where a legal one exists", seed, game, b);
            Fail("a game went on without a legal move", seed, game, b);
        }
        if (!b.PlayUserMove(r.Move.From, r.Move.To, r.Move.From == r.Move.To ? r.Move.Piece : AnyPiece))
            Fail("the answer is not a legal move", seed, game, b);
        if (!b.BoardIsOk()) Fail("invariants broken after the answer", seed, game, b);
        ++stats.plies;
        const TGameEnd end = GameEndAfterMove(b);
        if (end == TGameEnd::None) continue;
        (end == TGameEnd::Checkmate ? stats.mates : stats.draws)++;
        break;
    }
    ++stats.games;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    std::uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--seed S]\n", argv[0]);
            return 2;
        }
    }
    auto board = std::make_unique<TCBoard>();
    TStrongPlayer players[2] = {TStrongPlayer(1), TStrongPlayer(1)};
    Stats stats;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (long game = 0; game == 0 || elapsed() < seconds; ++game) {
        std::mt19937 rng(seed + static_cast<std::uint32_t>(game));
        PlayGame(*board, players, rng, seed, game, stats);
    }
    std::printf(
        "strong soak: %ld games, %ld plies (%ld searches stopped from outside) in %.1f s; %ld mates, %ld draws\n",
        stats.games, stats.plies, stats.stopped, elapsed(), stats.mates, stats.draws);
    return 0;
}
