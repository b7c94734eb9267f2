// Static evaluation of the position on the board, in the view of the side to move.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "Tchs.h"

namespace tarnvik {

namespace {

// Value by kind: pawn, knight, bishop, rook, queen, king, then the promoted pawn,
// knight, bishop and rook. A pawn on the board is worth 50.
constexpr int PieceValue[10] = {50, 250, 400, 600, 300, 0, 300, 300, 500, 700};

// Nine tenths of the value of each kind a reserve can hold (pawn .. queen).
constexpr int ReserveValue[5] = {
    PieceValue[0] * 9 / 10, PieceValue[1] * 9 / 10, PieceValue[2] * 9 / 10,
    PieceValue[3] * 9 / 10, PieceValue[4] * 9 / 10,
};

// Square tables, written from White's view: row 0 (rank 8) first, files A..H.
// Black reads them at the mirrored square (same column, row 7 - row).
constexpr int PawnSquareTable[64] = {
     0,   0,   0,   0,   0,   0,   0,   0,
     5,  10,  15,  20,  20,  15,  10,   5,
     4,   8,  12,  16,  16,  12,   8,   4,
     3,   6,   9,  12,  12,   9,   6,   3,
     2,   4,   6,   8,   8,   6,   4,   2,
     1,   2,   3, -10, -10,   3,   2,   1,
     0,   0,   0, -40, -40,   0,   0,   0,
     0,   0,   0,   0,   0,   0,   0,   0,
};

constexpr int KnightSquareTable[64] = {
   -10, -10, -10, -10, -10, -10, -10, -10,
   -10,   0,   0,   0,   0,   0,   0, -10,
   -10,   0,   5,   5,   5,   5,   0, -10,
   -10,   0,   5,  10,  10,   5,   0, -10,
   -10,   0,   5,  10,  10,   5,   0, -10,
   -10,   0,   5,   5,   5,   5,   0, -10,
   -10,   0,   0,   0,   0,   0,   0, -10,
   -10, -30, -10, -10, -10, -10, -30, -10,
};

constexpr int BishopSquareTable[64] = {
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
constexpr int KingSquareTable[64] = {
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
constexpr int KingEndgameTable[64] = {
     0,  10,  20,  30,  30,  20,  10,   0,
    10,  20,  30,  40,  40,  30,  20,  10,
    20,  30,  40,  50,  50,  40,  30,  20,
    30,  40,  50,  60,  60,  50,  40,  30,
    30,  40,  50,  60,  60,  50,  40,  30,
    20,  30,  40,  50,  50,  40,  30,  20,
    10,  20,  30,  40,  40,  30,  20,  10,
     0,  10,  20,  30,  30,  20,  10,   0,
};

// Opposing non-pawn material up to which a king uses KingEndgameTable.
constexpr int EndgameMaterial = 1200;
// Opposing non-pawn material at which the king-safety score counts in full.
constexpr int FullKingSafetyMaterial = 3100;

constexpr int MirrorSquare(int sq) { return (7 - RowOf(sq)) * 8 + ColumnOf(sq); }

// The square a colour reads the White-view tables at.
constexpr int TableSquare(int sq, int colour) { return colour == White ? sq : MirrorSquare(sq); }

// Structure score of a pawn of the colour on the square, given the rearmost
// pawn rows of both colours: square table, doubled, isolated or backward, passed.
inline int PawnScore(const std::uint8_t (&pawnRank)[2][10], int square, int colour) {
    const int r = RowOf(square);
    const int f = ColumnOf(square) + 1;
    int v;
    if (colour == White) {
        const std::uint8_t* own = pawnRank[White];
        const std::uint8_t* enemy = pawnRank[Black];
        v = PawnSquareTable[square];
        if (own[f] > r) v -= 10;  // doubled: an own pawn behind it
        if (own[f - 1] == 0 && own[f + 1] == 0)
            v -= 20;  // isolated
        else if (own[f - 1] < r && own[f + 1] < r)
            v -= 8;  // backward
        if (enemy[f - 1] >= r && enemy[f] >= r && enemy[f + 1] >= r) v += (7 - r) * 20;  // passed
    } else {
        const std::uint8_t* own = pawnRank[Black];
        const std::uint8_t* enemy = pawnRank[White];
        v = PawnSquareTable[MirrorSquare(square)];
        if (own[f] < r) v -= 10;
        if (own[f - 1] == 7 && own[f + 1] == 7)
            v -= 20;
        else if (own[f - 1] > r && own[f + 1] > r)
            v -= 8;
        if (enemy[f - 1] <= r && enemy[f] <= r && enemy[f + 1] <= r) v += r * 20;
    }
    return v;
}

// The occupied squares (colour not Empty and kind below 10) as a bit set.
std::uint64_t OccupiedSquares(const TPieceColour* colour, const TPieceKind* kind) {
    std::uint64_t occupied = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight squares at a time: a byte of at most 10 plus 0x76 reaches 0x80
        // exactly when it is 10, without carrying into the next byte.
        constexpr std::uint64_t Bias = 0x7676767676767676;
        constexpr std::uint64_t High = 0x8080808080808080;
        constexpr std::uint64_t Gather = 0x0002040810204081;  // high bits of bytes 0..7 to bits 56..63
        for (int word = 0; word < 8; ++word) {
            std::uint64_t c, k;
            std::memcpy(&c, colour + 8 * word, 8);
            std::memcpy(&k, kind + 8 * word, 8);
            const std::uint64_t empty = ((c + Bias) | (k + Bias)) & High;
            occupied |= (((empty ^ High) * Gather) >> 56) << (8 * word);
        }
    } else {
        for (int sq = 0; sq < 64; ++sq)
            occupied |= static_cast<std::uint64_t>((colour[sq] != EmptyColour) & (kind[sq] < EmptyKind)) << sq;
    }
    return occupied;
}

}  // namespace

// The pawn terms of the position whose pawns stand on the given squares (White's,
// Black's): PawnRank, the summed EvaluatePawn of each colour and the pawn part
// of EvaluateKing for each colour and king column. Computed on a miss; the
// entry is exact, since these terms depend on the pawn squares alone.
const TCBoard::TPawnCacheEntry& TCBoard::PawnTerms(const std::uint64_t (&pawns)[2]) {
    const std::uint64_t mix = pawns[White] * 0x9E3779B97F4A7C15ull ^ pawns[Black] * 0xC2B2AE3D27D4EB4Full;
    TPawnCacheEntry& e = PawnCache[(mix ^ (mix >> 29)) & (PawnCacheSize - 1)];
    if (e.Valid && e.Pawns[White] == pawns[White] && e.Pawns[Black] == pawns[Black]) return e;

    // Step 1, then the rearmost pawn of each colour on each file: squares
    // ascend, so White's last pawn on a file and Black's first are the rearmost.
    std::uint8_t rank[2][10] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}};
    for (std::uint64_t rest = pawns[White]; rest != 0; rest &= rest - 1) {
        const int sq = std::countr_zero(rest);
        rank[White][ColumnOf(sq) + 1] = static_cast<std::uint8_t>(RowOf(sq));
    }
    for (std::uint64_t rest = pawns[Black]; rest != 0; rest &= rest - 1) {
        const int sq = std::countr_zero(rest);
        std::uint8_t& r = rank[Black][ColumnOf(sq) + 1];
        if (r == 7) r = static_cast<std::uint8_t>(RowOf(sq));
    }
    e.Pawns[White] = pawns[White];
    e.Pawns[Black] = pawns[Black];
    std::memcpy(e.Rank, rank, sizeof rank);
    std::memcpy(PawnRank, rank, sizeof rank);  // for ShelterFile below
    for (int colour = White; colour <= Black; ++colour) {
        int score = 0;
        for (std::uint64_t rest = pawns[colour]; rest != 0; rest &= rest - 1)
            score += PawnScore(rank, std::countr_zero(rest), colour);
        e.Score[colour] = score;
        const TPieceColour own = static_cast<TPieceColour>(colour);
        const int west = ShelterFile(1, own) + ShelterFile(2, own) + ShelterFile(3, own) / 2;
        const int east = ShelterFile(8, own) + ShelterFile(7, own) + ShelterFile(6, own) / 2;
        for (int c = 0; c < 8; ++c) {
            int v = 0;
            if (c <= 2) {
                v = west;
            } else if (c >= 5) {
                v = east;
            } else {
                for (int slot = c; slot <= c + 2; ++slot)
                    if (rank[White][slot] == 0 && rank[Black][slot] == 7) v -= 10;
            }
            e.Shelter[colour][c] = static_cast<std::int16_t>(v);
        }
    }
    e.Valid = 1;
    return e;
}

