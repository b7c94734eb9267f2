// Move ordering of the strong search: the statistics it learns from the
// moves that cut a search off (histories, counter-moves, killers) and the
// picker that hands out the moves of a node best first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "StrongPosition.h"
#include "Tchs.h"

namespace tarnvik::strong {

// History counters stay within +-HistoryLimit.
constexpr int HistoryLimit = 16384;
// Index of a move in the history table: board moves by squares, drops by
// kind and square.
constexpr int HistorySize = 64 * 64 + 5 * 64;
inline int HistoryIndex(const TMove& m) { return m.From == m.To ? 4096 + m.Piece * 64 + m.To : m.From * 64 + m.To; }
// Index of a piece arriving on a square, for the continuation tables and
// counter-moves: (colour * 10 + kind) * 64 + square.
constexpr int PieceToSize = 2 * 10 * 64;
inline int PieceToOf(const TCBoard& board, const TMove& m) {
    return (board.Side * 10 + ArrivingKind(board, m)) * 64 + m.To;
}

// Neither a capture nor a promotion: a quiet board move or a drop.
inline bool IsQuiet(const TCBoard& board, const TMove& m) { return !IsCapture(board, m) && !IsPromotion(m); }

// Ordering classes, above every history value.
constexpr int OrderTableMove = 1 << 30;
constexpr int OrderGoodCapture = 1 << 28;
constexpr int OrderKiller = 1 << 27;
constexpr int OrderBadCapture = -(1 << 28);

// Moves a bonus into a counter, less the more the counter already holds, so
// that it stays within +-HistoryLimit.
inline void UpdateHistory(std::int16_t& entry, int bonus) {
    bonus = std::clamp(bonus, -HistoryLimit, HistoryLimit);
    entry = static_cast<std::int16_t>(entry + bonus - entry * std::abs(bonus) / HistoryLimit);
}

// What the moves before a node tell its ordering: the continuation rows of
// the pieces moved one and two plies before, the counter-move slot of the
// last move (each null after a null move or at the root), and the node's
// two killers.
struct TOrderContext {
    std::int16_t* Continuation[2];
    TMove* Counter;
    TMove* Killers;
};

// The statistics the search keeps from move to move of a game.
class THistories {
public:
    THistories();
    // Forgets everything (a new game).
    void Clear();

    // The context of a node whose last two moves brought these pieces to
    // their squares (PieceToOf, -1 for none); killers are the node's own.
    TOrderContext Context(int lastPieceTo, int previousPieceTo, TMove* killers) {
        return {{ContinuationRow(lastPieceTo), ContinuationRow(previousPieceTo)},
                lastPieceTo >= 0 ? &CounterMoves[lastPieceTo] : nullptr,
                killers};
    }
    // The history of a quiet move or drop of the side to move.
    int Quiet(const TCBoard& board, const TMove& m) const { return History[board.Side][HistoryIndex(m)]; }

    // Rewards the quiet move that cut the search off at this depth and
    // punishes the quiet moves tried before it; keeps it as a killer and as
    // the counter to the last move.
    void RewardQuietCutoff(const TCBoard& board, const TOrderContext& context, const TMove& best, int depth,
                           const TMove* quiets, int quietCount);
    // Rewards the capture that cut the search off.
    void RewardCaptureCutoff(const TCBoard& board, const TMove& best, int depth);

private:
    friend class TMovePicker;
    std::int16_t* ContinuationRow(int pieceTo) const {
        return pieceTo < 0 ? nullptr : &Continuation[static_cast<std::size_t>(pieceTo) * PieceToSize];
    }

    std::int16_t History[2][HistorySize];
    std::int16_t CaptureHistory[PieceToSize][10];
    TMove CounterMoves[PieceToSize];
    std::unique_ptr<std::int16_t[]> Continuation;  // [PieceToSize][PieceToSize]
};

// Hands out the moves of a node, best first: the table's move, captures and
// promotions that do not lose material by the exchange evaluation (by what
// they take), killers and the counter-move, the other quiet moves and drops
// by their histories, and last the captures that lose material. In the
// quiescence search every capture counts as good and killers as quiet moves.
class TMovePicker {
public:
    TMovePicker(const THistories& histories, const TCBoard& board, const TOrderContext& context, TMoveEntry* moves,
                int count, const TMove& tableMove, bool quiescence);
    // The best-scored move not handed out yet (its Score the ordering score);
    // null at the end.
    const TMoveEntry* Next();

private:
    TMoveEntry* Moves;
    int Count;
    int Index = 0;
};

}  // namespace tarnvik::strong
