// Codes, records and capacities shared by the whole engine and by its users.
#pragma once

#include <cstdint>

namespace tarnvik {

// A square is row * 8 + column; row 0 is rank 8, column 0 is file A.
using TSquare = std::uint8_t;
using TPieceColour = std::uint8_t;
using TPieceKind = std::uint8_t;

constexpr TPieceColour White = 0;
constexpr TPieceColour Black = 1;
// Colour and kind of an empty square.
constexpr std::uint8_t Empty = 10;
constexpr TPieceColour EmptyColour = Empty;

constexpr TPieceKind Pawn = 0;
constexpr TPieceKind Knight = 1;
constexpr TPieceKind Bishop = 2;
constexpr TPieceKind Rook = 3;
constexpr TPieceKind Queen = 4;
constexpr TPieceKind King = 5;
constexpr TPieceKind PromotedPawn = 6;
constexpr TPieceKind PromotedKnight = 7;
constexpr TPieceKind PromotedBishop = 8;
constexpr TPieceKind PromotedRook = 9;
constexpr TPieceKind EmptyKind = Empty;

// Added to a kind by a promoting move (pawn 0 -> 6, ..., rook 3 -> 9).
constexpr std::uint8_t PromotionStep = 6;
// DropChoice / PlayUserMove value meaning "any piece".
constexpr std::uint8_t AnyPiece = 10;
// A move slot whose From is this value holds no move.
constexpr std::uint8_t NoSquare = 255;

// Capacities.
constexpr int MaxMoveListEntries = 112000;
// Generation appends only while the next free index is below this.
constexpr int MoveListFillLimit = 111999;
constexpr int MaxPly = 32;
// One record per made move. Larger than a game may grow (see MaxGamePlies),
// so that the search and the game flow's legality test always find room.
constexpr int MaxUndo = 2048;
// A game that reaches this many plies is ended as a draw by the game flow.
constexpr int MaxGamePlies = 2000;

// Scores.
constexpr int InfinityScore = 10000;
constexpr int MateThreshold = 9000;

#pragma pack(push, 1)
struct TMove {
    TSquare From;
    TSquare To;
    std::uint8_t Piece;  // board move: 0 or PromotionStep; drop: the kind dropped
};
#pragma pack(pop)
static_assert(sizeof(TMove) == 3);

struct TMoveEntry {
    TMove Move;
    std::int32_t Score;
};

struct TUndoRecord {
    TMove Move;
    TPieceKind Captured;
    std::uint8_t QuietPlies;
    std::uint32_t Hash;
};
static_assert(sizeof(TUndoRecord) == 12);

// Square sets: bit n stands for square n.
constexpr std::uint64_t SquareBit(int square) { return std::uint64_t{1} << square; }
constexpr std::uint64_t FileA = 0x0101010101010101ull;
// The last rank of each colour's pawns: row 0 (rank 8) for White, row 7
// (rank 1) for Black; a pawn arriving there promotes, none is dropped there.
constexpr std::uint64_t LastRank[2] = {0xffull, 0xffull << 56};

constexpr TPieceColour OtherColour(TPieceColour c) { return c ^ 1; }
constexpr bool IsPromotedKind(TPieceKind k) { return k >= PromotedPawn && k <= PromotedRook; }
// The kind a piece counts as once captured into a reserve.
constexpr TPieceKind UnpromotedKind(TPieceKind k) { return IsPromotedKind(k) ? k - PromotionStep : k; }
// Index into the 20 piece pictures.
constexpr int PictureIndex(TPieceKind k, TPieceColour c) { return k + 10 * (c == Black ? 1 : 0); }
constexpr int RowOf(int sq) { return sq >> 3; }
constexpr int ColumnOf(int sq) { return sq & 7; }
constexpr bool SameMove(const TMove& a, const TMove& b) {
    return a.From == b.From && a.To == b.To && a.Piece == b.Piece;
}

}  // namespace tarnvik
