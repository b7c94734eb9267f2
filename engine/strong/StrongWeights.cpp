// Weights of the strong player's evaluation, in the order of TFeature
// (StrongEval.h). Written by tarnvik-tune.
#include "StrongEval.h"

namespace tarnvik::strong {

// clang-format off
const std::int16_t TheWeights[FeatureCount] = {
    // board material: P N B R Q K G M C S
     100,  300,  480,  600,  450,    0,  470,  470,  700,  850,
    // hand material: P N B R Q
     110,  320,  500,  620,  470,
    // kinds held: P N B R Q
       0,    0,    0,    0,    0,
    // row, pawn: own back rank first
       0,    0,    0,   10,   30,   40,   40,    0,
    // row, knight: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // row, bishop: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // row, rook: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // row, queen: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // row, king: own back rank first
       0,  -10,  -30,  -60,  -60,  -60,  -60,  -60,
    // row, promoted pawn: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // row, promoted knight: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // row, promoted bishop: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // row, promoted rook: own back rank first
       0,    0,    0,    0,    0,    0,    0,    0,
    // file pair, pawn: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, knight: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, bishop: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, rook: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, queen: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, king: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, promoted pawn: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, promoted knight: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, promoted bishop: A/H B/G C/F D/E
       0,    0,    0,    0,
    // file pair, promoted rook: A/H B/G C/F D/E
       0,    0,    0,    0,
    // mobility: P N B R Q K G M C S
       0,    4,    5,    4,    4,    0,    4,    4,    5,    4,
    // king attack: P N B R Q K G M C S
       0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    // king danger, king danger squared
       3,    4,
    // king defender: P N B R Q K G M C S
      10,   10,   10,   10,   10,    0,   10,   10,   10,   10,
    // drop check: P N B R Q
       5,   15,   10,   15,   15,
    // hanging: P N B R Q K G M C S
     -10,  -30,  -40,  -50,  -40,    0,  -40,  -40,  -60,  -70,
    // threat by lower: P N B R Q K G M C S
       0,  -20,  -30,  -40,  -30,    0,  -30,  -30,  -40,  -50,
    // weak king square, king flight
      15,    8,
    // tempo
      20,
};
// clang-format on

}  // namespace tarnvik::strong
