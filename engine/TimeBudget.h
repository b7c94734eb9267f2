// The thinking time of one move: one rule for the window, the engine protocol
// and the strong player, from a fixed time a move or the clock of the side to
// move.
#pragma once

#include <cstdint>

namespace tarnvik {

// What the side to move has for its move; -1 (0 for MovesToGo) where not given.
struct TMoveClock {
    std::int64_t MoveTimeMs = -1;  // this long for the move, less the margin for the answer
    std::int64_t TimeLeftMs = -1;  // the side's clock
    std::int64_t IncrementMs = 0;  // added to the clock after each move
    int MovesToGo = 0;             // moves until the next time control; 0 for the rest of the game
    std::int64_t MaxMoveMs = -1;   // a cap on any one move (the window's seconds a move)
};

// The time a move may take, in milliseconds from its start; -1 for no limit.
struct TTimeBudget {
    // What the move should take: a search that stops only on the clock stops
    // here, one that deepens step by step starts no new step after it.
    std::int64_t SoftMs = -1;
    // Never longer: a search stops here whatever it is doing.
    std::int64_t HardMs = -1;
};

// Kept between the end of a move's time and its answer, for the answer to
// reach the caller.
constexpr std::int64_t MoveOverheadMs = 15;

// The budget of one move:
// - a move time t: t less MoveOverheadMs (at least 1 ms), soft and hard alike;
// - a clock t with increment i and m moves to go (32 when not given, at most
//   40): a reserve r = min(t / 2, 2 x MoveOverheadMs + t / 50) stays on the
//   clock; of u = t - r the move aims at u / m + 3/4 i, at most u / 2, and may
//   take four times that, at most 2/10 of u (9/10 with one move to go) plus
//   i / 2, and never more than u; both at least 1 ms;
// - neither: no limit.
// A cap MaxMoveMs above 0 then bounds both (and is the budget when there is
// no other limit).
TTimeBudget MoveTimeBudget(const TMoveClock& clock);

}  // namespace tarnvik
