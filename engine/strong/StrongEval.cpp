// The strong player's evaluation: features counted per colour, summed with
// their weights, or recorded for the tuning tool.
#include "StrongEval.h"

#include <algorithm>
#include <bit>

namespace tarnvik::strong {

namespace {

using tables::TheTables;

// Attack units against the enemy king: per square next to it (or under it)
// that a piece of the kind attacks, and per kind in hand for the squares a
// drop of it would give check from (at most three counted).
constexpr int AttackUnit[10] = {1, 2, 2, 3, 2, 0, 2, 2, 3, 4};
constexpr int DropCheckUnit[5] = {1, 3, 2, 3, 3};
constexpr int DropCheckSquaresCounted = 3;

// Kinds from the cheapest to the dearest, by ExchangeValue.
constexpr TPieceKind ByValue[10] = {Pawn,   PromotedPawn,   Knight, PromotedKnight, Queen,
                                    Bishop, PromotedBishop, Rook,   PromotedRook,   King};

// The row counted from the colour's own back rank.
constexpr int RelativeRow(TPieceColour colour, int square) {
    return colour == White ? 7 - RowOf(square) : RowOf(square);
}
constexpr int FilePair(int square) { return std::min(ColumnOf(square), 7 - ColumnOf(square)); }

// Squares from which a piece of the colour and kind dropped now would attack
// the king square (the king's own lines up to the first piece for sliders).
std::uint64_t DropCheckSquares(const TCBoard& board, TPieceColour colour, int kind, int king, std::uint64_t occupied) {
    std::uint64_t squares = TheTables.StepAttackers[colour][kind][king];
    if (tables::SlidesDiagonally(static_cast<TPieceKind>(kind))) squares |= DiagonalAttacks(king, occupied);
    if (tables::SlidesOrthogonally(static_cast<TPieceKind>(kind))) squares |= OrthogonalAttacks(king, occupied);
    squares &= ~occupied;
    if (kind == Pawn) squares &= PawnDropSquares(board, colour);
    return squares;
}

// Counts the features of both colours into the sink: Add(feature, colour, n).
template <class TSink>
void CountFeatures(const TCBoard& board, TSink& sink) {
    const std::uint64_t occupied = board.Pieces[White] | board.Pieces[Black];
    int kingSquare[2];
    std::uint64_t kingRing[2];
    for (int c = White; c <= Black; ++c) {
        kingSquare[c] = board.FindKing(static_cast<TPieceColour>(c));
        kingRing[c] = kingSquare[c] < 0 ? 0 : TheTables.StepMask[c][King][kingSquare[c]];
    }

    std::uint64_t attacked[2] = {0, 0};
    std::uint64_t attackedBy[2][10] = {};
    int kingAttack[2][10] = {};
    for (int c = White; c <= Black; ++c) {
        const TPieceColour colour = static_cast<TPieceColour>(c);
        const std::uint64_t own = board.Pieces[c];
        const std::uint64_t enemyZone =
            kingSquare[c ^ 1] < 0 ? 0 : kingRing[c ^ 1] | (std::uint64_t{1} << kingSquare[c ^ 1]);
        int mobility[10] = {};
        int defenders[10] = {};
        for (std::uint64_t rest = own; rest; rest &= rest - 1) {
            const int sq = std::countr_zero(rest);
            const TPieceKind kind = board.Kind[sq];
            if (kind > PromotedRook) continue;
            sink.Add(FeatureBoardMaterial + kind, c, 1);
            sink.Add(FeatureRow + kind * 8 + RelativeRow(colour, sq), c, 1);
            sink.Add(FeatureFile + kind * 4 + FilePair(sq), c, 1);
            const std::uint64_t attacks = AttacksOf(colour, kind, sq, occupied);
            attacked[c] |= attacks;
            attackedBy[c][kind] |= attacks;
            if (kind == King) continue;
            mobility[kind] += PopCount(attacks & ~own);
            kingAttack[c][kind] += PopCount(attacks & enemyZone);
            if ((kingRing[c] >> sq) & 1u) ++defenders[kind];
        }
        for (int k = 0; k < 10; ++k) {
            if (k == King) continue;
            if (mobility[k]) sink.Add(FeatureMobility + k, c, mobility[k]);
            if (defenders[k]) sink.Add(FeatureKingDefender + k, c, defenders[k]);
        }
        for (int k = Pawn; k <= Queen; ++k) {
            const int n = board.Reserve[c][k];
            if (n == 0) continue;
            sink.Add(FeatureHandMaterial + k, c, n);
            sink.Add(FeatureHandHeld + k, c, 1);
        }
    }

    // King safety, counted for the attacking colour: the squares next to the
    // enemy king attacked and defended by nothing but the king count, and
    // those the own king may step to.
    std::uint64_t defendedByPieces[2] = {0, 0};
    for (int c = White; c <= Black; ++c)
        for (int k = 0; k < 10; ++k)
            if (k != King) defendedByPieces[c] |= attackedBy[c][k];
    for (int c = White; c <= Black; ++c) {
        const TPieceColour colour = static_cast<TPieceColour>(c);
        const int flight = PopCount(kingRing[c] & ~board.Pieces[c] & ~attacked[c ^ 1]);
        if (flight) sink.Add(FeatureKingFlight, c, flight);
        const int king = kingSquare[c ^ 1];
        if (king < 0) continue;
        const int weak = PopCount(kingRing[c ^ 1] & attacked[c] & ~defendedByPieces[c ^ 1]);
        if (weak) sink.Add(FeatureWeakKingSquare, c, weak);
        int units = weak;
        for (int k = 0; k < 10; ++k) {
            if (kingAttack[c][k] == 0) continue;
            sink.Add(FeatureKingAttack + k, c, kingAttack[c][k]);
            units += AttackUnit[k] * kingAttack[c][k];
        }
        for (int k = Pawn; k <= Queen; ++k) {
            if (board.Reserve[c][k] == 0) continue;
            const int n = PopCount(DropCheckSquares(board, colour, k, king, occupied));
            if (n == 0) continue;
            sink.Add(FeatureDropCheck + k, c, n);
            units += DropCheckUnit[k] * std::min(n, DropCheckSquaresCounted);
        }
        if (units) {
            sink.Add(FeatureKingDanger, c, units);
            sink.Add(FeatureKingDangerSquared, c, units * units / 16);
        }
    }

    // Threatened pieces: attacked and not defended, or attacked by a cheaper piece.
    for (int c = White; c <= Black; ++c) {
        const int e = c ^ 1;
        const std::uint64_t own = board.Pieces[c] & attacked[e];
        std::uint64_t cheaper = 0;
        for (const TPieceKind kind : ByValue) {
            if (kind == King) break;
            const std::uint64_t mine = own & board.KindSquares[c][kind];
            if (mine) {
                const int hanging = PopCount(mine & ~attacked[c]);
                if (hanging) sink.Add(FeatureHanging + kind, c, hanging);
                const int byLower = PopCount(mine & cheaper);
                if (byLower) sink.Add(FeatureThreatByLower + kind, c, byLower);
            }
            cheaper |= attackedBy[e][kind];
        }
    }

    sink.Add(FeatureTempo, board.Side, 1);
}

struct TScoreSink {
    int Score[2] = {0, 0};
    void Add(int feature, int colour, int n) { Score[colour] += TheWeights[feature] * n; }
};

struct TTraceSink {
    TEvalTrace& Trace;
    void Add(int feature, int colour, int n) {
        Trace.Count[feature] = static_cast<std::int16_t>(Trace.Count[feature] + (colour == White ? n : -n));
    }
};

constexpr const char* KindNames[10] = {
    "pawn",          "knight",          "bishop",          "rook",         "queen", "king",
    "promoted pawn", "promoted knight", "promoted bishop", "promoted rook"};

}  // namespace

int Evaluate(const TCBoard& board) {
    TScoreSink sink;
    CountFeatures(board, sink);
    return board.Side == White ? sink.Score[White] - sink.Score[Black] : sink.Score[Black] - sink.Score[White];
}

void TraceEvaluation(const TCBoard& board, TEvalTrace& trace) {
    std::fill(std::begin(trace.Count), std::end(trace.Count), std::int16_t{0});
    TTraceSink sink{trace};
    CountFeatures(board, sink);
}

std::string FeatureName(int f) {
    auto kind = [](int k) { return std::string(KindNames[k]); };
    if (f < FeatureHandMaterial) return "board " + kind(f - FeatureBoardMaterial);
    if (f < FeatureHandHeld) return "hand " + kind(f - FeatureHandMaterial);
    if (f < FeatureRow) return "held " + kind(f - FeatureHandHeld);
    if (f < FeatureFile) return "row " + kind((f - FeatureRow) / 8) + " " + std::to_string((f - FeatureRow) % 8);
    if (f < FeatureMobility) {
        static constexpr const char* pairs[4] = {"a/h", "b/g", "c/f", "d/e"};
        return "file " + kind((f - FeatureFile) / 4) + " " + pairs[(f - FeatureFile) % 4];
    }
    if (f < FeatureKingAttack) return "mobility " + kind(f - FeatureMobility);
    if (f < FeatureKingDanger) return "king attack " + kind(f - FeatureKingAttack);
    if (f == FeatureKingDanger) return "king danger";
    if (f == FeatureKingDangerSquared) return "king danger squared";
    if (f < FeatureDropCheck) return "king defender " + kind(f - FeatureKingDefender);
    if (f < FeatureHanging) return "drop check " + kind(f - FeatureDropCheck);
    if (f < FeatureThreatByLower) return "hanging " + kind(f - FeatureHanging);
    if (f < FeatureWeakKingSquare) return "threat by lower " + kind(f - FeatureThreatByLower);
    if (f == FeatureWeakKingSquare) return "weak king square";
    if (f == FeatureKingFlight) return "king flight";
    if (f == FeatureTempo) return "tempo";
    return "?";
}

}  // namespace tarnvik::strong
