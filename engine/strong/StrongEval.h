// The strong player's evaluation: a weighted sum of features of the position
// (material on the board and in hand, piece rows and files, mobility, king
// safety, drops next to the king, threatened pieces). The same code gives the
// score with the weights of StrongWeights.h, or the features themselves for
// the tuning tool, which fits the weights to game results.
#pragma once

#include <cstdint>
#include <string>

#include "StrongPosition.h"

namespace tarnvik::strong {

// Feature groups and their first index; a group has one feature per kind
// (10), per kind in hand (5), per kind and relative row (10 x 8: row 0 is the
// side's own back rank) or per kind and file pair (10 x 4: A/H, B/G, C/F, D/E).
enum TFeature : int {
    FeatureBoardMaterial = 0,                            // pieces on the board, by kind
    FeatureHandMaterial = FeatureBoardMaterial + 10,     // pieces in hand, by kind
    FeatureHandHeld = FeatureHandMaterial + 5,           // kinds held at all
    FeatureRow = FeatureHandHeld + 5,                    // by kind and relative row
    FeatureFile = FeatureRow + 80,                       // by kind and file pair
    FeatureMobility = FeatureFile + 40,                  // squares a piece attacks, not own
    FeatureKingAttack = FeatureMobility + 10,            // squares next to the enemy king attacked, by kind
    FeatureKingDanger = FeatureKingAttack + 10,          // attack units against the enemy king
    FeatureKingDangerSquared = FeatureKingDanger + 1,    // those units squared / 16
    FeatureKingDefender = FeatureKingDangerSquared + 1,  // own pieces next to the own king, by kind
    FeatureDropCheck = FeatureKingDefender + 10,         // empty squares a held kind would check from
    FeatureHanging = FeatureDropCheck + 5,               // pieces attacked and not defended, by kind
    FeatureThreatByLower = FeatureHanging + 10,          // pieces attacked by a cheaper piece, by kind
    FeatureWeakKingSquare = FeatureThreatByLower + 10,   // squares next to the enemy king attacked, not defended
    FeatureKingFlight = FeatureWeakKingSquare + 1,       // squares the own king may step to unattacked
    FeatureTempo = FeatureKingFlight + 1,                // the side to move
    FeatureCount = FeatureTempo + 1
};

// The name of a feature, such as "row knight 3", for the tuning tool.
std::string FeatureName(int feature);

// Score of the position in the view of the side to move, about 100 a pawn.
int Evaluate(const TCBoard& board);

// The features of the position: count[f] is White's count of feature f minus
// Black's (the tempo feature +1 with White to move, -1 with Black), so that
// the sum of weight x count is the score in White's view.
struct TEvalTrace {
    std::int16_t Count[FeatureCount];
};
void TraceEvaluation(const TCBoard& board, TEvalTrace& trace);

// The weights in use, in feature order.
extern const std::int16_t TheWeights[FeatureCount];

}  // namespace tarnvik::strong
