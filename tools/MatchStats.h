// The figures of a match: score, Elo difference and its 95 % error bar.
#pragma once

#include <string>

namespace tarnvik {

struct TMatchScore {
    int Wins = 0;
    int Draws = 0;
    int Losses = 0;
    int Games() const { return Wins + Draws + Losses; }
    // Points per game, 0..1 (0.5 for no games).
    double Fraction() const;
};

struct TEloEstimate {
    // Elo difference for the score, and the bounds of its 95 % interval. A
    // score of 0 or 1 has an infinite difference (Elo is -inf or +inf) and one
    // finite bound from the binomial tail of the games played.
    double Elo = 0;
    double Low = 0;
    double High = 0;
    // Half the interval's width when both bounds are finite, otherwise infinite.
    double Margin = 0;
};

// The Elo difference of a score fraction: -400 log10(1 / s - 1).
double EloOfFraction(double fraction);
// The normal approximation of the per-game score's spread over wins, draws and
// losses (as match runners print it), mapped through EloOfFraction.
TEloEstimate EstimateElo(const TMatchScore& score);
// "-120 +/- 85" or, for a score of 0 or 1, "-inf (95 % bound: below -590)".
std::string EloText(const TMatchScore& score);

}  // namespace tarnvik
