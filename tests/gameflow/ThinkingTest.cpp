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

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

// A search that only Move now, the menu or closing ends.
constexpr int EndlessDepth = 32;
constexpr int EndlessSeconds = 999999;

// A clock for the search that holds it at its first time check (node 1024)
// until it is asked to stop: a stop that comes before any iteration finishes.
std::atomic<const TSearchWorker*> HeldSearch{nullptr};
std::atomic<int> ClockReadings{0};
std::atomic<bool> SearchHeld{false};

std::uint32_t HoldingClock() {
    if (ClockReadings.fetch_add(1) == 1) {
        SearchHeld = true;
        const TSearchWorker* worker = HeldSearch.load();
        while (worker && !worker->StopRaised()) std::this_thread::yield();
    }
    return TCBoard::NowMs();
}

}  // namespace

class Thinking : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        form->Button13Click();
    }
    // A game in which the computer has White and thinks about its first move.
    void ComputerOpens(int depth, int seconds) {
        form->CSpinEdit1->SetValue(depth);
        form->CSpinEdit2->SetValue(seconds);
        form->Image7Click(form->Image7);
    }
    void AwaitDepth(int depth) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (form->ComputerSearch.Progress().Depth < depth) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The last move of the game.
    TMove LastMove() { return Engine().UndoStack[Engine().UndoCount - 1].Move; }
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
    ComputerOpens(1, EndlessSeconds);
    AwaitComputer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpPosition(c.position);
        Engine().MaxDepth = c.depth;
        Engine().SeedRandom(11);
        // The engine as the search finds it, searched directly.
        auto direct = std::make_unique<TCBoard>(Engine());
        direct->FindBestMove();

        form->AnimationFinished();  // the computer, White, is to move
        ASSERT_TRUE(form->Thinking());
        AwaitComputer();
        ASSERT_EQ(Engine().UndoCount, 1);
        EXPECT_TRUE(SameMove(LastMove(), direct->PrincipalVariation[0][0]));
        EXPECT_EQ(Engine().NodeCount, direct->NodeCount);
        EXPECT_EQ(Engine().LastScore, direct->LastScore);
        EXPECT_EQ(
            std::memcmp(Engine().PrincipalVariation, direct->PrincipalVariation, sizeof direct->PrincipalVariation), 0);
        EXPECT_EQ(form->ComputerScore, direct->LastScore);
    }
}

TEST_F(Thinking, PressesWhileItThinksChangeNothingAndTheWindowGoesOn) {
    ComputerOpens(EndlessDepth, EndlessSeconds);
    ASSERT_TRUE(form->Thinking());
    EXPECT_TRUE(form->BTahni->isEnabled());
    EXPECT_FALSE(form->BTahni->isHidden());
    EXPECT_FALSE(form->LMysleni->isHidden());

    // Board and reserve presses are refused, and nothing is kept for later.
    for (const char* square : {"e6", "e5", "e3", "e4"}) Press(square);
    PickReserve(Knight);
    Press("d5");
    EXPECT_EQ(form->SelectedSquare, -1);
    EXPECT_EQ(form->DropChoice, 100);
    EXPECT_EQ(form->LHlaseni->text(), Fallback(TUiLine::RefusedThinking));
    form->Button9Click(nullptr);  // a second search does not start

    // The board is painted from the position as it stood, at any size.
    form->PB->resize(300, 300);
    form->Chess1Paint();
    EXPECT_EQ(form->BoardBuffer.size(), QSize(300, 300));
    EXPECT_TRUE(form->BoardTurned()) << "Black, the player, below";
    EXPECT_EQ(form->LInf->text(), "EN 171EN 18EN 15");

    // The thinking line: seconds with tenths, and the depth reached.
    AwaitDepth(2);
    dialogs.Advance(2345);
    form->MysleniTimer();
    const QRegularExpression line(
        QStringLiteral("^The computer is thinking: 2\\.3\\x{00a0}s, depth\\x{00a0}([0-9]+)$"));
    const auto match = line.match(form->LMysleni->text());
    ASSERT_TRUE(match.hasMatch()) << form->LMysleni->text().toStdString();
    EXPECT_GE(match.captured(1).toInt(), 2);

    form->BTahniClick();
    EXPECT_FALSE(form->Thinking());
    EXPECT_EQ(Engine().UndoCount, 1) << "the computer's move, and nothing else";
    EXPECT_EQ(Engine().Side, Black);
    EXPECT_EQ(form->SelectedSquare, -1);
    EXPECT_TRUE(form->LHlaseni->text().isEmpty());
    EXPECT_TRUE(form->LMysleni->isHidden());
    EXPECT_FALSE(form->BTahni->isEnabled());
    EXPECT_FALSE(form->Mysleni->isActive());
    // The player's turn: presses act again.
    Press("e6");
    EXPECT_EQ(form->SelectedSquare, Sq("e6"));
}

TEST_F(Thinking, MoveNowPlaysTheBestMoveOfTheLastFinishedIteration) {
    form->CSpinEdit1->SetValue(EndlessDepth);
    form->CSpinEdit2->SetValue(EndlessSeconds);
    Engine().SeedRandom(5);
    auto direct = std::make_unique<TCBoard>(Engine());
    form->Image7Click(form->Image7);
    AwaitDepth(3);
    form->BTahniClick();
    ASSERT_EQ(Engine().UndoCount, 1);

    // The same search stopped at that depth by its limit.
    const TSearchWorker::TProgress progress = form->ComputerSearch.Progress();
    ASSERT_GE(progress.Depth, 3);
    direct->NewGame();
    direct->MaxDepth = progress.Depth;
    direct->TimeBudgetMs = 1 << 30;
    direct->FindBestMove();
    EXPECT_TRUE(SameMove(LastMove(), direct->PrincipalVariation[0][0]));
    EXPECT_EQ(form->ComputerScore, direct->LastScore);
}

