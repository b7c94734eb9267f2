// The board view: orientation, the squares under points, the picture in
// BoardBuffer (background, marks, check frame, the slide), the counters, the
// status line, the hovered square and the size of the paint box.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include "BoardScreen.h"
#include "GameFixture.h"
#include "SidePanel.h"

using namespace tarnvik;
using namespace tarnvik::test;

class BoardView : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Click(window.get(), "twoPlayersButton");
    }
    // Chooses an orientation item as the player does.
    void Orient(int item) {
        Child<TkRadioGroup>(window.get(), "orientationGroup")->findChildren<QRadioButton*>()[item]->click();
    }
    QString Hovered() const { return Shown(window.get(), "hoveredSquareLabel"); }
    const QColor lime{0, 255, 0};
};

TEST_F(BoardView, SquareOriginAndSquareAtPointInEveryOrientation) {
    struct Case {
        int item;
        int side;
        QPoint originOfA8;
        QPoint originOfE4;
    };
    const Case cases[] = {
        {0, White, {0, 0}, {200, 200}},     {0, Black, {0, 0}, {200, 200}}, {1, White, {350, 350}, {150, 150}},
        {1, Black, {350, 350}, {150, 150}}, {2, White, {0, 0}, {200, 200}}, {2, Black, {350, 350}, {150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << ", side " << c.side);
        SetUpPosition(c.side == White ? "4k3/8/8/8/8/8/8/4K3 w -" : "4k3/8/8/8/8/8/8/4K3 b -");
        Orient(c.item);
        EXPECT_EQ(board->Turned(), c.originOfA8 != QPoint(0, 0));
        EXPECT_EQ(board->SquareOrigin(Sq("a8")), c.originOfA8);
        EXPECT_EQ(board->SquareOrigin(Sq("e4")), c.originOfE4);
        for (int square = 0; square < 64; ++square) {
            const QPoint o = board->SquareOrigin(square);
            ASSERT_EQ(board->SquareAt(o), square);
            ASSERT_EQ(board->SquareAt(o + QPoint(49, 49)), square);
        }
    }
}

TEST_F(BoardView, OrientationTwoTurnsWithTheSideToMove) {
    Orient(2);
    EXPECT_FALSE(board->Turned());
    Play("e3", "e4");
    EXPECT_TRUE(board->Turned());
    // Black's pieces now stand at the bottom: the press at the bottom left is H8.
    EXPECT_EQ(board->SquareAt(QPoint(10, 390)), Sq("h8"));
    Play("e6", "e5");
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_FALSE(board->Turned());
}

TEST_F(BoardView, PointsOutsideTheSquaresNameNoSquare) {
    const QPoint outside[] = {{400, 10}, {10, 400}, {419, 419}, {-1, 10}, {10, -1}, {400, 400}};
    for (const QPoint& p : outside) EXPECT_EQ(board->SquareAt(p), -1) << p.x() << "," << p.y();
    EXPECT_EQ(board->SquareAt(QPoint(399, 399)), Sq("h1"));

    // A press in a label strip neither selects nor moves.
    Press("e3");
    PressAt(board, QPoint(410, Sq("e4") / 8 * 50 + 25));
    EXPECT_EQ(Game().PickedSquare(), Sq("e3"));
    EXPECT_EQ(Game().ShownPlies(), 0);

    // A board of 20 pixels or less has no squares at all.
    board->resize(20, 20);
    for (int x : {0, 5, 19}) EXPECT_EQ(board->SquareAt(QPoint(x, x)), -1);
    PressAt(board, QPoint(0, 0));
    EXPECT_EQ(Game().PickedSquare(), Sq("e3"));
}

TEST_F(BoardView, TheHoveredSquareIsNamed) {
    const QPoint e4 = board->SquareOrigin(Sq("e4")) + QPoint(25, 25);
    MoveTo(board, e4);
    EXPECT_EQ(Hovered(), "[E4]");
    MoveTo(board, QPoint(5, 5));
    EXPECT_EQ(Hovered(), "[A8]");
    // The label strip and points beside the board leave the label as it is.
    MoveTo(board, QPoint(410, 100));
    MoveTo(board, QPoint(600, 100));
    MoveTo(board, QPoint(-1, 0));
    EXPECT_EQ(Hovered(), "[A8]");
    Orient(1);
    MoveTo(board, QPoint(5, 5));
    EXPECT_EQ(Hovered(), "[H1]");
}

TEST_F(BoardView, StatusLineAndReserveCounters) {
    const auto status = [this] { return Shown(window.get(), "statusLabel"); };
    EXPECT_EQ(status(), "EN 171EN 18EN 15");
    Play("e3", "e4");
    EXPECT_EQ(status(), "EN 171EN 18EN 16");
    Play("e6", "e5");
    EXPECT_EQ(status(), "EN 172EN 18EN 15");

    SetUpPosition("4k3/8/8/8/8/8/8/4K3 w PPNBRQppq");
    const std::pair<const char*, const char*> counts[] = {
        {"whitePawnCount", "2"},  {"whiteKnightCount", "1"}, {"whiteBishopCount", "1"}, {"whiteRookCount", "1"},
        {"whiteQueenCount", "1"}, {"blackPawnCount", "2"},   {"blackKnightCount", "0"}, {"blackBishopCount", "0"},
        {"blackRookCount", "0"},  {"blackQueenCount", "1"},
    };
    for (const auto& [label, text] : counts) EXPECT_EQ(Shown(window.get(), label), text) << label;
}

TEST_F(BoardView, TheBackgroundTakesTheSquareColoursOfEachNewGame) {
    // The colours chosen on the menu's swatches.
    const auto choose = [this](const char* swatch, QColor colour) {
        dialogs.ColourAnswers.push_back(colour);
        PressAt(Child(window.get(), swatch), QPoint(5, 5));
    };
    const auto newGame = [this] {
        Click(window.get(), "backButton");
        Click(window.get(), "twoPlayersButton");
    };
    // The generated background has a white square at its top left.
    choose("lightSquaresSwatch", QColor(200, 40, 40));
    choose("darkSquaresSwatch", QColor(10, 60, 10));
    EXPECT_EQ(board->Background().Pixels().pixelColor(0, 0), QColor(255, 255, 255)) << "from the next game";
    newGame();
    EXPECT_EQ(board->Background().Pixels().pixelColor(0, 0), QColor(200, 40, 40));
    EXPECT_EQ(board->Background().Pixels().pixelColor(45, 5), QColor(10, 60, 10));
    EXPECT_EQ(Pixel(20, 20), QColor(200, 40, 40));  // A8, empty

    choose("lightSquaresSwatch", QColor(40, 40, 200));
    newGame();
    EXPECT_EQ(board->Background().Pixels().pixelColor(0, 0), QColor(40, 40, 200));
    EXPECT_EQ(Pixel(20, 20), QColor(40, 40, 200));
}

TEST_F(BoardView, TheFrameMarksTheSelectionOrTheLastMove) {
    // The corner of the second of the nested outlines, clear of the piece.
    auto frameAt = [this](const char* square) {
        const QPoint o = board->SquareOrigin(Sq(square));
        return Pixel(o.x() + 9, o.y() + 9) == lime;
    };
    EXPECT_FALSE(frameAt("e3"));
    Press("e3");
    EXPECT_TRUE(frameAt("e3"));
    Press("e4");
    EXPECT_TRUE(frameAt("e4")) << "the target of the last move";
    EXPECT_FALSE(frameAt("e3"));
    Press("d6");
    EXPECT_TRUE(frameAt("d6"));
    EXPECT_FALSE(frameAt("e4"));

    // The selection colour is read at every repaint.
    dialogs.ColourAnswers.push_back(QColor(255, 0, 0));
    PressAt(Child(window.get(), "selectionSwatch"), QPoint(5, 5));
    Press("d6");
    Press("e6");
    const QPoint o = board->SquareOrigin(Sq("e6"));
    EXPECT_EQ(Pixel(o.x() + 9, o.y() + 9), QColor(255, 0, 0));

    // Back to the menu and into a new game: no mark at all.
    dialogs.AskAnswers = {true};
    Click(window.get(), "backButton");
    Click(window.get(), "twoPlayersButton");
    for (const char* square : {"e3", "e4", "d6", "e6"}) EXPECT_FALSE(frameAt(square)) << square;
}

TEST_F(BoardView, TheCheckFrameShowsWhileTheSideToMoveIsInCheck) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w -");
    // On the left edge of A7, a dark (black) square, and in the label strip
    // on the black panel: the frame must stand out from both.
    const QPoint onDarkSquare(4, 75);
    const QPoint onPanel(board->Picture().width() - 4, 75);
    const QColor darkSquare = Pixel(onDarkSquare.x(), onDarkSquare.y());
    const QColor panel = Pixel(onPanel.x(), onPanel.y());
    Play("a1", "a8");
    ASSERT_TRUE(Engine().IsInCheck(Black));
    const QColor frame = Pixel(onDarkSquare.x(), onDarkSquare.y());
    EXPECT_NE(frame, darkSquare);
    EXPECT_NE(frame, panel);
    EXPECT_EQ(Pixel(onPanel.x(), onPanel.y()), frame);
    EXPECT_EQ(Pixel(200, 3), frame);
    EXPECT_EQ(Pixel(200, board->Picture().height() - 4), frame);
    // Also once the game is over.
    Click(window.get(), "resignButton");
    EXPECT_EQ(Pixel(onDarkSquare.x(), onDarkSquare.y()), frame);
    Click(window.get(), "backButton");
    Click(window.get(), "twoPlayersButton");
    EXPECT_EQ(Pixel(onDarkSquare.x(), onDarkSquare.y()), darkSquare);
}

