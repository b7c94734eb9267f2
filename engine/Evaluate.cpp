// Static evaluation of the position on the board, in the view of the side to move.
#include <bit>
#include <cstdint>
#include <cstring>

#include "EvalTerms.h"
#include "Tchs.h"

namespace tarnvik {

namespace {

using namespace eval;

// Opposing non-pawn material up to which a king uses KingEndgameTable.
constexpr int EndgameMaterial = 1200;
// Opposing non-pawn material at which the king-safety score counts in full.
constexpr int FullKingSafetyMaterial = 3100;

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
            v -= 8;                                                                      // backward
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

// Shelter penalty of one file for a king of the colour, given the rearmost
// pawn rows of its own colour and of the other one on that file (PawnRank).
constexpr int ShelterPenaltyOf(int colour, int own, int enemy) {
    if (colour == Black) {
        own = 7 - own;
        enemy = 7 - enemy;
    }
    int p = own == 6 ? 0 : own == 5 ? -10 : own == 0 ? -25 : -20;
    if (enemy == 7)
        p -= 15;
    else if (enemy == 5)
        p -= 10;
    else if (enemy == 4)
        p -= 5;
    return p;
}

struct TShelterTable {
    std::int8_t Penalty[2][8][8];
};

constexpr TShelterTable MakeShelterTable() {
    TShelterTable t{};
    for (int colour = 0; colour < 2; ++colour)
        for (int own = 0; own < 8; ++own)
            for (int enemy = 0; enemy < 8; ++enemy)
                t.Penalty[colour][own][enemy] = static_cast<std::int8_t>(ShelterPenaltyOf(colour, own, enemy));
    return t;
}

constexpr TShelterTable TheShelterTable = MakeShelterTable();

// Rearmost pawn rows are 0..7.
inline int ShelterPenalty(int colour, int own, int enemy) {
    return TheShelterTable.Penalty[colour][own & 7][enemy & 7];
}

// The pawn part of a king's safety on the column, given the rearmost pawn rows
// of both colours: on a wing the shelter of its three nearest files, on file D
// or E 10 for each open file of its own and the neighbouring ones.
inline int KingPawnTerm(const std::uint8_t (&pawnRank)[2][10], int colour, int column) {
    const auto shelter = [&](int slot) {
        return ShelterPenalty(colour, pawnRank[colour][slot], pawnRank[colour ^ 1][slot]);
    };
    if (column <= 2) return shelter(1) + shelter(2) + shelter(3) / 2;
    if (column >= 5) return shelter(8) + shelter(7) + shelter(6) / 2;
    int v = 0;
    for (int slot = column; slot <= column + 2; ++slot)
        if (pawnRank[White][slot] == 0 && pawnRank[Black][slot] == 7) v -= 10;
    return v;
}

}  // namespace

// The pawn terms of the position whose pawns stand on the given squares (White's,
// Black's): PawnRank, the summed EvaluatePawn of each colour and the pawn part
// of EvaluateKing for each colour and king column. Computed on a miss; the
// entry is exact, since these terms depend on the pawn squares alone.
const TCBoard::TPawnCacheEntry& TCBoard::PawnTerms(const std::uint64_t (&pawns)[2]) {
    const std::uint64_t mix = pawns[White] * 0x9E3779B97F4A7C15ull ^ pawns[Black] * 0xC2B2AE3D27D4EB4Full;
    TPawnCacheEntry& e = PawnCache[mix >> (64 - std::countr_zero(static_cast<unsigned>(PawnCacheSize)))];
    if (e.Valid && e.Pawns[White] == pawns[White] && e.Pawns[Black] == pawns[Black]) return e;

    // The rearmost pawn of each colour on each file (0 or 7 where there is
    // none): squares ascend, so White's last pawn on a file and Black's first
    // are the rearmost.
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

    // Per file slot: no pawn of a colour on it.
    bool noPawn[2][10];
    for (int slot = 0; slot < 10; ++slot) {
        noPawn[White][slot] = rank[White][slot] == 0;
        noPawn[Black][slot] = rank[Black][slot] == 7;
    }
    for (int colour = White; colour <= Black; ++colour) {
        int score = 0;
        for (std::uint64_t rest = pawns[colour]; rest != 0; rest &= rest - 1)
            score += PawnScore(rank, std::countr_zero(rest), colour);
        e.Score[colour] = score;
        // The three wing columns on each side share one shelter.
        const int west = KingPawnTerm(rank, colour, 0);
        const int east = KingPawnTerm(rank, colour, 7);
        for (int c = 0; c < 8; ++c)
            e.Shelter[colour][c] = static_cast<std::int16_t>(c <= 2   ? west
                                                             : c >= 5 ? east
                                                                      : KingPawnTerm(rank, colour, c));
        // A rook on a file without an own pawn: 15 when no enemy pawn is on
        // it either, else 10.
        for (int c = 0; c < 8; ++c)
            e.RookFile[colour][c] =
                static_cast<std::int8_t>(noPawn[colour][c + 1] ? (noPawn[colour ^ 1][c + 1] ? 15 : 10) : 0);
    }
    e.Valid = 1;
    return e;
}

// Scores the board for the side to move. Rebuilds PawnRank, PieceMaterial and
// PawnMaterial; changes nothing else but PawnCache and PositionState. The
// terms of single pieces come summed from PositionState, the pawn, rook-file
// and king-shelter terms from the pawn cache.
const std::uint64_t* TCBoard::CurrentEvalSums() {
    if (UndoCount < 0 || UndoCount > MaxUndo) {
        BoardSums(Colour, Kind, Reserve, EvalSumsScratch);
        return EvalSumsScratch;
    }
    TPositionState& state = PositionState[UndoCount];
    if (!state.EvalSumsKnown) {
        BoardSums(Colour, Kind, Reserve, state.EvalSums);
        state.EvalSumsKnown = 1;
    }
    return state.EvalSums;
}

int TCBoard::Evaluate() {
    const std::uint64_t* sums = CurrentEvalSums();
    for (int colour = White; colour <= Black; ++colour) {
        PieceMaterial[colour] = PieceMaterialOf(sums[colour]);
        PawnMaterial[colour] = PawnMaterialOf(sums[colour]);
    }
    const std::uint64_t pawns[2] = {KindSquares[White][Pawn], KindSquares[Black][Pawn]};
    const TPawnCacheEntry& pawnTerms = PawnTerms(pawns);
    std::memcpy(PawnRank, pawnTerms.Rank, sizeof PawnRank);

    int total[2];
    for (int colour = White; colour <= Black; ++colour) {
        int v = StaticOf(sums[colour]) + pawnTerms.Score[colour];
        // Rooks on files without own pawns.
        for (std::uint64_t rooks = KindSquares[colour][Rook]; rooks != 0; rooks &= rooks - 1)
            v += pawnTerms.RookFile[colour][ColumnOf(std::countr_zero(rooks))];
        // The king: centralised while the opponent has little material,
        // otherwise sheltered, scaled by the opponent's material.
        const int opposing = PieceMaterial[colour ^ 1];
        for (std::uint64_t kings = KindSquares[colour][King]; kings != 0; kings &= kings - 1) {
            const int sq = std::countr_zero(kings);
            const int m = TableSquare(sq, colour);
            if (opposing <= EndgameMaterial)
                v += KingEndgameTable[m];
            else  // EvaluateKing(sq), with its pawn terms from the cache
                v += (KingSquareTable[m] + pawnTerms.Shelter[colour][ColumnOf(sq)]) * opposing / FullKingSafetyMaterial;
        }
        total[colour] = v;
    }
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
    const int v = KingSquareTable[TableSquare(square, colour)] + KingPawnTerm(PawnRank, colour, c);
    return v * PieceMaterial[colour ^ 1] / FullKingSafetyMaterial;
}

// Shelter penalty (zero or negative) of one file slot 1..8 for the king of the
// colour, from the rearmost pawns of both colours read on White's scale.
int TCBoard::ShelterFile(int fileSlot, TPieceColour colour) {
    return ShelterPenalty(colour, PawnRank[colour][fileSlot], PawnRank[colour ^ 1][fileSlot]);
}

}  // namespace tarnvik
