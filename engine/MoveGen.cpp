// Move generation and attack detection.
#include <bit>

#include "MoveTables.h"
#include "Tchs.h"

namespace tarnvik {

namespace tables {
constexpr Tables TheTables = MakeTables();
}  // namespace tables

using tables::TheTables;

namespace {

constexpr std::int32_t CaptureBase = 1000000;
constexpr std::int32_t PromotionScore = 1000040;
constexpr std::int32_t DropBase = 100;

constexpr std::uint64_t FileA = 0x0101010101010101ull;
// Row 0 (rank 8) for White, row 7 (rank 1) for Black: no pawn is dropped there.
constexpr std::uint64_t LastRank[2] = {0xffull, 0xffull << 56};

// Bit per kind for the slides of the attack test.
constexpr unsigned DiagonalSliders = (1u << Bishop) | (1u << PromotedBishop);
constexpr unsigned OrthogonalSliders = (1u << Rook) | (1u << PromotedRook);

}  // namespace

// Appends the board move from -> to with its score unless the target holds a
// piece of Side or the move list is full. Squares must be 0..63. A pawn,
// knight, bishop or rook on from promotes when either square lies in Side's
// zone; an empty origin (possible through AddMove) never does.
static inline void AppendBoardMove(TCBoard& b, std::uint32_t& next, int from, int to) {
    if (b.Colour[to] == b.Side) return;
    if (next >= static_cast<std::uint32_t>(MoveListFillLimit)) return;
    TMoveEntry& e = b.MoveList[next++];
    e.Move.From = static_cast<TSquare>(from);
    e.Move.To = static_cast<TSquare>(to);
    const TPieceKind mover = b.Kind[from];
    if (mover <= Rook && (TheTables.InZone[b.Side][from] | TheTables.InZone[b.Side][to])) {
        e.Move.Piece = PromotionStep;
        e.Score = PromotionScore;
        return;
    }
    e.Move.Piece = 0;
    e.Score = b.Colour[to] == b.XSide ? CaptureBase + 10 * b.Kind[to] - mover : b.HistoryScore[from][to];
}

// Appends the drop of `kind` onto square unless the move list is full.
static inline void AppendDrop(TCBoard& b, std::uint32_t& next, int square, int kind) {
    if (next >= static_cast<std::uint32_t>(MoveListFillLimit)) return;
    TMoveEntry& e = b.MoveList[next++];
    e.Move.From = e.Move.To = static_cast<TSquare>(square);
    e.Move.Piece = static_cast<std::uint8_t>(kind);
    e.Score = DropBase + 10 * kind;
}

// Public form: any integers; squares outside 0..63 add nothing.
void TCBoard::AddMove(int from, int to) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return;
    if (Ply >= static_cast<std::uint32_t>(MaxPly - 1)) return;
    std::uint32_t next = FirstMove[Ply + 1];
    AppendBoardMove(*this, next, from, to);
    FirstMove[Ply + 1] = next;
}

