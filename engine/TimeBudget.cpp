// The thinking time of one move.
#include "TimeBudget.h"

#include <algorithm>

namespace tarnvik {

namespace {

TTimeBudget ClockBudget(const TMoveClock& clock) {
    TTimeBudget budget;
    if (clock.MoveTimeMs >= 0) {
        budget.HardMs = budget.SoftMs = std::max<std::int64_t>(clock.MoveTimeMs - MoveOverheadMs, 1);
        return budget;
    }
    if (clock.TimeLeftMs < 0) return budget;
    // A share of the time left for the moves to come, plus most of the
    // increment; at most a fifth of what is left for one hard move, and
    // always a reserve for the answer to arrive.
    const std::int64_t time = clock.TimeLeftMs;
    const std::int64_t increment = std::max<std::int64_t>(clock.IncrementMs, 0);
    const std::int64_t movesToGo = clock.MovesToGo > 0 ? std::min(clock.MovesToGo, 40) : 32;
    const std::int64_t reserve = std::min<std::int64_t>(time / 2, MoveOverheadMs * 2 + time / 50);
    const std::int64_t usable = std::max<std::int64_t>(time - reserve, 1);
    const std::int64_t share = usable / movesToGo + increment * 3 / 4;
    budget.SoftMs = std::max<std::int64_t>(std::min(share, usable / 2), 1);
    budget.HardMs = std::max<std::int64_t>(std::min(share * 4, usable * (movesToGo == 1 ? 9 : 2) / 10 + increment / 2),
                                           budget.SoftMs);
    budget.HardMs = std::min(budget.HardMs, usable);
    return budget;
}

}  // namespace

TTimeBudget MoveTimeBudget(const TMoveClock& clock) {
    TTimeBudget budget = ClockBudget(clock);
    if (clock.MaxMoveMs > 0) {
        const auto cap = [&](std::int64_t ms) { return ms < 0 ? clock.MaxMoveMs : std::min(ms, clock.MaxMoveMs); };
        budget.SoftMs = cap(budget.SoftMs);
        budget.HardMs = cap(budget.HardMs);
    }
    return budget;
}

}  // namespace tarnvik
