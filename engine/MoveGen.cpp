// Move generation and attack detection.
#include <bit>
#include <cstddef>
#include <cstring>

#include "MoveTables.h"
#include "Tchs.h"

namespace tarnvik {

namespace tables {
constexpr TMoveTables TheTables = MakeTables();
}  // namespace tables

using tables::NearestOnRay;
using tables::TheTables;

namespace {

constexpr std::int32_t CaptureBase = 1000000;
constexpr std::int32_t PromotionScore = 1000040;
constexpr std::int32_t DropBase = 100;

// Bit per kind for the slides of the attack test.
constexpr unsigned DiagonalSliders = (1u << Bishop) | (1u << PromotedBishop);
constexpr unsigned OrthogonalSliders = (1u << Rook) | (1u << PromotedRook);

// The squares from which one step of (rows, columns) lands on one of the
// targets.
template <int Rows, int Columns>
constexpr std::uint64_t StepOrigins(std::uint64_t targets) {
    constexpr int delta = 8 * Rows + Columns;
    std::uint64_t origins = delta > 0 ? targets >> delta : targets << -delta;
    if (Columns > 0) origins &= ~(FileA << 7);  // no step right from file H
    if (Columns < 0) origins &= ~FileA;         // no step left from file A
    return origins;
}

// Side's pieces that may capture something: the step pieces with an enemy
// piece on one of their step targets, and every slider.
std::uint64_t PossibleCaptors(const std::uint64_t (&kinds)[10], TPieceColour side, std::uint64_t enemy) {
    const std::uint64_t right = StepOrigins<0, +1>(enemy), left = StepOrigins<0, -1>(enemy);
    const std::uint64_t up = StepOrigins<-1, 0>(enemy), down = StepOrigins<+1, 0>(enemy);
    const std::uint64_t upRight = StepOrigins<-1, +1>(enemy), upLeft = StepOrigins<-1, -1>(enemy);
    const std::uint64_t downRight = StepOrigins<+1, +1>(enemy), downLeft = StepOrigins<+1, -1>(enemy);
    const std::uint64_t sideways = right | left;
    const std::uint64_t orthogonal = sideways | up | down;
    const std::uint64_t diagonal = upRight | upLeft | downRight | downLeft;
    const bool white = side == White;
    const std::uint64_t forward = white ? up : down;
    const std::uint64_t forwardDiagonal = white ? upRight | upLeft : downRight | downLeft;
    const std::uint64_t leaps = white ? StepOrigins<-2, -1>(enemy) | StepOrigins<-2, +1>(enemy)
                                      : StepOrigins<+2, +1>(enemy) | StepOrigins<+2, -1>(enemy);
    return (kinds[Pawn] & forward) | (kinds[Knight] & (leaps | sideways)) |
           ((kinds[Queen] | kinds[PromotedPawn] | kinds[PromotedKnight]) & (orthogonal | forwardDiagonal)) |
           (kinds[King] & (orthogonal | diagonal)) | kinds[Bishop] | kinds[Rook] | kinds[PromotedBishop] |
           kinds[PromotedRook];
}

// A move-list entry as one 64-bit word: From, To and Piece in the first three
// bytes, a zero byte, then Score.
static_assert(sizeof(TMoveEntry) == 8 && offsetof(TMoveEntry, Score) == 4);
constexpr std::uint64_t EntryWord(int from, int to, int piece, std::int32_t score) {
    return static_cast<std::uint64_t>(from) | static_cast<std::uint64_t>(to) << 8 |
           static_cast<std::uint64_t>(piece) << 16 |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(score)) << 32;
}

inline void StoreEntry(TMoveEntry& e, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&e, &word, sizeof word);
    } else {
        e.Move.From = static_cast<TSquare>(word);
        e.Move.To = static_cast<TSquare>(word >> 8);
        e.Move.Piece = static_cast<std::uint8_t>(word >> 16);
        e.Score = static_cast<std::int32_t>(word >> 32);
    }
}

}  // namespace

// Appends the board move from -> to with its score unless the target holds a
// piece of Side or the move list is full. Squares must be 0..63. A pawn,
// knight, bishop or rook on from promotes when either square lies in Side's
// zone; an empty origin (possible through AddMove) never does.
static inline void AppendBoardMove(TCBoard& b, std::uint32_t& next, int from, int to) {
    if (b.Colour[to] == b.Side) return;
    if (next >= static_cast<std::uint32_t>(MoveListFillLimit)) return;
    TMoveEntry& e = b.MoveList[next++];
    e.Move.From = static_cast<TSquare>(from);
    e.Move.To = static_cast<TSquare>(to);
    const TPieceKind mover = b.Kind[from];
    if (mover <= Rook && (TheTables.InZone[b.Side][from] | TheTables.InZone[b.Side][to])) {
        e.Move.Piece = PromotionStep;
        e.Score = PromotionScore;
        return;
    }
    e.Move.Piece = 0;
    e.Score = b.Colour[to] == b.XSide ? CaptureBase + 10 * b.Kind[to] - mover : b.HistoryScore[from][to];
}

