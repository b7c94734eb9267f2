// Scores of the strong search: the mate scale, the marks for no score, the
// conversion of mate scores for the table, and the classic player's units in
// which the search reports.
#pragma once

#include <algorithm>

#include "StrongPlayer.h"

namespace tarnvik::strong {

constexpr int Mate = 32000;
// Scores beyond this are mates (in at most 1000 plies).
constexpr int MateBound = Mate - 1000;
constexpr int InfiniteScore = Mate + 1;
// No static score (the side to move is in check, or none is known).
constexpr int NoEval = -Mate - 2;

// Room for the moves of one position: board moves and drops of five kinds
// onto every empty square fit with a margin.
constexpr int MaxMoves = 640;

// Lines this deep or this many moves into a game get a static score.
constexpr int MaxSearchPly = StrongMaxPly - 2;

// Mate scores count from the root in the search and from the node in the table.
constexpr int ScoreToTable(int score, int ply) {
    return score >= MateBound ? score + ply : score <= -MateBound ? score - ply : score;
}
constexpr int ScoreFromTable(int score, int ply) {
    return score >= MateBound ? score - ply : score <= -MateBound ? score + ply : score;
}

// The classic player's units: a pawn is 50, mates 10000 - plies.
constexpr int ClassicScore(int score) {
    if (score >= MateBound) return InfinityScore - std::min(Mate - score, 999);
    if (score <= -MateBound) return -InfinityScore + std::min(Mate + score, 999);
    return std::clamp(score / 2, -MateThreshold + 1, MateThreshold - 1);
}

}  // namespace tarnvik::strong
