// The strong player's search: iterative deepening with aspiration windows
// over a principal-variation alpha-beta search with a transposition table,
// null move, late-move reductions and pruning, and a quiescence search of
// captures (and checks at its first ply); the beginner levels on top of it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>

#include "GameEnd.h"
#include "StrongEval.h"
#include "StrongPlayer.h"
#include "StrongPosition.h"
#include "TranspositionTable.h"

namespace tarnvik {

using namespace strong;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int Mate = 32000;
// Scores beyond this are mates (in at most 1000 plies).
constexpr int MateBound = Mate - 1000;
constexpr int InfiniteScore = Mate + 1;
constexpr int NoEval = -Mate - 2;

// Room for the moves of one position: board moves and drops of five kinds
// onto every empty square fit with a margin.
constexpr int MaxMoves = 640;

// History counters stay within +-HistoryLimit.
constexpr int HistoryLimit = 16384;
// Index of a move in the history table: board moves by squares, drops by
// kind and square.
constexpr int HistorySize = 64 * 64 + 5 * 64;
// Index of a piece arriving on a square, for the continuation tables:
// (colour * 10 + kind) * 64 + square.
constexpr int PieceToSize = 2 * 10 * 64;

// Ordering classes, above every history value.
constexpr int OrderTableMove = 1 << 30;
constexpr int OrderGoodCapture = 1 << 28;
constexpr int OrderKiller = 1 << 27;
constexpr int OrderBadCapture = -(1 << 28);

// Lines this deep or this many moves into a game get a static score.
constexpr int MaxSearchPly = StrongMaxPly - 2;

// Margin kept between the end of a move time and the answer.
constexpr std::int64_t MoveOverheadMs = 15;

// The clock is read every this many nodes.
constexpr std::uint64_t CheckInterval = 1024;

// A beginner level: plies searched, how far below the best score a move may
// be and still be chosen, and how strongly the choice favours the better ones.
struct TBeginner {
    int Depth;
    int Margin;
    int Temperature;
};
constexpr TBeginner Beginners[BeginnerLevelCount] = {
    {1, 260, 110},
    {2, 180, 75},
    {3, 110, 45},
    {4, 60, 25},
};

inline int HistoryIndex(const TMove& m) { return m.From == m.To ? 4096 + m.Piece * 64 + m.To : m.From * 64 + m.To; }

inline bool IsQuiet(const TCBoard& b, const TMove& m) { return !IsCapture(b, m) && !IsPromotion(m); }

// Mate scores count from the root in the search and from the node in the table.
inline int ScoreToTable(int score, int ply) {
    return score >= MateBound ? score + ply : score <= -MateBound ? score - ply : score;
}
inline int ScoreFromTable(int score, int ply) {
    return score >= MateBound ? score - ply : score <= -MateBound ? score + ply : score;
}

// The classic player's units: a pawn is 50, mates 10000 - plies.
int ClassicScore(int score) {
    if (score >= MateBound) return InfinityScore - std::min(Mate - score, 999);
    if (score <= -MateBound) return -InfinityScore + std::min(Mate + score, 999);
    return std::clamp(score / 2, -MateThreshold + 1, MateThreshold - 1);
}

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
};
const TReductions TheReductions;

inline void UpdateHistory(std::int16_t& entry, int bonus) {
    bonus = std::clamp(bonus, -HistoryLimit, HistoryLimit);
    entry = static_cast<std::int16_t>(entry + bonus - entry * std::abs(bonus) / HistoryLimit);
}

}  // namespace

// One search's state; the player keeps it between searches for the table and
// the ordering statistics.
class TStrongSearcher {
public:
    TStrongSearcher(int hashMb) : Table(static_cast<std::size_t>(hashMb)) {
        Board = std::make_unique<TCBoard>();
        Plies = std::make_unique<TPly[]>(StrongMaxPly + 4);
        Continuation = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(PieceToSize) * PieceToSize);
        Clear();
    }

    void Clear() {
        Table.Clear();
        std::memset(History, 0, sizeof History);
        std::memset(CaptureHistory, 0, sizeof CaptureHistory);
        std::memset(CounterMoves, 0xff, sizeof CounterMoves);
        std::memset(Continuation.get(), 0, sizeof(std::int16_t) * PieceToSize * PieceToSize);
    }

    TStrongResult Think(const TCBoard& position, const TStrongLimits& limits, const TStrongOptions& options);

    TTranspositionTable Table;