// Public form: any integers; squares outside 0..63 add nothing.
void TCBoard::AddMove(int from, int to) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return;
    if (Ply >= static_cast<std::uint32_t>(MaxPly - 1)) return;
    std::uint32_t next = FirstMove[Ply + 1];
    AppendBoardMove(*this, next, from, to);
    FirstMove[Ply + 1] = next;
}

namespace {

// The directions a kind slides in, or null.
inline const int* SlideDirections(TPieceKind kind) {
    if (tables::SlidesDiagonally(kind)) return tables::BishopDirections;
    if (tables::SlidesOrthogonally(kind)) return tables::RookDirections;
    return nullptr;
}

// Appends the board move from -> to of a piece of kind mover with its score;
// `promotes` holds the targets on which the move promotes, `enemy` XSide's
// pieces. The target holds no piece of Side.
inline void AppendPieceMove(const TCBoard& b, TMoveEntry* list, std::uint32_t& next, std::uint32_t limit, int from,
                            int to, TPieceKind mover, std::uint64_t promotes, std::uint64_t enemy) {
    if (next >= limit) return;
    std::uint64_t word;
    if ((promotes >> to) & 1u)
        word = EntryWord(from, to, PromotionStep, PromotionScore);
    else if ((enemy >> to) & 1u)
        word = EntryWord(from, to, 0, CaptureBase + 10 * b.Kind[to] - mover);
    else
        word = EntryWord(from, to, 0, b.HistoryScore[from][to]);
    StoreEntry(list[next++], word);
}

// Appends the capture from -> to by a piece of kind mover with its score.
inline void AppendCapture(const TCBoard& b, TMoveEntry* list, std::uint32_t& next, std::uint32_t limit, int from,
                          int to, TPieceKind mover) {
    if (next >= limit) return;
    const bool promotes = mover <= Rook && (TheTables.InZone[b.Side][from] | TheTables.InZone[b.Side][to]);
    StoreEntry(list[next++], promotes ? EntryWord(from, to, PromotionStep, PromotionScore)
                                      : EntryWord(from, to, 0, CaptureBase + 10 * b.Kind[to] - mover));
}

// The targets on which a move of a piece of the kind from the square promotes.
inline std::uint64_t PromotingTargets(TPieceColour side, TPieceKind kind, int from) {
    if (kind > Rook) return 0;
    return TheTables.InZone[side][from] ? ~std::uint64_t{0} : TheTables.ZoneMask[side];
}

}  // namespace

