// Pieces of the UCI protocol shared by tarnvik-engine and tarnvik-match: the
// position command, the limits of a go command and the time rule, and scores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Notation.h"
#include "Tchs.h"
#include "TimeBudget.h"

namespace tarnvik {

// Sets the board to what follows "position": "startpos [moves m1 m2 ...]" or
// "fen <FEN> [moves m1 m2 ...]" (the FEN form of Notation.h, moves as
// MoveFromString reads them). The moves are made as the game makes them, one
// after another with the ply-0 list regenerated after each; a move after the
// 100th quiet ply is refused, since the game ended there. False, with the
// reason, for anything else; the board then holds some position on the way,
// so callers that must keep their position check the text on a scratch board.
bool SetUciPosition(TCBoard& board, std::string_view text, std::string* error = nullptr);

// Makes a legal move of the ply-0 list and regenerates the list, as the game
// does after every move.
void PlayListedMove(TCBoard& board, const TMove& move);

// The limits of one "go" command; -1 (or 0 for Depth and Nodes) where not given.
struct TGoLimits {
    int Depth = 0;
    std::int64_t Nodes = 0;
    std::int64_t MoveTimeMs = -1;
    std::int64_t TimeMs[2] = {-1, -1};  // White's and Black's clock
    std::int64_t IncrementMs[2] = {0, 0};
    int MovesToGo = 0;
    bool Infinite = false;
};

// The longest time a go command's times are taken for (about 24 days);
// longer ones count as this and negative ones as 0.
constexpr std::int64_t MaxTimeMs = INT32_MAX;

// Reads the words after "go". Unknown or malformed parts are skipped and
// described in *problems, one line each; the rest still counts.
TGoLimits ParseGoLimits(std::string_view args, std::vector<std::string>* problems);

// The clock of `side` under these limits, for the time rule (TimeBudget.h):
// the move time when given, else the side's time, increment and moves to go.
TMoveClock MoveClockOf(const TGoLimits& limits, TPieceColour side);

// Milliseconds of thinking time for `side` under these limits for a search
// that stops only on its clock (the classic player): the soft budget of
// MoveTimeBudget, or -1 for no time limit (depth, nodes, infinite or nothing).
std::int64_t TimeBudgetFor(const TGoLimits& limits, TPieceColour side);

// A search score as UCI writes it: "cp 24" in hundredths of a pawn (the
// engine counts a pawn as 50, so twice its score), or "mate 3" / "mate -2"
// (full moves) for scores beyond the mate threshold.
std::string UciScore(int score);

}  // namespace tarnvik
