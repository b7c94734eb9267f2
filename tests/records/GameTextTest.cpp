// The game as text without a window: the move list's rows, the game text and
// its reading back, and the records replayed into a move list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "GameText.h"
#include "Notation.h"
#include "ReplayCheck.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector and no failure here, so the caller asserts
// that the bytes are not empty.
Bytes ReadCorpus(const std::string& name) {
    std::ifstream file(std::string(TARNVIK_REPLAY_CORPUS "/") + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// White takes a pawn, promotes it, checks with a promoting rook and with a
// dropped pawn.
constexpr const char* ShortGameStart = "7k/8/8/4p3/4P3/8/8/R3K3 w -";
// Seven plies with White to move first, so White's have the indexes 0, 2, 4 and 6. A trailing +
// means promotion, not check. P@h6 drops the pawn that e4e5 took, so it cannot come before that
// capture.
const std::vector<std::string> ShortGame = {"e4e5", "h8g8", "e5e6+", "g8h8", "a1a8+", "h8h7", "P@h6"};

// The moves played on a board from a position, as the window records them.
TGameMoves Play(TCBoard& board, const std::string& start, const std::vector<std::string>& moves) {
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void
    // and this one returns the game.
    EXPECT_TRUE(SetPosition(board, start, &error)) << error;
    TGameMoves game = TGameMoves::FromPosition(board);
    for (const std::string& text : moves) {
        TMove move;
        // The text is read against the board before the move; AddLastMove and GameEndAfterMove
        // need the board after it, so PlayUserMove stands between them.
        EXPECT_TRUE(MoveFromString(board, text, move, &error)) << text << ": " << error;
        EXPECT_TRUE(board.PlayUserMove(move.From, move.To, move.Piece)) << text;
        game.AddLastMove(board);
        // Overwritten after each ply, so the game keeps the end found after its last move.
        game.End = GameEndAfterMove(board);
    }
    return game;
}

// gtest builds a new fixture for each test, so no test sees the board another one left behind. A
// test that plays several games sets the position again through Play or NewGame.
class GameText : public ::testing::Test {
protected:
    std::unique_ptr<TCBoard> board = std::make_unique<TCBoard>();
};

}  // namespace

TEST_F(GameText, TheListShowsCapturesPromotionsDropsAndChecksByMovePairs) {
    const TGameMoves game = Play(*board, ShortGameStart, ShortGame);
    // The dagger marks check and follows the promotion mark, so the rook's move to a8, which does
    // both, carries both signs.
    EXPECT_EQ(WriteGameText(game),
              "7k/8/8/4p3/4P3/8/8/R3K3 w -\n"
              "1. e4e5 h8g8\n"
              "2. e5e6+ g8h8\n"
              "3. a1a8+\u2020 h8h7\n"
              "4. P@h6\u2020\n");
    // First and Second are ply indexes into the game. Row 3 starts at ply 2 * 3 = 6, and with only
    // seven plies there is no ply 7, so Second is -1 and Black's text is empty.
    const std::vector<TMoveListRow> rows = MoveListRows(game);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].White, "P@h6\u2020");
    EXPECT_EQ(rows[3].Black, "");
    EXPECT_EQ(rows[3].First, 6);
    EXPECT_EQ(rows[3].Second, -1);

    // Black to move first: the first row holds Black's move alone.
    const TGameMoves black = Play(*board, "7k/8/8/4p3/4P3/8/8/R3K3 b -", {"h8g8", "a1a8+"});
    // Black's opening move is ply 0 but uses up move number 1, shown by the three dots, so White's
    // reply is already number 2.
    EXPECT_EQ(WriteGameText(black), "7k/8/8/4p3/4P3/8/8/R3K3 b -\n1... h8g8\n2. a1a8+\u2020\n");
}

