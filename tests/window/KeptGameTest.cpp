// The window's side of the unfinished game and the clocks: a game closed in
// progress is on the board again at the next start, a damaged file is set
// aside with a message, and a timed game shows its clocks and ends on time.
#include <QComboBox>
#include <QFileInfo>

#include "GameFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

class KeptGame : public GameTest {
protected:
    // Closes the window as its close button does, and starts the program again on the same folder.
    void Restart() {
        window->close();
        window.reset();
        window = MakeWindow(folder, dialogs);
        board = Child<BoardWidget>(window.get(), "boardWidget");
        board->resize(420, 420);
        Animate(false);
    }
    void ChooseClock(int item) { Child<QComboBox>(window.get(), "clockBox")->setCurrentIndex(item); }
    bool Kept() const { return QFileInfo::exists(folder.FilePath("Unfinished.txt")); }
};

TEST_F(KeptGame, AGameClosedInProgressIsOnTheBoardAgainAtTheNextStart) {
    ChooseClock(1);  // 3 minutes and 2 seconds a move
    Click(window.get(), "twoPlayersButton");
    EXPECT_FALSE(Kept()) << "a game without moves has nothing to keep";
    Play("e3", "e4");
    EXPECT_TRUE(Kept()) << "kept after each move";
    dialogs.Advance(5000);
    Play("e6", "e5");
    dialogs.Advance(1000);
    Restart();

    EXPECT_TRUE(Child(window.get(), "menuScreen")->isHidden());
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_EQ(Engine().Kind[Sq("e5")], Pawn);
    EXPECT_EQ(Game().LastMoveTo(), Sq("e5"));
    EXPECT_EQ(Refusal(), Fallback(TUiLine::KeptGameResumed));
    EXPECT_EQ(Game().ClockMs(White), 180000 + 2000 - 1000);
    EXPECT_EQ(Game().ClockMs(Black), 180000 + 2000 - 5000);
    EXPECT_TRUE(IsShown(window.get(), "whiteClockLabel"));
    EXPECT_EQ(Shown(window.get(), "whiteClockLabel"), QStringLiteral("\u25B6 3:01"));
    EXPECT_EQ(Shown(window.get(), "blackClockLabel"), QStringLiteral("2:57"));
    EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.AllMessages().toStdString();

    // Left through the question, it is gone.
    dialogs.AskAnswers = {true};
    Click(window.get(), "backButton");
    EXPECT_FALSE(Kept());
    Restart();
    EXPECT_FALSE(Child(window.get(), "menuScreen")->isHidden());
}

TEST_F(KeptGame, TheComputerThinksAgainWhenItWasItsTurn) {
    Click(window.get(), "vsComputerButton");
    ClickAt(Child(window.get(), "whiteKingImage"), QPoint(20, 20));
    Play("e3", "e4");
    ASSERT_TRUE(Game().Thinking());
    // Closed while it thinks: its search is dropped, and starts again.
    Restart();
    EXPECT_EQ(Game().Player(Black), TPlayer::Computer);
    EXPECT_EQ(Game().ShownPlies(), 1);
    EXPECT_TRUE(Game().Thinking());
    AwaitComputer();
    EXPECT_EQ(Game().ShownPlies(), 2);
}

TEST_F(KeptGame, ADamagedFileIsSetAsideWithAMessage) {
    folder.WriteBytes("Unfinished.txt", "Tarnvik unfinished game 1\nplayers person nobody\n");
    Restart();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(FillText(Fallback(TUiLine::KeptGameDamaged), {"unknown player"})))
        << dialogs.Messages[0].Text.toStdString();
    EXPECT_FALSE(Kept());
    EXPECT_TRUE(QFileInfo::exists(folder.FilePath("Unfinished-damaged.txt")));
    EXPECT_FALSE(Child(window.get(), "menuScreen")->isHidden());
}

TEST_F(KeptGame, TheSideToMoveLosesOnTime) {
    ChooseClock(1);
    Click(window.get(), "twoPlayersButton");
    Play("e3", "e4");
    dialogs.Advance(182000);
    Press("e6");
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, WinMessage(White, TUiLine::EndLostOnTime));
    EXPECT_EQ(Record(), QByteArray("\x03\x02\x03\x03\x63\x74", 6));
    EXPECT_FALSE(Kept());
}

}  // namespace
