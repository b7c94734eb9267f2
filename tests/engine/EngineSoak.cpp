// Engine soak: plays random games with drops and promotions to their end,
// checks the position after every move and take-back, then takes the whole
// game back; every eighth game is played on past the draw rules until the
// undo stack is full.
//
//   tarnvik-soak [--seconds N] [--seed S]
//
// Exits 0 when every check held, 1 at the first failed check (with the seed,
// game and ply that reproduce it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BoardSnapshot.h"
#include "GameEnd.h"
#include "Notation.h"
#include "Tchs.h"

using namespace tarnvik;
using tarnvik::test::Snapshot;

namespace {

struct Stats {
    long games = 0, plies = 0, trials = 0, drops = 0, promotions = 0, captures = 0;
    long mates = 0, stalemates = 0, repetitions = 0, quietDraws = 0, fullStacks = 0;
};

[[noreturn]] void Fail(const char* what, std::uint32_t seed, long game, const TCBoard& b) {
    std::fprintf(stderr, "soak: %s (seed %u, game %ld, ply %d)\n  position: %s\n", what, seed, game, b.UndoCount,
                 PositionString(b).c_str());
    std::exit(1);
}

// Legal moves of the ply-0 list; every trial must restore the position exactly.
std::vector<TMove> LegalMoves(TCBoard& b, std::uint32_t seed, long game, Stats& stats) {
    std::vector<TMove> legal;
    const Snapshot before(b);
    const int count = b.RootMoveCount();
    for (int i = 0; i < count; ++i) {
        const TMove m = b.MoveList[i].Move;
        ++stats.trials;
        if (b.DoMove(m)) {
            if (!b.BoardIsOk()) Fail("invariants broken after DoMove", seed, game, b);
            if (b.IsInCheck(b.XSide)) Fail("a legal move left the mover in check", seed, game, b);
            legal.push_back(m);
            b.UndoMove();
        }
        if (!(Snapshot(b) == before)) Fail("DoMove/UndoMove did not restore the position", seed, game, b);
    }
    return legal;
}

// The knights' sideways steps G1-H1 and B8-A8 and back: a game of these never
// ends by itself, so it fills the undo stack.
bool IsKnightShuffle(const TMove& m) {
    return (m.From == 62 && m.To == 63) || (m.From == 63 && m.To == 62) || (m.From == 1 && m.To == 0) ||
           (m.From == 0 && m.To == 1);
}

// Plays one game; with `pastDrawRules` the repetition and quiet-ply rules are
// ignored and the knights shuffle whenever they can, so that the game runs
// until the undo stack is full.
void PlayGame(TCBoard& b, std::mt19937& rng, std::uint32_t seed, long game, bool pastDrawRules, Stats& stats) {
    b.NewGame();
    // Evaluation sums known at the start are carried by every move made from
    // here, and BoardIsOk compares them with the board's own.
    b.Evaluate();
    std::vector<Snapshot> history;
    history.emplace_back(b);
    for (;;) {
        if (b.UndoCount >= MaxUndo) {
            // Full stack: every listed move is refused and nothing changes.
            const Snapshot before(b);
            for (int i = 0; i < b.RootMoveCount(); ++i)
                if (b.DoMove(b.MoveList[i].Move) || !(Snapshot(b) == before))
                    Fail("a move was made on a full undo stack", seed, game, b);
            ++stats.fullStacks;
            break;
        }
        std::vector<TMove> legal = LegalMoves(b, seed, game, stats);
        const TGameEnd end = GameEndAfterMove(b);
        if (legal.empty() != (end == TGameEnd::Checkmate || end == TGameEnd::Stalemate))
            Fail("the game end disagrees with the legal moves", seed, game, b);
        if (legal.empty()) {
            (end == TGameEnd::Checkmate ? stats.mates : stats.stalemates)++;
            break;
        }
        if (!pastDrawRules && end != TGameEnd::None) {
            if (end == TGameEnd::Repetition) ++stats.repetitions;
            if (end == TGameEnd::QuietPlies) ++stats.quietDraws;
            break;
        }
        TMove m = legal[rng() % legal.size()];
        if (pastDrawRules)
            for (const TMove& candidate : legal)
                if (IsKnightShuffle(candidate)) m = candidate;
        const bool capture = m.From != m.To && b.Colour[m.To] != Empty;
        if (!b.PlayUserMove(m.From, m.To, m.From == m.To ? m.Piece : AnyPiece))
            Fail("PlayUserMove refused a legal move", seed, game, b);
        if (!b.BoardIsOk() || b.Ply != 0) Fail("invariants broken after PlayUserMove", seed, game, b);
        stats.drops += m.From == m.To;
        stats.promotions += m.From != m.To && m.Piece != 0;
        stats.captures += capture;
        ++stats.plies;
        history.emplace_back(b);
    }
    // Take the whole game back, comparing every position on the way.
    while (b.UndoCount > 0) {
        if (!b.TakeBackMove()) Fail("TakeBackMove refused with moves to take back", seed, game, b);
        history.pop_back();
        if (!(Snapshot(b) == history.back()) || !b.BoardIsOk())
            Fail("TakeBackMove did not restore the earlier position", seed, game, b);
    }
    if (b.TakeBackMove()) Fail("TakeBackMove at the start position answered true", seed, game, b);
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
    Stats stats;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The first long game always runs, so that a full stack is reached in every run.
    for (long game = 0; game == 0 || elapsed() < seconds; ++game) {
        std::mt19937 rng(seed + static_cast<std::uint32_t>(game));
        PlayGame(*board, rng, seed, game, game % 8 == 0, stats);
    }
    std::printf(
        "soak: %ld games, %ld plies (%ld drops, %ld promotions, %ld captures), %ld trial moves in "
        "%.1f s\n  ends: %ld mates, %ld stalemates, %ld repetitions, %ld quiet-ply draws, %ld "
        "full undo stacks\n",
        stats.games, stats.plies, stats.drops, stats.promotions, stats.captures, stats.trials, elapsed(), stats.mates,
        stats.stalemates, stats.repetitions, stats.quietDraws, stats.fullStacks);
    return 0;
}
