// Replays any bytes as a record on the engine and checks what must hold for
// every input: shared by the fuzz target and the seeded random loop of the
// regular tests. No Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GameRecord.h"

namespace tarnvik::test {

// Replays data with ReplayRecord, then checks: nothing beyond the end of the
// game was read (the same bytes cut there replay alike), every entry made is
// the canonical encoding of the move the engine made, the board is sound, and
// taking every move back returns the start position. Returns what failed, or
// an empty text.
std::string CheckRecordReplay(TCBoard& board, const std::uint8_t* data, std::size_t size);

// A game of random legal moves and drops from the start position, as the game
// flow records it, until the game ends or maxPlies moves are made. Captures and
// drops are preferred, so that reserves fill and promotions happen.
std::vector<std::uint8_t> RandomGameRecord(TCBoard& board, std::mt19937& random, int maxPlies);

// Record bytes written the way the game flow writes them, from moves in
// coordinate form: "e3e4" (board move), "P@e3" (drop of P, N, B, R or Q),
// "draw" (98) and "resign" (99).
std::vector<std::uint8_t> RecordOf(const std::vector<std::string>& moves);

// The record bytes of the moves on board's undo stack.
std::vector<std::uint8_t> RecordOfUndoStack(const TCBoard& board);

}  // namespace tarnvik::test
