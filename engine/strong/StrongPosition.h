// What the strong player asks of a position beyond the rules engine: a 64-bit
// key that includes the pieces in hand, attack sets, the static exchange
// evaluation of captures and drops, and whether a move gives check.
// Engine-internal; the board, the move generator and DoMove are TCBoard's.
#pragma once

#include <cstdint>

#include "MoveTables.h"
#include "Tchs.h"

namespace tarnvik::strong {

// The number of squares in a set, without the processor's popcnt (the
// build targets every x86-64 processor, and the library call is slower).
constexpr int PopCount(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// Hand counts above this share the key of this count (a hand never holds
// more than the 38 pieces of both sides).
constexpr int MaxKeyedHandCount = 63;

struct TKeys {
    std::uint64_t Piece[2][10][64];
    std::uint64_t Hand[2][5][MaxKeyedHandCount + 1];
    std::uint64_t BlackToMove;
};

extern const TKeys TheKeys;

// The key of the position from scratch: board, side to move and both hands.
std::uint64_t PositionKey(const TCBoard& board);

// The key after the move, from the key before it; the move must be one that
// DoMove may make in the current position (a listed move).
std::uint64_t KeyAfterMove(const TCBoard& board, std::uint64_t key, const TMove& move);

// The kind that stands on the target after the move: the dropped kind, or the
// moving kind, promoted when the move promotes.
inline TPieceKind ArrivingKind(const TCBoard& board, const TMove& move) {
    if (move.From == move.To) return move.Piece;
    const int promotion = (move.Piece >= 1 && move.Piece <= 9) ? move.Piece : 0;
    return static_cast<TPieceKind>(board.Kind[move.From] + promotion);
}

inline bool IsDrop(const TMove& move) { return move.From == move.To; }
inline bool IsCapture(const TCBoard& board, const TMove& move) {
    return move.From != move.To && board.Colour[move.To] == board.XSide;
}
inline bool IsPromotion(const TMove& move) { return move.From != move.To && move.Piece == PromotionStep; }

// Squares reached from `square` along the diagonals or along the lines, up to
// and including the first occupied square of each direction.
std::uint64_t DiagonalAttacks(int square, std::uint64_t occupied);
std::uint64_t OrthogonalAttacks(int square, std::uint64_t occupied);

// The squares a piece of the colour and kind on the square attacks.
inline std::uint64_t AttacksOf(TPieceColour colour, TPieceKind kind, int square, std::uint64_t occupied) {
    std::uint64_t a = tables::TheTables.StepMask[colour][kind][square];
    if (tables::SlidesDiagonally(kind)) a |= DiagonalAttacks(square, occupied);
    if (tables::SlidesOrthogonally(kind)) a |= OrthogonalAttacks(square, occupied);
    return a;
}

// The pieces of both colours that attack the square, with `occupied` as the
// pieces still standing (the sets of the board limited to it).
std::uint64_t AttackersTo(const TCBoard& board, int square, std::uint64_t occupied);

// Exchange values: what a capture of a piece of each kind wins, the piece
// leaving the board and entering the captor's hand.
extern const int ExchangeValue[10];

// The material outcome, for the side to move, of the move followed by the
// best sequence of captures on its target square by both sides (each side may
// stop capturing). Drops and quiet moves start with nothing won; pins are
// not considered.
int StaticExchange(const TCBoard& board, const TMove& move);

// Whether the move, a listed move of the side to move, checks the other king.
bool GivesCheck(const TCBoard& board, const TMove& move);

}  // namespace tarnvik::strong
