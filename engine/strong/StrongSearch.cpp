// The strong player's search.
#include "StrongSearch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GameEnd.h"
#include "Levels.h"
#include "StrongEval.h"
#include "StrongPosition.h"

namespace tarnvik::strong {

namespace {

// Late-move reductions by depth and move number.
struct TReductions {
    std::int8_t Value[64][MaxMoves];
    TReductions() {
        for (int d = 0; d < 64; ++d)
            for (int m = 0; m < MaxMoves; ++m)
                Value[d][m] = d == 0 || m == 0
                                  ? 0
                                  : static_cast<std::int8_t>(std::min(60.0, 0.7 + std::log(d) * std::log(m) / 2.1));
    }
    int operator()(int depth, int moveNumber) const {
        return Value[std::min(depth, 63)][std::min(moveNumber, MaxMoves - 1)];
    }
};
const TReductions Reduction;

}  // namespace

TStrongSearcher::TStrongSearcher(int hashMb) : Table(static_cast<std::size_t>(hashMb)) {
    Board = std::make_unique<TCBoard>();
    Plies = std::make_unique<TPly[]>(StrongMaxPly + 4);
    Clear();
}

void TStrongSearcher::Clear() {
    Table.Clear();
    Histories.Clear();
}

// --- Moves ------------------------------------------------------------------

bool TStrongSearcher::MakeMove(const TMove& m, int ply) {
    const std::uint64_t key = KeyAfterMove(*Board, Keys[ply], m);
    Table.Prefetch(key);
    const int pieceTo = PieceToOf(*Board, m);
    if (!Board->DoMove(m)) return false;
    Keys[ply + 1] = key;
    KeyHistory[Board->UndoCount] = key;
    Plies[ply].Move = m;
    Plies[ply].PieceTo = pieceTo;
    return true;
}

// The other side moves in the same position: Side swapped, nothing made. The
// rules engine's record of the position (check state) is saved and put back.
void TStrongSearcher::MakeNullMove(int ply) {
    TCBoard& b = *Board;
    std::swap(b.Side, b.XSide);
    b.Hash ^= b.ZobristSide;
    b.PositionState[b.UndoCount].Check = 0;  // the side that just moved was not in check
    Keys[ply + 1] = Keys[ply] ^ TheKeys.BlackToMove;
    Plies[ply].Move = TMove{NoSquare, NoSquare, 0};
    Plies[ply].PieceTo = -1;
}

void TStrongSearcher::UnmakeNullMove() {
    TCBoard& b = *Board;
    std::swap(b.Side, b.XSide);
    b.Hash ^= b.ZobristSide;
    b.PositionState[b.UndoCount].Check = 0;  // a null move is made only out of check
}

void TStrongSearcher::CopyPv(int ply, const TMove& move) {
    TPly& p = Plies[ply];
    const TPly& child = Plies[ply + 1];
    p.Pv[0] = move;
    const int n = std::min(child.PvLength, StrongMaxPly - 1);
    for (int i = 0; i < n; ++i) p.Pv[i + 1] = child.Pv[i];
    p.PvLength = n + 1;
}

// A draw by the game's rules, or a position that repeats one since the root:
// the game length, or the current position (board, side to move and hands)
// standing before within the quiet plies, once since the root or three times
// in all.
bool TStrongSearcher::IsDraw(int ply) const {
    const TCBoard& b = *Board;
    if (b.UndoCount >= MaxGamePlies) return true;
    const int end = b.UndoCount;
    const int first = std::max(end - static_cast<int>(b.QuietPlies), RepetitionFloor);
    const std::uint64_t key = Keys[ply];
    int count = 0;
    for (int i = end - 2; i >= first; i -= 2) {
        if (KeyHistory[i] != key) continue;
        if (i >= RootUndoCount || ++count >= 3) return true;
    }
    return false;
}

// The keys of the positions of the game within its quiet plies, by the number
// of moves made, worked out by taking the moves back on the search's board;
// the board is then the position again.
void TStrongSearcher::RecordGameKeys(const TCBoard& position) {
    TCBoard& b = *Board;
    const int first = std::max(0, b.UndoCount - static_cast<int>(b.QuietPlies));
    for (;;) {
        KeyHistory[b.UndoCount] = PositionKey(b);
        if (b.UndoCount <= first) break;
        b.UndoMove();
    }
    b = position;
}

bool TStrongSearcher::AnyLegalMove() {
    TMoveEntry list[MaxMoves];
    const int n = Board->GenerateMovesInto(list, MaxMoves, false);
    for (int i = 0; i < n; ++i) {
        if (Board->DoMove(list[i].Move)) {
            Board->UndoMove();
            return true;
        }
    }
    return false;
}

int TStrongSearcher::StaticEval(int ply) {
    const std::uint64_t key = Keys[ply];
    TEvalCacheEntry& e = EvalCache[key & (EvalCacheSize - 1)];
    if (e.Key == key) return e.Eval;
    const int eval = Evaluate(*Board);
    e.Key = key;
    e.Eval = eval;
    return eval;
}

// --- Search -----------------------------------------------------------------

template <bool Pv>
int TStrongSearcher::Search(int alpha, int beta, int depth, int ply, bool cutNode) {
    if (depth <= 0) return Quiescence<Pv>(alpha, beta, ply, 0);
    if (Stopped()) return 0;
    TCBoard& b = *Board;
    TPly& p = EnterNode<Pv>(ply);
    const bool inCheck = b.SideInCheck();
    p.InCheck = inCheck;

    const bool root = ply == 0;
    if (!root) {
        // Draws by the rules, and the end of the room for lines.
        if (IsDraw(ply)) return 0;
        if (b.QuietPlies >= QuietPlyLimit && (!inCheck || AnyLegalMove())) return 0;
        if (ply >= MaxSearchPly || b.UndoCount >= MaxUndo - 2) return inCheck ? 0 : StaticEval(ply);

        // Mate-distance pruning: no line from here beats a mate already found nearer the root.
        alpha = std::max(alpha, -Mate + ply);
        beta = std::min(beta, Mate - ply - 1);
        if (alpha >= beta) return alpha;
    }

    // Transposition table.
    const TTableHit hit = Table.Probe(Keys[ply]);
    TMove tableMove = hit.Move;
    // At the root the last iteration's best move comes first.
    if (root && RootBest.From != NoSquare) tableMove = RootBest;
    const int tableScore = hit.Found() ? ScoreFromTable(hit.Score, ply) : 0;
    if (!Pv && hit.Found() && hit.Depth >= depth && BoundSettles(hit.Bound, tableScore, alpha, beta)) return tableScore;

    // Static evaluation, improved by the table's bound where it applies.
    int eval;
    if (inCheck) {
        p.StaticEval = eval = NoEval;
    } else {
        p.StaticEval = NodeEval(hit, ply);
        eval = BoundedEval(hit.Bound, tableScore, p.StaticEval);
    }
    const bool improving =
        !inCheck && ply >= 2 && Plies[ply - 2].StaticEval != NoEval && p.StaticEval > Plies[ply - 2].StaticEval;
    Plies[ply + 1].Killers[0] = Plies[ply + 1].Killers[1] = TMove{NoSquare, NoSquare, 0};

    if (!Pv && !inCheck) {
        // Reverse futility: far enough above beta that a quiet move will not fall below it.
        if (depth < 8 && eval - 95 * (depth - (improving ? 1 : 0)) >= beta && eval < MateBound) return eval;

        // Null move with verification where zugzwang is possible: a side
        // without pieces in hand and with at most one piece besides pawns
        // and its king.
        const int side = b.Side;
        const bool handEmpty = (b.Reserve[side][0] | b.Reserve[side][1] | b.Reserve[side][2] | b.Reserve[side][3] |
                                b.Reserve[side][4]) == 0;
        const std::uint64_t pieces = b.Pieces[side] & ~b.KindSquares[side][Pawn] & ~b.KindSquares[side][King];
        const bool zugzwangRisk = handEmpty && (pieces & (pieces - 1)) == 0;
        if (p.NullAllowed && depth >= 3 && eval >= beta && p.StaticEval >= beta - 25 * depth + 150 &&
            (!handEmpty || pieces != 0) && beta > -MateBound) {
            const int reduction = 3 + depth / 4 + std::min(2, (eval - beta) / 200);
            MakeNullMove(ply);
            const int savedFloor = RepetitionFloor;
            RepetitionFloor = b.UndoCount;
            Plies[ply + 1].NullAllowed = false;
            int score = -Search<false>(-beta, -beta + 1, depth - reduction, ply + 1, !cutNode);
            Plies[ply + 1].NullAllowed = true;
            RepetitionFloor = savedFloor;
            UnmakeNullMove();
            if (Stop) return 0;
            if (score >= beta) {
                if (score >= MateBound) score = beta;
                if (!zugzwangRisk) return score;
                // Verification: the same reduced search without the null move.
                p.NullAllowed = false;
                const int verified = Search<false>(beta - 1, beta, depth - reduction, ply, false);
                p.NullAllowed = true;
                if (Stop) return 0;
                if (verified >= beta) return score;
            }
        }
    }

    // Without a move from the table, a shallower search costs less.
    if (!root && tableMove.From == NoSquare && depth >= 4 && (Pv || cutNode)) --depth;

    const int count = b.GenerateMovesInto(p.Moves, MaxMoves, false);
    const TOrderContext context = OrderContext(ply);
    TMovePicker picker(Histories, b, context, p.Moves, count, tableMove, false);

    const int originalAlpha = alpha;
    int bestScore = -InfiniteScore;
    TMove bestMove{NoSquare, NoSquare, 0};
    int moveCount = 0;
    TMove quiets[64];
    int quietCount = 0;
    while (const TMoveEntry* next = picker.Next()) {
        const TMove move = next->Move;
        const bool quiet = IsQuiet(b, move);
        const bool givesCheck = GivesCheck(b, move);
        const int history = quiet ? Histories.Quiet(b, move) : 0;

        // Pruning of moves once a line that escapes a mate is known.
        if (!root && bestScore > -MateBound) {
            const int lmrDepth = std::max(0, depth - 1 - Reduction(depth, moveCount + 1));
            if (quiet && !givesCheck) {
                // Late-move pruning.
                const int lateLimit = (4 + 2 * depth * depth) / (improving ? 1 : 2);
                if (moveCount >= lateLimit && depth < 9) continue;
                // Futility: the static score with a margin stays below alpha.
                if (!inCheck && lmrDepth < 8 && p.StaticEval + 110 + 110 * lmrDepth <= alpha && history < 4000)
                    continue;
                // Drops and moves onto squares where they are lost.
                if (lmrDepth < 8 && StaticExchange(b, move) < -30 * lmrDepth * lmrDepth) continue;
            } else if (!quiet && depth < 7 && StaticExchange(b, move) < -130 * depth) {
                continue;
            }
        }

        // Check extension, for checks that do not lose material.
        int extension = 0;
        if (givesCheck && ply < 2 * RootDepth && StaticExchange(b, move) >= 0) extension = 1;

        if (!MakeMove(move, ply)) continue;
        ++moveCount;
        if (quiet && quietCount < 64) quiets[quietCount++] = move;
        Plies[ply + 1].NullAllowed = true;
        const int newDepth = depth - 1 + extension;

        int score;
        // Late-move reductions.
        if (depth >= 3 && moveCount > 1 + (Pv ? 1 : 0) && (quiet || next->Score < 0)) {
            int r = Reduction(depth, moveCount);
            if (Pv) --r;
            if (cutNode) r += 1;
            if (!improving) ++r;
            if (next->Score >= OrderKiller) --r;
            if (givesCheck) --r;
            if (quiet) r -= std::clamp(next->Score / 6000, -2, 2);
            const int reduced = std::clamp(newDepth - r, 1, newDepth);
            score = -Search<false>(-alpha - 1, -alpha, reduced, ply + 1, true);
            if (score > alpha && reduced < newDepth)
                score = -Search<false>(-alpha - 1, -alpha, newDepth, ply + 1, !cutNode);
        } else if (!Pv || moveCount > 1) {
            score = -Search<false>(-alpha - 1, -alpha, newDepth, ply + 1, !cutNode);
        } else {
            score = alpha + 1;  // the first move of a principal-variation node: full window
        }
        if (Pv && (moveCount == 1 || (score > alpha && score < beta)))
            score = -Search<true>(-beta, -alpha, newDepth, ply + 1, false);
        UnmakeMove();
        if (Stop) return 0;

        const bool cutOff = TakeScore<Pv>(ply, move, score, alpha, beta, bestScore, bestMove);
        if (root && SameMove(bestMove, move)) RootBest = move;
        if (cutOff) break;
    }

    // Mated, or no move: a draw by stalemate.
    if (moveCount == 0) return inCheck ? -Mate + ply : 0;

    if (bestScore >= beta) {
        if (IsQuiet(b, bestMove))
            Histories.RewardQuietCutoff(b, context, bestMove, depth, quiets, quietCount);
        else if (IsCapture(b, bestMove))
            Histories.RewardCaptureCutoff(b, bestMove, depth);
    }
    StoreResult(ply, depth, bestScore, originalAlpha, beta, Pv, p.StaticEval, bestMove);
    return bestScore;
}

// Captures that may win material until the position is quiet; at its first
// ply also the quiet moves and drops that give check without losing the piece.
// In check every move is searched.
template <bool Pv>
int TStrongSearcher::Quiescence(int alpha, int beta, int ply, int qply) {
    if (Stopped()) return 0;
    TCBoard& b = *Board;
    TPly& p = EnterNode<Pv>(ply);
    const bool inCheck = b.SideInCheck();
    if (ply >= MaxSearchPly || b.UndoCount >= MaxUndo - 2) return inCheck ? 0 : StaticEval(ply);

    const TTableHit hit = Table.Probe(Keys[ply]);
    const int tableScore = hit.Found() ? ScoreFromTable(hit.Score, ply) : 0;
    if (!Pv && hit.Found() && BoundSettles(hit.Bound, tableScore, alpha, beta)) return tableScore;

    // Standing pat on the static score, improved by the table's bound.
    int bestScore = -InfiniteScore;
    int standPat = NoEval;
    if (!inCheck) {
        standPat = NodeEval(hit, ply);
        bestScore = BoundedEval(hit.Bound, tableScore, standPat);
        if (bestScore >= beta) return bestScore;
        alpha = std::max(alpha, bestScore);
    }
    p.StaticEval = standPat;

    const bool checks = !inCheck && qply == 0;
    const int count = b.GenerateMovesInto(p.Moves, MaxMoves, !inCheck && !checks);
    TMovePicker picker(Histories, b, OrderContext(ply), p.Moves, count, hit.Move, !inCheck);

    const int originalAlpha = alpha;
    TMove bestMove{NoSquare, NoSquare, 0};
    int moveCount = 0;
    while (const TMoveEntry* next = picker.Next()) {
        const TMove move = next->Move;
        if (!inCheck) {
            const bool capture = IsCapture(b, move);
            if (!capture && !IsPromotion(move)) {
                // Checks at the first ply only, and only safe ones.
                if (!checks || !GivesCheck(b, move) || StaticExchange(b, move) < 0) continue;
            } else {
                // Captures that cannot lift the score to alpha, and losing ones.
                const int gain = capture ? ExchangeValue[b.Kind[move.To]] : 0;
                if (standPat + gain + 200 <= alpha && !IsPromotion(move)) continue;
                if (StaticExchange(b, move) < 0) continue;
            }
        }
        if (!MakeMove(move, ply)) continue;
        ++moveCount;
        const int score = -Quiescence<Pv>(-beta, -alpha, ply + 1, qply + 1);
        UnmakeMove();
        if (Stop) return 0;
        if (TakeScore<Pv>(ply, move, score, alpha, beta, bestScore, bestMove)) break;
    }
    if (inCheck && moveCount == 0) return -Mate + ply;

    StoreResult(ply, 0, bestScore, originalAlpha, beta, Pv, standPat, bestMove);
    return bestScore;
}

// --- Iterative deepening ----------------------------------------------------

// Deeper and deeper searches, each in a window around the last score that
// widens when the score falls outside it.
void TStrongSearcher::IterativeDeepening(int maxDepth) {
    int previous = 0;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        RootDepth = depth;
        SelectiveDepth = 0;
        int delta = 30;
        int alpha = -InfiniteScore, beta = InfiniteScore;
        if (depth >= 4 && std::abs(previous) < MateBound) {
            alpha = std::max(previous - delta, -InfiniteScore);
            beta = std::min(previous + delta, InfiniteScore);
        }
        int score;
        for (;;) {
            score = Search<true>(alpha, beta, depth, 0, false);
            if (Stop) break;
            if (score <= alpha) {
                beta = (alpha + beta) / 2;
                alpha = std::max(score - delta, -InfiniteScore);
            } else if (score >= beta) {
                beta = std::min(score + delta, InfiniteScore);
            } else {
                break;
            }
            delta += delta / 2 + 5;
            if (delta > 1200) alpha = -InfiniteScore, beta = InfiniteScore;
        }
        if (Stop) break;
        previous = score;
        ReportIteration(depth, score);
        // A mate found for either side does not get nearer by searching deeper.
        if (std::abs(score) >= MateBound && depth >= 2 * (Mate - std::abs(score)) + 2) break;
        if (Time.PastSoft()) break;
    }
}

