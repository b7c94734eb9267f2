// A deliberately simple second implementation of the rules, written from the
// rules text with row/column arithmetic and copies instead of make/unmake. The
// tests hold the engine's move lists and perft counts against it.
#pragma once

#include <cstdint>
#include <vector>

#include "Tchs.h"

namespace reference {

struct Position {
    int Colour[64];  // 0 White, 1 Black, 10 empty
    int Kind[64];    // 0..9, 10 empty
    int Hand[2][5];
    int Side;
};

struct Move {
    int From, To, Piece, Score;
};

Position FromBoard(const tarnvik::TCBoard& board);
// Every pseudo-legal move in the engine's list order with its ordering score;
// quiet moves score history[from][to] (0 without a history table).
std::vector<Move> Generate(const Position& p, bool capturesOnly = false, const std::int32_t (*history)[64] = nullptr);
Position Make(const Position& p, const Move& m);
bool Attacked(const Position& p, int square, int by);
// True when the side that has just moved (the other side of p.Side) has its king attacked.
bool MoverInCheck(const Position& p);
std::uint64_t Perft(const Position& p, int depth);

}  // namespace reference
