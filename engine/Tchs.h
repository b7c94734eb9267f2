// The rules engine and computer player: one plain block of fixed arrays.
#pragma once

#include <atomic>
#include <cstdint>

#include "TchsTypes.h"

namespace tarnvik {

class TCBoard {
public:
    // Builds the hash keys from the generator seeded with 0, sets up the start
    // position and reseeds the generator from the clock.
    TCBoard();

    // --- Position -----------------------------------------------------------
    // Sets up the start position and generates White's first moves into ply 0.
    void NewGame();
    // Recomputes Hash from Colour, Kind and Side, and the piece sets
    // (KindSquares) from Colour and Kind; what PositionState knows of the
    // position is forgotten.
    void ComputeHash();
    // One 32-bit key from 32 draws of the generator.
    std::uint32_t RandomKey();
    // Seeds the generator: state = seed, then one draw is discarded.
    void SeedRandom(std::uint32_t seed);
    // Next 15-bit draw of the generator.
    std::uint32_t NextRandom();

    // --- Move generation ----------------------------------------------------
    // Fills the slice of ply Ply with the pseudo-legal moves of Side.
    void GenerateMoves(bool capturesOnly);
    // The same moves, in the same order and with the same scores, written to
    // `list` instead of a slice: at most `capacity` of them; returns how many.
    int GenerateMovesInto(TMoveEntry* list, int capacity, bool capturesOnly) const;
    // Appends the board move from -> to if acceptable; any integers are accepted.
    void AddMove(int from, int to);
    // True when a piece of colour `by` reaches `square` by its movement rule.
    bool IsAttacked(int square, TPieceColour by) const;
    // True when the king of `colour` is attacked, or when it has no king.
    bool IsInCheck(TPieceColour colour) const;
    // The square of the king of `colour`: KingSquare when a king of that colour
    // stands there, else the first one from square 0; -1 when it has none.
    int FindKing(TPieceColour colour) const;
    // The pieces of colour `by` that reach the square by a step (slides not
    // included), from the piece sets of KindSquares.
    std::uint64_t StepAttackersOf(int square, TPieceColour by) const;
    // The same answer from the piece sets of KindSquares, for a board whose
    // caches are up to date (every board DoMove and the search work on).
    bool KingAttacked(TPieceColour colour) const;
    // Whether Side is in check, from PositionState when known there.
    bool SideInCheck();
    // Whether the king of `colour` is attacked along the line through the
    // square, which is all a move away from that square can uncover.
    bool AttackedThrough(TPieceColour colour, int square) const;

    // --- Making and taking back moves ---------------------------------------
    // Makes a move of the current slice; false (and nothing changed) when it
    // leaves the mover's king attacked or the undo stack is full.
    bool DoMove(TMove m);
    // Takes back the move of the top undo record; requires UndoCount > 0.
    void UndoMove();
    // Enters a move by its squares (piece = kind to drop, or AnyPiece); Ply must be 0.
    bool PlayUserMove(int from, int to, int piece);
    // Takes back the last game move and regenerates ply 0.
    bool TakeBackMove();
    // Earlier occurrences of the current Hash within the last QuietPlies plies.
    int RepetitionCount() const;
    // Debug check of the invariants: PlacementIsOk, the undo stack within its
    // bounds, QuietPlies no longer than the moves made, and CachesAreOk.
    bool BoardIsOk() const;
    // Colour and kind agree, one king per side, XSide = Side ^ 1, no king in
    // hand, Hash equal to a fresh ComputeHash.
    bool PlacementIsOk() const;
    // The caches and what PositionState knows of the position agree with a
    // fresh computation from the board: Pieces, KingSquare, KindSquares, the
    // evaluation sums and the check state. In debug builds DoMove and UndoMove
    // assert CachesAreOk after the move, and PlacementIsOk when it held before
    // (the move history a test sets up, such as QuietPlies, is left alone).
    bool CachesAreOk() const;
    // Re-reads the engine's caches (king squares, occupied squares) from the
    // board; call it after editing Colour, Kind or Side directly, together
    // with ComputeHash. NewGame and SetPosition do it; moves keep them up to date.
    void RefreshCaches();

    // --- Evaluation ---------------------------------------------------------
    int Evaluate();
    int EvaluatePawn(int square);
    int EvaluateKing(int square);
    int ShelterFile(int fileSlot, TPieceColour colour);
    // The evaluation sums of the current position (TPositionState), worked
    // out from the board when not known yet.
    const std::uint64_t* CurrentEvalSums();
    // Pawn terms of Evaluate for the given pawn squares (White's, Black's),
    // from PawnCache or computed into it.
    struct TPawnCacheEntry;
    const TPawnCacheEntry& PawnTerms(const std::uint64_t (&pawns)[2]);

    // --- Search -------------------------------------------------------------
    // Leaves the computer's move in PrincipalVariation[0][0] (From 255: none).
    void FindBestMove();
    int SearchNode(int alpha, int beta, int depth);
    void CheckTime();
    static std::uint32_t NowMs();
    int FindMoveIndex(int from, int to, int piece) const;

    // Ply-0 slice bounds, for readers of the game's move list.
    int RootMoveCount() const { return static_cast<int>(FirstMove[1]); }

    // --- Data, in this order ------------------------------------------------
    // Evaluation scratch.
    std::uint8_t PawnRank[2][10];
    std::int32_t PieceMaterial[2];
    std::int32_t PawnMaterial[2];
    // Search abandon state.
    std::uint8_t StopRequested;