private:
    struct TPly {
        TMoveEntry Moves[MaxMoves];
        TMove Move;   // the move made from this ply
        int PieceTo;  // its arriving piece and square, -1 for a null move or none
        int StaticEval;
        TMove Killers[2];
        bool InCheck;
        bool NullAllowed;
        int PvLength;
        TMove Pv[StrongMaxPly];
    };

    template <bool Pv>
    int Search(int alpha, int beta, int depth, int ply, bool cutNode);
    template <bool Pv>
    int Quiescence(int alpha, int beta, int ply, int qply);
    void IterativeDeepening(int maxDepth);
    void ScoreRootMovesForLevel(int depth);

    bool MakeMove(const TMove& m, int ply);
    void UnmakeMove() { Board->UndoMove(); }
    void MakeNullMove(int ply);
    void UnmakeNullMove(int ply);

    bool IsDraw(int ply) const;
    void RecordGameKeys(const TCBoard& position);
    bool AnyLegalMove();
    int StaticEval(int ply);
    void ScoreMoves(int ply, int count, const TMove& tableMove, bool quiescence);
    const TMoveEntry* PickNext(TPly& p, int& index, int count);
    void UpdateQuietStats(int ply, const TMove& best, int depth, const TMove* quiets, int quietCount);
    int PieceToOf(const TMove& m) const { return (Board->Side * 10 + ArrivingKind(*Board, m)) * 64 + m.To; }
    std::int16_t* ContinuationRow(int pieceTo) const {
        return pieceTo < 0 ? nullptr : &Continuation[static_cast<std::size_t>(pieceTo) * PieceToSize];
    }
    void CopyPv(int ply, const TMove& move) {
        TPly& p = Plies[ply];
        const TPly& child = Plies[ply + 1];
        p.Pv[0] = move;
        const int n = std::min(child.PvLength, StrongMaxPly - 1);
        for (int i = 0; i < n; ++i) p.Pv[i + 1] = child.Pv[i];
        p.PvLength = n + 1;
    }

    // Counts a node and reads the limits every CheckInterval nodes.
    bool Stopped() {
        if (Stop) return true;
        if ((++Nodes & (CheckInterval - 1)) == 0) CheckLimits();
        return Stop;
    }
    void CheckLimits() {
        if (StopFlag && StopFlag->load(std::memory_order_relaxed)) Stop = true;
        if (NodeLimit > 0 && Nodes >= NodeLimit) Stop = true;
        if (HardMs >= 0 && ElapsedMs() >= HardMs) Stop = true;
    }
    std::int64_t ElapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - StartTime).count();
    }

    std::unique_ptr<TCBoard> Board;
    std::unique_ptr<TPly[]> Plies;
    std::uint64_t Keys[StrongMaxPly + 4];
    // The key of the position after each number of moves of the game and the search.
    std::uint64_t KeyHistory[MaxUndo + 1];
    std::int16_t History[2][HistorySize];
    std::int16_t CaptureHistory[PieceToSize][10];
    TMove CounterMoves[PieceToSize];
    std::unique_ptr<std::int16_t[]> Continuation;
    struct TEvalCacheEntry {
        std::uint64_t Key;
        int Eval;
    };
    static constexpr int EvalCacheSize = 1 << 16;
    TEvalCacheEntry EvalCache[EvalCacheSize] = {};

    // Limits and progress of the running search.
    TClock::time_point StartTime;
    std::int64_t SoftMs = -1, HardMs = -1;
    std::uint64_t NodeLimit = 0;
    const std::atomic<bool>* StopFlag = nullptr;
    bool Stop = false;
    std::uint64_t Nodes = 0;
    int RootUndoCount = 0;
    int RepetitionFloor = 0;
    int RootDepth = 0;
    int SelectiveDepth = 0;
    TMove RootBest{NoSquare, NoSquare, 0};
    TStrongProgress Progress;
    std::function<void(const TStrongProgress&)> OnIteration;
    // Root moves of a beginner level with their scores.
    int LevelMoveCount = 0;
    TMoveEntry LevelMoves[MaxMoves];
};

// --- Moves ------------------------------------------------------------------