// Appends the moves of Side to `list` from index `next` on, while the index
// stays below `limit`, and returns the index after the last: for each square
// in order, the drops onto it when it is empty, then the moves of Side's piece
// on it in the order of its rule. With capturesOnly, only board moves onto
// XSide's pieces. Squares are visited through the Pieces sets, so that squares
// with nothing to add cost nothing.
static std::uint32_t AppendMoves(const TCBoard& b, TMoveEntry* list, std::uint32_t next, std::uint32_t limit,
                                 bool capturesOnly) {
    const TPieceColour side = b.Side;
    if (side > Black) return next;
    const TPieceColour xside = side ^ 1;
    const std::uint64_t own = b.Pieces[side];
    const std::uint64_t enemy = b.Pieces[xside];
    const std::uint64_t occupied = own | enemy;
    const auto& KindSquares = b.KindSquares;
    const auto& Kind = b.Kind;
    const auto& Reserve = b.Reserve;

    if (capturesOnly) {
        for (std::uint64_t rest = PossibleCaptors(KindSquares[side], side, enemy); rest != 0; rest &= rest - 1) {
            const int sq = std::countr_zero(rest);
            const TPieceKind kind = Kind[sq];
            if (kind > PromotedRook) continue;
            const std::uint64_t stepHits = TheTables.StepMask[side][kind][sq] & enemy;
            if (stepHits != 0) {
                if ((stepHits & (stepHits - 1)) == 0) {
                    AppendCapture(b, list, next, limit, sq, std::countr_zero(stepHits), kind);
                } else {
                    const int steps = TheTables.StepCount[side][kind][sq];
                    const std::uint8_t* step = TheTables.Steps[side][kind][sq];
                    for (int i = 0; i < steps; ++i) {
                        const int to = step[i];
                        if ((enemy >> to) & 1u) AppendCapture(b, list, next, limit, sq, to, kind);
                    }
                }
            }
            if ((TheTables.SlideMask[kind][sq] & enemy) == 0) continue;
            // Along each direction only the nearest piece can be taken.
            const int* directions = SlideDirections(kind);
            for (int k = 0; k < 4; ++k) {
                const int d = directions[k];
                const std::uint64_t blockers = TheTables.RayMask[sq][d] & occupied;
                if (blockers == 0) continue;
                const int to = NearestOnRay(d, blockers);
                if ((enemy >> to) & 1u) AppendCapture(b, list, next, limit, sq, to, kind);
            }
        }
        return next;
    }

    // The kinds other than the pawn in hand, in kind order, and the squares a
    // pawn may be dropped on.
    // The entries are written whole, the square added to the kind's part.
    const std::uint8_t* hand = Reserve[side];
    std::uint64_t dropKinds[4];
    int dropKindCount = 0;
    for (int j = Knight; j <= Queen; ++j)
        if (hand[j] != 0) dropKinds[dropKindCount++] = EntryWord(0, 0, j, DropBase + 10 * j);
    const std::uint64_t pawnSquares = hand[Pawn] != 0 ? PawnDropSquares(b, side) : 0;
    const bool anyDrop = dropKindCount != 0 || pawnSquares != 0;
    constexpr std::uint64_t PawnDrop = EntryWord(0, 0, Pawn, DropBase + 10 * Pawn);

    // Own pieces, and the empty squares too when something may be dropped.
    const std::uint64_t visit = anyDrop ? ~enemy : own;
    for (std::uint64_t rest = visit; rest != 0; rest &= rest - 1) {
        const int sq = std::countr_zero(rest);
        if (((own >> sq) & 1u) == 0) {
            const std::uint64_t square = EntryWord(sq, sq, 0, 0);
            if (((pawnSquares >> sq) & 1u) && next < limit) StoreEntry(list[next++], square | PawnDrop);
            for (int i = 0; i < dropKindCount; ++i)
                if (next < limit) StoreEntry(list[next++], square | dropKinds[i]);
            continue;
        }
        const TPieceKind kind = Kind[sq];
        if (kind > PromotedRook) continue;
        const std::uint64_t promotes = PromotingTargets(side, kind, sq);
        const int steps = TheTables.StepCount[side][kind][sq];
        const std::uint8_t* step = TheTables.Steps[side][kind][sq];
        for (int i = 0; i < steps; ++i) {
            const int to = step[i];
            if (((own >> to) & 1u) == 0) AppendPieceMove(b, list, next, limit, sq, to, kind, promotes, enemy);
        }
        const int* directions = SlideDirections(kind);
        if (directions == nullptr) continue;
        // Each empty square up to the nearest piece, and that piece when it is
        // the opponent's.
        for (int k = 0; k < 4; ++k) {
            const int d = directions[k];
            const int length = TheTables.RayLength[sq][d];
            const std::uint8_t* ray = TheTables.Ray[sq][d];
            for (int i = 0; i < length; ++i) {
                const int to = ray[i];
                if ((occupied >> to) & 1u) {
                    if ((enemy >> to) & 1u) AppendPieceMove(b, list, next, limit, sq, to, kind, promotes, enemy);
                    break;
                }
                AppendPieceMove(b, list, next, limit, sq, to, kind, promotes, enemy);
            }
        }
    }
    return next;
}

// Fills the slice of ply Ply (see AppendMoves).
void TCBoard::GenerateMoves(bool capturesOnly) {
    if (Ply >= static_cast<std::uint32_t>(MaxPly - 1)) return;
    FirstMove[Ply + 1] = AppendMoves(*this, MoveList, FirstMove[Ply], MoveListFillLimit, capturesOnly);
}

int TCBoard::GenerateMovesInto(TMoveEntry* list, int capacity, bool capturesOnly) const {
    if (capacity <= 0) return 0;
    return static_cast<int>(AppendMoves(*this, list, 0, static_cast<std::uint32_t>(capacity), capturesOnly));
}

// Traced back from the square: the answer is the same as walking out from every
// attacker, and it stops at the first hit.
bool TCBoard::IsAttacked(int square, TPieceColour by) const {
    if (square < 0 || square > 63 || by > Black) return false;
    // Pieces of colour by standing where some step piece would reach the square.
    std::uint64_t candidates = TheTables.AnyStepAttacker[by][square] & Pieces[by];
    while (candidates != 0) {
        const int sq = std::countr_zero(candidates);
        candidates &= candidates - 1;
        if (Kind[sq] < 10 && ((TheTables.StepAttackers[by][Kind[sq]][square] >> sq) & 1u)) return true;
    }
    // The nearest piece along each line: the lowest set square of the ray for
    // the directions towards higher squares, the highest for the others.
    const std::uint64_t occupied = Pieces[White] | Pieces[Black];
    const std::uint64_t* rays = TheTables.RayMask[square];
    for (int d = 0; d < 8; ++d) {
        const std::uint64_t blockers = rays[d] & occupied;
        if (blockers == 0) continue;
        const int sq = tables::DirectionOffset[d] > 0 ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
        const unsigned sliders = tables::IsDiagonalDirection(d) ? DiagonalSliders : OrthogonalSliders;
        if (Colour[sq] == by && Kind[sq] < 16 && ((sliders >> Kind[sq]) & 1u)) return true;
    }
    return false;
}

