// The strong player's levels.
#include "Levels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "StrongPlayer.h"
#include "StrongScore.h"

namespace tarnvik {

namespace strong {

namespace {

constexpr TBeginner Beginners[BeginnerLevelCount] = {
    {1, 260, 110},
    {2, 180, 75},
    {3, 110, 45},
    {4, 60, 25},
};

// Index 0 full strength, then the beginner levels from the weakest. Measured
// (docs/strong-player.md), rounded to tens: beginner 4 against the classic
// player, each beginner against the next; full strength won every game
// against the classic player, and its figure is the lower bound of that match.
constexpr TLevelInfo Levels[BeginnerLevelCount + 1] = {
    {"strong", 400}, {"beginner 1", -1000}, {"beginner 2", -570}, {"beginner 3", -400}, {"beginner 4", -240},
};

}  // namespace

const TBeginner& BeginnerOf(int level) { return Beginners[std::clamp(level, 1, BeginnerLevelCount) - 1]; }

int ChooseBeginnerMove(const TBeginner& level, const TMoveEntry* moves, int count, std::uint32_t seed) {
    std::mt19937 random(
        seed != 0 ? seed : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    int best = -(1 << 30);
    for (int i = 0; i < count; ++i) best = std::max(best, moves[i].Score);
    double total = 0;
    double weights[MaxMoves];
    for (int i = 0; i < count; ++i) {
        const int behind = best - moves[i].Score;
        weights[i] = behind > level.Margin ? 0.0 : std::exp(-static_cast<double>(behind) / level.Temperature);
        total += weights[i];
    }
    double pick = std::uniform_real_distribution<double>(0.0, total)(random);
    int chosen = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i) {
        if (weights[i] <= 0) continue;
        chosen = i;
        pick -= weights[i];
        if (pick <= 0) break;
    }
    return chosen;
}

}  // namespace strong

TLevelInfo LevelInfo(int level) { return strong::Levels[std::clamp(level, 0, BeginnerLevelCount)]; }

int LevelForElo(int elo) {
    if (elo >= strong::Levels[0].Elo) return 0;
    int level = 1;
    for (int l = 1; l <= BeginnerLevelCount; ++l)
        if (strong::Levels[l].Elo <= elo) level = l;
    return level;
}

}  // namespace tarnvik