namespace {

// The nearest square of a non-empty set on a ray in direction d.
inline int NearestOnRay(int d, std::uint64_t squares) {
    return tables::DirectionOffset[d] > 0 ? std::countr_zero(squares) : 63 - std::countl_zero(squares);
}

// The directions a kind slides in, or null.
inline const int* SlideDirections(TPieceKind kind) {
    if (tables::SlidesDiagonally(kind)) return tables::BishopDirections;
    if (tables::SlidesOrthogonally(kind)) return tables::RookDirections;
    return nullptr;
}

// Appends the board move from -> to of a piece of kind mover with its score;
// `promotes` holds the targets on which the move promotes. The target holds
// no piece of Side.
inline void AppendPieceMove(TCBoard& b, std::uint32_t& next, int from, int to, TPieceKind mover,
                            std::uint64_t promotes) {
    if (next >= static_cast<std::uint32_t>(MoveListFillLimit)) return;
    TMoveEntry& e = b.MoveList[next++];
    e.Move.From = static_cast<TSquare>(from);
    e.Move.To = static_cast<TSquare>(to);
    if ((promotes >> to) & 1u) {
        e.Move.Piece = PromotionStep;
        e.Score = PromotionScore;
        return;
    }
    e.Move.Piece = 0;
    e.Score = b.Colour[to] == b.XSide ? CaptureBase + 10 * b.Kind[to] - mover : b.HistoryScore[from][to];
}

// Appends the capture from -> to by a piece of kind mover with its score.
inline void AppendCapture(TCBoard& b, std::uint32_t& next, int from, int to, TPieceKind mover) {
    if (next >= static_cast<std::uint32_t>(MoveListFillLimit)) return;
    TMoveEntry& e = b.MoveList[next++];
    e.Move.From = static_cast<TSquare>(from);
    e.Move.To = static_cast<TSquare>(to);
    if (mover <= Rook && (TheTables.InZone[b.Side][from] | TheTables.InZone[b.Side][to])) {
        e.Move.Piece = PromotionStep;
        e.Score = PromotionScore;
        return;
    }
    e.Move.Piece = 0;
    e.Score = CaptureBase + 10 * b.Kind[to] - mover;
}

// The targets on which a move of a piece of the kind from the square promotes.
inline std::uint64_t PromotingTargets(TPieceColour side, TPieceKind kind, int from) {
    if (kind > Rook) return 0;
    return TheTables.InZone[side][from] ? ~std::uint64_t{0} : TheTables.ZoneMask[side];
}

}  // namespace

// Fills the slice of ply Ply: for each square in order, the drops onto it when
// it is empty, then the moves of Side's piece on it in the order of its rule.
// With capturesOnly, only board moves onto XSide's pieces. Squares are visited
// through the Pieces sets, so that squares with nothing to add cost nothing.
void TCBoard::GenerateMoves(bool capturesOnly) {
    if (Ply >= static_cast<std::uint32_t>(MaxPly - 1)) return;
    std::uint32_t next = FirstMove[Ply];
    const TPieceColour side = Side;
    if (side > Black) {
        FirstMove[Ply + 1] = next;
        return;
    }
    const TPieceColour xside = side ^ 1;
    const std::uint64_t own = Pieces[side];
    const std::uint64_t enemy = Pieces[xside];
    const std::uint64_t occupied = own | enemy;

    if (capturesOnly) {
        for (std::uint64_t rest = own; rest != 0; rest &= rest - 1) {
            const int sq = std::countr_zero(rest);
            const TPieceKind kind = Kind[sq];
            if (kind > PromotedRook) continue;
            const std::uint64_t stepHits = TheTables.StepMask[side][kind][sq] & enemy;
            if (stepHits != 0) {
                if ((stepHits & (stepHits - 1)) == 0) {
                    AppendCapture(*this, next, sq, std::countr_zero(stepHits), kind);
                } else {
                    const int steps = TheTables.StepCount[side][kind][sq];
                    const std::uint8_t* step = TheTables.Steps[side][kind][sq];
                    for (int i = 0; i < steps; ++i) {
                        const int to = step[i];
                        if ((enemy >> to) & 1u) AppendCapture(*this, next, sq, to, kind);
                    }
                }
            }
            if ((TheTables.SlideMask[kind][sq] & enemy) == 0) continue;
            // Along each direction only the nearest piece can be taken.
            const int* directions = SlideDirections(kind);
            for (int k = 0; k < 4; ++k) {
                const int d = directions[k];
                const std::uint64_t blockers = TheTables.RayMask[sq][d] & occupied;
                if (blockers == 0) continue;
                const int to = NearestOnRay(d, blockers);
                if ((enemy >> to) & 1u) AppendCapture(*this, next, sq, to, kind);
            }
        }
        FirstMove[Ply + 1] = next;
        return;
    }

    // The kinds other than the pawn in hand, in kind order, and the squares a
    // pawn may be dropped on: not the side's last rank, not a file that holds
    // one of the side's unpromoted pawns.
    const std::uint8_t* hand = Reserve[side];
    int dropKinds[4];
    int dropKindCount = 0;
    for (int j = Knight; j <= Queen; ++j)
        if (hand[j] != 0) dropKinds[dropKindCount++] = j;
    std::uint64_t pawnSquares = 0;
    if (hand[Pawn] != 0) {
        pawnSquares = ~LastRank[side];
        for (std::uint64_t pawns = own; pawns != 0; pawns &= pawns - 1) {
            const int sq = std::countr_zero(pawns);
            if (Kind[sq] == Pawn) pawnSquares &= ~(FileA << ColumnOf(sq));
        }
    }
    const bool anyDrop = dropKindCount != 0 || pawnSquares != 0;

    // Own pieces, and the empty squares too when something may be dropped.
    const std::uint64_t visit = anyDrop ? ~enemy : own;
    for (std::uint64_t rest = visit; rest != 0; rest &= rest - 1) {
        const int sq = std::countr_zero(rest);
        if (((own >> sq) & 1u) == 0) {
            if ((pawnSquares >> sq) & 1u) AppendDrop(*this, next, sq, Pawn);
            for (int i = 0; i < dropKindCount; ++i) AppendDrop(*this, next, sq, dropKinds[i]);
            continue;
        }
        const TPieceKind kind = Kind[sq];
        if (kind > PromotedRook) continue;
        const std::uint64_t promotes = PromotingTargets(side, kind, sq);
        const int steps = TheTables.StepCount[side][kind][sq];
        const std::uint8_t* step = TheTables.Steps[side][kind][sq];
        for (int i = 0; i < steps; ++i) {
            const int to = step[i];
            if (((own >> to) & 1u) == 0) AppendPieceMove(*this, next, sq, to, kind, promotes);
        }
        const int* directions = SlideDirections(kind);
        if (directions == nullptr) continue;
        // Each empty square up to the nearest piece, and that piece when it is
        // the opponent's.
        for (int k = 0; k < 4; ++k) {
            const int d = directions[k];
            const int length = TheTables.RayLength[sq][d];
            const std::uint8_t* ray = TheTables.Ray[sq][d];
            for (int i = 0; i < length; ++i) {
                const int to = ray[i];
                if ((occupied >> to) & 1u) {
                    if ((enemy >> to) & 1u) AppendPieceMove(*this, next, sq, to, kind, promotes);
                    break;
                }
                AppendPieceMove(*this, next, sq, to, kind, promotes);
            }
        }
    }
    FirstMove[Ply + 1] = next;
}