TEST_F(BoardView, LabelsFollowTheOrientation) {
    // Letters below the board, numbers to its right: green on the panel colour.
    auto hasLabelInk = [this](QRect box) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (Pixel(x, y) == QColor(0, 128, 0)) return true;
        return false;
    };
    const QImage straight = board->Picture().copy(0, 400, 420, 20);
    EXPECT_TRUE(hasLabelInk(QRect(0, 400, 50, 20)));
    EXPECT_TRUE(hasLabelInk(QRect(400, 0, 20, 50)));
    Orient(1);
    EXPECT_NE(board->Picture().copy(0, 400, 420, 20), straight);
    // "H" now stands first and "A" last: the strip is not merely the same picture.
    EXPECT_EQ(board->Picture().copy(350, 400, 50, 20), straight.copy(0, 0, 50, 20));
}

TEST_F(BoardView, TheLastMoveSlidesForOneSecond) {
    Animate(true);
    Play("e3", "e4");
    // Centre of a test piece: (40 + 10 * kind, 120, 200).
    const QColor pawnCentre(40, 120, 200);
    const QPoint e3 = board->SquareOrigin(Sq("e3"));
    const QPoint e4 = board->SquareOrigin(Sq("e4"));
    EXPECT_EQ(Pixel(e3.x() + 25, e3.y() + 25), pawnCentre) << "at the start, still on E3";
    dialogs.Advance(500);
    board->SlideTick();
    EXPECT_EQ(Pixel(e3.x() + 25, (e3.y() + e4.y()) / 2 + 25), pawnCentre) << "half way";
    EXPECT_NE(Pixel(e4.x() + 25, e4.y() + 25), pawnCentre);
    FinishAnimation();
    EXPECT_EQ(Pixel(e4.x() + 25, e4.y() + 25), pawnCentre);
    EXPECT_NE(Pixel(e3.x() + 25, e3.y() + 25), pawnCentre);
}

