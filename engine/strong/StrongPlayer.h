// The strong computer player: an alpha-beta search of its own (transposition
// table, aspiration windows, principal-variation search, null move, late-move
// reductions, pruning, killer, counter-move and history ordering, exchange
// evaluation, quiescence with checks) over the shared board, move generator
// and DoMove/UndoMove, with a tuned evaluation (StrongEval.h), a clock-aware
// time manager and levels from beginner to full strength.
//
// Use: one TStrongPlayer per opponent (it keeps its table from move to move);
// Think takes a copy of the position, so the caller's board is never touched
// and a worker thread may run Think while the caller keeps its own board.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "Tchs.h"

namespace tarnvik {

// What a search may spend. Zero or negative values mean no limit of that
// kind; with none at all the search runs until `Depth`, a mate or the stop
// flag. The times become a budget by MoveTimeBudget (TimeBudget.h).
struct TStrongLimits {
    int Depth = 0;                // last iteration (at most StrongMaxDepth)
    std::int64_t Nodes = 0;       // nodes (approximately: checked every 1024)
    std::int64_t MoveTimeMs = 0;  // this long, less the margin for the answer
    // The clock of the side to move: time left, increment per move and the
    // moves until the next time control (0: none).
    std::int64_t ClockMs = -1;
    std::int64_t IncrementMs = 0;
    int MovesToGo = 0;
};

constexpr int StrongMaxDepth = 64;
// The longest line the search follows (depth plus extensions and captures).
constexpr int StrongMaxPly = 96;

// Levels: 0 is full strength; 1 .. BeginnerLevelCount are the beginner
// levels, 1 the weakest. A beginner searches a few plies and picks, at random,
// one of the moves that score near the best, never one that throws material
// away against the best by more than its level allows.
constexpr int BeginnerLevelCount = 4;

// The name of a level ("beginner 1" .. "beginner 4", "strong") and its
// strength measured in matches, in Elo on the scale where the classic player
// (FindBestMove at 1 s a move) is 0.
struct TLevelInfo {
    const char* Name;
    int Elo;
};
TLevelInfo LevelInfo(int level);
// The level for a requested strength on that scale: the strongest level not
// above it, the weakest for anything below them all, full strength (0) from
// its own figure up.
int LevelForElo(int elo);
inline int MinimumElo() { return LevelInfo(1).Elo; }
inline int MaximumElo() { return LevelInfo(0).Elo; }

// Progress of a search after each finished iteration (and the final answer).
struct TStrongProgress {
    int Depth = 0;
    int SelectiveDepth = 0;
    // In the classic player's units (a pawn is 50; beyond +-9000 a mate:
    // 10000 - plies to mate, negative when the side to move is mated).
    int Score = 0;
    std::uint64_t Nodes = 0;
    std::int64_t TimeMs = 0;
    int HashPermille = 0;
    int PvLength = 0;
    TMove Pv[StrongMaxPly];
};

struct TStrongOptions {
    int Level = 0;
    // Seeds the beginner levels' random choice; 0 takes one from the clock.
    std::uint32_t Seed = 0;
    // Read by the search: once raised, it returns its best move so far.
    const std::atomic<bool>* Stop = nullptr;
    // Called on the searching thread after each finished iteration.
    std::function<void(const TStrongProgress&)> OnIteration;
    // Read instead of the steady clock for the time limits, in milliseconds
    // (tests run a search on a clock of their own); null for the steady clock.
    std::function<std::int64_t()> Clock;
};

struct TStrongResult {
    TMove Move{NoSquare, NoSquare, 0};  // From NoSquare: no legal move
    TStrongProgress Final;              // the last finished iteration
};

namespace strong {
class TStrongSearcher;
}

class TStrongPlayer {
public:
    explicit TStrongPlayer(int hashMegabytes = 16);
    ~TStrongPlayer();
    TStrongPlayer(const TStrongPlayer&) = delete;
    TStrongPlayer& operator=(const TStrongPlayer&) = delete;

    // Forgets what earlier searches learnt (a new game).
    void NewGame();
    void SetHashMegabytes(int megabytes);

    // Chooses a move for the side to move of `position` (any board whose
    // position is sound; its game record counts for repetitions). The move
    // is always legal when the side to move has one.
    TStrongResult Think(const TCBoard& position, const TStrongLimits& limits, const TStrongOptions& options);

private:
    std::unique_ptr<strong::TStrongSearcher> Searcher;
};

}  // namespace tarnvik
