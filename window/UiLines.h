// The language lines after line 66, in the order they stand in the language
// files, each with the English text the program shows when a language file
// does not have the line. New lines are appended at the end of the list.
#pragma once

namespace tarnvik {

// X(name, English text): one entry per line, from line 67 on.
#define TARNVIK_UI_LINES(X)                                                                             \
    /* Captions: the take-back button, the Animate box, the Move now button. */                         \
    X(TakeBackCaption, "Take back")                                                                     \
    X(AnimateCaption, "Animate")                                                                        \
    X(MoveNowCaption, "Move now")                                                                       \
    /* The computer's thinking: %1 seconds, %2 tenths, %3 depth; no break before a unit. */             \
    X(ThinkingLine, "The computer is thinking: %1.%2\u00a0s, depth\u00a0%3")                            \
    /* Follows the name of the side to move in the status line. */                                      \
    X(InCheckStatus, " in check")                                                                       \
    /* Why a press on the board or the reserve is refused. */                                           \
    X(RefusedNoOwnPiece, "No piece of the side to move stands there.")                                  \
    X(RefusedCannotGoThere, "That piece cannot go there.")                                              \
    X(RefusedLeavesKingInCheck, "That move would leave the king in check.")                             \
    X(RefusedKingInCheck, "The king is in check, and that move does not end the check.")                \
    X(RefusedSecondPawnOnFile, "That file already holds an unpromoted pawn of the side to move.")       \
    X(RefusedPawnOnLastRank, "A pawn cannot be dropped on the last rank.")                              \
    X(RefusedNotInReserve, "There is no such piece in the reserve.")                                    \
    X(RefusedOccupied, "A piece can be dropped on an empty square only.")                               \
    X(RefusedThinking, "Please wait: the computer is thinking.")                                        \
    X(RefusedMoveShown, "Please wait until the move has been shown.")                                   \
    X(RefusedGameOver, "The game is over.")                                                             \
    /* A draw offered to the computer: caption and text of the refusal. */                              \
    X(DrawOfferCaption, "Draw offer")                                                                   \
    X(DrawDeclined, "The computer declines the draw. The game goes on.")                                \
    /* The second line of the end message: why the game ended. */                                       \
    X(EndCheckmate, "Checkmate.")                                                                       \
    X(EndStalemate, "Stalemate: the side to move has no legal move.")                                   \
    X(EndRepetition, "The same position has stood on the board for the fourth time.")                   \
    X(EndQuietPlies, "100 plies without a capture by a pawn.")                                          \
    X(EndGameLength, "The game has reached its limit of 2000 plies.")                                   \
    X(EndResignation, "The other side resigned.")                                                       \
    X(EndAgreedDraw, "Draw by agreement.")

// Line numbers: the first entry is line 67.
enum class TUiLine : int {
    LastFixedLine = 66,
#define TARNVIK_UI_LINE_ID(name, english) name,
    TARNVIK_UI_LINES(TARNVIK_UI_LINE_ID)
#undef TARNVIK_UI_LINE_ID
    End
};

constexpr int FirstUiLine = static_cast<int>(TUiLine::LastFixedLine) + 1;
constexpr int UiLineCount = static_cast<int>(TUiLine::End) - FirstUiLine;

// The built-in English text of a line, UTF-8.
constexpr const char* UiLineFallback(TUiLine line) {
    constexpr const char* texts[] = {
#define TARNVIK_UI_LINE_TEXT(name, english) english,
        TARNVIK_UI_LINES(TARNVIK_UI_LINE_TEXT)
#undef TARNVIK_UI_LINE_TEXT
    };
    static_assert(sizeof(texts) / sizeof(texts[0]) == UiLineCount);
    return texts[static_cast<int>(line) - FirstUiLine];
}

}  // namespace tarnvik