TEST_F(GameText, TheEndLineGivesTheResultAndHowTheGameEnded) {
    struct Case {
        TGameEnd end;
        std::size_t moves;  // of the short game; after an odd number Black is to move
        const char* line;
    };
    // The side to move is the one mated or resigning. After 7 plies that is Black, so the line
    // says 1-0; after 6 it is White, so it says 0-1. Draws read 1/2-1/2 for either side.
    const Case cases[] = {
        {TGameEnd::Checkmate, 7, "1-0 checkmate"},
        {TGameEnd::Checkmate, 6, "0-1 checkmate"},
        {TGameEnd::Stalemate, 7, "1/2-1/2 stalemate"},
        {TGameEnd::Repetition, 7, "1/2-1/2 repetition"},
        {TGameEnd::QuietPlies, 7, "1/2-1/2 100 quiet plies"},
        {TGameEnd::GameLength, 7, "1/2-1/2 2000 plies"},
        {TGameEnd::Resignation, 7, "1-0 resignation"},
        {TGameEnd::Resignation, 6, "0-1 resignation"},
        {TGameEnd::AgreedDraw, 6, "1/2-1/2 agreed draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TGameMoves game = Play(*board, ShortGameStart, ShortGame);
        // Cutting to 6 plies removes P@h6 and puts White to move. The end is then set by hand, so
        // the line is tested for ends these moves do not reach themselves.
        game.Moves.resize(c.moves);
        game.End = c.end;
        const std::string text = WriteGameText(game);
        // The search starts one character before the final newline, so it finds the newline that
        // closes the line before. What follows it is the last line with its own newline.
        EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), std::string(c.line) + "\n");
    }
}

TEST_F(GameText, RecordsReplayIntoTheListAndItsTextReadsBackAsTheSameGame) {
    struct Case {
        const char* record;
        std::size_t plies;
        TGameEnd end;
    };
    const Case cases[] = {
        {"mated.gam", 45, TGameEnd::Checkmate},
        {"resigned.gam", 35, TGameEnd::Resignation},
        {"drawn.gam", 40, TGameEnd::AgreedDraw},
        {"repetition.gam", 12, TGameEnd::Repetition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const Bytes bytes = ReadCorpus(c.record);
        ASSERT_FALSE(bytes.empty());
        TGameMoves game = TGameMoves::FromStartPosition();
        // Board and move list must both stand at the start position before the record is replayed
        // into them.
        board->NewGame();
        ReadRecordMoves(*board, TRecordStream(bytes), game);
        EXPECT_EQ(game.Moves.size(), c.plies);
        EXPECT_EQ(game.End, c.end);
        // Kept before ReadPastedText is given the same board, so that the position after reading
        // can be compared with the one after the replay.
        const std::string end = PositionString(*board);

        const std::string text = WriteGameText(game);
        // Starts as the other kind, so the check below fails if the reader leaves it unset.
        TPastedKind kind = TPastedKind::Position;
        TGameMoves read;
        std::string error;
        ASSERT_TRUE(ReadPastedText(text, *board, kind, read, &error)) << error << "\n" << text;
        EXPECT_EQ(kind, TPastedKind::Game);
        EXPECT_TRUE(read.StartsFromStartPosition());
        EXPECT_EQ(read.End, c.end);
        EXPECT_EQ(WriteGameText(read), text);
        EXPECT_EQ(PositionString(*board), end);
        // The record of the text is the record replayed, up to the end of the game.
        const TRecordStream record = RecordOfGame(read);
        // The file may hold bytes beyond the end of the game, so only its first record.Size()
        // bytes are compared.
        EXPECT_EQ(record.Bytes(), Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(record.Size())));
    }
}

