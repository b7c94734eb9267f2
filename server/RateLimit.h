// A token bucket: up to Burst actions at once, refilled at PerSecond.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tarnvik::server {

class TRateLimit {
public:
    TRateLimit() = default;
    TRateLimit(double perSecond, double burst) : perSecond_(perSecond), burst_(burst), tokens_(burst) {}

    // Takes one token at time now (milliseconds); false when none is left.
    bool Take(std::int64_t now) {
        if (last_ != 0) tokens_ = std::min(burst_, tokens_ + (now - last_) * perSecond_ / 1000.0);
        last_ = now;
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    double perSecond_ = 1;
    double burst_ = 1;
    double tokens_ = 1;
    std::int64_t last_ = 0;
};

}  // namespace tarnvik::server
