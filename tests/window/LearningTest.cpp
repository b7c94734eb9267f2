// The hint and the review through the window: the hint shown and not played,
// the review's progress, Cancel, its marks in the move list, its graph, and
// the reviewed game copied and pasted back.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTableWidget>
#include <QTest>

#include "GameFixture.h"
#include "GameText.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

// Black mates at once with a rook dropped on the first rank; after R@h4 White's
// rook mates on the eighth.
const char* const DropMates = "k7/pp2R3/8/3p4/8/4P3/6PP/7K b r";

class Learning : public GameTest {
protected:
    // Lets the window's timers run until done() holds.
    template <typename Done>
    void Await(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the search goes on";
            QTest::qWait(10);
        }
    }
    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = Child<QTableWidget>(window.get(), "moveListTable")->item(row, column);
        return item ? item->text() : QString();
    }
};

}  // namespace

TEST_F(Learning, TheHintButtonShowsTheMateByADropAndPlaysNothing) {
    SetUpPosition(DropMates);
    const std::string before = PositionString(Engine());
    Click(window.get(), "hintButton");
    ASSERT_TRUE(Game().HintSought());
    EXPECT_TRUE(IsShown(window.get(), "moveNowButton")) << "the hint's search stops as the computer's does";
    Await([&] { return !Game().HintSought(); });
    const TMove hint = Game().Hint();
    ASSERT_EQ(hint.From, hint.To);
    EXPECT_EQ(hint.Piece, Rook);
    EXPECT_EQ(Refusal(), Fallback(TUiLine::HintLine).arg(QString::fromStdString(MoveToString(hint))));
    EXPECT_EQ(PositionString(Engine()), before);
    auto copy = std::make_unique<TCBoard>(Engine());
    ASSERT_TRUE(copy->PlayUserMove(hint.From, hint.To, hint.Piece));
    EXPECT_EQ(GameEndAfterMove(*copy), TGameEnd::Checkmate);
    // The next move takes it away.
    Play("d5", "d4");
    EXPECT_EQ(Game().Hint().From, NoSquare);
}

TEST_F(Learning, AReviewMarksTheBlunderDrawsItsGraphAndSurvivesCopyAndPaste) {
    window->resize(1280, 800);
    window->show();
    window->PasteText(QString::fromLatin1(DropMates) + "\n1... R@h4\n2. e7e8+\n1-0 checkmate\n");
    ASSERT_TRUE(Game().IsReplay());
    Child<QComboBox>(window.get(), "reviewTimeBox")->setCurrentIndex(0);

    // Cancel drops the review.
    Click(window.get(), "reviewButton");
    ASSERT_TRUE(Game().ReviewRunning());
    EXPECT_TRUE(IsShown(window.get(), "reviewProgress"));
    Click(window.get(), "cancelReviewButton");
    EXPECT_FALSE(Game().ReviewRunning());
    EXPECT_TRUE(IsShown(window.get(), "reviewButton"));
    EXPECT_FALSE(IsShown(window.get(), "reviewGraph"));

    Click(window.get(), "reviewButton");
    Await([&] { return !Game().ReviewRunning(); });
    ASSERT_TRUE(Game().Moves().Reviewed());
    EXPECT_EQ(Cell(0, 2), "R@h4 ??") << WriteGameText(Game().Moves());
    EXPECT_TRUE(IsShown(window.get(), "reviewGraph"));
    // A click on the graph's left edge goes to the start, where the better move is shown.
    auto* graph = Child(window.get(), "reviewGraph");
    Click(window.get(), "lastMoveButton");
    PressAt(graph, QPoint(1, graph->height() / 2));
    EXPECT_EQ(Game().ShownPlies(), 0);
    EXPECT_EQ(Game().ShownVerdict().Best.Piece, Rook);

    // Copied with its scores, and pasted back as a reviewed replay.
    Child<QAction>(window.get(), "copyGameAction")->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.contains("R@h4 {+M1 blunder, best R@")) << text.toStdString();
    Click(window.get(), "backButton");
    window->PasteText(text);
    ASSERT_TRUE(Game().Moves().Reviewed());
    EXPECT_EQ(Cell(0, 2), "R@h4 ??");
    EXPECT_TRUE(IsShown(window.get(), "reviewGraph"));
}