// Scores the board for the side to move. Rebuilds PawnRank, PieceMaterial and
// PawnMaterial; changes nothing else but PawnCache.
int TCBoard::Evaluate() {
    // Step 2. Material, the square-table terms of knights and bishops (step
    // 4, which need nothing else), and the squares of the pawns, rooks and
    // kings for the terms that wait for the full pawn ranks.
    int pieceMaterial[2] = {0, 0};
    int pawnCount[2] = {0, 0};
    int positional[2] = {0, 0};
    std::uint64_t pawns[2] = {0, 0};
    std::uint64_t rooks = 0, kings = 0;
    for (std::uint64_t rest = OccupiedSquares(Colour, Kind); rest != 0; rest &= rest - 1) {
        const int sq = std::countr_zero(rest);
        const std::uint64_t bit = std::uint64_t{1} << sq;
        const int colour = Colour[sq];
        const int kind = Kind[sq];
        if (kind == Pawn) {
            pawns[colour] |= bit;
            ++pawnCount[colour];
            continue;
        }
        pieceMaterial[colour] += PieceValue[kind];
        switch (kind) {
            case Knight:
                positional[colour] += KnightSquareTable[TableSquare(sq, colour)];
                break;
            case Bishop:
                positional[colour] += BishopSquareTable[TableSquare(sq, colour)];
                break;
            case Rook:
                rooks |= bit;
                break;
            case King:
                kings |= bit;
                break;
            default:  // queens and promoted pieces have no positional term
                break;
        }
    }
    for (int colour = White; colour <= Black; ++colour) {
        PieceMaterial[colour] = pieceMaterial[colour];
        PawnMaterial[colour] = pawnCount[colour] * PieceValue[Pawn];
    }

    // Steps 1 and 2 for the pawns, their step 4 terms and the kings' pawn
    // terms: from the cache when these pawns have been seen before.
    const TPawnCacheEntry& pawnTerms = PawnTerms(pawns);
    std::memcpy(PawnRank, pawnTerms.Rank, sizeof PawnRank);

    // Step 3.
    int total[2] = {PieceMaterial[White] + PawnMaterial[White] + positional[White] + pawnTerms.Score[White],
                    PieceMaterial[Black] + PawnMaterial[Black] + positional[Black] + pawnTerms.Score[Black]};

    // Step 4. Rook files and the king.
    for (; rooks != 0; rooks &= rooks - 1) {
        const int sq = std::countr_zero(rooks);
        const int colour = Colour[sq];
        const int f = ColumnOf(sq) + 1;
        const bool ownOpen = colour == White ? PawnRank[White][f] == 0 : PawnRank[Black][f] == 7;
        if (ownOpen) {
            const bool enemyOpen = colour == White ? PawnRank[Black][f] == 7 : PawnRank[White][f] == 0;
            total[colour] += enemyOpen ? 15 : 10;
        }
        if (RowOf(sq) == (colour == White ? 1 : 6)) total[colour] += 20;
    }
    for (; kings != 0; kings &= kings - 1) {
        const int sq = std::countr_zero(kings);
        const int colour = Colour[sq];
        const int m = TableSquare(sq, colour);
        if (pieceMaterial[colour ^ 1] <= EndgameMaterial)
            total[colour] += KingEndgameTable[m];
        else  // EvaluateKing(sq), with its pawn terms from the cache
            total[colour] += (KingSquareTable[m] + pawnTerms.Shelter[colour][ColumnOf(sq)]) *
                             pieceMaterial[colour ^ 1] / FullKingSafetyMaterial;
    }

    // Step 5. Pieces in hand at nine tenths of their value.
    for (int colour = White; colour <= Black; ++colour)
        for (int k = Pawn; k <= Queen; ++k) total[colour] += Reserve[colour][k] * ReserveValue[k];

    // Step 6.
    return total[Side] - total[XSide];
}

