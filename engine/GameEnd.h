// The end of a game and the legal moves of the side to move, as the game, the
// replay, the tools and the tests all decide them.
#pragma once

#include <string_view>
#include <vector>

#include "Tchs.h"

namespace tarnvik {

// How a game ended; None while it goes on. The rules end a game by the first
// five (in the order the end tests apply), the players by resignation and an
// agreed draw, and the clock by the last. Resignation and a loss on time are
// those of the side to move.
enum class TGameEnd {
    None,
    Checkmate,
    Stalemate,
    Repetition,
    QuietPlies,
    GameLength,
    Resignation,
    AgreedDraw,
    LostOnTime,
};

// Plies in a row without a capture by a pawn that draw a game.
constexpr int QuietPlyLimit = 100;

// Checkmate, resignation and a loss on time are won by the side not to move;
// every other end is a draw.
constexpr bool IsWonEnd(TGameEnd end) {
    return end == TGameEnd::Checkmate || end == TGameEnd::Resignation || end == TGameEnd::LostOnTime;
}
constexpr bool IsDrawnEnd(TGameEnd end) { return end != TGameEnd::None && !IsWonEnd(end); }
// Ended by the rules rather than by the players.
constexpr bool IsRulesEnd(TGameEnd end) {
    return end != TGameEnd::None && end != TGameEnd::Resignation && end != TGameEnd::AgreedDraw &&
           end != TGameEnd::LostOnTime;
}

// The words of an end ("checkmate", "stalemate", "repetition", "100 quiet
// plies", "2000 plies", "resignation", "agreed draw", "lost on time"); empty for None.
std::string_view EndWords(TGameEnd end);
// The end whose words these are, compared without regard to case; None when
// they are no end's.
TGameEnd EndOfWords(std::string_view words);
// White's points of a game that ended with sideToMove to move, doubled so
// that a draw counts 1: 2 when White won, 0 when Black won; -1 for None.
int WhitePoints2(TGameEnd end, TPieceColour sideToMove);
// "1-0", "1/2-1/2" or "0-1" for White's doubled points 2, 1 or 0; empty for
// anything else.
std::string_view ResultTextOfPoints(int whitePoints2);
// The result of a game that ended with sideToMove to move; empty for None.
inline std::string_view ResultText(TGameEnd end, TPieceColour sideToMove) {
    return ResultTextOfPoints(WhitePoints2(end, sideToMove));
}
// White's doubled points of one of the three results; -1 for any other text.
int PointsOfResultText(std::string_view text);
inline bool IsResultText(std::string_view text) { return PointsOfResultText(text) >= 0; }

// The first move of the ply-0 list that DoMove accepts, in list order; false
// when the side to move has none. The board is left as it was. Ply must be 0.
bool FindFirstLegalMove(TCBoard& board, TMove& move);

// The classic player's answer as the game plays it: FindBestMove under the
// board's limits, and its move when DoMove accepts it, else the first legal
// move of the regenerated ply-0 list; false when there is none. The board is
// left at the position with its ply-0 list regenerated.
bool PlayableClassicMove(TCBoard& board, TMove& move);

// The moves of the ply-0 list that DoMove accepts, in list order. The board
// is left as it was. Ply must be 0.
std::vector<TMove> LegalMoves(TCBoard& board);

// True when the side to move has a legal move in the ply-0 list.
inline bool HasLegalMove(TCBoard& board) {
    TMove move;
    return FindFirstLegalMove(board, move);
}

// Earlier occurrences of the position among the last QuietPlies plies: the
// same board, the same side to move and the same pieces in hand. (The
// engine's RepetitionCount compares hash keys, which leave the hands out.)
int PositionRepetitions(const TCBoard& board);

// The end of the game for the side to move, after a move has been made and
// the ply-0 list regenerated: mate or stalemate when no listed move is legal,
// then the fourth occurrence of the position, 100 quiet plies and the game
// length limit; the first that holds decides.
TGameEnd GameEndAfterMove(TCBoard& board);

}  // namespace tarnvik
