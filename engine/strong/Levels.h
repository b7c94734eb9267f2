// The strong player's levels: the beginner levels' depth and choice, and the
// strength of every level (LevelInfo in StrongPlayer.h).
#pragma once

#include <cstdint>

#include "Tchs.h"

namespace tarnvik::strong {

// A beginner level: plies searched, how far below the best score a move may
// be and still be chosen, and how strongly the choice favours the better ones.
struct TBeginner {
    int Depth;
    int Margin;
    int Temperature;
};

// The beginner level 1 .. BeginnerLevelCount.
const TBeginner& BeginnerOf(int level);

// The index of a move near the best of the scored moves, drawn at random and
// more likely the nearer it is, never one further below the best than the
// level's margin; -1 when there are none. A seed of 0 takes one from the clock.
int ChooseBeginnerMove(const TBeginner& level, const TMoveEntry* moves, int count, std::uint32_t seed);

}  // namespace tarnvik::strong
