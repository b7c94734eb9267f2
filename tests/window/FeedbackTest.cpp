// What the game tells the player: why a press was refused, a check in the
// status line, the end message with its reason, a draw offered to the
// computer, the board turned for Black, and the marks of the last move and
// of the legal targets.
#include <QLabel>
#include <QRadioButton>

#include <functional>

#include "GameFixture.h"
#include "SpinEdit.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

// Bit of each named square.
std::uint64_t Squares(std::initializer_list<const char*> names) {
    // The one is widened to 64 bits before the shift, since shifting a plain int would fail for
    // the squares with higher indices.
    std::uint64_t bits = 0;
    for (const char* name : names) bits |= std::uint64_t{1} << Sq(name);
    return bits;
}

}  // namespace

// Each test begins in a two-player game just opened from the menu. Tests that need a position
// replace it through SetUpPosition, and the one that needs the computer goes back to the menu
// first.
class Feedback : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Click(window.get(), "twoPlayersButton");
    }
    QString Status() const { return Shown(window.get(), "statusLabel"); }
    // Both sides' moves are listed in playing order. No move is checked here, so a refused one
    // shows only in what the test expects afterwards.
    void PlayAll(std::initializer_list<std::pair<const char*, const char*>> moves) {
        for (const auto& [from, to] : moves) Play(from, to);
    }
};

// Only the last press of a case is the refused one. In the pinned rook case, e2 picks the rook and
// d2 is refused because leaving the E file would open it to the rook on e8. In the drop case the
// knight is picked first, and a5 is refused because it does not stand between the rook on a1 and
// the king on e1.
TEST_F(Feedback, EachRefusedPressSaysWhy) {
    struct Case {
        const char* name;
        const char* position;
        int pick;  // reserve kind picked first, or -1
        std::vector<const char*> presses;
        TUiLine reason;
    };
    const Case cases[] = {
        {"an empty square", "4k3/8/8/8/8/8/4P3/4K3 w -", -1, {"d4"}, TUiLine::RefusedNoOwnPiece},
        {"a piece of the other side", "4k3/8/8/8/8/8/4P3/4K3 w -", -1, {"e8"}, TUiLine::RefusedNoOwnPiece},
        {"a pawn two squares ahead", "4k3/8/8/8/8/8/4P3/4K3 w -", -1, {"e2", "e4"}, TUiLine::RefusedCannotGoThere},
        {"a pinned rook", "4r2k/8/8/8/8/8/4R3/4K3 w -", -1, {"e2", "d2"}, TUiLine::RefusedLeavesKingInCheck},
        {"a king that stays in check", "4k3/8/8/8/8/8/3q4/4K3 w -", -1, {"e1", "d1"}, TUiLine::RefusedKingInCheck},
        {"a drop that leaves the check", "4k3/8/8/8/8/8/8/r3K3 w N", Knight, {"a5"}, TUiLine::RefusedKingInCheck},
        {"a second pawn on a file", "4k3/8/8/8/8/8/4P3/4K3 w P", Pawn, {"e5"}, TUiLine::RefusedSecondPawnOnFile},
        {"a pawn on the last rank", "4k3/8/8/8/8/8/8/4K3 w P", Pawn, {"a8"}, TUiLine::RefusedPawnOnLastRank},
        {"a kind not in the reserve", "4k3/8/8/8/8/8/8/4K3 w P", Rook, {"d4"}, TUiLine::RefusedNotInReserve},
        {"a drop onto a piece", "4k3/8/8/8/8/8/8/4K3 w N", Knight, {"e8"}, TUiLine::RefusedOccupied},
        {"Black's pawn on Black's last rank", "4k3/8/8/8/8/8/8/4K3 b p", Pawn, {"h1"}, TUiLine::RefusedPawnOnLastRank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpPosition(c.position);
        // Taken before any pick or press, so a selection that disturbed the position or its root
        // moves would show as well as a refused move that was partly made.
        const Snapshot before(Engine(), Snapshot::WithRootMoves);
        if (c.pick >= 0) PickReserve(c.pick);
        for (const char* square : c.presses) Press(square);
        EXPECT_EQ(Refusal(), Fallback(c.reason));
        EXPECT_EQ(Snapshot(Engine(), Snapshot::WithRootMoves), before);
    }

    // The next press takes the reason away.
    Click(window.get(), "twoPlayersButton");
    // d5 holds no piece of White's and gives a reason; e3 holds White's own pawn, so pressing it
    // is accepted and the line must empty.
    Press("d5");
    EXPECT_FALSE(Refusal().isEmpty());
    Press("e3");
    EXPECT_TRUE(Refusal().isEmpty());
}

TEST_F(Feedback, PressesWhileAMoveIsShownOrAfterTheEndAreRefused) {
    Animate(true);
    Play("e3", "e4");
    FinishAnimation();
    Click(window.get(), "resignButton");
    // Black is to move and e6 holds Black's own pawn, which a running game would let the player
    // pick. The refusal can therefore come only from the end of the game.
    Press("e6");
    EXPECT_EQ(Refusal(), Fallback(TUiLine::RefusedGameOver));
    // A new game starts without it.
    Click(window.get(), "backButton");
    Click(window.get(), "twoPlayersButton");
    EXPECT_TRUE(Refusal().isEmpty());
}

TEST_F(Feedback, TheStatusLineNamesACheck) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w -");
    EXPECT_EQ(Status(), "EN 171EN 18EN 15");
    // The squares between a8 and e8 are empty, so the rook gives check along the last rank and the
    // check text joins the end of the line.
    Play("a1", "a8");
    EXPECT_EQ(Status(), "EN 171EN 18EN 16" + Fallback(TUiLine::InCheckStatus));
    const QLabel* status = Child<QLabel>(window.get(), "statusLabel");
    // The check makes the line longer, and a text wider than its label would be cut off.
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()), status->width());
}

