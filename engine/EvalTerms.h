// Engine-internal: the evaluation's tables, and the terms of it that depend on
// one piece and its square alone, which DoMove and UndoMove keep summed.
#pragma once

#include <cstdint>

#include "TchsTypes.h"

namespace tarnvik::eval {

// Value by kind: pawn, knight, bishop, rook, queen, king, then the promoted pawn,
// knight, bishop and rook. A pawn on the board is worth 50.
inline constexpr int PieceValue[10] = {50, 250, 400, 600, 300, 0, 300, 300, 500, 700};

// Nine tenths of the value of each kind a reserve can hold (pawn .. queen).
// clang-format off
inline constexpr int ReserveValue[5] = {
    PieceValue[0] * 9 / 10, PieceValue[1] * 9 / 10, PieceValue[2] * 9 / 10,
    PieceValue[3] * 9 / 10, PieceValue[4] * 9 / 10,
};

// Square tables, written from White's view: row 0 (rank 8) first, files A..H.
// Black reads them at the mirrored square (same column, row 7 - row).
inline constexpr int PawnSquareTable[64] = {
     0,   0,   0,   0,   0,   0,   0,   0,
     5,  10,  15,  20,  20,  15,  10,   5,
     4,   8,  12,  16,  16,  12,   8,   4,
     3,   6,   9,  12,  12,   9,   6,   3,
     2,   4,   6,   8,   8,   6,   4,   2,
     1,   2,   3, -10, -10,   3,   2,   1,
     0,   0,   0, -40, -40,   0,   0,   0,
     0,   0,   0,   0,   0,   0,   0,   0,
};

inline constexpr int KnightSquareTable[64] = {
   -10, -10, -10, -10, -10, -10, -10, -10,
   -10,   0,   0,   0,   0,   0,   0, -10,
   -10,   0,   5,   5,   5,   5,   0, -10,
   -10,   0,   5,  10,  10,   5,   0, -10,
   -10,   0,   5,  10,  10,   5,   0, -10,
   -10,   0,   5,   5,   5,   5,   0, -10,
   -10,   0,   0,   0,   0,   0,   0, -10,
   -10, -30, -10, -10, -10, -10, -30, -10,
};

inline constexpr int BishopSquareTable[64] = {
   -10, -10, -10, -10, -10, -10, -10, -10,
   -10,   0,   0,   0,   0,   0,   0, -10,
   -10,   0,   5,   5,   5,   5,   0, -10,
   -10,   0,   5,  10,  10,   5,   0, -10,
   -10,   0,   5,  10,  10,   5,   0, -10,
   -10,   0,   5,   5,   5,   5,   0, -10,
   -10,   0,   0,   0,   0,   0,   0, -10,
   -10, -10, -20, -10, -10, -20, -10, -10,
};

// Used while the opponent has much material on the board.
inline constexpr int KingSquareTable[64] = {
   -40, -40, -40, -40, -40, -40, -40, -40,
   -40, -40, -40, -40, -40, -40, -40, -40,
   -40, -40, -40, -40, -40, -40, -40, -40,
   -40, -40, -40, -40, -40, -40, -40, -40,
   -40, -40, -40, -40, -40, -40, -40, -40,
   -40, -40, -40, -40, -40, -40, -40, -40,
   -20, -20, -20, -20, -20, -20, -20, -20,
     0,  20,  40, -20,   0, -20,  40,  20,
};

// Used while the opponent has little material on the board.
inline constexpr int KingEndgameTable[64] = {
     0,  10,  20,  30,  30,  20,  10,   0,
    10,  20,  30,  40,  40,  30,  20,  10,
    20,  30,  40,  50,  50,  40,  30,  20,
    30,  40,  50,  60,  60,  50,  40,  30,
    30,  40,  50,  60,  60,  50,  40,  30,
    20,  30,  40,  50,  50,  40,  30,  20,
    10,  20,  30,  40,  40,  30,  20,  10,
     0,  10,  20,  30,  30,  20,  10,   0,
};
// clang-format on

// A rook on the row next to the opponent's back row.
inline constexpr int RookNearBackRow = 20;

constexpr int MirrorSquare(int sq) { return (7 - RowOf(sq)) * 8 + ColumnOf(sq); }

// The square a colour reads the White-view tables at.
constexpr int TableSquare(int sq, int colour) { return colour == White ? sq : MirrorSquare(sq); }

// What one piece adds to its colour's total wherever the pawns stand: its
// value, the square table of a knight or bishop, and the rook's bonus on the
// row next to the opponent's back row; together with its value as
// PieceMaterial (the pieces other than pawns) and PawnMaterial count it. The
// three are summed over the pieces as one 64-bit word, so that a move
// updates them in one addition: each is at least 0 for every piece and
// stays within its field for any board and hands, so the fields never carry
// into each other.
constexpr int StaticBits = 24;
constexpr int PieceMaterialBits = 24;
constexpr std::uint64_t StaticMask = (std::uint64_t{1} << StaticBits) - 1;
constexpr std::uint64_t PieceMaterialMask = (std::uint64_t{1} << PieceMaterialBits) - 1;

constexpr std::uint64_t PackTerms(int staticTerm, int pieceMaterial, int pawnMaterial) {
    return static_cast<std::uint64_t>(staticTerm) | static_cast<std::uint64_t>(pieceMaterial) << StaticBits |
           static_cast<std::uint64_t>(pawnMaterial) << (StaticBits + PieceMaterialBits);
}
constexpr int StaticOf(std::uint64_t terms) { return static_cast<int>(terms & StaticMask); }
constexpr int PieceMaterialOf(std::uint64_t terms) {
    return static_cast<int>((terms >> StaticBits) & PieceMaterialMask);
}
constexpr int PawnMaterialOf(std::uint64_t terms) {
    return static_cast<int>(terms >> (StaticBits + PieceMaterialBits));
}

struct TPieceTerms {
    std::uint64_t OnBoard[2][10][64];  // by colour, kind and square
    std::uint64_t InHand[10];          // a captured piece of the kind, in the captor's hand
};

constexpr TPieceTerms MakePieceTerms() {
    TPieceTerms t{};
    for (int kind = 0; kind < 10; ++kind) {
        const int pieceMaterial = kind == Pawn ? 0 : PieceValue[kind];
        const int pawnMaterial = kind == Pawn ? PieceValue[Pawn] : 0;
        for (int colour = 0; colour < 2; ++colour) {
            for (int sq = 0; sq < 64; ++sq) {
                int v = PieceValue[kind];
                if (kind == Knight) v += KnightSquareTable[TableSquare(sq, colour)];
                if (kind == Bishop) v += BishopSquareTable[TableSquare(sq, colour)];
                if (kind == Rook && RowOf(sq) == (colour == White ? 1 : 6)) v += RookNearBackRow;
                t.OnBoard[colour][kind][sq] = PackTerms(v, pieceMaterial, pawnMaterial);
            }
        }
        const TPieceKind inHand = UnpromotedKind(static_cast<TPieceKind>(kind));
        t.InHand[kind] = PackTerms(inHand <= Queen ? ReserveValue[inHand] : 0, 0, 0);
    }
    return t;
}

inline constexpr TPieceTerms ThePieceTerms = MakePieceTerms();

// The sums of a board and its hands, square by square.
inline void BoardSums(const TPieceColour* colour, const TPieceKind* kind, const std::uint8_t (&reserve)[2][6],
                      std::uint64_t (&sums)[2]) {
    sums[White] = sums[Black] = 0;
    for (int square = 0; square < 64; ++square)
        if (colour[square] <= Black && kind[square] <= PromotedRook)
            sums[colour[square]] += ThePieceTerms.OnBoard[colour[square]][kind[square]][square];
    for (int c = White; c <= Black; ++c)
        for (int k = Pawn; k <= Queen; ++k) sums[c] += reserve[c][k] * ThePieceTerms.InHand[k];
}

}  // namespace tarnvik::eval
