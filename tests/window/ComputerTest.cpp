// Games against the computer in the window: the side choice and its limits,
// the computer's replies after the slide, resignation and draw only in the
// player's turn, take-back, the computer's resignation, and the computer-move
// button of a two-player game. The computer thinks on its worker thread;
// AwaitComputer lets it move.
#include <QComboBox>

#include "GameFixture.h"
#include "SpinEdit.h"

using namespace tarnvik;
using namespace tarnvik::test;

class VsComputer : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Click(window.get(), "vsComputerButton");
        // Shallow, quick searches.
        Child<TCSpinEdit>(window.get(), "depthField")->SetValue(2);
        Child<TCSpinEdit>(window.get(), "secondsField")->SetValue(0);
    }
    void ChooseWhite() { ClickAt(Child(window.get(), "whiteKingImage"), QPoint(50, 50)); }
    // The computer opens at once.
    void ChooseBlack() {
        ClickAt(Child(window.get(), "blackKingImage"), QPoint(50, 50));
        AwaitComputer();
    }
    bool Enabled(const char* button) { return Child(window.get(), button)->isEnabled(); }
};

TEST_F(VsComputer, TheSideChoiceShowsItsControlsAndItsFieldsSetTheLimits) {
    for (const char* shown :
         {"whiteKingImage", "blackKingImage", "levelBox", "depthField", "secondsField", "menuBackButton"})
        EXPECT_TRUE(IsShown(window.get(), shown)) << shown;
    for (const char* hidden : {"twoPlayersButton", "recordsButton", "guideButton", "vsComputerButton", "moveTimeField"})
        EXPECT_FALSE(IsShown(window.get(), hidden)) << hidden;
    EXPECT_EQ(Child<QComboBox>(window.get(), "levelBox")->currentText(), Fallback(TUiLine::ClassicLevel))
        << "today's player is the default";

    Child<TCSpinEdit>(window.get(), "depthField")->SetValue(7);
    Child<TCSpinEdit>(window.get(), "secondsField")->SetText(QStringLiteral("abc"));  // not a number: 0
    ChooseWhite();
    EXPECT_TRUE(Game().VsComputer());
    EXPECT_EQ(Game().Player(Black), TPlayer::Computer);
    EXPECT_FALSE(IsShown(window.get(), "computerMoveButton"));
    EXPECT_TRUE(IsShown(window.get(), "moveNowButton"));
    EXPECT_EQ(Game().SearchLimits().Depth, 7);
    EXPECT_EQ(Game().SearchLimits().TimeBudgetMs, 0);
    EXPECT_EQ(Game().SearchLimits().Level, TComputerLevel::Classic);
    EXPECT_EQ(Game().ShownPlies(), 0) << "the player has White and moves first";
    EXPECT_FALSE(board->Turned());
}

TEST_F(VsComputer, WithThePlayerAsBlackTheComputerMovesAtOnceAndReplies) {
    ChooseBlack();
    EXPECT_EQ(Game().Player(White), TPlayer::Computer);
    EXPECT_TRUE(board->Turned()) << "the player's side below";
    ASSERT_EQ(Game().ShownPlies(), 1);
    EXPECT_EQ(Engine().Side, Black);
    Play("e6", "e5");
    EXPECT_TRUE(Game().Thinking());
    AwaitComputer();
    EXPECT_EQ(Game().ShownPlies(), 3) << "the computer replies to the player's move";
    EXPECT_EQ(Record().size(), 12);

    // One move of each side taken back; the player's move stands again to be made.
    Click(window.get(), "takeBackButton");
    EXPECT_EQ(Game().ShownPlies(), 1);
    EXPECT_EQ(Engine().Kind[Sq("e6")], Pawn);
    // With one ply the game starts again and the computer moves again.
    Click(window.get(), "takeBackButton");
    AwaitComputer();
    EXPECT_EQ(Game().ShownPlies(), 1);
}

// Each level of the box, its fields, and its first move from the worker.
TEST_F(VsComputer, EveryLevelOfTheBoxPlays) {
    auto* levels = Child<QComboBox>(window.get(), "levelBox");
    ASSERT_EQ(levels->count(), 6);
    Child<TCSpinEdit>(window.get(), "moveTimeField")->SetValue(1);
    for (int i = 0; i < levels->count(); ++i) {
        SCOPED_TRACE(levels->itemText(i).toStdString());
        if (i > 0) {
            Click(window.get(), "backButton");
            Click(window.get(), "vsComputerButton");
        }
        levels->setCurrentIndex(i);
        const TComputerLevel level = static_cast<TComputerLevel>(i);
        const bool classic = level == TComputerLevel::Classic;
        const bool strong = level == TComputerLevel::Strong;
        for (const char* classicField : {"depthField", "secondsField", "depthCaption", "secondsCaption"})
            EXPECT_EQ(IsShown(window.get(), classicField), classic) << classicField;
        EXPECT_EQ(IsShown(window.get(), "moveTimeField"), strong);
        EXPECT_EQ(IsShown(window.get(), "moveTimeCaption"), strong);
        EXPECT_FALSE(Child(window.get(), "menuBackButton")
                         ->geometry()
                         .intersects(Child(window.get(), classic ? "secondsField" : "levelBox")->geometry()));

        ChooseBlack();
        EXPECT_EQ(Game().SearchLimits().Level, level);
        if (strong) {
            EXPECT_EQ(Game().SearchLimits().TimeBudgetMs, 1000);
        }
        ASSERT_EQ(Game().ShownPlies(), 1);
        EXPECT_EQ(Game().SideToMove(), Black);
    }
    EXPECT_EQ(levels->itemText(0), "Beginner 1");
    EXPECT_EQ(levels->itemText(3), "Beginner 4");
    EXPECT_EQ(levels->itemText(5), Fallback(TUiLine::StrongLevel));
}

