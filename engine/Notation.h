// Position and move notation for tools and tests.
//
// Position: "<board> <side> <hands>", for example the start position
//   1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -
// The board lists rank 8 first; upper case is White, lower case Black; digits
// count empty squares. Letters: P N B R Q K, promoted pawn G, promoted knight M,
// promoted bishop C, promoted rook S. Side: w or b. Hands: "-" or the pieces in
// hand, upper case White's, e.g. "PPnq".
#pragma once

#include <string>
#include <string_view>

#include "Tchs.h"

namespace tarnvik {

// Sets up the position and regenerates ply 0 (Ply = 0, UndoCount = 0,
// QuietPlies = 0). On error returns false, fills *error (when given) with what
// is wrong, and leaves the board unchanged.
bool SetPosition(TCBoard& board, std::string_view text, std::string* error = nullptr);
// The position of the board in the notation above.
std::string PositionString(const TCBoard& board);
// A move as "e3e4", "e6e7+" (promotion) or "P@e5" (drop).
std::string MoveToString(const TMove& move);
// Square name such as "e4"; "-" for a value outside 0..63.
std::string SquareName(int square);

}  // namespace tarnvik
