// Keys with hands, attack sets, exchanges and checks for the strong player.
#include "StrongPosition.h"

#include <algorithm>
#include <bit>

namespace tarnvik::strong {

namespace {

using tables::NearestOnRay;
using tables::TheTables;

// A fixed 64-bit generator (splitmix64), so that keys are the same in every run.
constexpr std::uint64_t NextKey(std::uint64_t& state) {
    // Each call advances the caller's state, so a key depends on how many keys were drawn before
    // it. The arithmetic is unsigned and wraps.
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The order of the loops is part of the result: drawing one more key, or drawing them in another
// order, changes the keys that follow.
TKeys MakeKeys() {
    TKeys k{};
    std::uint64_t state = 0x7a72766e696b2024ull;
    for (auto& colour : k.Piece)
        for (auto& kind : colour)
            for (auto& square : kind) square = NextKey(state);
    for (auto& colour : k.Hand)
        for (auto& kind : colour) {
            // An empty hand adds nothing, so that a position without pieces in
            // hand has the key of its board alone.
            kind[0] = 0;
            for (int n = 1; n <= MaxKeyedHandCount; ++n) kind[n] = NextKey(state);
        }
    k.BlackToMove = NextKey(state);
    return k;
}

// One key stands for the whole count, not one per piece, so changing a count means XORing out the
// old count's key and XORing in the new one's.
inline std::uint64_t HandKey(TPieceColour colour, int kind, int count) {
    return TheKeys.Hand[colour][kind][std::min(count, MaxKeyedHandCount)];
}

// The least valuable attacker first, by ExchangeValue.
constexpr TPieceKind AttackerOrder[10] = {Pawn,   PromotedPawn,   Knight, PromotedKnight, Queen,
                                          Bishop, PromotedBishop, Rook,   PromotedRook,   King};

// What a promotion adds to the piece's exchange value.
constexpr int PromotionGain[4] = {370, 170, 220, 250};

}  // namespace

// MakeKeys is not constexpr, so the table may be filled only at program start. Static initialisers
// in other source files must not read it.
const TKeys TheKeys = MakeKeys();

// A piece on the board plus the same piece in the captor's hand.
const int ExchangeValue[10] = {210, 620, 980, 1220, 920, 20000, 580, 790, 1200, 1470};

// XORs the same terms that KeyAfterMove updates one by one. A term added to one function must be
// added to the other, or the two keys drift apart.
std::uint64_t PositionKey(const TCBoard& board) {
    std::uint64_t key = board.Side == Black ? TheKeys.BlackToMove : 0;
    for (int sq = 0; sq < 64; ++sq)
        if (board.Colour[sq] <= Black && board.Kind[sq] <= PromotedRook)
            key ^= TheKeys.Piece[board.Colour[sq]][board.Kind[sq]][sq];
    for (int colour = White; colour <= Black; ++colour)
        for (int kind = Pawn; kind <= Queen; ++kind) key ^= HandKey(colour, kind, board.Reserve[colour][kind]);
    return key;
}

// Reads the mover, the captured piece and the hand counts from the board as it stands before the
// move, so it must be called before DoMove.
std::uint64_t KeyAfterMove(const TCBoard& board, std::uint64_t key, const TMove& move) {
    const TPieceColour s = board.Side;
    const TPieceColour x = s ^ 1;
    const int t = move.To;
    key ^= TheKeys.BlackToMove;
    if (IsDrop(move)) {
        const int kind = move.Piece;
        const int count = board.Reserve[s][kind];
        // With two such pieces in hand, the key for 2 goes out and the key for 1 comes in.
        // Dropping the last one brings in the zero key of an empty hand.
        return key ^ TheKeys.Piece[s][kind][t] ^ HandKey(s, kind, count) ^ HandKey(s, kind, count - 1);
    }
    const TPieceKind captured = board.Kind[t];
    if (captured <= PromotedRook && board.Colour[t] == x) {
        // A captured piece leaves the board under its promoted kind but enters the hand
        // unpromoted, so the two keys use different kinds.
        const int kind = UnpromotedKind(captured);
        const int count = board.Reserve[s][kind];
        key ^= TheKeys.Piece[x][captured][t] ^ HandKey(s, kind, count) ^ HandKey(s, kind, count + 1);
    }
    const TPieceKind mover = board.Kind[move.From];
    return key ^ TheKeys.Piece[s][mover][move.From] ^ TheKeys.Piece[s][ArrivingKind(board, move)][t];
}

namespace {

// The squares along the four directions up to and including the first occupied one.
std::uint64_t SlideAttacks(int square, std::uint64_t occupied, const int (&directions)[4]) {
    std::uint64_t attacks = 0;
    for (const int d : directions) {
        const std::uint64_t ray = TheTables.RayMask[square][d];
        const std::uint64_t blockers = ray & occupied;
        // The blocker's own ray holds the squares beyond it, and XOR cuts them off. On a ray of
        // seven squares with the nearest blocker on the third, the last four go and the first
        // three stay, blocker included. NearestOnRay is asked only when there is a blocker.
        attacks |= blockers ? ray ^ TheTables.RayMask[NearestOnRay(d, blockers)][d] : ray;
    }
    return attacks;
}

}  // namespace

std::uint64_t DiagonalAttacks(int square, std::uint64_t occupied) {
    return SlideAttacks(square, occupied, tables::BishopDirections);
}

std::uint64_t OrthogonalAttacks(int square, std::uint64_t occupied) {
    return SlideAttacks(square, occupied, tables::RookDirections);
}

std::uint64_t AttackersTo(const TCBoard& board, int square, std::uint64_t occupied) {
    std::uint64_t attackers = 0;
    for (int c = White; c <= Black; ++c) {
        const std::uint64_t* kinds = board.KindSquares[c];
        const auto& from = TheTables.StepAttackers[c];
        // Works backwards from the target: each table gives the squares from which a kind steps
        // onto it. Promoted pawns and knights share the queen's table.
        attackers |= (from[Pawn][square] & kinds[Pawn]) | (from[Knight][square] & kinds[Knight]) |
                     (from[Queen][square] & (kinds[Queen] | kinds[PromotedPawn] | kinds[PromotedKnight])) |
                     (from[King][square] & kinds[King]) | (from[PromotedBishop][square] & kinds[PromotedBishop]) |
                     (from[PromotedRook][square] & kinds[PromotedRook]);
    }
    const auto& w = board.KindSquares[White];
    const auto& b = board.KindSquares[Black];
    const std::uint64_t diagonal = w[Bishop] | w[PromotedBishop] | b[Bishop] | b[PromotedBishop];
    const std::uint64_t orthogonal = w[Rook] | w[PromotedRook] | b[Rook] | b[PromotedRook];
    // The mask test skips the ray walk when no diagonal slider shares a diagonal with the square,
    // whatever stands between.
    if (TheTables.DiagonalMask[square] & diagonal) attackers |= DiagonalAttacks(square, occupied) & diagonal;
    if (TheTables.OrthogonalMask[square] & orthogonal) attackers |= OrthogonalAttacks(square, occupied) & orthogonal;
    // The board's sets still hold pieces an exchange has already used up, and this removes them.
    return attackers & occupied;
}

// Plays the captures out on a copy of the occupied set, leaving the board untouched. gain[d] is
// the balance for the side making capture d if the exchange ended there; the last loop then lets
// each side choose between capturing and stopping.
int StaticExchange(const TCBoard& board, const TMove& move) {
    const int to = move.To;
    const std::uint64_t toBit = std::uint64_t{1} << to;
    std::uint64_t occupied = board.Pieces[White] | board.Pieces[Black];
    int gain[40];
    TPieceKind onTarget;
    if (IsDrop(move)) {
        gain[0] = 0;
        onTarget = move.Piece;
        occupied |= toBit;
    } else {
        const TPieceKind captured = board.Kind[to];
        gain[0] = captured <= PromotedRook ? ExchangeValue[captured] : 0;
        onTarget = ArrivingKind(board, move);
        // The gain equals the difference between the two exchange values, for example 580 - 210 =
        // 370 for a pawn.
        if (IsPromotion(move)) gain[0] += PromotionGain[board.Kind[move.From]];
        // Clearing the origin lets a slider behind the mover join the exchange.
        occupied = (occupied & ~(std::uint64_t{1} << move.From)) | toBit;
    }
    TPieceColour side = board.XSide;
    std::uint64_t attackers = AttackersTo(board, to, occupied);
    int d = 0;
    while (d < 38) {
        const std::uint64_t mine = attackers & board.Pieces[side];
        if (mine == 0) break;
        // The least valuable attacker takes.
        int from = -1;
        TPieceKind kind = King;
        for (const TPieceKind k : AttackerOrder) {
            const std::uint64_t set = mine & board.KindSquares[side][k];
            if (set) {
                from = std::countr_zero(set);
                kind = k;
                break;
            }
        }
        if (from < 0) break;
        ++d;
        // Wins the piece now on the target and takes over the opponent's balance with its sign
        // turned.
        gain[d] = ExchangeValue[onTarget] - gain[d - 1];
        occupied ^= std::uint64_t{1} << from;
        // Recomputed after each capture because the piece that left may have opened a line for a
        // slider behind it.
        attackers = AttackersTo(board, to, occupied);
        // The king may not take a defended piece.
        if (kind == King && (attackers & board.Pieces[side ^ 1])) {
            // Takes back the king's capture, so its gain entry is not read below.
            --d;
            break;
        }
        if (std::max(-gain[d - 1], gain[d]) < 0) break;
        onTarget = kind;
        // A capturer that starts or ends in its zone is taken to promote, and the next capture
        // then wins the promoted kind's value.
        if (kind <= Rook && (TheTables.InZone[side][from] | TheTables.InZone[side][to])) {
            gain[d] += PromotionGain[kind];
            onTarget = static_cast<TPieceKind>(kind + PromotionStep);
        }
        side ^= 1;
    }
    // Folds the balances back from the last capture. A rook taking a pawn guarded once gives 210,
    // then 1220 - 210 = 1010, so the result is -max(-210, 1010) = -1010. A pawn taking a guarded
    // knight without promotion gives 620, then 210 - 620 = -410, and the result is 410.
    while (d > 0) {
        gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
        --d;
    }
    return gain[0];
}

bool GivesCheck(const TCBoard& board, const TMove& move) {
    const TPieceColour s = board.Side;
    const int king = board.FindKing(s ^ 1);
    if (king < 0) return false;
    const int to = move.To;
    const TPieceKind arriving = ArrivingKind(board, move);
    if (arriving > PromotedRook) return false;
    // The occupied set is built as it will be after the move, while the board itself still shows
    // the position before it.
    std::uint64_t occupied = board.Pieces[White] | board.Pieces[Black] | (std::uint64_t{1} << to);
    if (!IsDrop(move)) occupied &= ~(std::uint64_t{1} << move.From);
    // The piece itself.
    if ((TheTables.StepMask[s][arriving][to] >> king) & 1u) return true;
    if (tables::SlidesDiagonally(arriving) && ((DiagonalAttacks(to, occupied) >> king) & 1u)) return true;
    if (tables::SlidesOrthogonally(arriving) && ((OrthogonalAttacks(to, occupied) >> king) & 1u)) return true;
    // A drop vacates no square, so it cannot uncover a line to the king.
    if (IsDrop(move)) return false;
    // A slider behind the square it left.
    const std::uint64_t fromBit = std::uint64_t{1} << move.From;
    // Leaving a square can open a line to the king only if that square shares a diagonal, row or
    // column with him.
    if (((TheTables.DiagonalMask[king] | TheTables.OrthogonalMask[king]) & fromBit) == 0) return false;
    const std::uint64_t* own = board.KindSquares[s];
    // The board still lists the mover on its old square, and the rays from the king now reach that
    // square. Without this mask a moving bishop or rook could count as giving check from where it
    // no longer stands.
    const std::uint64_t diagonal = (own[Bishop] | own[PromotedBishop]) & ~fromBit;
    const std::uint64_t orthogonal = (own[Rook] | own[PromotedRook]) & ~fromBit;
    if ((TheTables.DiagonalMask[king] & fromBit) && (DiagonalAttacks(king, occupied) & diagonal)) return true;
    if ((TheTables.OrthogonalMask[king] & fromBit) && (OrthogonalAttacks(king, occupied) & orthogonal)) return true;
    return false;
}

}  // namespace tarnvik::strong
