// Game records (Replays/<name>.gam): their byte format, and the replay's way of
// entering recorded entries into the engine. No Qt here, so that the fuzz target
// runs exactly the code the window runs.
//
// A record is a plain sequence of entries from its first byte: no header, no
// count, no version. Moves alternate between the sides, White first.
//   move:        c(origin) r(origin) c(destination) r(destination)
//   drop:        c(square) r(square) 10 kind+1         (kind 0..4: pawn..queen)
//   agreed draw: 98     resignation (of the side to move): 99
// c = 7 - square mod 8 (0 is file h), r = 7 - square div 8 (0 is rank 1).
// Promotions and captures are not stored: the engine works them out again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "GameEnd.h"
#include "Tchs.h"

namespace tarnvik {

constexpr std::uint8_t RecordDrawByte = 98;         // the letter b
constexpr std::uint8_t RecordResignationByte = 99;  // the letter c
constexpr std::uint8_t RecordDropMark = 10;
constexpr int RecordEntryBytes = 4;

// The largest file accepted as a record. A game ends at MaxGamePlies plies, so
// its record holds at most 4 * 2000 + 1 bytes (bytes left over by take-backs
// lie inside what was once written); anything near this size is not a game.
constexpr std::int64_t MaxRecordBytes = std::int64_t{1} << 20;

using TRecordEntryBytes = std::array<std::uint8_t, RecordEntryBytes>;

// Column byte of a square 0..63.
constexpr std::uint8_t RecordColumn(int square) { return static_cast<std::uint8_t>(7 - square % 8); }
// Row byte of a square 0..63.
constexpr std::uint8_t RecordRow(int square) { return static_cast<std::uint8_t>(7 - square / 8); }
// The square named by a column and a row byte, or -1 when either byte is 8 or
// more and so names no file or rank.
constexpr int SquareOfRecord(std::uint8_t column, std::uint8_t row) {
    return column < 8 && row < 8 ? 63 - column - 8 * row : -1;
}

// The entry of a board move between two squares 0..63.
TRecordEntryBytes MoveEntry(int from, int to);
// The entry of a drop of kind 0..4 on a square 0..63.
TRecordEntryBytes DropEntry(int square, TPieceKind kind);
// The entry of the move from -> to that has just been made on board (a drop
// when from equals to; its kind is read from the drop square).
TRecordEntryBytes EntryOfMadeMove(const TCBoard& board, int from, int to);

enum class TRecordEntryKind {
    Move,
    Drop,
    Draw,
    Resignation,
    // The record ends before an entry (or the game) is complete.
    Incomplete,
    // Four bytes that no writer produces: a coordinate byte of 8 or more, a
    // third byte other than 0..7 and 10, a drop kind outside 1..5, or a move
    // whose destination is its origin.
    BadData,
};

struct TRecordEntry {
    TRecordEntryKind Kind = TRecordEntryKind::Incomplete;
    // Bytes the entry occupies (0 when nothing was left to read).
    int Length = 0;
    // Move and drop only: squares 0..63 (equal for a drop), and the kind to
    // drop or AnyPiece for a board move.
    int From = -1;
    int To = -1;
    int Piece = AnyPiece;
};

// Decodes the entry at the start of bytes, of which `available` can be read;
// never reads more than four of them.
TRecordEntry DecodeRecordEntry(const std::uint8_t* bytes, std::size_t available);

// Enters a move or drop entry on the engine (PlayUserMove; Ply must be 0).
// False for any other entry and when the engine finds no legal move for it.
bool EnterRecordEntry(TCBoard& board, const TRecordEntry& entry);

// A whole record replayed on the engine as the window replays it, press by
// press, up to the end of the game or the first entry that does not re-enter.
struct TRecordReplay {
    enum class TOutcome {
        // The last move ended the game (GameEnd tells how).
        GameEnded,
        Resignation,
        AgreedDraw,
        // An entry that is bad data, or that the engine refuses.
        BadEntry,
        // The record ends before an entry or before the game ends.
        Incomplete,
    };
    TOutcome Outcome = TOutcome::Incomplete;
    TGameEnd GameEnd = TGameEnd::None;
    // Moves and drops made; the engine holds the position after them.
    int Plies = 0;
    // Bytes consumed, up to and including the entry that ended the replay.
    std::size_t BytesRead = 0;
    // The side to move when the replay ended (the loser of a mate or a resignation).
    TPieceColour SideToMove = White;
};

// Starts a new game on board and replays the record on it.
TRecordReplay ReplayRecord(TCBoard& board, const std::uint8_t* data, std::size_t size);

}  // namespace tarnvik