// The progress after a finished iteration, handed to the caller.
void TStrongSearcher::ReportIteration(int depth, int score) {
    Progress.Depth = depth;
    Progress.SelectiveDepth = SelectiveDepth;
    Progress.Score = ClassicScore(score);
    Progress.PvLength = Plies[0].PvLength;
    std::copy(Plies[0].Pv, Plies[0].Pv + Plies[0].PvLength, Progress.Pv);
    Progress.Nodes = Nodes;
    Progress.TimeMs = Time.ElapsedMs();
    Progress.HashPermille = Table.Usage();
    if (OnIteration) OnIteration(Progress);
}

TStrongResult TStrongSearcher::Think(const TCBoard& position, const TStrongLimits& limits,
                                     const TStrongOptions& options) {
    TStrongResult result;
    *Board = position;
    TCBoard& b = *Board;
    if (b.UndoCount < 0 || b.UndoCount > MaxUndo) return result;
    RecordGameKeys(position);
    b.StopSignal = nullptr;
    b.IterationHook = nullptr;
    b.ClockHook = nullptr;
    b.NodeLimit = 0;
    // The classic evaluation's running sums are not needed here.
    b.PositionState[b.UndoCount].EvalSumsKnown = 0;
    b.PositionState[b.UndoCount].Check = -1;

    Time.Start(limits, options.Clock);
    NodeLimit = limits.Nodes > 0 ? static_cast<std::uint64_t>(limits.Nodes) : 0;
    StopFlag = options.Stop;
    Stop = false;
    Nodes = 0;
    RootUndoCount = b.UndoCount;
    RepetitionFloor = 0;
    RootBest = TMove{NoSquare, NoSquare, 0};
    OnIteration = options.OnIteration;
    Progress = TStrongProgress{};
    Keys[0] = PositionKey(b);
    Plies[0].PieceTo = -1;
    Plies[0].NullAllowed = false;
    Plies[0].StaticEval = NoEval;
    Plies[1].StaticEval = NoEval;
    Table.NewSearch();

    // The first legal move is the answer until a search finds a better one.
    TMove first{NoSquare, NoSquare, 0};
    {
        const int n = b.GenerateMovesInto(Plies[0].Moves, MaxMoves, false);
        for (int i = 0; i < n && first.From == NoSquare; ++i) {
            if (b.DoMove(Plies[0].Moves[i].Move)) {
                b.UndoMove();
                first = Plies[0].Moves[i].Move;
            }
        }
    }
    if (first.From == NoSquare) {
        result.Final.Score = b.SideInCheck() ? -InfinityScore : 0;
        return result;
    }

    const int maxDepth = std::clamp(limits.Depth > 0 ? limits.Depth : StrongMaxDepth, 1, StrongMaxDepth);
    if (options.Level >= 1 && options.Level <= BeginnerLevelCount) {
        result.Move = ThinkAsBeginner(options.Level, maxDepth, first, options.Seed);
        result.Final = Progress;
        if (OnIteration) OnIteration(Progress);
        return result;
    }

    IterativeDeepening(maxDepth);
    result.Move = RootBest.From != NoSquare ? RootBest : first;
    // The answer must be legal in the caller's position.
    if (!b.DoMove(result.Move))
        result.Move = first;
    else
        b.UndoMove();
    result.Final = Progress;
    if (result.Final.PvLength == 0 || !SameMove(result.Final.Pv[0], result.Move)) {
        result.Final.PvLength = 1;
        result.Final.Pv[0] = result.Move;
    }
    result.Final.Nodes = Nodes;
    result.Final.TimeMs = Time.ElapsedMs();
    return result;
}

