// The strong player's search: iterative deepening with aspiration windows
// over a principal-variation alpha-beta search with a transposition table,
// null move, late-move reductions and pruning, and a quiescence search of
// captures (and checks at its first ply); the beginner levels on top of it.
// Engine-internal: the player (StrongPlayer.h) owns one searcher.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "MovePick.h"
#include "StrongPlayer.h"
#include "StrongScore.h"
#include "TimeManager.h"
#include "TranspositionTable.h"

namespace tarnvik::strong {

// One search's state; the player keeps it between searches for the table and
// the ordering statistics.
class TStrongSearcher {
public:
    explicit TStrongSearcher(int hashMb);

    // Forgets the table and the statistics (a new game).
    void Clear();
    TStrongResult Think(const TCBoard& position, const TStrongLimits& limits, const TStrongOptions& options);

    TTranspositionTable Table;

private:
    // What the search keeps for each ply of the line it follows.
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
    TMove ThinkAsBeginner(int level, int maxDepth, const TMove& first, std::uint32_t seed);
    void ScoreRootMovesForLevel(int depth);
    void ReportIteration(int depth, int score);

    bool MakeMove(const TMove& m, int ply);
    void UnmakeMove() { Board->UndoMove(); }
    void MakeNullMove(int ply);
    void UnmakeNullMove();

    bool IsDraw(int ply) const;
    void RecordGameKeys(const TCBoard& position);
    bool AnyLegalMove();
    int StaticEval(int ply);
    // The static score of the node: the table's when it has one.
    int NodeEval(const TTableHit& hit, int ply) {
        return hit.Found() && hit.Eval != NoEval ? hit.Eval : StaticEval(ply);
    }
    // Stores the result of a node searched with the window (alpha, beta).
    void StoreResult(int ply, int depth, int score, int alpha, int beta, bool pv, int eval, const TMove& best) {
        const TBound bound = score >= beta ? BoundLower : (pv && score > alpha ? BoundExact : BoundUpper);
        Table.Store(Keys[ply], ScoreToTable(score, ply), eval, depth, bound, best);
    }
    TOrderContext OrderContext(int ply) {
        return Histories.Context(ply >= 1 ? Plies[ply - 1].PieceTo : -1, ply >= 2 ? Plies[ply - 2].PieceTo : -1,
                                 Plies[ply].Killers);
    }
    // The record of the ply for a node entered there: its line emptied at a
    // principal-variation node, the selective depth raised to it.
    template <bool Pv>
    TPly& EnterNode(int ply) {
        TPly& p = Plies[ply];
        if (Pv) p.PvLength = 0;
        SelectiveDepth = std::max(SelectiveDepth, ply);
        return p;
    }
    void CopyPv(int ply, const TMove& move);
    // A searched move's score at a node with the window (alpha, beta): kept
    // when it is the best so far; when it raises alpha, the move becomes the
    // node's best and its line the node's. True when it reaches beta (the
    // node is cut off).
    template <bool Pv>
    bool TakeScore(int ply, const TMove& move, int score, int& alpha, int beta, int& bestScore, TMove& bestMove) {
        if (score <= bestScore) return false;
        bestScore = score;
        if (score <= alpha) return false;
        bestMove = move;
        if (Pv) CopyPv(ply, move);
        if (score >= beta) return true;
        alpha = score;
        return false;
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
        if (Time.PastHard()) Stop = true;
    }
    // The limits are read every this many nodes.
    static constexpr std::uint64_t CheckInterval = 1024;

    std::unique_ptr<TCBoard> Board;
    std::unique_ptr<TPly[]> Plies;
    std::uint64_t Keys[StrongMaxPly + 4];
    // The key of the position after each number of moves of the game and the search.
    std::uint64_t KeyHistory[MaxUndo + 1];
    THistories Histories;
    struct TEvalCacheEntry {
        std::uint64_t Key;
        int Eval;
    };
    static constexpr int EvalCacheSize = 1 << 16;
    TEvalCacheEntry EvalCache[EvalCacheSize] = {};

    // Limits and progress of the running search.
    TTimeManager Time;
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

}  // namespace tarnvik::strong
