// Making, taking back and entering moves.
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "EvalTerms.h"
#include "Tchs.h"

namespace tarnvik {

namespace {

using eval::ThePieceTerms;

// The value a board move adds to the moving kind: Piece when it is 1..9.
inline int PromotionOf(const TMove& m) { return (m.Piece >= 1 && m.Piece <= 9) ? m.Piece : 0; }

// Fills an undo record with two stores: Move, Captured and QuietPlies (and
// three zero bytes) as one word, then Hash. Written field by field, the
// compiler assembles the bytes through memory, which stalls the processor.
static_assert(offsetof(TUndoRecord, Captured) == 3 && offsetof(TUndoRecord, QuietPlies) == 4 &&
              offsetof(TUndoRecord, Hash) == 8);
inline void WriteRecord(TUndoRecord& r, TMove m, TPieceKind captured, std::uint8_t quietPlies, std::uint32_t hash) {
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t head = static_cast<std::uint64_t>(m.From) | static_cast<std::uint64_t>(m.To) << 8 |
                                   static_cast<std::uint64_t>(m.Piece) << 16 |
                                   static_cast<std::uint64_t>(captured) << 24 |
                                   static_cast<std::uint64_t>(quietPlies) << 32;
        std::memcpy(&r, &head, sizeof head);
    } else {
        r.Move = m;
        r.Captured = captured;
        r.QuietPlies = quietPlies;
    }
    r.Hash = hash;
}

}  // namespace

// Makes a move of the current slice. False, with everything as before, when
// the move leaves the mover's king attacked, when the undo stack is full, or
// when the move does not fit the board at all (a square outside 0..63, a drop
// of a kind not in hand or onto a piece, a board move of no piece of Side).
// The hash is updated with the keys of the changed squares, which gives the
// same value as ComputeHash over the new board; the piece sets likewise, and
// the new position's PositionState gets its evaluation sums from those of
// this one when they are known.
bool TCBoard::DoMove(TMove m) {
    if (UndoCount < 0 || UndoCount >= MaxUndo) return false;
    const int f = m.From;
    const int t = m.To;
    if (f > 63 || t > 63) return false;
    const TPieceColour s = Side;
    if (s > Black) return false;
    const bool drop = f == t;
    const int promotion = PromotionOf(m);
    if (drop) {
        if (m.Piece > Queen || Colour[t] != Empty || Reserve[s][m.Piece] == 0) return false;
    } else {
        if (Colour[f] != s || Colour[t] == s || Kind[f] + promotion > PromotedRook) return false;
    }

#ifndef NDEBUG
    const bool wasOk = PlacementIsOk();
#endif
    // Whether the mover stands in check before the move decides how much of
    // the attack test the move needs afterwards.
    TPositionState& before = PositionState[UndoCount];
    if (before.Check < 0) before.Check = KingAttacked(s) ? 1 : 0;
    const bool wasInCheck = before.Check != 0;

    // The record of what the move destroys.
    const TPieceKind taken = drop ? Empty : Kind[t];
    WriteRecord(UndoStack[UndoCount], m, taken, QuietPlies, Hash);

    const TPieceColour x = s ^ 1;

    const std::uint64_t toBit = std::uint64_t{1} << t;
    std::uint32_t hash = Hash ^ ZobristSide;
    if (drop) {
        // The piece leaves the hand for the empty square.
        const TPieceKind kind = m.Piece;
        ++Ply;
        ++UndoCount;
        ++QuietPlies;
        Kind[t] = kind;
        Colour[t] = s;
        Pieces[s] |= toBit;
        KindSquares[s][kind] |= toBit;
        --Reserve[s][kind];
        hash ^= ZobristPiece[s][kind][t];
    } else {
        // A capture goes into the captor's hand by its unpromoted kind.
        const TPieceKind captured = Kind[t];
        const TPieceKind mover = Kind[f];
        if (captured != Empty) {
            Pieces[x] &= ~toBit;
            ++Reserve[s][UnpromotedKind(captured)];
            if (captured <= PromotedRook) {
                hash ^= ZobristPiece[x][captured][t];
                KindSquares[x][captured] &= ~toBit;
            }
        }
        // The piece moves, promoted when the move says so.
        ++Ply;
        ++UndoCount;
        QuietPlies = (mover == Pawn && captured != Empty) ? 0 : QuietPlies + 1;
        const TPieceKind arriving = static_cast<TPieceKind>(mover + promotion);
        const std::uint64_t fromBit = std::uint64_t{1} << f;
        Colour[t] = s;
        Kind[t] = arriving;
        Colour[f] = Empty;
        Kind[f] = Empty;
        Pieces[s] = (Pieces[s] & ~fromBit) | toBit;
        // One update of the kind's set when it stays the same kind: two
        // updates of one word in a row stall the processor.
        if (promotion == 0) {
            KindSquares[s][mover] ^= fromBit | toBit;
        } else {
            KindSquares[s][mover] &= ~fromBit;
            KindSquares[s][arriving] |= toBit;
        }
        hash ^= ZobristPiece[s][mover][f] ^ ZobristPiece[s][arriving][t];
        if (arriving == King) KingSquare[s] = static_cast<TSquare>(t);
    }
    Side = XSide;
    XSide = s;
    // The evaluation sums of the new position from those of this one, when
    // they are known: the mover's and the other side's (indexed by Side, so
    // that each is read and written as the one word it is).
    TPositionState& after = PositionState[UndoCount];
    after.EvalSumsKnown = before.EvalSumsKnown;
    after.Check = -1;
    if (before.EvalSumsKnown) {
        const TPieceKind placed = Kind[t];
        std::uint64_t mine = before.EvalSums[s] + ThePieceTerms.OnBoard[s][placed][t];
        std::uint64_t theirs = before.EvalSums[x];
        if (drop) {
            mine -= ThePieceTerms.InHand[placed];
        } else {
            mine -= ThePieceTerms.OnBoard[s][placed - promotion][f];
            if (taken <= PromotedRook) {
                theirs -= ThePieceTerms.OnBoard[x][taken][t];
                mine += ThePieceTerms.InHand[taken];
            }
        }
        after.EvalSums[s] = mine;
        after.EvalSums[x] = theirs;
    }
    // Refused when it leaves the mover's king attacked. Out of check, a move
    // of another piece can only uncover an attack along a line through its
    // origin, and a drop none at all.
    const bool attacked = wasInCheck || (!drop && Kind[t] == King) ? KingAttacked(s)
                          : drop                                   ? false
                                                                   : AttackedThrough(s, f);
    if (attacked) {
        UndoMove();
        return false;
    }
    Hash = hash;
    // A sound board stays sound, unless a king was taken (possible only from a
    // position set up with the side not to move in check).
    assert(CachesAreOk() && (!wasOk || taken == King || PlacementIsOk()));
    return true;
}

