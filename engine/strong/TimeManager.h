// The strong search's clock: when the search started, the budget of its move
// (TimeBudget.h) and the time spent so far.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "StrongPlayer.h"
#include "TimeBudget.h"

namespace tarnvik::strong {

// The budget rule's view of the strong player's limits: a move time of 0
// (or below) is none, and the clock counts only without a move time.
TMoveClock MoveClockOf(const TStrongLimits& limits);

class TTimeManager {
public:
    // Starts the clock of a search under these limits; `clock`, when given,
    // is read instead of the steady clock (milliseconds).
    void Start(const TStrongLimits& limits, std::function<std::int64_t()> clock);

    std::int64_t ElapsedMs() const;
    // No new iteration once this is true.
    bool PastSoft() const { return Budget.SoftMs >= 0 && ElapsedMs() >= Budget.SoftMs; }
    // Stop at once.
    bool PastHard() const { return Budget.HardMs >= 0 && ElapsedMs() >= Budget.HardMs; }

private:
    using TClock = std::chrono::steady_clock;
    TTimeBudget Budget;
    std::function<std::int64_t()> Clock;
    TClock::time_point StartTime;
    std::int64_t StartMs = 0;
};

}  // namespace tarnvik::strong