TEST_F(GameText, PositionTextsInEitherNotationReadAsPositions) {
    const std::string start = "7k/8/8/4p3/4P3/8/8/R3K3 w P";
    ASSERT_TRUE(SetPosition(*board, start));
    // Written from the board, so the position must be set first; both texts then describe the same
    // position.
    const std::string fen = FairyPositionString(*board);
    // The third text gives one position twice, in both notations, which is accepted because the
    // two agree. The fourth has leading blanks, Windows line ends and an empty line.
    for (const std::string& text : {start, fen, start + "\n" + fen + "\n", "  " + start + "\r\n\r\n"}) {
        SCOPED_TRACE(text);
        TPastedKind kind = TPastedKind::Game;
        TGameMoves read;
        ASSERT_TRUE(ReadPastedText(text, *board, kind, read));
        EXPECT_EQ(kind, TPastedKind::Position);
        // Whichever notation was pasted, the start is kept in the program's own one.
        EXPECT_EQ(read.Start, start);
        EXPECT_TRUE(read.Moves.empty());
    }
}

TEST_F(GameText, TextsThatAreNeitherPositionNorGameAreRefusedWithTheReason) {
    const std::string header = std::string(ShortGameStart) + "\n";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "empty"},
        {"hello world", "bad character"},
        {"7k/8/8/4p3/4P3/8/8/R3K3[] x - - 0 1", "side"},
        {header + "1. e4e5 h8h9", "line 2: bad move 'h8h9'"},
        {header + "1. e5e6", "line 2:"},
        {header + "1. e4e5 h8g8 e5e6", "promotes"},
        {header + "1. e4e5\n0-1 resignation", "does not fit"},
        {header + "1. e4e5\n1-0 checkmate", "do not end the game"},
        {header + "1. e4e5\n0-1 gave up", "unknown end"},
        {header + "1-0 resignation\n1. e4e5", "last line"},
        {"r1bqk1n1/ppp2ppp/3p4/8/2N1P3/5P2/6PP/7K b rp\n1... R@a1 2. h1h2", "after the end"},
        {"PPPPPPPk/8/8/8/8/8/8/K6p w -", "a white pawn on a8"},
        // Two positions in one text.
        {header + "7k/8/8/4p3/4P3/8/8/R3K3 b -", "line 2: another position than the one on line 1"},
        {header + "7k/8/8/4p3/4P3/8/8/R3K3[] w - - 0 1\n4k3/8/8/8/8/8/8/4K3 w -", "line 3: another position"},
        // Huge texts: refused before reading, or quoted by an excerpt.
        {std::string(10'000'000, 'x'), "the text is too long: 10000000 bytes"},
        {std::string(ShortGameStart) + std::string(MaxPastedTextBytes, ' '), "too long"},
        {header + "1. " + std::string(60'000, 'e'), "line 2: bad move 'eeeeeeeeee"},
        {header + "1. e4e5\n1-0 " + std::string(60'000, 'w'), "unknown end of the game 'wwwwwwwwww"},
    };
    for (const auto& c : cases) {
        // Cut to 100 characters, as one of the texts is ten million long.
        SCOPED_TRACE(c.text.substr(0, 100));
        TPastedKind kind = TPastedKind::Position;
        TGameMoves read;
        std::string error;
        EXPECT_FALSE(ReadPastedText(c.text, *board, kind, read, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The bound holds for the 60,000-character words too, so a message may quote only an
        // excerpt of the text.
        EXPECT_LT(error.size(), 200u) << error;
    }
    // A mate read from the text is the game's end, with or without its line.
    for (const char* end : {"", "\n0-1 checkmate"}) {
        TPastedKind kind = TPastedKind::Position;
        TGameMoves read;
        std::string error;
        ASSERT_TRUE(ReadPastedText(std::string("r1bqk1n1/ppp2ppp/3p4/8/2N1P3/5P2/6PP/7K b rp\n1... R@a1") + end, *board,
                                   kind, read, &error))
            << error;
        // The rook dropped on a1 checks along the first rank, and White's own pawns on g2 and h2
        // shut in the king on h1. The reader must find this end itself when the text has no end
        // line.
        EXPECT_EQ(read.End, TGameEnd::Checkmate);
        EXPECT_TRUE(read.Moves.back().Check);
    }
}