TEST_F(VsComputer, ResignAndDrawWaitForThePlayersTurn) {
    Animate(true);
    ChooseWhite();
    Play("e3", "e4");
    // While the player's move is shown, and while the computer thinks.
    ASSERT_TRUE(board->Sliding());
    Click(window.get(), "resignButton");
    Click(window.get(), "drawButton");
    FinishAnimation();
    ASSERT_TRUE(Game().Thinking());
    for (const char* button : {"resignButton", "drawButton", "takeBackButton"}) EXPECT_FALSE(Enabled(button));
    EXPECT_TRUE(Enabled("moveNowButton"));
    EXPECT_TRUE(dialogs.Messages.empty());
    AwaitComputer();
    EXPECT_FALSE(Game().IsOver());
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_TRUE(board->Sliding()) << "the reply is shown in its turn";
    // A press while the reply slides is the player's: the slide ends at once.
    Press("d3");
    EXPECT_FALSE(board->Sliding());
    EXPECT_EQ(Refusal(), QString());
    EXPECT_EQ(Game().PickedSquare(), Sq("d3"));

    // The player's own turn: the resignation is the player's (White's).
    EXPECT_TRUE(Enabled("resignButton"));
    Click(window.get(), "resignButton");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(Black, TUiLine::EndResignation));
    EXPECT_EQ(Record().back(), char(99));
}

TEST_F(VsComputer, ADrawTheComputerDeclinesIsSaidAndTheGameGoesOn) {
    ChooseBlack();
    // The computer, White, holding two queens and a rook, has searched the position.
    Game().SetSearchLimits({2, 1 << 30});
    ASSERT_TRUE(Game().StartGame(FromPositionText("8/8/3k4/8/8/8/8/4K3 w QQR"), TPlayers::Computer(White)));
    Game().ComputerMove();
    AwaitComputer();
    ASSERT_GT(Game().ComputerScore(), TGame::DrawAcceptanceLimit);
    Click(window.get(), "drawButton");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, Fallback(TUiLine::DrawOfferCaption));
    EXPECT_EQ(dialogs.Messages[0].Text, Fallback(TUiLine::DrawDeclined));
    EXPECT_FALSE(Game().IsOver());
}

TEST_F(VsComputer, TheComputerWithoutAMoveResigns) {
    ChooseWhite();
    // Black's king in the corner is walled in by its own pieces, none of which
    // can step either (knights on the last rank only step sideways), and
    // Black holds nothing in hand: not a single listed move.
    ASSERT_TRUE(Game().StartGame(FromPositionText("7K/8/8/8/8/8/pppppppp/knnnnnnn b -"), TPlayers::Computer(Black)));
    Game().ComputerMove();
    EXPECT_FALSE(Game().Thinking());
    EXPECT_TRUE(Game().IsOver());
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(White, TUiLine::EndResignation));
    EXPECT_EQ(dialogs.Messages[1].Text, Fallback(TUiLine::RecordNeedsStartPosition));
}

TEST_F(VsComputer, TheComputerMoveButtonOfATwoPlayerGame) {
    Click(window.get(), "menuBackButton");
    Click(window.get(), "twoPlayersButton");
    Click(window.get(), "computerMoveButton");  // not offered by the settings: nothing
    EXPECT_FALSE(Game().Thinking());
    EXPECT_EQ(Game().ShownPlies(), 0);

    folder.WriteSettings({"-1", "-1", "0", "1", "0", "-1"});
    window.reset();
    window = MakeWindow(folder, dialogs);
    board = Child<BoardWidget>(window.get(), "boardWidget");
    Animate(false);
    Click(window.get(), "twoPlayersButton");
    EXPECT_EQ(Game().SearchLimits().TimeBudgetMs, 60000) << "limits of the start, no computer game yet";
    EXPECT_EQ(Game().SearchLimits().Depth, 5);
    Game().SetSearchLimits({1, 60000});
    // The right button acts at once, the left one through the click.
    PressAt(Child(window.get(), "computerMoveButton"), QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(Enabled("computerMoveButton"));
    AwaitComputer();
    EXPECT_TRUE(Enabled("computerMoveButton"));
    EXPECT_EQ(Game().ShownPlies(), 1);
    EXPECT_FALSE(Game().VsComputer());
    Click(window.get(), "computerMoveButton");
    AwaitComputer();
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_EQ(Record().size(), 8);
}