// Traced back from the square: the answer is the same as walking out from every
// attacker, and it stops at the first hit.
bool TCBoard::IsAttacked(int square, TPieceColour by) const {
    if (square < 0 || square > 63 || by > Black) return false;
    // Pieces of colour by standing where some step piece would reach the square.
    std::uint64_t candidates = TheTables.AnyStepAttacker[by][square] & Pieces[by];
    while (candidates != 0) {
        const int sq = std::countr_zero(candidates);
        candidates &= candidates - 1;
        if (Kind[sq] < 10 && ((TheTables.StepAttackers[by][Kind[sq]][square] >> sq) & 1u)) return true;
    }
    // The nearest piece along each line: the lowest set square of the ray for
    // the directions towards higher squares, the highest for the others.
    const std::uint64_t occupied = Pieces[White] | Pieces[Black];
    const std::uint64_t* rays = TheTables.RayMask[square];
    for (int d = 0; d < 8; ++d) {
        const std::uint64_t blockers = rays[d] & occupied;
        if (blockers == 0) continue;
        const int sq = tables::DirectionOffset[d] > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        const unsigned sliders = tables::IsDiagonalDirection(d) ? DiagonalSliders : OrthogonalSliders;
        if (Colour[sq] == by && Kind[sq] < 16 && ((sliders >> Kind[sq]) & 1u)) return true;
    }
    return false;
}

// The first king of the colour, as a scan from square 0 would find it; true
// when there is none.
bool TCBoard::IsInCheck(TPieceColour colour) const {
    if (colour > Black) return true;
    int king = KingSquare[colour];
    if (Kind[king] != King || Colour[king] != colour) {
        king = -1;
        for (int sq = 0; sq < 64; ++sq) {
            if (Kind[sq] == King && Colour[sq] == colour) {
                king = sq;
                break;
            }
        }
        if (king < 0) return true;
    }
    return IsAttacked(king, colour ^ 1);
}

}  // namespace tarnvik
