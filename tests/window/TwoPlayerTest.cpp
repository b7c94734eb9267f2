// Games of two players in the window, driven through presses on the board and
// the side panel's buttons: what the screen offers, a game to mate with its
// message and record, drops from the reserve pictures, the marks, take-back,
// the slide of a move and leaving a game. The rules themselves are the game
// object's (tests/game).
#include <functional>
#include <optional>

#include "GameFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values) bytes.append(static_cast<char>(v));
    return bytes;
}

}  // namespace

class TwoPlayers : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Click(window.get(), "twoPlayersButton");
    }
};

TEST_F(TwoPlayers, StartShowsTheBoardAndTheGameButtons) {
    EXPECT_FALSE(IsShown(window.get(), "menuScreen"));
    for (const char* shown : {"drawButton", "resignButton", "backButton", "takeBackButton", "boardWidget"})
        EXPECT_TRUE(IsShown(window.get(), shown)) << shown;
    for (const char* hidden : {"nextMoveButton", "playOnButton", "moveNowButton"})
        EXPECT_FALSE(IsShown(window.get(), hidden)) << hidden;
    // The settings of the generated folder do not offer the computer's move.
    EXPECT_FALSE(IsShown(window.get(), "computerMoveButton"));
    EXPECT_FALSE(Game().VsComputer());
    EXPECT_FALSE(Game().IsOver());

    // With the settings' line 3 set it is offered, and Move now below it.
    folder.WriteSettings({"-1", "-1", "0", "1", "0", "-1"});
    window.reset();
    window = MakeWindow(folder, dialogs);
    Click(window.get(), "twoPlayersButton");
    EXPECT_TRUE(IsShown(window.get(), "computerMoveButton"));
    EXPECT_TRUE(IsShown(window.get(), "moveNowButton"));
    EXPECT_GT(Child(window.get(), "moveNowButton")->y(), Child(window.get(), "computerMoveButton")->y());
}

TEST_F(TwoPlayers, AGameToMateEndsWithTheWinAndSavesTheRecord) {
    dialogs.InputAnswers.push_back(QStringLiteral("quick mate"));
    Play("b2", "a1");
    Play("b6", "b5");
    Play("d1", "c2");
    Play("b5", "b4");
    Play("c2", "b2");
    ASSERT_TRUE(dialogs.Messages.empty());
    Play("b4", "b3");  // the pawn promotes on entering the zone and mates

    EXPECT_TRUE(Game().IsOver());
    EXPECT_EQ(Engine().Kind[Sq("b3")], PromotedPawn);
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, "EN 20");
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(Black, TUiLine::EndCheckmate));
    ASSERT_EQ(dialogs.Queries.size(), 1u);
    EXPECT_EQ(dialogs.Queries[0].Caption, "EN 23");
    EXPECT_EQ(dialogs.Queries[0].Prompt, "EN 24");
    EXPECT_EQ(dialogs.Queries[0].Preset, "EN 22");
    EXPECT_FALSE(IsShown(window.get(), "takeBackButton"));

    // Column bytes count from file h, row bytes from rank 1; no promotion is stored.
    // clang-format off
    const QByteArray expected = Bytes({6, 1, 7, 0, 6, 5, 6, 4, 4, 0, 5, 1,
                                       6, 4, 6, 3, 5, 1, 6, 1, 6, 3, 6, 2});
    // clang-format on
    EXPECT_EQ(folder.ReadBytes("Replays/quick mate.gam"), expected);

    // The finished board takes no more presses.
    Play("a1", "b2");
    EXPECT_EQ(Game().ShownPlies(), 6);
    EXPECT_EQ(Refusal(), Fallback(TUiLine::RefusedGameOver));
}

TEST_F(TwoPlayers, AGameFromAPastedPositionCannotBeSaved) {
    SetUpPosition("7k/8/6K1/8/8/8/8/3B4 w -");
    Play("d1", "b3");
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[0].Text, DrawMessage(TUiLine::EndStalemate));
    EXPECT_EQ(dialogs.Messages[1].Text, Fallback(TUiLine::RecordNeedsStartPosition));
    EXPECT_TRUE(dialogs.Queries.empty());
}

TEST_F(TwoPlayers, PressesPickMoveAndDrop) {
    SetUpPosition("4k3/8/8/8/8/8/4P3/4K3 w Nn");
    Press("e2");
    EXPECT_EQ(Game().PickedSquare(), Sq("e2"));
    Press("d5");
    EXPECT_EQ(Refusal(), Fallback(TUiLine::RefusedCannotGoThere));
    // The next press takes the reason away.
    Press("e3");
    EXPECT_TRUE(Refusal().isEmpty());
    EXPECT_EQ(Game().ShownPlies(), 1);

    // The picked reserve picture stands on a patch of the selection colour;
    // whatever its colour, the drop is of the side to move.
    PickReserve(Knight);
    QWidget* mark = Child(window.get(), "pickMark");
    EXPECT_FALSE(mark->isHidden()) << "the picked picture is marked";
    EXPECT_EQ(mark->geometry(), Child(window.get(), "whiteKnightImage")->geometry().adjusted(-3, -3, 3, 3));
    Press("d5");
    EXPECT_EQ(Engine().Colour[Sq("d5")], Black);
    EXPECT_EQ(Engine().Reserve[Black][Knight], 0);
    EXPECT_TRUE(mark->isHidden());
    EXPECT_EQ(Record(), Bytes({3, 1, 3, 2, 4, 4, 10, 2}));

    // The right button takes the target first: a refused drop leaves it picked.
    PickReserve(Queen);
    Press("e4");
    EXPECT_EQ(Refusal(), Fallback(TUiLine::RefusedNotInReserve));
    Press("e3", Qt::RightButton);
    EXPECT_EQ(Game().ShownPlies(), 3);
    EXPECT_EQ(Game().LastMoveFrom(), Sq("e3"));
    EXPECT_EQ(Game().LastMoveTo(), Sq("e4"));
}

