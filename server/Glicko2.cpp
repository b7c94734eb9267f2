/*
 * Turns a player's rating and the games of one period into a new rating, by arithmetic alone and
 * without shared state. GlickoUpdate converts to the internal scale, sums over the games, solves
 * for the volatility and only then moves deviation and rating, since each step needs the one
 * before. GlickoIdle only widens the deviation, and also serves GlickoUpdate when there are no
 * games.
 */
#include "Glicko2.h"

#include <algorithm>
#include <cmath>

namespace tarnvik::server {

namespace {

// The Glicko-2 scale: mu = (r - 1500) / 173.7178, phi = RD / 173.7178.
constexpr double Scale = 173.7178;
constexpr double Pi = 3.14159265358979323846;
// The convergence tolerance of the volatility's iteration.
constexpr double Epsilon = 0.000001;

// The weight of a game: 1 for an opponent whose phi is 0, less as phi grows. A deviation of 350
// gives phi 2.015 and a weight of about 0.67.
double G(double phi) { return 1 / std::sqrt(1 + 3 * phi * phi / (Pi * Pi)); }
double Expected(double mu, double muOpponent, double phiOpponent) {
    return 1 / (1 + std::exp(-G(phiOpponent) * (mu - muOpponent)));
}

}  // namespace

TGlickoRating GlickoUpdate(const TGlickoRating& player, const std::vector<TGlickoGame>& games, double tau) {
    // With no games inverseV would stay 0 and v would be infinite.
    if (games.empty()) return GlickoIdle(player, 1);
    const double mu = (player.Rating - 1500) / Scale;
    const double phi = player.Deviation / Scale;
    const double sigma = player.Volatility;

    // The estimated variance v of the rating from the games alone, and the
    // estimated improvement delta.
    double inverseV = 0;
    double sum = 0;
    for (const TGlickoGame& game : games) {
        const double muJ = (game.Opponent.Rating - 1500) / Scale;
        const double phiJ = game.Opponent.Deviation / Scale;
        const double e = Expected(mu, muJ, phiJ);
        inverseV += G(phiJ) * G(phiJ) * e * (1 - e);
        sum += G(phiJ) * (game.Score - e);
    }
    const double v = 1 / inverseV;
    const double delta = v * sum;

    // The new volatility: the root of f by the Illinois algorithm.
    const double a = std::log(sigma * sigma);
    const auto f = [&](double x) {
        const double ex = std::exp(x);
        const double d = phi * phi + v + ex;
        return ex * (delta * delta - phi * phi - v - ex) / (2 * d * d) - (x - a) / (tau * tau);
    };
    double lower = a;
    double upper;
    if (delta * delta > phi * phi + v) {
        upper = std::log(delta * delta - phi * phi - v);
    } else {
        // Steps down from a until f is no longer negative. At a - k * tau the linear term is worth
        // k / tau, so it wins in the end; tau must be above 0.
        int k = 1;
        while (f(a - k * tau) < 0) ++k;
        upper = a - k * tau;
    }
    double fLower = f(lower);
    double fUpper = f(upper);
    // The names give no order: upper can lie below lower, hence the fabs.
    while (std::fabs(upper - lower) > Epsilon) {
        const double c = lower + (lower - upper) * fLower / (fUpper - fLower);
        const double fc = f(c);
        if (fc * fUpper <= 0) {
            lower = upper;
            fLower = fUpper;
        } else {
            // The same end was kept again, so its value is halved to pull the next c towards it;
            // otherwise that end could stay put and slow the iteration.
            fLower /= 2;
        }
        upper = c;
        fUpper = fc;
    }
    const double newSigma = std::exp(lower / 2);

    // The deviation widened by the volatility, then narrowed by the games.
    const double phiStar = std::sqrt(phi * phi + newSigma * newSigma);
    const double newPhi = 1 / std::sqrt(1 / (phiStar * phiStar) + 1 / v);
    const double newMu = mu + newPhi * newPhi * sum;
    return TGlickoRating{newMu * Scale + 1500, std::min(newPhi * Scale, MaxDeviation), newSigma};
}

TGlickoRating GlickoIdle(const TGlickoRating& player, int periods) {
    const double phi = player.Deviation / Scale;
    // A negative count of periods is taken as 0. One period at deviation 50 and volatility 0.06
    // gives about 51.1.
    const double widened = std::sqrt(phi * phi + std::max(periods, 0) * player.Volatility * player.Volatility);
    return TGlickoRating{player.Rating, std::min(widened * Scale, MaxDeviation), player.Volatility};
}

}  // namespace tarnvik::server
