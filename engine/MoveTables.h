// Engine-internal lookup tables: the board frame, the movement rules as
// precomputed target lists, and the reverse lists used by the attack test.
#pragma once

#include <bit>
#include <cstdint>

#include "TchsTypes.h"

namespace tarnvik::tables {

// 10 x 12 frame: cell 21 + 10 * row + column holds the square, others -1.
constexpr int FrameCell(int square) { return 21 + 10 * RowOf(square) + ColumnOf(square); }

struct TFrame {
    std::int8_t Mailbox[120];
    std::uint8_t Mailbox64[64];
};

constexpr TFrame MakeFrame() {
    TFrame f{};
    for (int i = 0; i < 120; ++i) f.Mailbox[i] = -1;
    for (int sq = 0; sq < 64; ++sq) {
        f.Mailbox[FrameCell(sq)] = static_cast<std::int8_t>(sq);
        f.Mailbox64[sq] = static_cast<std::uint8_t>(FrameCell(sq));
    }
    return f;
}
inline constexpr TFrame TheFrame = MakeFrame();

// The eight frame directions in the king's order; bishops use 0, 2, 5, 7 and
// rooks 1, 3, 4, 6 (which is the order of their own direction lists).
inline constexpr int DirectionOffset[8] = {-11, -10, -9, -1, +1, +9, +10, +11};
inline constexpr int BishopDirections[4] = {0, 2, 5, 7};
inline constexpr int RookDirections[4] = {1, 3, 4, 6};
constexpr bool IsDiagonalDirection(int d) { return d == 0 || d == 2 || d == 5 || d == 7; }

// Step rules as (row, column) steps, per colour and kind, in generation order.
// Sliding kinds list only their steps here (none for the plain bishop and rook).
struct TStepRule {
    int Count;
    int Rows[8];
    int Columns[8];
};

constexpr TStepRule Rule(TPieceColour colour, TPieceKind kind) {
    const bool white = colour == White;
    switch (kind) {
        case Pawn: return white ? TStepRule{1, {-1}, {0}} : TStepRule{1, {+1}, {0}};
        case Knight:
            return white ? TStepRule{4, {-2, -2, 0, 0}, {-1, +1, +1, -1}}
                         : TStepRule{4, {+2, +2, 0, 0}, {+1, -1, +1, -1}};
        case Queen:
        case PromotedPawn:
        case PromotedKnight:
            return white ? TStepRule{6, {0, 0, -1, +1, -1, -1}, {+1, -1, 0, 0, +1, -1}}
                         : TStepRule{6, {0, 0, -1, +1, +1, +1}, {+1, -1, 0, 0, -1, +1}};
        case King: return TStepRule{8, {-1, -1, -1, 0, 0, +1, +1, +1}, {-1, 0, +1, -1, +1, -1, 0, +1}};
        case PromotedBishop:
            return white ? TStepRule{4, {0, 0, -1, +1}, {+1, -1, 0, 0}} : TStepRule{4, {0, 0, +1, -1}, {+1, -1, 0, 0}};
        case PromotedRook:
            return white ? TStepRule{4, {+1, +1, -1, -1}, {+1, -1, +1, -1}}
                         : TStepRule{4, {-1, -1, +1, +1}, {+1, -1, +1, -1}};
        default: return TStepRule{0, {}, {}};
    }
}

// Whether a kind slides diagonally (bishop directions) or orthogonally.
constexpr bool SlidesDiagonally(TPieceKind k) { return k == Bishop || k == PromotedBishop; }
constexpr bool SlidesOrthogonally(TPieceKind k) { return k == Rook || k == PromotedRook; }

struct TMoveTables {
    // On-board step targets of a piece, in generation order.
    std::uint8_t StepCount[2][10][64];
    std::uint8_t Steps[2][10][64][8];
    // Squares along each of the eight directions, nearest first.
    std::uint8_t RayLength[64][8];
    std::uint8_t Ray[64][8][7];
    // Reverse step attacks: the squares from which a piece of colour c and
    // kind k reaches a square by a step, and the same for any kind.
    std::uint64_t StepAttackers[2][10][64];
    std::uint64_t AnyStepAttacker[2][64];
    // The step targets of a piece as a set.
    std::uint64_t StepMask[2][10][64];
    // 1 for the squares of each colour's promotion zone, and the zone as a set.
    std::uint8_t InZone[2][64];
    std::uint64_t ZoneMask[2];
    // The squares of each ray as a set (bit per square), and the four
    // diagonal and the four orthogonal rays of a square together.
    std::uint64_t RayMask[64][8];
    std::uint64_t DiagonalMask[64];
    std::uint64_t OrthogonalMask[64];
    // The rays a piece of each kind slides along, as a set (none for the
    // kinds that only step).
    std::uint64_t SlideMask[10][64];
};

constexpr TMoveTables MakeTables() {
    TMoveTables t{};
    for (int sq = 0; sq < 64; ++sq) {
        const int r = RowOf(sq), c = ColumnOf(sq);
        for (int colour = 0; colour < 2; ++colour) {
            for (int kind = 0; kind < 10; ++kind) {
                const TStepRule rule = Rule(static_cast<TPieceColour>(colour), static_cast<TPieceKind>(kind));
                int n = 0;
                for (int i = 0; i < rule.Count; ++i) {
                    const int rr = r + rule.Rows[i], cc = c + rule.Columns[i];
                    if (rr < 0 || rr > 7 || cc < 0 || cc > 7) continue;
                    t.StepMask[colour][kind][sq] |= std::uint64_t{1} << (rr * 8 + cc);
                    t.Steps[colour][kind][sq][n++] = static_cast<std::uint8_t>(rr * 8 + cc);
                }
                t.StepCount[colour][kind][sq] = static_cast<std::uint8_t>(n);
            }
        }
        for (int d = 0; d < 8; ++d) {
            int n = 0;
            int cell = FrameCell(sq) + DirectionOffset[d];
            while (TheFrame.Mailbox[cell] >= 0) {
                t.Ray[sq][d][n++] = static_cast<std::uint8_t>(TheFrame.Mailbox[cell]);
                cell += DirectionOffset[d];
            }
            t.RayLength[sq][d] = static_cast<std::uint8_t>(n);
        }
        for (int d = 0; d < 8; ++d) {
            for (int i = 0; i < t.RayLength[sq][d]; ++i) t.RayMask[sq][d] |= std::uint64_t{1} << t.Ray[sq][d][i];
            (IsDiagonalDirection(d) ? t.DiagonalMask[sq] : t.OrthogonalMask[sq]) |= t.RayMask[sq][d];
        }
        for (int kind = 0; kind < 10; ++kind)
            t.SlideMask[kind][sq] = SlidesDiagonally(static_cast<TPieceKind>(kind))     ? t.DiagonalMask[sq]
                                    : SlidesOrthogonally(static_cast<TPieceKind>(kind)) ? t.OrthogonalMask[sq]
                                                                                        : 0;
        t.InZone[White][sq] = sq < 24 ? 1 : 0;
        t.InZone[Black][sq] = sq >= 40 ? 1 : 0;
        if (t.InZone[White][sq]) t.ZoneMask[White] |= std::uint64_t{1} << sq;
        if (t.InZone[Black][sq]) t.ZoneMask[Black] |= std::uint64_t{1} << sq;
    }
    for (int colour = 0; colour < 2; ++colour)
        for (int kind = 0; kind < 10; ++kind)
            for (int from = 0; from < 64; ++from)
                for (int i = 0; i < t.StepCount[colour][kind][from]; ++i) {
                    const int target = t.Steps[colour][kind][from][i];
                    t.StepAttackers[colour][kind][target] |= std::uint64_t{1} << from;
                    t.AnyStepAttacker[colour][target] |= std::uint64_t{1} << from;
                }
    return t;
}

extern const TMoveTables TheTables;

// The nearest square of a non-empty set on a ray in direction d.
inline int NearestOnRay(int d, std::uint64_t squares) {
    return DirectionOffset[d] > 0 ? std::countr_zero(squares) : 63 - std::countl_zero(squares);
}

}  // namespace tarnvik::tables
