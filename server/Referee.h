// A game as the server referees it, without Qt: the moves checked by the
// rules engine, the end by the rules, and the clocks kept from the server's
// own time stamps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GameEnd.h"
#include "GameText.h"
#include "Tchs.h"

namespace tarnvik::server {

using TMillis = std::int64_t;

// The moves of one game. Games keep no board of their own (a board is about
// 1.5 MB): each move is checked on one shared board set up from the last
// position after which no earlier one can repeat (the start, or the last
// capture by a pawn) and the moves since, at most a hundred.
class TReferee {
public:
    // A game from the start position.
    TReferee();

    enum class TVerdict { Played, Illegal, GameOver };
    // Plays the move of the side to move, written as the engine protocol
    // writes it ("e3e4", "e6e7+", "P@e5"); Illegal with the reason for a
    // text that is no legal move, GameOver when the game has ended.
    TVerdict Play(std::string_view text, std::string* reason = nullptr);
    // The game ends by the players or the clock (resignation, agreed draw,
    // loss on time: of the side to move, or of `loser` for a resignation out
    // of turn), or as aborted (None).
    void EndBy(TGameEnd end, TPieceColour loser);

    TPieceColour SideToMove() const { return game_.SideToMove(); }
    int Plies() const { return static_cast<int>(game_.Moves.size()); }
    TGameEnd End() const { return game_.End; }
    bool IsOver() const { return over_; }
    // The result "1-0", "0-1", "1/2-1/2", or empty while it goes on (and for an abort).
    std::string Result() const;
    // The moves in the engine protocol's notation, and whether each gives check.
    std::string MoveText(int ply) const;
    bool GivesCheck(int ply) const { return game_.Moves[static_cast<std::size_t>(ply)].Check; }
    // The moves and end for the game text and the record.
    const TGameMoves& Moves() const { return game_; }

private:
    TCBoard& Board();

    TGameMoves game_;
    // The position to set up before checking a move, and the moves since.
    std::string anchor_;
    std::vector<TMove> sinceAnchor_;
    TPieceColour loser_ = White;
    bool over_ = false;
};

// The two clocks of a game. Left[side] is that side's time at Stamp; the
// clock of Running (White or Black, or -1 when both stand) runs from Stamp.
struct TGameClock {
    TMillis Left[2] = {0, 0};
    TMillis Increment = 0;
    int Running = -1;
    TMillis Stamp = 0;

    // The time `side` has left at `now` (negative when it has run out).
    TMillis LeftAt(int side, TMillis now) const { return side == Running ? Left[side] - (now - Stamp) : Left[side]; }
    // When the running clock reaches zero; -1 when none runs.
    TMillis FlagAt() const { return Running < 0 ? -1 : Stamp + Left[Running]; }
    // The running side moved at now: its time is charged, the increment
    // added, and the other clock starts.
    void Switch(TMillis now);
    // Both clocks stand from now (the game ended, the server stops).
    void Stop(TMillis now);
    // The clock of `side` runs from now.
    void Start(int side, TMillis now);
};

}  // namespace tarnvik::server