bool TStrongSearcher::MakeMove(const TMove& m, int ply) {
    const std::uint64_t key = KeyAfterMove(*Board, Keys[ply], m);
    Table.Prefetch(key);
    const int pieceTo = PieceToOf(m);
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

void TStrongSearcher::UnmakeNullMove(int) {
    TCBoard& b = *Board;
    std::swap(b.Side, b.XSide);
    b.Hash ^= b.ZobristSide;
    b.PositionState[b.UndoCount].Check = 0;  // a null move is made only out of check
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

// Ordering scores: the table's move, captures and promotions that do not lose
// material by the exchange evaluation (by what they take), killers and the
// counter-move, the other quiet moves and drops by their histories, and last
// the captures that lose material.
void TStrongSearcher::ScoreMoves(int ply, int count, const TMove& tableMove, bool quiescence) {
    TPly& p = Plies[ply];
    const TCBoard& b = *Board;
    const int side = b.Side;
    const std::int16_t* cont1 = ply >= 1 ? ContinuationRow(Plies[ply - 1].PieceTo) : nullptr;
    const std::int16_t* cont2 = ply >= 2 ? ContinuationRow(Plies[ply - 2].PieceTo) : nullptr;
    const TMove counter =
        ply >= 1 && Plies[ply - 1].PieceTo >= 0 ? CounterMoves[Plies[ply - 1].PieceTo] : TMove{NoSquare, NoSquare, 0};
    for (int i = 0; i < count; ++i) {
        TMoveEntry& e = p.Moves[i];
        const TMove& m = e.Move;
        if (SameMove(m, tableMove)) {
            e.Score = OrderTableMove;
            continue;
        }
        if (!IsQuiet(b, m)) {
            const int victim = IsCapture(b, m) ? b.Kind[m.To] : -1;
            const int value = victim >= 0 ? ExchangeValue[victim] : 0;
            const int history = victim >= 0 ? CaptureHistory[PieceToOf(m)][victim] : 0;
            const bool good = quiescence || StaticExchange(b, m) >= 0;
            e.Score = (good ? OrderGoodCapture : OrderBadCapture) + value * 8 + history / 16;
            continue;
        }
        if (!quiescence) {
            if (SameMove(m, p.Killers[0])) {
                e.Score = OrderKiller + 2;
                continue;
            }
            if (SameMove(m, p.Killers[1])) {
                e.Score = OrderKiller + 1;
                continue;
            }
            if (SameMove(m, counter)) {
                e.Score = OrderKiller;
                continue;
            }
        }
        const int pieceTo = PieceToOf(m);
        int score = History[side][HistoryIndex(m)];
        if (cont1) score += cont1[pieceTo];
        if (cont2) score += cont2[pieceTo];
        e.Score = score;
    }
}

// The best-scored move not yet tried, swapped to `index`; null at the end.
const TMoveEntry* TStrongSearcher::PickNext(TPly& p, int& index, int count) {
    if (index >= count) return nullptr;
    int best = index;
    for (int j = index + 1; j < count; ++j)
        if (p.Moves[j].Score > p.Moves[best].Score) best = j;
    if (best != index) std::swap(p.Moves[index], p.Moves[best]);
    return &p.Moves[index++];
}

// Rewards the quiet move that caused a cut-off and punishes the quiet moves
// tried before it; keeps it as a killer and as the counter to the last move.
void TStrongSearcher::UpdateQuietStats(int ply, const TMove& best, int depth, const TMove* quiets, int quietCount) {
    TPly& p = Plies[ply];
    const int side = Board->Side;
    const int bonus = std::min(16 * depth * depth + 32 * depth, 2400);
    std::int16_t* cont1 = ply >= 1 ? ContinuationRow(Plies[ply - 1].PieceTo) : nullptr;
    std::int16_t* cont2 = ply >= 2 ? ContinuationRow(Plies[ply - 2].PieceTo) : nullptr;
    auto reward = [&](const TMove& m, int amount) {
        UpdateHistory(History[side][HistoryIndex(m)], amount);
        const int pieceTo = PieceToOf(m);
        if (cont1) UpdateHistory(cont1[pieceTo], amount);
        if (cont2) UpdateHistory(cont2[pieceTo], amount);
    };
    reward(best, bonus);
    for (int i = 0; i < quietCount; ++i)
        if (!SameMove(quiets[i], best)) reward(quiets[i], -bonus);
    if (!SameMove(p.Killers[0], best)) {
        p.Killers[1] = p.Killers[0];
        p.Killers[0] = best;
    }
    if (ply >= 1 && Plies[ply - 1].PieceTo >= 0) CounterMoves[Plies[ply - 1].PieceTo] = best;
}

// --- Search -----------------------------------------------------------------

template <bool Pv>
int TStrongSearcher::Search(int alpha, int beta, int depth, int ply, bool cutNode) {
    if (depth <= 0) return Quiescence<Pv>(alpha, beta, ply, 0);
    if (Stopped()) return 0;
    TCBoard& b = *Board;
    TPly& p = Plies[ply];
    if (Pv) p.PvLength = 0;
    SelectiveDepth = std::max(SelectiveDepth, ply);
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
    const std::uint64_t key = Keys[ply];
    const TTableEntry* entry = Table.Probe(key);
    TMove tableMove = entry ? UnpackMove(entry->Move) : TMove{NoSquare, NoSquare, 0};
    // At the root the last iteration's best move comes first.
    if (root && RootBest.From != NoSquare) tableMove = RootBest;
    const int tableScore = entry ? ScoreFromTable(entry->Score, ply) : 0;
    if (!Pv && entry && entry->Depth >= depth) {
        const int bound = entry->AgeBound & 3;
        if ((bound == BoundLower && tableScore >= beta) || (bound == BoundUpper && tableScore <= alpha) ||
            bound == BoundExact)
            return tableScore;
    }

    // Static evaluation, improved by the table's bound where it applies.
    int eval;
    if (inCheck) {
        p.StaticEval = eval = NoEval;
    } else {
        p.StaticEval = entry && entry->Eval != NoEval ? entry->Eval : StaticEval(ply);
        eval = p.StaticEval;
        if (entry) {
            const int bound = entry->AgeBound & 3;
            if ((bound == BoundLower && tableScore > eval) || (bound == BoundUpper && tableScore < eval))
                eval = tableScore;
        }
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
            UnmakeNullMove(ply);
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
    ScoreMoves(ply, count, tableMove, false);

    const int originalAlpha = alpha;
    int bestScore = -InfiniteScore;
    TMove bestMove{NoSquare, NoSquare, 0};
    int moveCount = 0;
    TMove quiets[64];
    int quietCount = 0;
    int index = 0;
    while (const TMoveEntry* next = PickNext(p, index, count)) {
        const TMove move = next->Move;
        const bool quiet = IsQuiet(b, move);
        const bool givesCheck = GivesCheck(b, move);
        const int history = quiet ? History[b.Side][HistoryIndex(move)] : 0;

        // Pruning of moves once a line that escapes a mate is known.
        if (!root && bestScore > -MateBound) {
            const int lmrDepth = std::max(
                0, depth - 1 - TheReductions.Value[std::min(depth, 63)][std::min(moveCount + 1, MaxMoves - 1)]);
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
            int r = TheReductions.Value[std::min(depth, 63)][std::min(moveCount, MaxMoves - 1)];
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

        if (score > bestScore) {
            bestScore = score;
            if (score > alpha) {
                bestMove = move;
                if (Pv) CopyPv(ply, move);
                if (root) RootBest = move;
                if (score >= beta) break;
                alpha = score;
            }
        }
    }

    // Mated, or no move: a draw by stalemate.
    if (moveCount == 0) return inCheck ? -Mate + ply : 0;

    if (bestScore >= beta) {
        if (IsQuiet(b, bestMove)) {
            UpdateQuietStats(ply, bestMove, depth, quiets, quietCount);
        } else if (IsCapture(b, bestMove)) {
            UpdateHistory(CaptureHistory[PieceToOf(bestMove)][b.Kind[bestMove.To]], std::min(16 * depth * depth, 2400));
        }
    }
    const TBound bound = bestScore >= beta ? BoundLower : (Pv && bestScore > originalAlpha ? BoundExact : BoundUpper);
    Table.Store(key, ScoreToTable(bestScore, ply), p.StaticEval, depth, bound,
                bestMove.From == NoSquare ? 0 : PackMove(bestMove));
    return bestScore;
}

// Captures that may win material until the position is quiet; at its first
// ply also the quiet moves and drops that give check without losing the piece.
// In check every move is searched.
template <bool Pv>
int TStrongSearcher::Quiescence(int alpha, int beta, int ply, int qply) {
    if (Stopped()) return 0;
    TCBoard& b = *Board;
    TPly& p = Plies[ply];
    if (Pv) p.PvLength = 0;
    SelectiveDepth = std::max(SelectiveDepth, ply);
    const bool inCheck = b.SideInCheck();
    if (ply >= MaxSearchPly || b.UndoCount >= MaxUndo - 2) return inCheck ? 0 : StaticEval(ply);

    const std::uint64_t key = Keys[ply];
    const TTableEntry* entry = Table.Probe(key);
    const int tableScore = entry ? ScoreFromTable(entry->Score, ply) : 0;
    if (!Pv && entry) {
        const int bound = entry->AgeBound & 3;
        if ((bound == BoundLower && tableScore >= beta) || (bound == BoundUpper && tableScore <= alpha) ||
            bound == BoundExact)
            return tableScore;
    }

    int bestScore = -InfiniteScore;
    int standPat = NoEval;
    if (!inCheck) {
        standPat = entry && entry->Eval != NoEval ? entry->Eval : StaticEval(ply);
        bestScore = standPat;
        if (entry) {
            const int bound = entry->AgeBound & 3;
            if ((bound == BoundLower && tableScore > bestScore) || (bound == BoundUpper && tableScore < bestScore))
                bestScore = tableScore;
        }
        if (bestScore >= beta) return bestScore;
        alpha = std::max(alpha, bestScore);
    }
    p.StaticEval = standPat;

    const bool checks = !inCheck && qply == 0;
    const int count = b.GenerateMovesInto(p.Moves, MaxMoves, !inCheck && !checks);
    const TMove tableMove = entry ? UnpackMove(entry->Move) : TMove{NoSquare, NoSquare, 0};
    ScoreMoves(ply, count, tableMove, !inCheck);

    const int originalAlpha = alpha;
    TMove bestMove{NoSquare, NoSquare, 0};
    int moveCount = 0;
    int index = 0;
    while (const TMoveEntry* next = PickNext(p, index, count)) {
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
        if (score > bestScore) {
            bestScore = score;
            if (score > alpha) {
                bestMove = move;
                if (Pv) CopyPv(ply, move);
                if (score >= beta) break;
                alpha = score;
            }
        }
    }
    if (inCheck && moveCount == 0) return -Mate + ply;

    const TBound bound = bestScore >= beta ? BoundLower : (Pv && bestScore > originalAlpha ? BoundExact : BoundUpper);
    Table.Store(key, ScoreToTable(bestScore, ply), standPat, 0, bound,
                bestMove.From == NoSquare ? 0 : PackMove(bestMove));
    return bestScore;
}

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
        Progress.Depth = depth;
        Progress.SelectiveDepth = SelectiveDepth;
        Progress.Score = ClassicScore(score);
        Progress.PvLength = Plies[0].PvLength;
        std::copy(Plies[0].Pv, Plies[0].Pv + Plies[0].PvLength, Progress.Pv);
        Progress.Nodes = Nodes;
        Progress.TimeMs = ElapsedMs();
        Progress.HashPermille = Table.Usage();
        if (OnIteration) OnIteration(Progress);
        // A mate found for either side does not get nearer by searching deeper.
        if (std::abs(score) >= MateBound && depth >= 2 * (Mate - std::abs(score)) + 2) break;
        if (SoftMs >= 0 && ElapsedMs() >= SoftMs) break;
    }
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

    StartTime = TClock::now();
    const TTimeBudget budget = StrongTimeBudget(limits);
    SoftMs = budget.SoftMs;
    HardMs = budget.HardMs;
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
        const TBeginner& level = Beginners[options.Level - 1];
        ScoreRootMovesForLevel(std::min(level.Depth, maxDepth));
        // A move near the best, more likely the nearer it is.
        std::mt19937 random(options.Seed != 0 ? options.Seed
                                              : static_cast<std::uint32_t>(TClock::now().time_since_epoch().count()));
        int best = -InfiniteScore;
        for (int i = 0; i < LevelMoveCount; ++i) best = std::max(best, LevelMoves[i].Score);
        double total = 0;
        double weights[MaxMoves];
        for (int i = 0; i < LevelMoveCount; ++i) {
            const int behind = best - LevelMoves[i].Score;
            weights[i] = behind > level.Margin ? 0.0 : std::exp(-static_cast<double>(behind) / level.Temperature);
            total += weights[i];
        }
        double pick = std::uniform_real_distribution<double>(0.0, total)(random);
        result.Move = LevelMoveCount > 0 ? LevelMoves[0].Move : first;
        for (int i = 0; i < LevelMoveCount; ++i) {
            if (weights[i] <= 0) continue;
            result.Move = LevelMoves[i].Move;
            pick -= weights[i];
            if (pick <= 0) break;
        }
        for (int i = 0; i < LevelMoveCount; ++i)
            if (SameMove(LevelMoves[i].Move, result.Move)) Progress.Score = ClassicScore(LevelMoves[i].Score);
        Progress.Depth = std::min(level.Depth, maxDepth);
        Progress.PvLength = 1;
        Progress.Pv[0] = result.Move;
        Progress.Nodes = Nodes;
        Progress.TimeMs = ElapsedMs();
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
    result.Final.TimeMs = ElapsedMs();
    return result;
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

// --- Time -------------------------------------------------------------------

TTimeBudget StrongTimeBudget(const TStrongLimits& limits) {
    TTimeBudget budget;
    if (limits.MoveTimeMs > 0) {
        budget.HardMs = budget.SoftMs = std::max<std::int64_t>(limits.MoveTimeMs - MoveOverheadMs, 1);
        return budget;
    }
    if (limits.ClockMs < 0) return budget;
    // A share of the time left for the moves to come, plus most of the
    // increment; at most a fifth of what is left for one hard move, and
    // always a reserve for the answer to arrive.
    const std::int64_t time = limits.ClockMs;
    const std::int64_t increment = std::max<std::int64_t>(limits.IncrementMs, 0);
    const std::int64_t movesToGo = limits.MovesToGo > 0 ? std::min(limits.MovesToGo, 40) : 32;
    const std::int64_t reserve = std::min<std::int64_t>(time / 2, MoveOverheadMs * 2 + time / 50);
    const std::int64_t usable = std::max<std::int64_t>(time - reserve, 1);
    const std::int64_t share = usable / movesToGo + increment * 3 / 4;
    budget.SoftMs = std::max<std::int64_t>(std::min(share, usable / 2), 1);
    budget.HardMs = std::max<std::int64_t>(std::min(share * 4, usable * (movesToGo == 1 ? 9 : 2) / 10 + increment / 2),
                                           budget.SoftMs);
    budget.HardMs = std::min(budget.HardMs, usable);
    return budget;
}

// --- Levels -----------------------------------------------------------------

namespace {

// Index 0 full strength, then the beginner levels from the weakest. Measured
// (docs/strong-player.md), rounded to tens: beginner 4 against the classic
// player, each beginner against the next; full strength won every game
// against the classic player, and its figure is the lower bound of that match.
constexpr TLevelInfo Levels[BeginnerLevelCount + 1] = {
    {"strong", 400}, {"beginner 1", -1000}, {"beginner 2", -570}, {"beginner 3", -400}, {"beginner 4", -240},
};

}  // namespace

TLevelInfo LevelInfo(int level) { return Levels[std::clamp(level, 0, BeginnerLevelCount)]; }

int LevelForElo(int elo) {
    if (elo >= Levels[0].Elo) return 0;
    int level = 1;
    for (int l = 1; l <= BeginnerLevelCount; ++l)
        if (Levels[l].Elo <= elo) level = l;
    return level;
}

// --- The player -------------------------------------------------------------

TStrongPlayer::TStrongPlayer(int hashMegabytes) : Searcher(std::make_unique<TStrongSearcher>(hashMegabytes)) {}
TStrongPlayer::~TStrongPlayer() = default;

void TStrongPlayer::NewGame() { Searcher->Clear(); }

void TStrongPlayer::SetHashMegabytes(int megabytes) { Searcher->Table.Resize(static_cast<std::size_t>(megabytes)); }

TStrongResult TStrongPlayer::Think(const TCBoard& position, const TStrongLimits& limits,
                                   const TStrongOptions& options) {
    return Searcher->Think(position, limits, options);
}

}  // namespace tarnvik
