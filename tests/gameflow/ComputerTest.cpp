// Games against the computer: the side choice, the search limits, the
// computer's replies, take-backs, resignation and a refused search result.
// The computer thinks on its worker thread; AwaitComputer lets it move.
#include "GameFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

class VsComputer : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        form->Button13Click();
        // Shallow, quick searches.
        form->CSpinEdit1->SetValue(2);
        form->CSpinEdit2->SetValue(0);
    }
    void ChooseWhite() { form->Image7Click(form->Image5); }
    // The computer opens at once.
    void ChooseBlack() {
        form->Image7Click(form->Image7);
        AwaitComputer();
    }
    // True when the last move made is legal in the position before it.
    bool LastMoveWasLegal() {
        const TMove last = Engine().UndoStack[Engine().UndoCount - 1].Move;
        Engine().TakeBackMove();
        const bool legal = Engine().PlayUserMove(last.From, last.To, last.From == last.To ? last.Piece : AnyPiece);
        return legal;
    }
};

TEST_F(VsComputer, TheSideChoiceShowsItsControls) {
    for (QWidget* shown :
         {(QWidget*)form->Image5, (QWidget*)form->Image7, (QWidget*)form->CSpinEdit1, (QWidget*)form->CSpinEdit2})
        EXPECT_FALSE(shown->isHidden());
    for (QWidget* hidden :
         {(QWidget*)form->Button2, (QWidget*)form->Button4, (QWidget*)form->Button8, (QWidget*)form->Button13})
        EXPECT_TRUE(hidden->isHidden());
}

TEST_F(VsComputer, TheFieldsSetTheSearchLimits) {
    form->CSpinEdit1->SetValue(7);
    form->CSpinEdit2->SetText(QStringLiteral("abc"));  // not a number: the minimum, 0
    ChooseWhite();
    EXPECT_TRUE(form->VsComputer);
    EXPECT_FALSE(form->ComputerPlaysWhite);
    EXPECT_TRUE(form->Button9->isHidden());
    EXPECT_EQ(Engine().MaxDepth, 7);
    EXPECT_EQ(Engine().TimeBudgetMs, 0);
    EXPECT_EQ(Engine().UndoCount, 0) << "the user has White and moves first";
}

TEST_F(VsComputer, WithTheUserAsBlackTheComputerMovesAtOnceAndReplies) {
    ChooseBlack();
    EXPECT_TRUE(form->ComputerPlaysWhite);
    ASSERT_EQ(Engine().UndoCount, 1);
    EXPECT_EQ(Engine().Side, Black);
    EXPECT_EQ(Record().size(), 4);
    EXPECT_TRUE(LastMoveWasLegal());
    EXPECT_TRUE(form->Button9->isEnabled());

    Play("e6", "e5");
    EXPECT_TRUE(form->Thinking());
    AwaitComputer();
    EXPECT_EQ(Engine().UndoCount, 3) << "the computer replies to the user's move";
    EXPECT_EQ(Record().size(), 12);
    EXPECT_EQ(form->SelectedSquare, -1);
}

TEST_F(VsComputer, AZeroSecondSearchStopsAtItsFirstTimeCheckAndStillMoves) {
    form->CSpinEdit1->SetValue(32);  // only the clock can stop this search
    ChooseBlack();
    ASSERT_EQ(Engine().UndoCount, 1);
    EXPECT_LE(Engine().NodeCount, 1024);
    EXPECT_TRUE(LastMoveWasLegal());
}

TEST_F(VsComputer, TakeBackWithTheComputerPlayingWhite) {
    ChooseBlack();
    ASSERT_EQ(Engine().UndoCount, 1);
    // One ply played: the game starts again and the computer moves again.
    form->Button14Click();
    AwaitComputer();
    EXPECT_EQ(Engine().UndoCount, 1);
    EXPECT_EQ(Engine().Side, Black);
    EXPECT_EQ(form->GameRecord.Position(), 4u);

    // Three plies: the user's move and the computer's reply are taken back.
    Play("e6", "e5");
    AwaitComputer();
    ASSERT_EQ(Engine().UndoCount, 3);
    form->Button14Click();
    EXPECT_EQ(Engine().UndoCount, 1);
    EXPECT_EQ(Engine().Side, Black);
    EXPECT_EQ(Engine().Kind[Sq("e6")], Pawn);
    EXPECT_EQ(form->GameRecord.Position(), 4u);
}

TEST_F(VsComputer, TakeBackWithTheUserPlayingWhite) {
    ChooseWhite();
    Play("e3", "e4");
    AwaitComputer();
    ASSERT_EQ(Engine().UndoCount, 2);
    form->Button14Click();
    EXPECT_EQ(Engine().UndoCount, 0);
    EXPECT_EQ(Engine().Side, White);
    EXPECT_EQ(form->GameRecord.Position(), 0u);
}