// The promoted pawn and knight step as the queen does; bishops and rooks only
// slide.
std::uint64_t TCBoard::StepAttackersOf(int square, TPieceColour by) const {
    const std::uint64_t* kinds = KindSquares[by];
    const auto& attackers = TheTables.StepAttackers[by];
    return (attackers[Pawn][square] & kinds[Pawn]) | (attackers[Knight][square] & kinds[Knight]) |
           (attackers[Queen][square] & (kinds[Queen] | kinds[PromotedPawn] | kinds[PromotedKnight])) |
           (attackers[King][square] & kinds[King]) | (attackers[PromotedBishop][square] & kinds[PromotedBishop]) |
           (attackers[PromotedRook][square] & kinds[PromotedRook]);
}

// Step attackers by kind, then the nearest piece on each line from the king
// that holds a slider of the other colour.
bool TCBoard::KingAttacked(TPieceColour colour) const {
    const int king = KingSquare[colour & 1];
    if (colour > Black || Kind[king] != King || Colour[king] != colour) return IsInCheck(colour);
    const TPieceColour by = colour ^ 1;
    const std::uint64_t* kinds = KindSquares[by];
    if ((TheTables.AnyStepAttacker[by][king] & Pieces[by]) != 0 && StepAttackersOf(king, by) != 0) return true;
    const std::uint64_t occupied = Pieces[White] | Pieces[Black];
    const std::uint64_t diagonal = kinds[Bishop] | kinds[PromotedBishop];
    if (TheTables.DiagonalMask[king] & diagonal) {
        for (const int d : tables::BishopDirections) {
            const std::uint64_t blockers = TheTables.RayMask[king][d] & occupied;
            if (blockers != 0 && ((diagonal >> NearestOnRay(d, blockers)) & 1u)) return true;
        }
    }
    const std::uint64_t orthogonal = kinds[Rook] | kinds[PromotedRook];
    if (TheTables.OrthogonalMask[king] & orthogonal) {
        for (const int d : tables::RookDirections) {
            const std::uint64_t blockers = TheTables.RayMask[king][d] & occupied;
            if (blockers != 0 && ((orthogonal >> NearestOnRay(d, blockers)) & 1u)) return true;
        }
    }
    return false;
}

bool TCBoard::SideInCheck() {
    const int index = UndoCount;
    if (index < 0 || index > MaxUndo) return KingAttacked(Side);
    std::int8_t& check = PositionState[index].Check;
    if (check < 0) check = KingAttacked(Side) ? 1 : 0;
    return check != 0;
}

// The nearest piece on the line from the king through the square, when the
// square lies on one of the king's lines and a slider of the other colour
// stands on that kind of line at all.
bool TCBoard::AttackedThrough(TPieceColour colour, int square) const {
    const int king = KingSquare[colour & 1];
    if (colour > Black || Kind[king] != King || Colour[king] != colour) return IsInCheck(colour);
    const std::uint64_t* kinds = KindSquares[colour ^ 1];
    const std::uint64_t bit = std::uint64_t{1} << square;
    const int* directions;
    std::uint64_t sliders;
    if (TheTables.DiagonalMask[king] & bit) {
        sliders = kinds[Bishop] | kinds[PromotedBishop];
        if ((TheTables.DiagonalMask[king] & sliders) == 0) return false;
        directions = tables::BishopDirections;
    } else if (TheTables.OrthogonalMask[king] & bit) {
        sliders = kinds[Rook] | kinds[PromotedRook];
        if ((TheTables.OrthogonalMask[king] & sliders) == 0) return false;
        directions = tables::RookDirections;
    } else {
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        const int d = directions[k];
        if ((TheTables.RayMask[king][d] & bit) == 0) continue;
        const std::uint64_t blockers = TheTables.RayMask[king][d] & (Pieces[White] | Pieces[Black]);
        return blockers != 0 && ((sliders >> NearestOnRay(d, blockers)) & 1u);
    }
    return false;
}

int TCBoard::FindKing(TPieceColour colour) const {
    if (colour > Black) return -1;
    const int king = KingSquare[colour];
    if (Kind[king] == King && Colour[king] == colour) return king;
    for (int sq = 0; sq < 64; ++sq)
        if (Kind[sq] == King && Colour[sq] == colour) return sq;
    return -1;
}

bool TCBoard::IsInCheck(TPieceColour colour) const {
    const int king = FindKing(colour);
    return king < 0 || IsAttacked(king, colour ^ 1);
}

}  // namespace tarnvik
