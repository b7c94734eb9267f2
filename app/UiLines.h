// The language lines by name. Lines 0 to 66 are in every language file;
// the lines after them follow in the order they stand in the files, each with
// the English text the program shows when a language file does not have the
// line. New lines are appended at the end of the list.
#pragma once

#include "TkTexts.h"

namespace tarnvik {

// A line holding one of the toolkit's texts, with the toolkit's English.
#define TARNVIK_TK_LINE(X, name) X(name, ::tarnvik::TkTextEnglish(::tarnvik::TTkText::name))

// X(name, English text): one entry per line, from line 67 on.
#define TARNVIK_UI_LINES(X)                                                                                     \
    /* Captions: the take-back button, the Animate box, the Move now button. */                                 \
    X(TakeBackCaption, "Take back")                                                                             \
    X(AnimateCaption, "Animate")                                                                                \
    X(MoveNowCaption, "Move now")                                                                               \
    /* The computer's thinking: %1 seconds, %2 tenths, %3 depth; no break before a unit. */                     \
    X(ThinkingLine, "The computer is thinking: %1.%2\u00a0s, depth\u00a0%3")                                    \
    /* Follows the name of the side to move in the status line. */                                              \
    X(InCheckStatus, " in check")                                                                               \
    /* Why a press on the board or the reserve is refused. */                                                   \
    X(RefusedNoOwnPiece, "No piece of the side to move stands there.")                                          \
    X(RefusedCannotGoThere, "That piece cannot go there.")                                                      \
    X(RefusedLeavesKingInCheck, "That move would leave the king in check.")                                     \
    X(RefusedKingInCheck, "The king is in check, and that move does not end the check.")                        \
    X(RefusedSecondPawnOnFile, "That file already holds an unpromoted pawn of the side to move.")               \
    X(RefusedPawnOnLastRank, "A pawn cannot be dropped on the last rank.")                                      \
    X(RefusedNotInReserve, "There is no such piece in the reserve.")                                            \
    X(RefusedOccupied, "A piece can be dropped on an empty square only.")                                       \
    X(RefusedThinking, "Please wait: the computer is thinking.")                                                \
    X(RefusedGameOver, "The game is over.")                                                                     \
    /* A draw offered to the computer: caption and text of the refusal. */                                      \
    X(DrawOfferCaption, "Draw offer")                                                                           \
    X(DrawDeclined, "The computer declines the draw. The game goes on.")                                        \
    /* The second line of the end message: why the game ended. */                                               \
    X(EndCheckmate, "Checkmate.")                                                                               \
    X(EndStalemate, "Stalemate: the side to move has no legal move.")                                           \
    X(EndRepetition, "The same position has stood on the board for the fourth time.")                           \
    X(EndQuietPlies, "100 plies without a capture by a pawn.")                                                  \
    X(EndGameLength, "The game has reached its limit of 2000 plies.")                                           \
    X(EndResignation, "The other side resigned.")                                                               \
    X(EndAgreedDraw, "Draw by agreement.")                                                                      \
    /* Saving a record: refused names and a failed save (%1 the name; the reason follows). */                   \
    X(RecordNameEmpty, "Please enter a name for the record.")                                                   \
    X(RecordNameSeparator, "A record name cannot contain \"/\" or \"\\\".")                                     \
    X(RecordNameNull, "A record name cannot contain a null character.")                                         \
    X(RecordNotSaved, "The game could not be saved as \"%1\".")                                                 \
    X(NotARecord, "It is not a record of the Replays folder.")                                                  \
    X(SettingsNotSaved, "The settings could not be saved.")                                                     \
    X(DefaultSettingsInUse, "Tarnvik starts with its default settings; changes to them cannot be saved.")       \
    /* Documents and web pages that cannot be opened: %1 the file or the address. */                            \
    X(DocumentMissing, "The document \"%1\" cannot be opened: there is no such file.")                          \
    X(DocumentNotOpened, "The document \"%1\" could not be opened: no program to show it is set up.")           \
    X(WebPageNotOpened, "The web page %1 could not be opened: no web browser is set up.")                       \
    /* Languages that cannot be used: %1 the language's name or its file. */                                    \
    X(LanguageNoFile, "The language list names no file for \"%1\".")                                            \
    X(LanguageFileRefused, "The language file name \"%1\" is refused: it must name a file in the Docs folder.") \
    X(LanguageFileShort, "Language file \"%1\": line %2 is missing (the file holds %2 lines, it needs %3).")    \
    /* Leaving a game in progress: caption, question and the two answers. */                                    \
    X(LeaveGameCaption, "Leave the game?")                                                                      \
    X(LeaveGameQuestion, "The game in progress will be lost.")                                                  \
    X(LeaveGameButton, "Leave the game")                                                                        \
    X(StayButton, "Stay")                                                                                       \
    /* The way back from the side choice and the list of records. */                                            \
    X(BackCaption, "Back")                                                                                      \
    /* The toolkit's texts (toolkit/TkTexts.h): buttons, the colour dialog, field menus, files. */              \
    TARNVIK_TK_LINE(X, TkOk)                                                                                    \
    TARNVIK_TK_LINE(X, TkCancel)                                                                                \
    TARNVIK_TK_LINE(X, TkColourTitle)                                                                           \
    TARNVIK_TK_LINE(X, TkBasicColours)                                                                          \
    TARNVIK_TK_LINE(X, TkCustomColours)                                                                         \
    TARNVIK_TK_LINE(X, TkAddCustomColour)                                                                       \
    TARNVIK_TK_LINE(X, TkPickScreenColour)                                                                      \
    TARNVIK_TK_LINE(X, TkCursorAt)                                                                              \
    TARNVIK_TK_LINE(X, TkEscapeCancels)                                                                         \
    TARNVIK_TK_LINE(X, TkHue)                                                                                   \
    TARNVIK_TK_LINE(X, TkSaturation)                                                                            \
    TARNVIK_TK_LINE(X, TkValue)                                                                                 \
    TARNVIK_TK_LINE(X, TkRed)                                                                                   \
    TARNVIK_TK_LINE(X, TkGreen)                                                                                 \
    TARNVIK_TK_LINE(X, TkBlue)                                                                                  \
    TARNVIK_TK_LINE(X, TkAlpha)                                                                                 \
    TARNVIK_TK_LINE(X, TkHtml)                                                                                  \
    TARNVIK_TK_LINE(X, TkUndo)                                                                                  \
    TARNVIK_TK_LINE(X, TkRedo)                                                                                  \
    TARNVIK_TK_LINE(X, TkCut)                                                                                   \
    TARNVIK_TK_LINE(X, TkCopy)                                                                                  \
    TARNVIK_TK_LINE(X, TkPaste)                                                                                 \
    TARNVIK_TK_LINE(X, TkDelete)                                                                                \
    TARNVIK_TK_LINE(X, TkSelectAll)                                                                             \
    TARNVIK_TK_LINE(X, TkStepUp)                                                                                \
    TARNVIK_TK_LINE(X, TkStepDown)                                                                              \
    TARNVIK_TK_LINE(X, TkFileCannotOpen)                                                                        \
    TARNVIK_TK_LINE(X, TkFileNotRegular)                                                                        \
    TARNVIK_TK_LINE(X, TkFileTooLarge)                                                                          \
    TARNVIK_TK_LINE(X, TkFileCannotRead)                                                                        \
    TARNVIK_TK_LINE(X, TkFileNoMemory)                                                                          \
    TARNVIK_TK_LINE(X, TkFileIsLink)                                                                            \
    TARNVIK_TK_LINE(X, TkFileLinkTarget)                                                                        \
    TARNVIK_TK_LINE(X, TkFileCannotCreate)                                                                      \
    TARNVIK_TK_LINE(X, TkFileCannotWrite)                                                                       \
    TARNVIK_TK_LINE(X, TkFileCannotReplace)                                                                     \
    TARNVIK_TK_LINE(X, TkFileOldKept)                                                                           \
    TARNVIK_TK_LINE(X, TkFileCannotUse)                                                                         \
    TARNVIK_TK_LINE(X, TkFolderCannotRead)                                                                      \
    TARNVIK_TK_LINE(X, TkFolderCannotCreate)                                                                    \
    TARNVIK_TK_LINE(X, TkFileCannotMake)                                                                        \
    TARNVIK_TK_LINE(X, TkTypeMissing)                                                                           \
    TARNVIK_TK_LINE(X, TkTypeFolder)                                                                            \
    TARNVIK_TK_LINE(X, TkTypeNamedPipe)                                                                         \
    TARNVIK_TK_LINE(X, TkTypeDevice)                                                                            \
    TARNVIK_TK_LINE(X, TkTypeSocket)                                                                            \
    TARNVIK_TK_LINE(X, TkTypeLink)                                                                              \
    TARNVIK_TK_LINE(X, TkTypeOther)                                                                             \
    /* Play on from a replayed position: the button, and the question of who plays on. */                       \
    X(PlayOnCaption, "Play on from here")                                                                       \
    X(PlayOnQuestion, "Who plays on from this position?")                                                       \
    /* The board's context menu (its third item is the toolkit's Paste). */                                     \
    X(CopyGameCaption, "Copy the game")                                                                         \
    X(CopyPositionCaption, "Copy the position")                                                                 \
    /* A paste refused: %1 the reason the notation reader gives. */                                             \
    X(PasteRefused, "The clipboard holds neither a position nor a game: %1")                                    \
    /* At the end of a game that began at another position than the start position. */                          \
    X(RecordNeedsStartPosition,                                                                                 \
      "This game did not begin at the start position, so it cannot be saved: a record always begins there.")    \
    /* The last line of the move list after a resignation: %1 the side (line 15 or 16). */                      \
    X(SideResigned, "%1 resigned.")                                                                             \
    /* The computer's level on the side choice: caption, the beginner levels (%1 from 1, the weakest), */       \
    /* the classic player and the strong player. */                                                             \
    X(LevelCaption, "Computer level:")                                                                          \
    X(BeginnerLevel, "Beginner %1")                                                                             \
    X(ClassicLevel, "Classic")                                                                                  \
    X(StrongLevel, "Strong")                                                                                    \
    /* A record name that would make a hidden file. */                                                          \
    X(RecordNameDot, "A record name cannot start with a dot.")                                                  \
    TARNVIK_TK_LINE(X, TkFolderCannotMake)                                                                      \
    /* The move list shown on a narrow screen (the board's context menu, Ctrl+L). */                            \
    X(MoveListToggleCaption, "Show the move list")                                                              \
    /* Tips of the replay's step buttons, with their keys. */                                                   \
    X(FirstMoveTip, "To the start (Home)")                                                                      \
    X(StepBackTip, "One move back (Left)")                                                                      \
    X(NextMoveTip, "One move forward (Right)")                                                                  \
    X(LastMoveTip, "To the end (End)")                                                                          \
    /* The hint: the button, its tip, and the move found (%1 the move). */                                      \
    X(HintCaption, "Hint")                                                                                      \
    X(HintTip, "The computer's best move here, shown and not played (H)")                                       \
    X(HintLine, "Hint: %1")                                                                                     \
    /* The review: the button, the tip of its time box, its progress (%1 of %2). */                             \
    X(ReviewCaption, "Review")                                                                                  \
    X(ReviewTimeTip, "Thinking time for each position")                                                         \
    X(ReviewProgress, "%1 of %2 positions")                                                                     \
    /* The menu's time control: caption, the box's items (%1 minutes, %2 seconds), the own choice's fields. */  \
    X(ClockCaption, "Clock")                                                                                    \
    X(NoClockItem, "No clock")                                                                                  \
    X(ClockPresetItem, "%1 min + %2 s")                                                                         \
    X(OwnClockItem, "Own choice")                                                                               \
    X(ClockMinutesCaption, "Minutes per side")                                                                  \
    X(ClockIncrementCaption, "Seconds added per move")                                                          \
    /* A loss on time: the end message's reason, the move list's end line (%1 the side). */                     \
    X(EndLostOnTime, "The other side ran out of time.")                                                         \
    X(SideLostOnTime, "%1 lost on time.")                                                                       \
    /* The unfinished game kept between runs: resumed; not resumed (%1 why); set aside (%1 the file). */        \
    X(KeptGameResumed, "The game was resumed where it was left.")                                               \
    X(KeptGameDamaged, "The unfinished game could not be resumed: %1")                                          \
    X(KeptGameSetAside, "The file has been set aside as \"%1\".")                                               \
    X(KeptGameNotSaved, "The game in progress could not be kept for the next start.")

// Line numbers: the first entry of the list above is line 67.
enum class TUiLine : int {
    // The lines every language file holds (those between are not used).
    TwoPlayersCaption = 0,
    ReplayCaption = 1,
    GuideCaption = 2,
    RecordListHeading = 4,
    ReserveHeading = 5,
    WhiteBelow = 6,
    BlackBelow = 7,
    SideToMoveBelow = 8,
    BackToMenuCaption = 9,
    NextMoveCaption = 10,
    WebsiteCaption = 12,
    DownloadCaption = 13,
    // The sides' names: in the status line and after WinnerLeadIn.
    WhiteName = 15,
    BlackName = 16,
    // The status line: StatusMove, the move number, StatusToMove, the side's name.
    StatusMove = 17,
    StatusToMove = 18,
    WinnerLeadIn = 19,
    GameEndCaption = 20,
    DrawnText = 21,
    // The record-name query: its preset answer (left as it is, nothing is
    // saved), caption and prompt.
    RecordNameDeclined = 22,
    RecordNameCaption = 23,
    RecordNamePrompt = 24,
    ColoursHeading = 25,
    WindowTitle = 26,
    ResignCaption = 27,
    DrawCaption = 28,
    VsComputerCaption = 62,
    ComputerMoveCaption = 63,
    SideChoiceHeading = 64,
    DepthCaption = 65,
    SecondsCaption = 66,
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

// The line of each of the toolkit's texts (every one has a line of its own).
constexpr TUiLine UiLineOf(TTkText text) {
    constexpr TUiLine lines[] = {
#define TARNVIK_TK_TEXT_LINE(name, english) TUiLine::name,
        TARNVIK_TK_TEXTS(TARNVIK_TK_TEXT_LINE)
#undef TARNVIK_TK_TEXT_LINE
    };
    static_assert(sizeof(lines) / sizeof(lines[0]) == static_cast<int>(TTkText::Count));
    return lines[static_cast<int>(text)];
}

}  // namespace tarnvik
