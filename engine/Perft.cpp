// Perft: legal leaf counts, with the last ply counted without making moves.
#include "Perft.h"

#include <bit>

#include "MoveTables.h"

namespace tarnvik {

using tables::NearestOnRay;
using tables::TheTables;

namespace {

constexpr std::uint64_t AllSquares = ~std::uint64_t{0};

// Whether a piece of this kind slides along direction d.
bool SlidesAlong(TPieceKind kind, int d) {
    return tables::IsDiagonalDirection(d) ? tables::SlidesDiagonally(kind) : tables::SlidesOrthogonally(kind);
}

// Generation writes FirstMove entry Ply + 1 for every ply but the last.
bool DepthFits(const TCBoard& b, int depth) {
    return b.Ply < static_cast<std::uint32_t>(MaxPly) && depth < MaxPly - static_cast<int>(b.Ply);
}

// Counts the targets of the piece on sq that lie in `allowed`.
int CountPieceMoves(const TCBoard& b, int sq, std::uint64_t allowed) {
    const TPieceColour side = b.Side;
    const TPieceColour xside = b.XSide;
    const TPieceKind kind = b.Kind[sq];
    int count = 0;
    const int steps = TheTables.StepCount[side][kind][sq];
    const std::uint8_t* step = TheTables.Steps[side][kind][sq];
    for (int i = 0; i < steps; ++i) {
        const int to = step[i];
        if (b.Colour[to] != side && (allowed & SquareBit(to))) ++count;
    }
    const int* directions;
    if (tables::SlidesDiagonally(kind))
        directions = tables::BishopDirections;
    else if (tables::SlidesOrthogonally(kind))
        directions = tables::RookDirections;
    else
        return count;
    for (int k = 0; k < 4; ++k) {
        const int d = directions[k];
        const int length = TheTables.RayLength[sq][d];
        const std::uint8_t* ray = TheTables.Ray[sq][d];
        for (int i = 0; i < length; ++i) {
            const int to = ray[i];
            const TPieceColour target = b.Colour[to];
            if (target == side) break;
            if (allowed & SquareBit(to)) ++count;
            if (target == xside) break;
        }
    }
    return count;
}

}  // namespace

int CountLegalMovesByMaking(TCBoard& board) {
    if (board.Ply >= static_cast<std::uint32_t>(MaxPly - 1)) return 0;
    board.GenerateMoves(false);
    const std::uint32_t first = board.FirstMove[board.Ply];
    const std::uint32_t last = board.FirstMove[board.Ply + 1];
    int count = 0;
    for (std::uint32_t i = first; i < last; ++i) {
        if (board.DoMove(board.MoveList[i].Move)) {
            ++count;
            board.UndoMove();
        }
    }
    return count;
}

int CountLegalMoves(TCBoard& b) {
    // Near a capacity limit the generator may leave moves out; count those
    // positions the long way so that the answer stays exactly DoMove's.
    if (b.Ply >= static_cast<std::uint32_t>(MaxPly - 1) || b.UndoCount < 0 || b.UndoCount >= MaxUndo ||
        b.FirstMove[b.Ply] + 4096 >= static_cast<std::uint32_t>(MoveListFillLimit) || b.Side > Black)
        return CountLegalMovesByMaking(b);

    const TPieceColour side = b.Side;
    const TPieceColour xside = b.XSide;
    const int king = b.FindKing(side);
    if (king < 0) return 0;  // no king: every move leaves "its king" attacked

    // Checkers (step attackers, then sliders) and the own pieces pinned to the king.
    const std::uint64_t stepCheckers = b.StepAttackersOf(king, xside);
    int checkers = std::popcount(stepCheckers);
    // Targets that answer the check: with two checkers only king moves do.
    std::uint64_t checkMask = stepCheckers != 0 ? stepCheckers : AllSquares;
    const std::uint64_t occupied = b.Pieces[White] | b.Pieces[Black];
    std::uint64_t pinned = 0;
    std::uint64_t pinLine[8] = {};
    int pinnedSquare[8];
    int pins = 0;
    for (int d = 0; d < 8; ++d) {
        // The first and second pieces along the line from the king.
        const std::uint64_t ray = TheTables.RayMask[king][d];
        const std::uint64_t blockers = ray & occupied;
        if (blockers == 0) continue;
        const int first = NearestOnRay(d, blockers);
        if (b.Colour[first] != side) {
            if (b.Kind[first] <= PromotedRook && SlidesAlong(b.Kind[first], d)) {
                ++checkers;
                checkMask = ray & ~TheTables.RayMask[first][d];
            }
            continue;
        }
        const std::uint64_t behind = blockers & TheTables.RayMask[first][d];
        if (behind == 0) continue;
        const int second = NearestOnRay(d, behind);
        if (b.Colour[second] == xside && b.Kind[second] <= PromotedRook && SlidesAlong(b.Kind[second], d)) {
            pinned |= SquareBit(first);
            pinnedSquare[pins] = first;
            pinLine[pins++] = ray & ~TheTables.RayMask[second][d];
        }
    }

    int count = 0;

    // King moves: the target must not be attacked once the king has left its square.
    {
        b.Colour[king] = Empty;
        b.Kind[king] = Empty;
        b.Pieces[side] &= ~SquareBit(king);
        const int steps = TheTables.StepCount[side][King][king];
        const std::uint8_t* step = TheTables.Steps[side][King][king];
        for (int i = 0; i < steps; ++i) {
            const int to = step[i];
            if (b.Colour[to] != side && !b.IsAttacked(to, xside)) ++count;
        }
        b.Colour[king] = side;
        b.Kind[king] = King;
        b.Pieces[side] |= SquareBit(king);
    }
    if (checkers >= 2) return count;

    // Board moves of the other pieces, and the empty squares for the drops.
    std::uint64_t empty = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const TPieceColour colour = b.Colour[sq];
        if (colour == Empty) {
            empty |= SquareBit(sq);
            continue;
        }
        if (colour != side || sq == king) continue;
        const TPieceKind kind = b.Kind[sq];
        if (kind > PromotedRook) continue;
        std::uint64_t allowed = checkMask;
        if (pinned & SquareBit(sq)) {
            for (int p = 0; p < pins; ++p)
                if (pinnedSquare[p] == sq) allowed &= pinLine[p];
        }
        count += CountPieceMoves(b, sq, allowed);
    }

