// Making, taking back and entering moves.
#include "Tchs.h"

namespace tarnvik {

namespace {

// The value a board move adds to the moving kind: Piece when it is 1..9.
inline int PromotionOf(const TMove& m) { return (m.Piece >= 1 && m.Piece <= 9) ? m.Piece : 0; }

}  // namespace

// Makes a move of the current slice. False, with everything as before, when
// the move leaves the mover's king attacked, when the undo stack is full, or
// when the move does not fit the board at all (a square outside 0..63, a drop
// of a kind not in hand or onto a piece, a board move of no piece of Side).
// The hash is updated with the keys of the changed squares, which gives the
// same value as ComputeHash over the new board.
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

    // Step 1: the record of what the move destroys.
    TUndoRecord& r = UndoStack[UndoCount];
    r.Move = m;
    r.Captured = drop ? Empty : Kind[t];
    r.QuietPlies = QuietPlies;
    r.Hash = Hash;

    std::uint32_t hash = Hash ^ ZobristSide;
    if (drop) {
        // Steps 3-5 for a drop.
        ++Ply;
        ++UndoCount;
        ++QuietPlies;
        Kind[t] = m.Piece;
        Colour[t] = s;
        Pieces[s] |= std::uint64_t{1} << t;
        --Reserve[s][m.Piece];
        hash ^= ZobristPiece[s][m.Piece][t];
    } else {
        // Step 2: a capture goes into the reserve by its unpromoted kind.
        const TPieceKind captured = Kind[t];
        const TPieceKind mover = Kind[f];
        if (captured != Empty) {
            Pieces[s ^ 1] &= ~(std::uint64_t{1} << t);
            ++Reserve[s][UnpromotedKind(captured)];
            if (captured <= PromotedRook) hash ^= ZobristPiece[s ^ 1][captured][t];
        }
        // Steps 3-5 for a board move.
        ++Ply;
        ++UndoCount;
        QuietPlies = (mover == Pawn && captured != Empty) ? 0 : QuietPlies + 1;
        const TPieceKind arriving = static_cast<TPieceKind>(mover + promotion);
        Colour[t] = s;
        Kind[t] = arriving;
        Colour[f] = Empty;
        Kind[f] = Empty;
        Pieces[s] = (Pieces[s] & ~(std::uint64_t{1} << f)) | (std::uint64_t{1} << t);
        hash ^= ZobristPiece[s][mover][f] ^ ZobristPiece[s][arriving][t];
        if (arriving == King) KingSquare[s] = static_cast<TSquare>(t);
    }
    // Step 6.
    Side = XSide;
    XSide = s;
    // Steps 7-8.
    if (IsInCheck(s)) {
        UndoMove();
        return false;
    }
    Hash = hash;
    return true;
}

// Takes back the move of the top record, the exact reverse of DoMove. Does
// nothing when there is no record.
void TCBoard::UndoMove() {
    if (UndoCount <= 0) return;
    // Step 1.
    Side = XSide;
    XSide = Side ^ 1;
    const TPieceColour s = Side;
    // Step 2.
    --Ply;
    --UndoCount;
    const TUndoRecord& r = UndoStack[UndoCount];
    const int f = r.Move.From;
    const int t = r.Move.To;
    // Step 3.
    QuietPlies = r.QuietPlies;
    Hash = r.Hash;
    // Step 4.
    if (f == t) {
        ++Reserve[s][Kind[t]];
        Colour[t] = Empty;
        Kind[t] = Empty;
        Pieces[s] &= ~(std::uint64_t{1} << t);
    } else {
        const TPieceKind mover = static_cast<TPieceKind>(Kind[t] - PromotionOf(r.Move));
        Colour[f] = s;
        Kind[f] = mover;
        Pieces[s] = (Pieces[s] & ~(std::uint64_t{1} << t)) | (std::uint64_t{1} << f);
        if (mover == King) KingSquare[s] = static_cast<TSquare>(f);
        if (r.Captured == Empty) {
            Colour[t] = Empty;
            Kind[t] = Empty;
        } else {
            Colour[t] = XSide;
            Pieces[XSide] |= std::uint64_t{1} << t;
            Kind[t] = r.Captured;
            --Reserve[s][UnpromotedKind(r.Captured)];
        }
    }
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
