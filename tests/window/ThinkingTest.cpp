// The computer thinking on its worker thread while the window goes on: the
// move is that of a direct search, presses wait for nobody, the thinking
// line, Move now, and leaving the game or closing the window mid-search.
// These also run under ThreadSanitizer.
#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>

#include <atomic>
#include <cstring>

#include "GameEnd.h"
#include "GameFixture.h"
#include "SpinEdit.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

// A search that only Move now, the menu or closing ends.
constexpr int EndlessDepth = 32;
constexpr int EndlessSeconds = 999999;

// A clock for the search that holds it at its first time check (node 1024)
// until it is asked to stop: a stop that comes before any iteration finishes.
std::atomic<const TGame*> HeldSearch{nullptr};
std::atomic<int> ClockReadings{0};
std::atomic<bool> SearchHeld{false};
std::atomic<bool> StopAsked{false};

std::uint32_t HoldingClock() {
    if (ClockReadings.fetch_add(1) == 1) {
        SearchHeld = true;
        // Move now (or leaving) stops the search; until then it stands here.
        while (HeldSearch.load() && !StopAsked) std::this_thread::yield();
    }
    return TCBoard::NowMs();
}

}  // namespace

class Thinking : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Click(window.get(), "vsComputerButton");
    }
    // A game in which the computer has White and thinks about its first move.
    void ComputerOpens(int depth, int seconds) {
        Child<TCSpinEdit>(window.get(), "depthField")->SetValue(depth);
        Child<TCSpinEdit>(window.get(), "secondsField")->SetValue(seconds);
        ClickAt(Child(window.get(), "blackKingImage"), QPoint(50, 50));
    }
    void AwaitDepth(int depth) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Game().SearchProgress().Depth < depth) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // A game from the position in which the computer, White, is to move.
    void ComputerToMoveIn(const char* position, TSearchLimits limits) {
        Game().SetSearchLimits(limits);
        ASSERT_TRUE(Game().StartGame(FromPositionText(position), TPlayers::Computer(White)));
    }
    // The last move of the game.
    TMove LastMove() { return Engine().UndoStack[Engine().UndoCount - 1].Move; }
    // The thinking timer's next look, as the event loop runs it.
    void NextLook() {
        const QString before = Shown(window.get(), "thinkingLabel");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Shown(window.get(), "thinkingLabel") == before && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

TEST_F(Thinking, TheMoveIsThatOfADirectSearch) {
    struct Case {
        const char* name;
        const char* position;
        int depth;
    };
    const Case cases[] = {
        {"start", "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -", 4},
        {"middle game with pieces in hand", "n1rqk1qn/CP6/3p1ppb/1p2p3/PcpP2P1/3NPPN1/pB1Q2R1/2K1Q3 w PPp", 3},
        {"promoted pieces", "n6Q/1pk2G2/p4G2/2pp2pp/P2cB1B1/Q6P/3K1p2/NsB2N1R w PPNQpppq", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComputerToMoveIn(c.position, {c.depth, 1 << 30});
        Game().SeedSearch(11);
        // The position as the search finds it, searched directly.
        auto direct = std::make_unique<TCBoard>(Engine());
        direct->MaxDepth = c.depth;
        direct->TimeBudgetMs = 1 << 30;
        direct->FindBestMove();

        Game().ComputerMove();
        ASSERT_TRUE(Game().Thinking());
        AwaitComputer();
        ASSERT_EQ(Game().ShownPlies(), 1);
        EXPECT_TRUE(SameMove(LastMove(), direct->PrincipalVariation[0][0]));
        EXPECT_EQ(Engine().NodeCount, direct->NodeCount);
        EXPECT_EQ(Engine().LastScore, direct->LastScore);
        EXPECT_EQ(
            std::memcmp(Engine().PrincipalVariation, direct->PrincipalVariation, sizeof direct->PrincipalVariation), 0);
        EXPECT_EQ(Game().ComputerScore(), direct->LastScore);
    }
}

TEST_F(Thinking, PressesWhileItThinksChangeNothingAndTheWindowGoesOn) {
    ComputerOpens(EndlessDepth, EndlessSeconds);
    ASSERT_TRUE(Game().Thinking());
    EXPECT_TRUE(Child(window.get(), "moveNowButton")->isEnabled());
    EXPECT_TRUE(IsShown(window.get(), "moveNowButton"));
    EXPECT_TRUE(IsShown(window.get(), "thinkingLabel"));

    // Board and reserve presses are refused, and nothing is kept for later.
    const Snapshot before(Engine(), Snapshot::WithRootMoves);
    for (const char* square : {"e6", "e5", "e3", "e4"}) Press(square);
    PickReserve(Knight);
    Press("d5");
    EXPECT_EQ(Game().PickedSquare(), -1);
    EXPECT_EQ(Game().PickedKind(), TGame::NoPick);
    EXPECT_EQ(Refusal(), Fallback(TUiLine::RefusedThinking));
    Game().ComputerMove();  // a second search does not start
    EXPECT_EQ(Snapshot(Engine(), Snapshot::WithRootMoves), before) << "the game's board is not the search's";

    // The board is painted from the position as it stands, at any size.
    board->resize(300, 300);
    board->Refresh();
    EXPECT_EQ(board->Picture().size(), QSize(300, 300));
    EXPECT_TRUE(board->Turned()) << "Black, the player, below";
    EXPECT_EQ(Shown(window.get(), "statusLabel"), "EN 171EN 18EN 15");

    // The thinking line: seconds with tenths, and the depth reached.
    AwaitDepth(2);
    dialogs.Advance(2345);
    NextLook();
    const QRegularExpression line(
        QStringLiteral("^The computer is thinking: 2\\.3\\x{00a0}s, depth\\x{00a0}([0-9]+)$"));
    const auto match = line.match(Shown(window.get(), "thinkingLabel"));
    ASSERT_TRUE(match.hasMatch()) << Shown(window.get(), "thinkingLabel").toStdString();
    EXPECT_GE(match.captured(1).toInt(), 2);

    Click(window.get(), "moveNowButton");
    EXPECT_FALSE(Game().Thinking());
    EXPECT_EQ(Game().ShownPlies(), 1) << "the computer's move, and nothing else";
    EXPECT_EQ(Engine().Side, Black);
    EXPECT_EQ(Game().PickedSquare(), -1);
    EXPECT_TRUE(Refusal().isEmpty());
    EXPECT_FALSE(IsShown(window.get(), "thinkingLabel"));
    EXPECT_FALSE(Child(window.get(), "moveNowButton")->isEnabled());
    // The player's turn: presses act again.
    Press("e6");
    EXPECT_EQ(Game().PickedSquare(), Sq("e6"));
}

TEST_F(Thinking, MoveNowPlaysTheBestMoveOfTheLastFinishedIteration) {
    Child<TCSpinEdit>(window.get(), "depthField")->SetValue(EndlessDepth);
    Child<TCSpinEdit>(window.get(), "secondsField")->SetValue(EndlessSeconds);
    Game().SeedSearch(5);
    auto direct = std::make_unique<TCBoard>(Engine());
    ClickAt(Child(window.get(), "blackKingImage"), QPoint(50, 50));
    AwaitDepth(3);
    Click(window.get(), "moveNowButton");
    ASSERT_EQ(Game().ShownPlies(), 1);

    // The same search stopped at that depth by its limit.
    const TSearchWorker::TProgress progress = Game().SearchProgress();
    ASSERT_GE(progress.Depth, 3);
    direct->NewGame();
    direct->MaxDepth = progress.Depth;
    direct->TimeBudgetMs = 1 << 30;
    direct->FindBestMove();
    EXPECT_TRUE(SameMove(LastMove(), direct->PrincipalVariation[0][0]));
    EXPECT_EQ(Game().ComputerScore(), direct->LastScore);
}

TEST_F(Thinking, MoveNowBeforeAnyIterationHasFinishedPlaysTheFirstLegalMove) {
    // The first iteration here takes well over 100000 nodes.
    ComputerToMoveIn("p2rN2n/P2kqpG1/bq2p1pp/bpP3PP/3nPB2/1s1Q4/5Q2/4K1N1 w PPPPB",
                     {EndlessDepth, EndlessSeconds * 1000});
    auto trial = std::make_unique<TCBoard>(Engine());
    TMove firstLegal;
    ASSERT_TRUE(FindFirstLegalMove(*trial, firstLegal));

    HeldSearch = &Game();
    ClockReadings = 0;
    SearchHeld = false;
    StopAsked = false;
    Game().SetSearchClock(&HoldingClock);
    Game().ComputerMove();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!SearchHeld) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
    StopAsked = true;
    Click(window.get(), "moveNowButton");
    Game().SetSearchClock(nullptr);
    HeldSearch = nullptr;

    EXPECT_EQ(Game().SearchProgress().Depth, 0);
    ASSERT_EQ(Game().ShownPlies(), 1);
    EXPECT_TRUE(SameMove(LastMove(), firstLegal));
    EXPECT_EQ(Game().LastMoveFrom(), firstLegal.From);
    EXPECT_EQ(Game().LastMoveTo(), firstLegal.To);
    EXPECT_EQ(Engine().Side, Black);
}

TEST_F(Thinking, BackToTheMenuStopsTheSearch) {
    ComputerOpens(EndlessDepth, EndlessSeconds);
    AwaitDepth(1);
    Click(window.get(), "backButton");
    EXPECT_FALSE(Game().Thinking());
    EXPECT_TRUE(IsShown(window.get(), "menuScreen"));
    EXPECT_FALSE(IsShown(window.get(), "thinkingLabel"));
    // No move was made, and the board is back at the root of its search.
    EXPECT_EQ(Game().ShownPlies(), 0);
    EXPECT_EQ(Engine().Ply, 0u);
    EXPECT_TRUE(Engine().BoardIsOk());

    Click(window.get(), "twoPlayersButton");
    Play("e3", "e4");
    EXPECT_EQ(Game().ShownPlies(), 1);
}

TEST_F(Thinking, ClosingTheWindowStopsTheSearchAndWritesTheSettings) {
    dialogs.ColourAnswers.push_back(QColor(1, 2, 3));
    PressAt(Child(window.get(), "selectionSwatch"), QPoint(5, 5));
    ComputerOpens(EndlessDepth, EndlessSeconds);
    AwaitDepth(1);
    window->close();
    EXPECT_FALSE(Game().Thinking());
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(5), QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(Game().ShownPlies(), 0);
    EXPECT_EQ(Engine().Ply, 0u);
    window.reset();
}

TEST_F(Thinking, TheWindowsEndStopsASearch) {
    ComputerOpens(EndlessDepth, EndlessSeconds);
    AwaitDepth(1);
    window.reset();
}

// Back to the menu in a live game with moves asks first, also while the
// computer thinks: staying lets the search go on and its move is played
// after the answer, never while the question is open.
TEST_F(Thinking, LeavingWhileTheComputerThinksAsksFirst) {
    // The player has White; the computer thinks about its reply.
    Child<TCSpinEdit>(window.get(), "depthField")->SetValue(EndlessDepth);
    Child<TCSpinEdit>(window.get(), "secondsField")->SetValue(EndlessSeconds);
    ClickAt(Child(window.get(), "whiteKingImage"), QPoint(50, 50));
    Play("e3", "e4");
    ASSERT_TRUE(Game().Thinking());

    // Stay: while the question is open the search ends (its first replies as
    // Black come at once; otherwise the stop ends it) and the window plays
    // nothing; after the answer the thinking goes on.
    dialogs.AskAnswers = {false};
    dialogs.WhileAsking = [this] {
        // The search is stopped from outside, as its time running out would.
        while (Game().SearchProgress().Depth < 1 && !Game().SearchDone()) std::this_thread::yield();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents();
        EXPECT_EQ(Game().ShownPlies(), 1) << "nothing played while the question is open";
    };
    Click(window.get(), "backButton");
    dialogs.WhileAsking = nullptr;
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Caption, Fallback(TUiLine::LeaveGameCaption));
    EXPECT_EQ(dialogs.Questions[0].Yes, Fallback(TUiLine::LeaveGameButton));
    EXPECT_EQ(dialogs.Questions[0].No, Fallback(TUiLine::StayButton));
    EXPECT_FALSE(IsShown(window.get(), "menuScreen"));
    EXPECT_TRUE(Game().Thinking());
    Click(window.get(), "moveNowButton");
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_EQ(Record().size(), 8);

    // The next search, left: it stops, and nothing of the game stays.
    Play("d3", "d4");
    ASSERT_TRUE(Game().Thinking());
    dialogs.AskAnswers = {true};
    Click(window.get(), "backButton");
    EXPECT_EQ(dialogs.Questions.size(), 2u);
    EXPECT_FALSE(Game().Thinking());
    EXPECT_TRUE(IsShown(window.get(), "menuScreen"));
    EXPECT_EQ(Game().ShownPlies(), 3);
    EXPECT_EQ(Engine().Ply, 0u);
    EXPECT_TRUE(Engine().BoardIsOk());
    EXPECT_FALSE(Game().InProgress());
}