    // Drops: only onto squares that answer the check (none when the checker is adjacent).
    const std::uint8_t* hand = b.Reserve[side];
    const std::uint64_t dropSquares = empty & checkMask;
    const int pieceKinds = (hand[Knight] != 0) + (hand[Bishop] != 0) + (hand[Rook] != 0) + (hand[Queen] != 0);
    count += pieceKinds * std::popcount(dropSquares);
    if (hand[Pawn] != 0) count += std::popcount(dropSquares & PawnDropSquares(b, side));
    return count;
}

namespace {

// The leaf count with the last ply counted by countLastPly.
template <int (*countLastPly)(TCBoard&)>
std::uint64_t CountLeaves(TCBoard& board, int depth) {
    if (depth <= 0) return 1;
    if (!DepthFits(board, depth)) return 0;
    if (depth == 1) return static_cast<std::uint64_t>(countLastPly(board));
    board.GenerateMoves(false);
    const std::uint32_t first = board.FirstMove[board.Ply];
    const std::uint32_t last = board.FirstMove[board.Ply + 1];
    std::uint64_t nodes = 0;
    for (std::uint32_t i = first; i < last; ++i) {
        if (!board.DoMove(board.MoveList[i].Move)) continue;
        nodes += CountLeaves<countLastPly>(board, depth - 1);
        board.UndoMove();
    }
    return nodes;
}

}  // namespace

std::uint64_t Perft(TCBoard& board, int depth) { return CountLeaves<CountLegalMoves>(board, depth); }

std::uint64_t PerftByMaking(TCBoard& board, int depth) { return CountLeaves<CountLegalMovesByMaking>(board, depth); }

std::vector<TDivideEntry> Divide(TCBoard& board, int depth) {
    std::vector<TDivideEntry> result;
    if (depth < 1 || !DepthFits(board, depth)) return result;
    board.GenerateMoves(false);
    const std::uint32_t first = board.FirstMove[board.Ply];
    const std::uint32_t last = board.FirstMove[board.Ply + 1];
    for (std::uint32_t i = first; i < last; ++i) {
        const TMove m = board.MoveList[i].Move;
        if (!board.DoMove(m)) continue;
        result.push_back({m, Perft(board, depth - 1)});
        board.UndoMove();
    }
    return result;
}

}  // namespace tarnvik
