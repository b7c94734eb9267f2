// The strong search's clock.
#include "TimeManager.h"

namespace tarnvik::strong {

// Turns the limits of a search into a budget once, at its start, and then measures the time spent,
// which PastSoft and PastHard hold against that budget. Start has to run before ElapsedMs has a
// meaning.
TMoveClock MoveClockOf(const TStrongLimits& limits) {
    TMoveClock clock;
    if (limits.MoveTimeMs > 0) {
        clock.MoveTimeMs = limits.MoveTimeMs;
    } else {
        clock.TimeLeftMs = limits.ClockMs;
        clock.IncrementMs = limits.IncrementMs;
        clock.MovesToGo = limits.MovesToGo;
    }
    return clock;
}

void TTimeManager::Start(const TStrongLimits& limits, std::function<std::int64_t()> clock) {
    Clock = std::move(clock);
    if (Clock)
        StartMs = Clock();
    else
        StartTime = TClock::now();
    Budget = MoveTimeBudget(MoveClockOf(limits));
}

std::int64_t TTimeManager::ElapsedMs() const {
    // Must read the same source as Start did: StartMs is set only with a given clock, StartTime
    // only without one.
    if (Clock) return Clock() - StartMs;
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - StartTime).count();
}

}  // namespace tarnvik::strong
