/*
 * Checks one game's moves by replaying them on a rules board shared by the thread, and keeps the
 * two clocks. Between moves a game holds its move list, an anchor position and the moves since
 * that anchor; Play rebuilds the board from these, tests the new text, records the move and then
 * looks for an end. An end found by Play or set by EndBy closes the game to further moves. The
 * clock methods read no time themselves but work on stamps passed in.
 */
#include "Referee.h"

#include <memory>

#include "Notation.h"
#include "Uci.h"

namespace tarnvik::server {

TReferee::TReferee() : game_(TGameMoves::FromStartPosition()), anchor_(StartPositionText()) {}

TCBoard& TReferee::Board() {
    // One board for every game of the thread: set up anew for each move.
    thread_local const std::unique_ptr<TCBoard> board = std::make_unique<TCBoard>();
    return *board;
}

TReferee::TVerdict TReferee::Play(std::string_view text, std::string* reason) {
    if (over_) {
        if (reason) *reason = "the game is over";
        return TVerdict::GameOver;
    }
    TCBoard& board = Board();
    if (!SetPosition(board, anchor_)) {
        if (reason) *reason = "the position cannot be set up";
        return TVerdict::Illegal;
    }
    for (const TMove& m : sinceAnchor_) PlayListedMove(board, m);
    TMove move{};
    if (!MoveFromString(board, text, move, reason)) return TVerdict::Illegal;
    PlayListedMove(board, move);
    game_.AddLastMove(board);
    // A quiet count of zero makes this position the new anchor, which keeps the replay for the
    // next move short.
    if (board.QuietPlies == 0) {
        anchor_ = PositionString(board);
        sinceAnchor_.clear();
    } else {
        sinceAnchor_.push_back(move);
    }
    // The board counts only the moves since the anchor: the length of the
    // game is counted here.
    TGameEnd end = GameEndAfterMove(board);
    if (end == TGameEnd::None && Plies() >= MaxGamePlies) end = TGameEnd::GameLength;
    if (end != TGameEnd::None) {
        game_.End = end;
        // The side is read after the move, so it is the opponent of the mover.
        loser_ = board.Side;
        over_ = true;
    }
    return TVerdict::Played;
}

void TReferee::EndBy(TGameEnd end, TPieceColour loser) {
    game_.End = end;
    loser_ = loser;
    over_ = true;
}

std::string TReferee::Result() const {
    if (!over_ || game_.End == TGameEnd::None) return {};
    return std::string(ResultText(game_.End, IsWonEnd(game_.End) ? loser_ : SideToMove()));
}

std::string TReferee::MoveText(int ply) const { return MoveToString(game_.Moves[static_cast<std::size_t>(ply)].Move); }

void TGameClock::Switch(TMillis now) {
    if (Running < 0) return;
    // With 60000 left, Stamp 1000, now 4000 and an increment of 2000, 59000 remain.
    Left[Running] = Left[Running] - (now - Stamp) + Increment;
    Running ^= 1;
    Stamp = now;
}

void TGameClock::Stop(TMillis now) {
    if (Running >= 0) Left[Running] -= now - Stamp;
    Running = -1;
    Stamp = now;
}

void TGameClock::Start(int side, TMillis now) {
    // Charges the side that was running before Running is overwritten.
    Stop(now);
    Running = side;
    Stamp = now;
}

}  // namespace tarnvik::server