TEST_F(Feedback, TheEndMessageNamesTheReason) {
    struct Case {
        const char* name;
        const char* position;  // nullptr: the start position
        // Run only after the loop has set up the game, so the moves act on that case's board.
        std::function<void()> play;
        QString message;
    };
    // In the stalemate case the bishop on b3 covers g8 along the diagonal, while the king on g6
    // covers g7 and h7. Black's king on h8 is not attacked but has no square, and Black has no
    // piece in hand to drop.
    const Case cases[] = {
        {"checkmate", nullptr,
         [this] {
             PlayAll({{"b2", "a1"}, {"b6", "b5"}, {"d1", "c2"}, {"b5", "b4"}, {"c2", "b2"}, {"b4", "b3"}});
         },
         WinMessage(Black, TUiLine::EndCheckmate)},
        {"stalemate", "7k/8/6K1/8/8/8/8/3B4 w -", [this] { Play("d1", "b3"); }, DrawMessage(TUiLine::EndStalemate)},
        {"repetition", nullptr,
         [this] {
             // Four plies bring the same position back with the same side to move. Three cycles
             // are enough for it to stand a fourth time, counting the start.
             for (int cycle = 0; cycle < 3; ++cycle) PlayAll({{"g1", "h1"}, {"g8", "h8"}, {"h1", "g1"}, {"h8", "g8"}});
         },
         DrawMessage(TUiLine::EndRepetition)},
        {"resignation", nullptr,
         [this] {
             Play("e3", "e4");
             // After White's move it is Black's turn, so the resignation is Black's and White
             // wins.
             Click(window.get(), "resignButton");
         },
         WinMessage(White, TUiLine::EndResignation)},
        {"agreed draw", nullptr, [this] { Click(window.get(), "drawButton"); }, DrawMessage(TUiLine::EndAgreedDraw)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.position) {
            SetUpPosition(c.position);
        } else {
            Click(window.get(), "twoPlayersButton");
        }
        // Clears what earlier cases or the setup left, so the first message is the one for this
        // end. Others may follow it, as a game from a set-up position can also report that it
        // cannot be recorded.
        dialogs.Messages.clear();
        c.play();
        EXPECT_TRUE(Game().IsOver());
        ASSERT_FALSE(dialogs.Messages.empty());
        EXPECT_EQ(dialogs.Messages[0].Caption, "EN 20");
        EXPECT_EQ(dialogs.Messages[0].Text, c.message);
    }
    // Every end has its reason line.
    for (TGameEnd end : {TGameEnd::Checkmate, TGameEnd::Stalemate, TGameEnd::Repetition, TGameEnd::QuietPlies,
                         TGameEnd::GameLength, TGameEnd::Resignation, TGameEnd::AgreedDraw})
        EXPECT_FALSE(Fallback(EndReasonLine(end)).isEmpty());
    // These two ends are not played out in the table above, so their lines are checked directly.
    EXPECT_EQ(EndReasonLine(TGameEnd::QuietPlies), TUiLine::EndQuietPlies);
    EXPECT_EQ(EndReasonLine(TGameEnd::GameLength), TUiLine::EndGameLength);
}