// Structure score of the pawn on the square for its own colour. Needs
// PawnRank from Evaluate.
int TCBoard::EvaluatePawn(int square) { return PawnScore(PawnRank, square, Colour[square]); }

// King-safety score of the king on the square for its own colour, scaled by the
// opponent's non-pawn material. Needs PawnRank and PieceMaterial from Evaluate.
int TCBoard::EvaluateKing(int square) {
    const int colour = Colour[square];
    const int c = ColumnOf(square);
    int v = KingSquareTable[TableSquare(square, colour)];
    const TPieceColour own = static_cast<TPieceColour>(colour);
    if (c <= 2) {
        v += ShelterFile(1, own) + ShelterFile(2, own) + ShelterFile(3, own) / 2;
    } else if (c >= 5) {
        v += ShelterFile(8, own) + ShelterFile(7, own) + ShelterFile(6, own) / 2;
    } else {
        for (int slot = c; slot <= c + 2; ++slot)
            if (PawnRank[White][slot] == 0 && PawnRank[Black][slot] == 7) v -= 10;
    }
    return v * PieceMaterial[colour ^ 1] / FullKingSafetyMaterial;
}

// Shelter penalty (zero or negative) of one file slot 1..8 for the king of the
// colour, from the rearmost pawns of both colours read on White's scale.
int TCBoard::ShelterFile(int fileSlot, TPieceColour colour) {
    int own = PawnRank[colour][fileSlot];
    int enemy = PawnRank[colour ^ 1][fileSlot];
    if (colour == Black) {
        own = 7 - own;
        enemy = 7 - enemy;
    }
    int p;
    if (own == 6)
        p = 0;
    else if (own == 5)
        p = -10;
    else if (own == 0)
        p = -25;
    else
        p = -20;
    if (enemy == 7)
        p -= 15;
    else if (enemy == 5)
        p -= 10;
    else if (enemy == 4)
        p -= 5;
    return p;
}

}  // namespace tarnvik
