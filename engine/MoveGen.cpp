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

// Bit per kind for the slides of the attack test.
constexpr unsigned DiagonalSliders = (1u << Bishop) | (1u << PromotedBishop);
constexpr unsigned OrthogonalSliders = (1u << Rook) | (1u << PromotedRook);

}  // namespace

// Appends the board move from -> to with its score when acceptable. The
// origin is trusted to hold a piece of Side (the generator calls it so).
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

// Public form: any integers; squares outside 0..63 add nothing.
void TCBoard::AddMove(int from, int to) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return;
    if (Ply >= static_cast<std::uint32_t>(MaxPly - 1)) return;
    std::uint32_t next = FirstMove[Ply + 1];
    AppendBoardMove(*this, next, from, to);
    FirstMove[Ply + 1] = next;
}

// Fills the slice of ply Ply: for each square in order, the drops onto it when
// it is empty, then the moves of Side's piece on it in the order of its rule.
// With capturesOnly, only board moves onto XSide's pieces.
void TCBoard::GenerateMoves(bool capturesOnly) {
    if (Ply >= static_cast<std::uint32_t>(MaxPly - 1)) return;
    const TPieceColour side = Side;
    const TPieceColour xside = XSide;
    std::uint32_t next = FirstMove[Ply];

    // Which kinds may be dropped at all, and on which files a pawn may not.
    const std::uint8_t* hand = Reserve[side];
    bool anyDrop = false;
    unsigned pawnBlockedFiles = 0;
    if (!capturesOnly) {
        anyDrop = (hand[Pawn] | hand[Knight] | hand[Bishop] | hand[Rook] | hand[Queen]) != 0;
        if (hand[Pawn] != 0)
            for (int sq = 0; sq < 64; ++sq)
                if (Kind[sq] == Pawn && Colour[sq] == side) pawnBlockedFiles |= 1u << ColumnOf(sq);
    }
    // Pawns are never dropped on the side's last rank.
    const int pawnForbiddenRow = side == White ? 0 : 7;

    for (int sq = 0; sq < 64; ++sq) {
        const TPieceColour colour = Colour[sq];
        if (colour == xside) continue;
        if (colour != side) {
            if (!anyDrop) continue;
            for (int j = Pawn; j <= Queen; ++j) {
                if (hand[j] == 0) continue;
                if (j == Pawn && (RowOf(sq) == pawnForbiddenRow || (pawnBlockedFiles >> ColumnOf(sq)) & 1u)) continue;
                if (next >= static_cast<std::uint32_t>(MoveListFillLimit)) continue;
                TMoveEntry& e = MoveList[next++];
                e.Move.From = e.Move.To = static_cast<TSquare>(sq);
                e.Move.Piece = static_cast<std::uint8_t>(j);
                e.Score = DropBase + 10 * j;
            }
            continue;
        }
        const TPieceKind kind = Kind[sq];
        if (kind > PromotedRook) continue;
        const int steps = TheTables.StepCount[side][kind][sq];
        const std::uint8_t* step = TheTables.Steps[side][kind][sq];
        for (int i = 0; i < steps; ++i) {
            const int to = step[i];
            if (capturesOnly && Colour[to] != xside) continue;
            AppendBoardMove(*this, next, sq, to);
        }
        const int* directions;
        if (tables::SlidesDiagonally(kind))
            directions = tables::BishopDirections;
        else if (tables::SlidesOrthogonally(kind))
            directions = tables::RookDirections;
        else
            continue;
        for (int k = 0; k < 4; ++k) {
            const int d = directions[k];
            const int length = TheTables.RayLength[sq][d];
            const std::uint8_t* ray = TheTables.Ray[sq][d];
            for (int i = 0; i < length; ++i) {
                const int to = ray[i];
                const TPieceColour target = Colour[to];
                if (target == side) break;
                if (target == xside) {
                    AppendBoardMove(*this, next, sq, to);
                    break;
                }
                if (!capturesOnly) AppendBoardMove(*this, next, sq, to);
            }
        }
    }
    FirstMove[Ply + 1] = next;
}

// Traced back from the square: the answer is the same as walking out from every
// attacker, and it stops at the first hit.
bool TCBoard::IsAttacked(int square, TPieceColour by) const {
    if (square < 0 || square > 63 || by > Black) return false;
    const int n = TheTables.AttackerCount[by][square];
    const std::uint8_t* from = TheTables.AttackerSquare[by][square];
    const std::uint16_t* kinds = TheTables.AttackerKinds[by][square];
    for (int i = 0; i < n; ++i) {
        const int sq = from[i];
        if (Colour[sq] == by && ((kinds[i] >> Kind[sq]) & 1u)) return true;
    }
    // The nearest piece along each line: the lowest set square of the ray for
    // the directions towards higher squares, the highest for the others.
    const std::uint64_t occupied = Occupied;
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