    TPieceColour Colour[64];
    TPieceKind Kind[64];
    TPieceColour Side;
    TPieceColour XSide;
    std::uint8_t QuietPlies;
    std::uint32_t Hash;
    std::uint32_t Ply;
    std::int32_t UndoCount;
    std::uint8_t Reserve[2][6];
    TMoveEntry MoveList[MaxMoveListEntries];
    std::uint32_t FirstMove[MaxPly];
    std::int32_t HistoryScore[64][64];
    TUndoRecord UndoStack[MaxUndo];

    std::int32_t TimeBudgetMs;
    std::int32_t MaxDepth;
    std::uint32_t StartMs;
    std::uint32_t StopMs;
    std::int32_t NodeCount;
    TMove PrincipalVariation[MaxPly][MaxPly];
    std::int32_t PvLength[MaxPly];
    std::uint8_t FollowPv;
    // Score and depth of the last finished iteration of the last search (0 when
    // none finished).
    std::int32_t LastScore = 0;
    std::int32_t LastDepth = 0;
    // For tests: when above 0, the search is abandoned as the node count reaches
    // it, as if the time had run out there.
    std::int32_t NodeLimit = 0;
    // For tests: when set, the search reads this clock instead of NowMs.
    std::uint32_t (*ClockHook)() = nullptr;
    // When set, another thread may ask the search to stop by setting the flag:
    // the search is abandoned at its next clock reading, as if the time had run
    // out there. The flag is read, never written, by the search.
    const std::atomic<bool>* StopSignal = nullptr;
    // When set, called on the searching thread after each finished iteration,
    // with LastDepth, LastScore, NodeCount and the principal variation
    // (PrincipalVariation[0][0 .. PvLength[0]-1]) of that iteration in place.
    // It must not change the board.
    void (*IterationHook)(void* context, const TCBoard& board) = nullptr;
    void* IterationContext = nullptr;
    // The pawn-structure part of the evaluation by the squares of both
    // colours' pawns, so that Evaluate skips it when the pawns have not moved
    // (Evaluate.cpp). All zero, as the constructor leaves it, is empty.
    struct TPawnCacheEntry {
        std::uint64_t Pawns[2];
        std::int32_t Score[2];       // EvaluatePawn summed per colour
        std::int16_t Shelter[2][8];  // EvaluateKing's pawn terms by colour and king column
        std::uint8_t Rank[2][10];    // PawnRank
        std::int8_t RookFile[2][8];  // the file term of a rook by colour and column
        std::uint8_t Valid;
    };
    static constexpr int PawnCacheSize = 2048;
    TPawnCacheEntry PawnCache[PawnCacheSize];

    std::uint32_t ZobristPiece[2][10][64];
    std::uint32_t ZobristSide;

    // Generator state.
    std::uint32_t RandomState;

    // Engine-internal caches, kept by NewGame, SetPosition, DoMove and UndoMove.
    // Square of each side's king (checked before use, so a stale value only
    // costs a board scan).
    TSquare KingSquare[2];
    // Per colour, bit s set when square s holds a piece of that colour; the
    // attack test finds the pieces that may reach a square with them.
    std::uint64_t Pieces[2];

    // Per colour and kind, bit s set when square s holds such a piece; kept
    // by DoMove and UndoMove, recomputed by ComputeHash.
    std::uint64_t KindSquares[2][10];

    // What is known of the position after each number of made moves (index
    // UndoCount) beyond its board. DoMove fills the entry of the position it
    // makes, RefreshCaches and ComputeHash restart that of the current one;
    // UndoMove returns to a position whose entry still holds.
    struct TPositionState {
        // Per colour, the terms of Evaluate that depend on single pieces and
        // their squares only (material on the board and in hand, knight and
        // bishop squares, rooks next to the far row) and the material on the
        // board as PieceMaterial and PawnMaterial hold it, packed in one word
        // (EvalTerms.h). Valid when EvalSumsKnown: Evaluate works them out
        // from the board where they are not known, and DoMove carries known
        // sums over to the position it makes, so that after the search has
        // made them known at its root they are known at every node.
        std::uint64_t EvalSums[2];
        std::uint8_t EvalSumsKnown;
        // Whether Side is in check: 1 or 0, -1 while not known.
        std::int8_t Check;
    };
    TPositionState PositionState[MaxUndo + 1];
    // The sums of the board when UndoCount lies outside PositionState.
    std::uint64_t EvalSumsScratch[2];

    // Scratch of the search's move selection, one per ply (Search.cpp): the
    // rest of a long move list in the order the selection will pick it.
    static constexpr int SelectionLimit = 1024;
    struct TSelectionOrder {
        std::uint64_t Order[SelectionLimit];       // entries by score, then as picked
        std::uint16_t PositionOf[SelectionLimit];  // where each entry stands now
        std::uint16_t EntryAt[SelectionLimit];     // which entry stands at each place
    };
    TSelectionOrder SelectionOrder[MaxPly];
};

// The squares, empty or not, on which the side may drop a pawn: not its last
// rank, and not a file that holds one of its unpromoted pawns.
inline std::uint64_t PawnDropSquares(const TCBoard& board, TPieceColour side) {
    std::uint64_t files = board.KindSquares[side][Pawn];
    files |= files >> 32;
    files |= files >> 16;
    files |= files >> 8;
    return ~LastRank[side] & ~((files & 0xff) * FileA);
}

}  // namespace tarnvik
