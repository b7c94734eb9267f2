// The checks both notation fuzzers run on one input: reading any text either
// fails with a message and leaves the board as it was, or gives a board that
// keeps the invariants, lists its moves and writes back to an equal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Notation.h"
#include "Tchs.h"

namespace tarnvik {

inline void NotationCheckFailed(const char* what, std::string_view input) {
    std::fprintf(stderr, "notation check: %s\n  input: \"%.*s\"\n", what, static_cast<int>(input.size()), input.data());
    std::abort();
}

inline void CheckNotationInput(TCBoard& board, const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    board.NewGame();
    const std::string before = PositionString(board);
    std::string error;
    if (!SetPosition(board, input, &error)) {
        if (error.empty()) NotationCheckFailed("refused without a message", input);
        if (PositionString(board) != before || !board.BoardIsOk())
            NotationCheckFailed("a refused text changed the board", input);
        return;
    }
    if (!board.BoardIsOk()) NotationCheckFailed("accepted a board that breaks the invariants", input);
    const std::string written = PositionString(board);
    if (!SetPosition(board, written, &error) || PositionString(board) != written)
        NotationCheckFailed("the written text does not read back the same", input);
    board.GenerateMoves(false);
    for (int i = 0; i < board.RootMoveCount(); ++i) {
        if (board.DoMove(board.MoveList[i].Move)) {
            if (!board.BoardIsOk()) NotationCheckFailed("a move broke the invariants", input);
            board.UndoMove();
        }
    }
    if (PositionString(board) != written) NotationCheckFailed("trying the moves changed the board", input);
}

// The same for the FEN form of variant engines, and for the move strings of
// the position it gives: the text of each listed move reads back as that move
// exactly when the move is legal, and reading the input as a move changes
// nothing.
inline void CheckFairyNotationInput(TCBoard& board, const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    board.NewGame();
    const std::string before = FairyPositionString(board);
    std::string error;
    if (!SetFairyPosition(board, input, &error)) {
        if (error.empty()) NotationCheckFailed("FEN refused without a message", input);
        if (FairyPositionString(board) != before || !board.BoardIsOk())
            NotationCheckFailed("a refused FEN changed the board", input);
        return;
    }
    if (!board.BoardIsOk()) NotationCheckFailed("accepted a FEN that breaks the invariants", input);
    const std::string written = FairyPositionString(board);
    if (!SetFairyPosition(board, written, &error) || FairyPositionString(board) != written)
        NotationCheckFailed("the written FEN does not read back the same", input);
    for (int i = 0; i < board.RootMoveCount(); ++i) {
        const TMove listed = board.MoveList[i].Move;
        const bool legal = board.DoMove(listed);
        if (legal) board.UndoMove();
        TMove read{};
        if (MoveFromString(board, MoveToString(listed), read) != legal)
            NotationCheckFailed("a move's text does not read back as the move", input);
        if (legal && !SameMove(read, listed)) NotationCheckFailed("a move's text reads back as another move", input);
    }
    TMove any{};
    MoveFromString(board, input, any);
    if (FairyPositionString(board) != written) NotationCheckFailed("reading moves changed the board", input);
}

}  // namespace tarnvik