TEST_F(Feedback, TheBoardTurnsForThePlayersSide) {
    Click(window.get(), "backButton");
    Click(window.get(), "vsComputerButton");
    Child<TCSpinEdit>(window.get(), "depthField")->SetValue(1);
    ClickAt(Child(window.get(), "blackKingImage"), QPoint(50, 50));  // the player takes Black
    AwaitComputer();
    auto* orientation = Child<TkRadioGroup>(window.get(), "orientationGroup");
    EXPECT_EQ(orientation->ItemIndex(), 1);
    EXPECT_TRUE(board->Turned());
    // The player may turn it back.
    orientation->findChildren<QRadioButton*>()[0]->click();
    EXPECT_FALSE(board->Turned());

    // Answers yes to the question asked on leaving a game in progress; the computer has already
    // made its opening move.
    dialogs.AskAnswers = {true};
    Click(window.get(), "backButton");
    Click(window.get(), "vsComputerButton");
    ClickAt(Child(window.get(), "whiteKingImage"), QPoint(50, 50));  // and White
    EXPECT_EQ(orientation->ItemIndex(), 0);
    EXPECT_FALSE(board->Turned());
}

TEST_F(Feedback, TheLegalTargetsOfTheSelectionAreMarked) {
    // A rook pinned on the E file may move only along it.
    SetUpPosition("4r2k/8/8/8/8/8/4R3/4K3 w N");
    Press("e2");
    EXPECT_EQ(Game().LegalTargets(), Squares({"e3", "e4", "e5", "e6", "e7", "e8"}));
    const QPoint e4 = board->SquareOrigin(Sq("e4")) + QPoint(25, 25);
    // An unpinned rook on e2 could go to d2, so a missing dot there shows that the marks respect
    // the pin.
    const QPoint d2 = board->SquareOrigin(Sq("d2")) + QPoint(25, 25);
    EXPECT_EQ(Pixel(e4.x(), e4.y()), QColor(0, 255, 0)) << "a dot in the selection colour";
    EXPECT_NE(Pixel(d2.x(), d2.y()), QColor(0, 255, 0));
    // The capture on E8 is marked by a ring round the piece.
    const QPoint e8 = board->SquareOrigin(Sq("e8")) + QPoint(25, 3);
    EXPECT_EQ(Pixel(e8.x(), e8.y()), QColor(0, 255, 0));

    // A reserve piece: a dot on each square it may be dropped on.
    PickReserve(Knight);
    // The new selection replaces the rook's: d2, unmarked before, is now open to a drop, while e2
    // is occupied by the rook and gets no dot.
    EXPECT_EQ(Pixel(d2.x(), d2.y()), QColor(0, 255, 0));
    const QPoint e2 = board->SquareOrigin(Sq("e2")) + QPoint(25, 25);
    EXPECT_NE(Pixel(e2.x(), e2.y()), QColor(0, 255, 0));
}

TEST_F(Feedback, TheLastMoveMarksItsOriginAndItsTarget) {
    // Samples near the corner of the square, away from the middle, where a piece leaving or
    // arriving would change the colour without any mark.
    auto cornerOf = [this](const char* square) {
        const QPoint o = board->SquareOrigin(Sq(square));
        return Pixel(o.x() + 5, o.y() + 5);
    };
    board->Refresh();
    // The colours before the move are the baseline. d3 takes no part in the move and must keep its
    // colour throughout.
    const QColor e3 = cornerOf("e3"), e4 = cornerOf("e4"), d3 = cornerOf("d3");
    Play("e3", "e4");
    EXPECT_NE(cornerOf("e3"), e3);
    EXPECT_NE(cornerOf("e4"), e4);
    EXPECT_EQ(cornerOf("d3"), d3);
    // Both marks go with a take-back.
    Click(window.get(), "takeBackButton");
    EXPECT_EQ(cornerOf("e3"), e3);
    EXPECT_EQ(cornerOf("e4"), e4);
}