TEST_F(VsComputer, ResignAndDrawWaitForThePlayersTurn) {
    form->CBAnimate->setChecked(true);
    ChooseWhite();
    Play("e3", "e4");
    // While the player's move is shown, and while the computer thinks.
    ASSERT_TRUE(form->Anim->isActive());
    form->BVzdatClick();
    form->BRemisClick();
    FinishAnimation();
    ASSERT_TRUE(form->Thinking());
    EXPECT_FALSE(form->BVzdat->isEnabled());
    EXPECT_FALSE(form->BRemis->isEnabled());
    EXPECT_FALSE(form->Button14->isEnabled());
    form->BVzdatClick();
    form->BRemisClick();
    form->Button14Click();
    EXPECT_TRUE(dialogs.Messages.empty());
    AwaitComputer();
    EXPECT_FALSE(form->GameOver);
    EXPECT_EQ(Engine().UndoCount, 2);
    EXPECT_EQ(Record().size(), 8);

    // The player's own turn: the resignation is the player's (White's).
    EXPECT_TRUE(form->BVzdat->isEnabled());
    form->BVzdatClick();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(Black, TUiLine::EndResignation));
    EXPECT_EQ(Record().size(), 9);
    EXPECT_EQ(Record().back(), char(99));
}

TEST_F(VsComputer, TheReplyFollowsTheAnimation) {
    form->CBAnimate->setChecked(true);
    ChooseWhite();
    Play("e3", "e4");
    EXPECT_EQ(Engine().UndoCount, 1);
    EXPECT_FALSE(form->Thinking()) << "not while the player's move is shown";
    FinishAnimation();
    AwaitComputer();
    EXPECT_EQ(Engine().UndoCount, 2);
    EXPECT_TRUE(form->Anim->isActive()) << "the reply is shown in its turn";
    Play("d3", "d4");
    EXPECT_EQ(Engine().UndoCount, 2);
    FinishAnimation();
    Play("d3", "d4");
    EXPECT_EQ(Engine().UndoCount, 3);
    FinishAnimation();
    AwaitComputer();
    EXPECT_EQ(Engine().UndoCount, 4);
}

TEST_F(VsComputer, ARefusedSearchResultIsReplacedByTheFirstLegalMove) {
    ChooseWhite();
    // Black, the computer, is in check; its first listed move (king A8-B8) is
    // illegal, and a first reply of the game takes the first listed move when
    // its fixed pair is not in the list.
    SetUpPosition("k7/8/8/7r/8/8/8/RR2K3 b -");
    form->AnimationFinished();
    AwaitComputer();
    const TMove pick = Engine().PrincipalVariation[0][0];
    ASSERT_EQ(pick.From, Sq("a8"));
    ASSERT_EQ(pick.To, Sq("b8"));

    ASSERT_EQ(Engine().UndoCount, 1);
    EXPECT_EQ(Engine().Kind[Sq("a5")], Rook) << "the only legal move, H5-A5";
    EXPECT_EQ(Engine().Colour[Sq("a5")], Black);
    EXPECT_EQ(form->LastMoveFrom, Sq("h5"));
    EXPECT_EQ(form->LastMoveTo, Sq("a5"));
    EXPECT_EQ(Record(), QByteArray("\x00\x04\x07\x04", 4));
    EXPECT_EQ(Engine().Side, White);
    EXPECT_EQ(Engine().Ply, 0u);
    EXPECT_TRUE(form->Button9->isEnabled());
}

TEST_F(VsComputer, TheComputerWithoutALegalMoveResigns) {
    ChooseWhite();
    // Black is to move with no legal move at all (never reached in play, where
    // the end tests come first).
    SetUpPosition("7k/8/6K1/8/8/1B6/8/8 b -");
    form->AnimationFinished();
    AwaitComputer();
    EXPECT_TRUE(form->GameOver);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(White, TUiLine::EndResignation));
    EXPECT_TRUE(form->Button9->isEnabled());
}

TEST_F(VsComputer, TheComputerWithoutAnyListedMoveResignsWithoutSearching) {
    ChooseWhite();
    // Black's king in the corner is walled in by its own pawns, which cannot
    // step either, and Black holds nothing in hand: not a single listed move.
    SetUpPosition("8/8/8/8/8/8/pp6/kp5K b -");
    ASSERT_EQ(Engine().RootMoveCount(), 0);
    form->AnimationFinished();
    EXPECT_FALSE(form->Thinking());
    EXPECT_TRUE(form->GameOver);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(White, TUiLine::EndResignation));
}

TEST_F(VsComputer, TheComputerMoveButtonOfATwoPlayerGame) {
    form->Button2Click();
    form->Button9Click(form->Button9);  // not offered: nothing
    EXPECT_EQ(Engine().UndoCount, 0);

    form->ComputerMoveButtonShown = true;
    form->Button2Click();
    EXPECT_EQ(Engine().TimeBudgetMs, 60000) << "limits of the start, no computer game yet";
    EXPECT_EQ(Engine().MaxDepth, 5);
    Engine().MaxDepth = 1;
    form->Button9MouseDown(Qt::LeftButton);  // the left button acts through the click
    EXPECT_EQ(Engine().UndoCount, 0);
    form->Button9MouseDown(Qt::RightButton);
    EXPECT_FALSE(form->Button9->isEnabled());
    AwaitComputer();
    EXPECT_TRUE(form->Button9->isEnabled());
    EXPECT_EQ(Engine().UndoCount, 1);
    EXPECT_FALSE(form->VsComputer);
    form->Button9Click(form->Button9);
    AwaitComputer();
    EXPECT_EQ(Engine().UndoCount, 2);
    EXPECT_EQ(Record().size(), 8);
}