TEST_F(BoardView, ADropDoesNotSlide) {
    SetUpPosition("4k3/8/8/8/8/8/8/4K3 w N");
    Animate(true);
    PickReserve(Knight);
    Press("d4");
    const QPoint d4 = board->SquareOrigin(Sq("d4"));
    EXPECT_EQ(Pixel(d4.x() + 25, d4.y() + 25), QColor(50, 120, 200));
}

TEST_F(BoardView, TheBoardStaysSquareBesideTheSidePanel) {
    // Board and side panel stand together, centred; the board is as large as
    // the screen's height or the width beside the side panel (and the move
    // list from 1000 pixels on) allows.
    window->show();
    QWidget* screen = Child(window.get(), "boardScreen");
    QWidget* side = Child(window.get(), "sidePanel");
    const struct {
        QSize screen;
        int side;
    } cases[] = {{{800, 600}, 596}, {{500, 600}, 296}, {{1280, 500}, 498}, {{720, 632}, 516}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        screen->resize(c.screen);
        EXPECT_EQ(board->size(), QSize(c.side, c.side));
        EXPECT_EQ(side->geometry(), QRect(board->geometry().right() + 1 + BoardScreen::SidePanelGap, 0,
                                          SidePanel::Width, c.screen.height()));
        // With the move list beside the panel (a wide screen) the three stand together.
        QWidget* list = Child(window.get(), "moveListTable");
        const int leftGap = board->x();
        const int rightGap =
            c.screen.width() - (list->isVisible() ? list->geometry().right() : side->geometry().right()) - 1;
        EXPECT_GE(leftGap, 1);
        EXPECT_GE(rightGap, 0);
        EXPECT_LE(std::abs(leftGap - rightGap), 1);
        EXPECT_GE(board->y(), 1);
        EXPECT_LE(board->geometry().bottom(), c.screen.height() - 2);
    }
    board->Refresh();
    EXPECT_EQ(board->Picture().size(), QSize(516, 516));
}

TEST_F(BoardView, ATinyBoardIsNotPainted) {
    board->resize(4, 30);
    board->Refresh();
    EXPECT_NE(board->Picture().size(), QSize(4, 30));
    board->resize(12, 12);  // painted, but no squares fit
    board->Refresh();
    EXPECT_EQ(board->Picture().size(), QSize(12, 12));
}

TEST_F(BoardView, MousePressesOnTheBoardReachTheGame) {
    auto centre = [this](const char* square) { return board->SquareOrigin(Sq(square)) + QPoint(25, 25); };
    QTest::mouseClick(board, Qt::LeftButton, {}, centre("e3"));
    QTest::mouseClick(board, Qt::LeftButton, {}, centre("e4"));
    EXPECT_EQ(Game().ShownPlies(), 1);
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(410, 60));  // the label strip
    EXPECT_EQ(Game().PickedSquare(), -1);
}

TEST_F(BoardView, ThePaintEventShowsTheCurrentGame) {
    Play("e3", "e4");
    const QImage played = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(played, board->Picture());
    // A new game is shown by the next paint event.
    dialogs.AskAnswers = {true};
    Click(window.get(), "backButton");
    Click(window.get(), "twoPlayersButton");
    const QImage fresh = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(fresh, played);
    EXPECT_EQ(fresh, board->Picture());
}
