// Glicko-2 ratings, as Glickman's description of the system defines them:
// a rating, its deviation and the volatility, updated once a rating period
// from the games of that period. No Qt.
#pragma once

#include <vector>

namespace tarnvik::server {

struct TGlickoRating {
    double Rating = 1500;
    double Deviation = 350;
    double Volatility = 0.06;
};

// One game of a rating period: the opponent's rating before it and the
// score (1 a win, 0.5 a draw, 0 a loss).
struct TGlickoGame {
    TGlickoRating Opponent;
    double Score = 0;
};

// The system constant tau, which bounds how fast the volatility changes
// (the description suggests 0.3 to 1.2).
constexpr double GlickoTau = 0.5;
// A rating whose deviation is above this is provisional (shown with a "?").
constexpr double ProvisionalDeviation = 110;
// No deviation grows beyond that of a new player.
constexpr double MaxDeviation = 350;

// The rating after a period with these games. A period without games only
// widens the deviation.
TGlickoRating GlickoUpdate(const TGlickoRating& player, const std::vector<TGlickoGame>& games, double tau = GlickoTau);

// The rating after `periods` rating periods without games.
TGlickoRating GlickoIdle(const TGlickoRating& player, int periods);

inline bool IsProvisional(const TGlickoRating& r) { return r.Deviation > ProvisionalDeviation; }

}  // namespace tarnvik::server