TEST_F(TwoPlayers, TakeBackRemovesTwoPlies) {
    Play("e3", "e4");
    Play("e6", "e5");
    Play("d3", "d4");
    Click(window.get(), "takeBackButton");
    EXPECT_EQ(Game().ShownPlies(), 1);
    EXPECT_EQ(Engine().Kind[Sq("e6")], Pawn);
    EXPECT_EQ(Game().LastMoveTo(), Sq("e4")) << "the move still on the board is marked";
    Click(window.get(), "takeBackButton");
    EXPECT_EQ(Game().ShownPlies(), 0);
}

TEST_F(TwoPlayers, ResignationAndDraw) {
    Play("e3", "e4");
    dialogs.InputAnswers.push_back(QStringLiteral("resigned"));
    Click(window.get(), "resignButton");  // Black, to move, resigns
    EXPECT_TRUE(Game().IsOver());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(White, TUiLine::EndResignation));
    EXPECT_EQ(folder.ReadBytes("Replays/resigned.gam"), Bytes({3, 2, 3, 3, 99}));
    Click(window.get(), "resignButton");  // over: nothing more
    Click(window.get(), "drawButton");    // only clears the marks
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(Game().LastMoveTo(), -1);

    Click(window.get(), "backButton");
    Click(window.get(), "twoPlayersButton");
    Play("e3", "e4");
    dialogs.InputAnswers.push_back(QStringLiteral("agreed"));
    Click(window.get(), "drawButton");
    EXPECT_EQ(dialogs.Messages.back().Text, DrawMessage(TUiLine::EndAgreedDraw));
    EXPECT_EQ(folder.ReadBytes("Replays/agreed.gam"), Bytes({3, 2, 3, 3, 98}));
}

class Animated : public TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        Animate(true);
    }
};

TEST_F(Animated, APressDuringTheSlideEndsItAndCounts) {
    Play("e3", "e4");
    EXPECT_TRUE(board->Sliding());
    EXPECT_EQ(board->SlideStart(), dialogs.Now);
    dialogs.Advance(1000);
    board->SlideTick();
    EXPECT_TRUE(board->Sliding()) << "a slide lasts more than a second";

    // The next player's press ends the slide and counts.
    Play("e6", "e5");
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_EQ(Refusal(), QString());
}

TEST_F(Animated, TheEndMessageComesWithTheLastMoveShown) {
    SetUpPosition("7k/8/6K1/8/8/8/8/3B4 w -");
    Play("d1", "b3");
    EXPECT_FALSE(dialogs.Messages.empty());
    EXPECT_TRUE(board->Sliding());
    FinishAnimation();
    EXPECT_FALSE(board->Sliding());
}

TEST_F(Animated, ReturningToTheMenuStopsTheSlide) {
    Play("e3", "e4");
    dialogs.AskAnswers = {true};
    Click(window.get(), "backButton");
    EXPECT_FALSE(board->Sliding());
    EXPECT_EQ(Game().MarkedSquare(), -1);
}

TEST_F(TwoPlayers, BackToTheMenuAsksOnlyWhenAGameWithMovesWouldBeLost) {
    struct Case {
        const char* name;
        std::function<void()> play;
        bool asks;
    };
    const Case cases[] = {
        {"no move yet", [] {}, false},
        {"a move", [this] { Play("e3", "e4"); }, true},
        {"every move taken back",
         [this] {
             Play("e3", "e4");
             Play("e6", "e5");
             Click(window.get(), "takeBackButton");
         },
         false},
        {"a finished game",
         [this] {
             Play("e3", "e4");
             dialogs.InputAnswers = {std::nullopt};
             Click(window.get(), "resignButton");
         },
         false},
        {"a replay",
         [this] {
             window->PasteText(QStringLiteral("1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n1. e3e4\n"));
             Click(window.get(), "nextMoveButton");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(window.get(), "twoPlayersButton");
        c.play();
        dialogs.Questions.clear();
        // Stay, where it asks: the game is kept as it was.
        dialogs.AskAnswers = {false};
        const QByteArray record = Record();
        Click(window.get(), "backButton");
        EXPECT_EQ(dialogs.Questions.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(IsShown(window.get(), "menuScreen"), !c.asks);
        if (c.asks) {
            EXPECT_EQ(dialogs.Questions[0].Text, Fallback(TUiLine::LeaveGameQuestion));
            EXPECT_EQ(Record(), record);
            EXPECT_EQ(Game().ShownPlies(), 1);
            // Leave: the menu, and the game is gone.
            dialogs.AskAnswers = {true};
            Click(window.get(), "backButton");
            EXPECT_EQ(dialogs.Questions.size(), 2u);
            EXPECT_TRUE(IsShown(window.get(), "menuScreen"));
            EXPECT_FALSE(Game().InProgress());
        }
        dialogs.AskAnswers.clear();
    }
}