// A beginner's move: every root move scored at the level's depth, and one
// near the best drawn at random; the progress tells the move and its score.
TMove TStrongSearcher::ThinkAsBeginner(int level, int maxDepth, const TMove& first, std::uint32_t seed) {
    const TBeginner& beginner = BeginnerOf(level);
    const int depth = std::min(beginner.Depth, maxDepth);
    ScoreRootMovesForLevel(depth);
    const int chosen = ChooseBeginnerMove(beginner, LevelMoves, LevelMoveCount, seed);
    const TMove move = chosen >= 0 ? LevelMoves[chosen].Move : first;
    if (chosen >= 0) Progress.Score = ClassicScore(LevelMoves[chosen].Score);
    Progress.Depth = depth;
    Progress.PvLength = 1;
    Progress.Pv[0] = move;
    Progress.Nodes = Nodes;
    Progress.TimeMs = Time.ElapsedMs();
    return move;
}

// Every legal root move searched with the full window at the level's depth,
// for a beginner's choice among them.
void TStrongSearcher::ScoreRootMovesForLevel(int depth) {
    TCBoard& b = *Board;
    const int n = b.GenerateMovesInto(LevelMoves, MaxMoves, false);
    LevelMoveCount = 0;
    RootDepth = depth;
    for (int i = 0; i < n; ++i) {
        const TMove move = LevelMoves[i].Move;
        if (!MakeMove(move, 0)) continue;
        Plies[1].NullAllowed = true;
        const int score = -Search<true>(-InfiniteScore, InfiniteScore, depth - 1, 1, false);
        UnmakeMove();
        if (Stop && LevelMoveCount > 0) break;
        LevelMoves[LevelMoveCount].Move = move;
        LevelMoves[LevelMoveCount].Score = score;
        ++LevelMoveCount;
    }
}

}  // namespace tarnvik::strong
