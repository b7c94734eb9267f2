// Stepping through a replay or an ended game: the keys, the buttons and the
// move list, all at once and without the end message; a step pressed during
// a slide ends the slide.
#include <QGuiApplication>
#include <QTableWidget>
#include <QTest>

#include "GameFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

// Seven plies (a promotion, a drop) and Black's resignation: eight entries.
const QString SteppedGame = QStringLiteral(
    "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n"
    "1. e3e4 e6e5\n2. e4e5 d8e7\n3. e5e6+ a6a5\n4. P@e4\n1-0 resignation\n");

class ReplaySteps : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void Key(Qt::Key key) { QTest::keyClick(window.get(), key); }
    QString Current() const {
        const QTableWidgetItem* item = Child<QTableWidget>(window.get(), "moveListTable")->currentItem();
        return item ? item->text() : QString();
    }
};

}  // namespace

TEST_F(ReplaySteps, KeysAndButtonsStepAtOnceAndStayWithinTheGame) {
    window->PasteText(SteppedGame);
    ASSERT_TRUE(Game().IsReplay());
    const struct {
        const char* step;
        std::function<void()> act;
        int position;
    } steps[] = {
        {"End", [&] { Key(Qt::Key_End); }, 8},
        {"Right at the end", [&] { Key(Qt::Key_Right); }, 8},
        {"Left", [&] { Key(Qt::Key_Left); }, 7},
        {"Left", [&] { Key(Qt::Key_Left); }, 6},
        {"Home", [&] { Key(Qt::Key_Home); }, 0},
        {"Left at the start", [&] { Key(Qt::Key_Left); }, 0},
        {"Right", [&] { Key(Qt::Key_Right); }, 1},
        {"last-move button", [&] { Click(window.get(), "lastMoveButton"); }, 8},
        {"step-back button", [&] { Click(window.get(), "stepBackButton"); }, 7},
        {"first-move button", [&] { Click(window.get(), "firstMoveButton"); }, 0},
        {"next-move button", [&] { Click(window.get(), "nextMoveButton"); }, 1},
        {"take-back", [&] { Game().TakeBack(); }, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(Game().ReplayPosition(), s.position);
        EXPECT_EQ(Game().ShownPlies(), std::min(s.position, 7));
        EXPECT_EQ(Game().IsOver(), s.position == 8);
        EXPECT_FALSE(board->Sliding());
    }
    EXPECT_EQ(Current(), QString()) << "the start marks no move";
    Key(Qt::Key_End);
    EXPECT_EQ(Current(), "1-0  EN 16 resigned.");
    Key(Qt::Key_Left);
    EXPECT_EQ(Current(), "P@e4");
    // A jump to the end does not tell the end again.
    EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.AllMessages().toStdString();
}

TEST_F(ReplaySteps, AStepDuringASlideEndsItAndShowsAtOnce) {
    Animate(true);
    window->PasteText(SteppedGame);
    Key(Qt::Key_Right);
    EXPECT_TRUE(board->Sliding()) << "a single step slides";
    Key(Qt::Key_Right);
    EXPECT_FALSE(board->Sliding());
    EXPECT_EQ(Game().ShownPlies(), 2);
    // Steps back never slide.
    Key(Qt::Key_Left);
    EXPECT_FALSE(board->Sliding());
    EXPECT_EQ(Game().ShownPlies(), 1);
}

TEST_F(ReplaySteps, AnEndedGameIsSteppedAsAReplayAndTheKeysRestOnTheMenu) {
    Click(window.get(), "twoPlayersButton");
    Play("e3", "e4");
    Play("e6", "e5");
    Click(window.get(), "resignButton");
    ASSERT_TRUE(Game().IsOver());
    EXPECT_TRUE(IsShown(window.get(), "stepBackButton"));
    Key(Qt::Key_Left);
    EXPECT_TRUE(Game().IsReplay());
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_FALSE(Game().IsOver());
    Key(Qt::Key_Home);
    EXPECT_EQ(Game().ShownPlies(), 0);

    // Back on the menu the keys do nothing to the game.
    Click(window.get(), "backButton");
    ASSERT_TRUE(IsShown(window.get(), "menuScreen"));
    Key(Qt::Key_End);
    EXPECT_EQ(Game().ShownPlies(), 0);
}
