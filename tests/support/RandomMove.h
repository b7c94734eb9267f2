// One move of a seeded random game, for tests that walk through many positions.
#pragma once

#include <cstdint>
#include <random>

#include "Tchs.h"

namespace tarnvik {

// Plays the listed move of ply 0 at a random index, or the first legal one
// after it; false when ply 0 holds no legal move.
inline bool PlayRandomMove(TCBoard& board, std::mt19937& random) {
    const std::uint32_t count = board.FirstMove[1];
    for (std::uint32_t tries = 0; tries < count; ++tries) {
        const TMove m = board.MoveList[(random() + tries) % count].Move;
        if (board.PlayUserMove(m.From, m.To, m.From == m.To ? m.Piece : AnyPiece)) return true;
    }
    return false;
}

}  // namespace tarnvik