// Takes back the move of the top record, the exact reverse of DoMove. Does
// nothing when there is no record.
void TCBoard::UndoMove() {
    if (UndoCount <= 0) return;
#ifndef NDEBUG
    const bool wasOk = PlacementIsOk();
#endif
    Side = XSide;
    XSide = Side ^ 1;
    const TPieceColour s = Side;
    --Ply;
    --UndoCount;
    const TUndoRecord& r = UndoStack[UndoCount];
    const int f = r.Move.From;
    const int t = r.Move.To;
    QuietPlies = r.QuietPlies;
    Hash = r.Hash;

    const std::uint64_t toBit = std::uint64_t{1} << t;
    if (f == t) {
        // The dropped piece goes back into the hand.
        const TPieceKind kind = Kind[t];
        ++Reserve[s][kind];
        Colour[t] = Empty;
        Kind[t] = Empty;
        Pieces[s] &= ~toBit;
        KindSquares[s][kind] &= ~toBit;
    } else {
        // The piece moves back unpromoted, and a captured piece leaves the hand
        // for the board as it was.
        const TPieceKind arriving = Kind[t];
        const TPieceKind mover = static_cast<TPieceKind>(arriving - PromotionOf(r.Move));
        const std::uint64_t fromBit = std::uint64_t{1} << f;
        Colour[f] = s;
        Kind[f] = mover;
        Pieces[s] = (Pieces[s] & ~toBit) | fromBit;
        if (arriving == mover) {
            KindSquares[s][mover] ^= fromBit | toBit;
        } else {
            KindSquares[s][arriving] &= ~toBit;
            KindSquares[s][mover] |= fromBit;
        }
        if (mover == King) KingSquare[s] = static_cast<TSquare>(f);
        const TPieceKind captured = r.Captured;
        if (captured == Empty) {
            Colour[t] = Empty;
            Kind[t] = Empty;
        } else {
            const TPieceColour x = XSide;
            Colour[t] = x;
            Pieces[x] |= toBit;
            Kind[t] = captured;
            --Reserve[s][UnpromotedKind(captured)];
            if (captured <= PromotedRook) KindSquares[x][captured] |= toBit;
        }
    }
    assert(CachesAreOk() && (!wasOk || PlacementIsOk()));
}

// Enters the first listed move of ply 0 that matches and is legal, then
// regenerates ply 0. Any integers are accepted; nothing matches outside the board.
bool TCBoard::PlayUserMove(int from, int to, int piece) {
    const std::uint32_t end = FirstMove[1] < static_cast<std::uint32_t>(MaxMoveListEntries)
                                  ? FirstMove[1]
                                  : static_cast<std::uint32_t>(MaxMoveListEntries);
    for (std::uint32_t i = 0; i < end; ++i) {
        const TMove m = MoveList[i].Move;
        if (m.From != from || m.To != to) continue;
        if (piece != AnyPiece && piece != m.Piece) continue;
        if (DoMove(m)) {
            Ply = 0;
            GenerateMoves(false);
            return true;
        }
    }
    return false;
}

// Takes back the last game move and regenerates ply 0.
bool TCBoard::TakeBackMove() {
    if (UndoCount <= 0) return false;
    UndoMove();
    Ply = 0;
    GenerateMoves(false);
    return true;
}

// Earlier positions with the current Hash among the last QuietPlies records.
int TCBoard::RepetitionCount() const {
    int first = UndoCount - QuietPlies;
    if (first < 0) first = 0;
    int count = 0;
    for (int i = first; i < UndoCount; ++i)
        if (UndoStack[i].Hash == Hash) ++count;
    return count;
}

}  // namespace tarnvik