TEST_F(Thinking, MoveNowBeforeAnyIterationHasFinishedPlaysTheFirstLegalMove) {
    ComputerOpens(1, EndlessSeconds);
    AwaitComputer();
    // The first iteration here takes well over 100000 nodes.
    SetUpPosition("p2rN2n/P2kqpG1/bq2p1pp/bpP3PP/3nPB2/1s1Q4/5Q2/4K1N1 w PPPPB");
    Engine().MaxDepth = EndlessDepth;
    Engine().TimeBudgetMs = EndlessSeconds * 1000;
    TMove firstLegal;
    ASSERT_TRUE(FindFirstLegalMove(Engine(), firstLegal));

    HeldSearch = &form->ComputerSearch;
    ClockReadings = 0;
    SearchHeld = false;
    Engine().ClockHook = &HoldingClock;
    form->AnimationFinished();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!SearchHeld) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
    form->BTahniClick();
    Engine().ClockHook = nullptr;
    HeldSearch = nullptr;

    EXPECT_EQ(form->ComputerSearch.Progress().Depth, 0);
    ASSERT_EQ(Engine().UndoCount, 1);
    EXPECT_TRUE(SameMove(LastMove(), firstLegal));
    EXPECT_EQ(form->LastMoveFrom, firstLegal.From);
    EXPECT_EQ(form->LastMoveTo, firstLegal.To);
    EXPECT_EQ(Engine().Side, Black);
}

TEST_F(Thinking, BackToTheMenuStopsTheSearch) {
    ComputerOpens(EndlessDepth, EndlessSeconds);
    AwaitDepth(1);
    form->BNavratClick();
    EXPECT_FALSE(form->Thinking());
    EXPECT_FALSE(form->PMenu->isHidden());
    EXPECT_FALSE(form->Mysleni->isActive());
    // No move was made, and the engine is back at the root of its search.
    EXPECT_EQ(Engine().UndoCount, 0);
    EXPECT_EQ(Engine().Ply, 0u);
    EXPECT_TRUE(Engine().BoardIsOk());
    EXPECT_TRUE(Record().isEmpty());

    form->Button2Click();
    Play("e3", "e4");
    EXPECT_EQ(Engine().UndoCount, 1);
}

TEST_F(Thinking, ClosingTheWindowStopsTheSearchAndWritesTheSettings) {
    form->CDSel.Color = QColor(1, 2, 3);
    ComputerOpens(EndlessDepth, EndlessSeconds);
    AwaitDepth(1);
    form->close();
    EXPECT_FALSE(form->Thinking());
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(5), QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(Engine().UndoCount, 0);
    EXPECT_EQ(Engine().Ply, 0u);
    form.reset();
}

TEST_F(Thinking, TheWindowsEndStopsASearch) {
    ComputerOpens(EndlessDepth, EndlessSeconds);
    AwaitDepth(1);
    form.reset();
}

// Back to the menu in a live game with moves asks first, also while the
// computer thinks: staying lets the search go on and its move is played
// after the answer, never while the question is open.
TEST_F(Thinking, LeavingWhileTheComputerThinksAsksFirst) {
    // The player has White; the computer thinks about its reply.
    form->CSpinEdit1->SetValue(EndlessDepth);
    form->CSpinEdit2->SetValue(EndlessSeconds);
    form->Image7Click(form->Image5);
    Play("e3", "e4");
    ASSERT_TRUE(form->Thinking());

    // Stay: while the question is open the search ends (its first replies as
    // Black come at once; otherwise the stop ends it) and
    // the window plays nothing; after the answer the thinking goes on.
    dialogs.AskAnswers = {false};
    dialogs.WhileAsking = [this] {
        form->ComputerSearch.Stop();
        while (!form->ComputerSearch.Done()) std::this_thread::yield();
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->Mysleni->isActive());
        EXPECT_EQ(form->ShownPosition().UndoCount, 1);
    };
    form->BNavratClick();
    dialogs.WhileAsking = nullptr;
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Caption, Fallback(TUiLine::LeaveGameCaption));
    EXPECT_EQ(dialogs.Questions[0].Yes, Fallback(TUiLine::LeaveGameButton));
    EXPECT_EQ(dialogs.Questions[0].No, Fallback(TUiLine::StayButton));
    EXPECT_TRUE(form->PMenu->isHidden());
    EXPECT_TRUE(form->Mysleni->isActive());
    AwaitComputer();
    EXPECT_EQ(Engine().UndoCount, 2);
    EXPECT_EQ(Record().size(), 8);

    // The next search, left: it stops, and nothing of the game stays.
    Play("d3", "d4");
    ASSERT_TRUE(form->Thinking());
    dialogs.AskAnswers = {true};
    form->BNavratClick();
    EXPECT_EQ(dialogs.Questions.size(), 2u);
    EXPECT_FALSE(form->Thinking());
    EXPECT_FALSE(form->PMenu->isHidden());
    EXPECT_FALSE(form->Mysleni->isActive());
    EXPECT_EQ(Engine().UndoCount, 3);
    EXPECT_EQ(Engine().Ply, 0u);
    EXPECT_TRUE(Engine().BoardIsOk());
    EXPECT_TRUE(Record().isEmpty());
}
