// Moves by dragging, driven by mouse presses, moves and releases on the board
// and on the reserve pictures: a drag makes the move or drop the two presses
// would make, a refused drop says why and changes nothing, and a press that
// hardly moves stays a click.
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "GameFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

class Dragging : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Click(window.get(), "twoPlayersButton");
    }
    QPoint Centre(const char* square) const { return board->SquareOrigin(Sq(square)) + QPoint(25, 25); }
    // A point of the board as a point of another widget.
    QPoint OnWidget(QWidget* widget, QPoint boardPoint) const {
        return widget->mapFromGlobal(board->mapToGlobal(boardPoint));
    }
    QWidget* ReserveImage(const char* name) const { return Child(window.get(), name); }
    // The left button pressed on `widget` at `from`, moved past the drag
    // distance, then to `to` and released there (all points of the widget).
    void Drag(QWidget* widget, QPoint from, QPoint to) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, from + QPoint(QApplication::startDragDistance(), 0));
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }
    void Drag(const char* from, const char* to) { Drag(board, Centre(from), Centre(to)); }
    QImage SquareImage(const char* square) const {
        return board->Picture().copy(QRect(board->SquareOrigin(Sq(square)), QSize(50, 50)));
    }
};

TEST_F(Dragging, APieceDraggedOnAFlippedBoardMovesWithoutASlide) {
    Animate(true);
    Child<TkRadioGroup>(window.get(), "orientationGroup")->findChildren<QRadioButton*>()[1]->click();
    ASSERT_TRUE(board->Turned());

    QTest::mousePress(board, Qt::LeftButton, {}, Centre("e3"));
    const QImage origin = SquareImage("e3");
    const QImage empty = SquareImage("e5");
    QTest::mouseMove(board, Centre("e3") + QPoint(QApplication::startDragDistance(), 0));
    QTest::mouseMove(board, Centre("e5"));
    // While dragging the piece follows the pointer, its square shows it
    // faded, and the legal targets are marked.
    EXPECT_TRUE(board->Dragging());
    EXPECT_NE(SquareImage("e5"), empty);
    EXPECT_NE(SquareImage("e3"), origin);
    EXPECT_EQ(Game().LegalTargets(), SquareBit(Sq("e4")));

    QTest::mouseRelease(board, Qt::LeftButton, {}, Centre("e4"));
    EXPECT_FALSE(board->Dragging());
    EXPECT_EQ(Game().ShownPlies(), 1);
    EXPECT_EQ(Game().LastMoveFrom(), Sq("e3"));
    EXPECT_EQ(Game().LastMoveTo(), Sq("e4"));
    EXPECT_FALSE(board->Sliding()) << "the dragged piece already stands on its square";
}

TEST_F(Dragging, AReservePieceDraggedOntoTheBoardIsDropped) {
    SetUpPosition("4k3/8/8/8/8/8/4P3/4K3 w Nn");
    // The picture of either colour drops the side to move's piece.
    QWidget* image = ReserveImage("blackKnightImage");
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(25, 25));
    QTest::mouseMove(image, QPoint(25, 25 + QApplication::startDragDistance()));
    QTest::mouseMove(image, OnWidget(image, Centre("d5")));
    EXPECT_TRUE(board->Dragging());
    EXPECT_EQ(Game().PickedKind(), Knight);
    EXPECT_NE(Game().LegalTargets(), 0u) << "the drop's targets are marked while dragging";
    QTest::mouseRelease(image, Qt::LeftButton, {}, OnWidget(image, Centre("d5")));

    EXPECT_FALSE(board->Dragging());
    EXPECT_EQ(Engine().Colour[Sq("d5")], White);
    EXPECT_EQ(Engine().Kind[Sq("d5")], Knight);
    EXPECT_EQ(Engine().Reserve[White][Knight], 0);
    EXPECT_EQ(Game().ShownPlies(), 1);
}

TEST_F(Dragging, ARefusedDropSaysWhyAndPutsThePieceBack) {
    struct Case {
        const char* name;
        const char* reserveImage;  // the drag starts on this picture, or else on `from`
        const char* from;
        const char* to;
        TUiLine reason;
        int pickedAfter;
    };
    const Case cases[] = {
        {"a pawn two squares ahead", nullptr, "e2", "e4", TUiLine::RefusedCannotGoThere, Sq("e2")},
        {"onto an own piece, which is not picked instead", nullptr, "e2", "e1", TUiLine::RefusedCannotGoThere,
         Sq("e2")},
        {"a reserve piece onto an own piece", "whiteKnightImage", nullptr, "e2", TUiLine::RefusedOccupied, -1},
        {"a reserve piece not in hand", "whiteRookImage", nullptr, "d4", TUiLine::RefusedNotInReserve, Sq("d4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpPosition("4k3/8/8/8/8/8/4P3/4K3 w Nn");
        const Snapshot before(Engine(), Snapshot::WithRootMoves);
        if (c.reserveImage) {
            QWidget* image = ReserveImage(c.reserveImage);
            Drag(image, QPoint(25, 25), OnWidget(image, Centre(c.to)));
        } else {
            Drag(c.from, c.to);
        }
        EXPECT_EQ(Refusal(), Fallback(c.reason));
        EXPECT_EQ(Snapshot(Engine(), Snapshot::WithRootMoves), before);
        EXPECT_EQ(Game().PickedSquare(), c.pickedAfter);
        EXPECT_FALSE(board->Dragging());
    }

    // Let go outside the squares, the piece goes back still picked, without a word.
    SetUpPosition("4k3/8/8/8/8/8/4P3/4K3 w Nn");
    Drag(board, Centre("e2"), QPoint(410, 100));
    EXPECT_TRUE(Refusal().isEmpty());
    EXPECT_EQ(Game().PickedSquare(), Sq("e2"));
    EXPECT_EQ(Game().ShownPlies(), 0);
}

TEST_F(Dragging, APressThatHardlyMovesStaysAClick) {
    const QPoint nudge(QApplication::startDragDistance() - 1, 0);
    QTest::mousePress(board, Qt::LeftButton, {}, Centre("e3"));
    QTest::mouseMove(board, Centre("e3") + nudge);
    EXPECT_FALSE(board->Dragging());
    QTest::mouseRelease(board, Qt::LeftButton, {}, Centre("e3") + nudge);
    EXPECT_EQ(Game().PickedSquare(), Sq("e3"));
    EXPECT_EQ(Game().ShownPlies(), 0);
    QTest::mouseClick(board, Qt::LeftButton, {}, Centre("e4"));
    EXPECT_EQ(Game().ShownPlies(), 1);

    // A nudged press on a reserve picture picks it as its click does.
    QWidget* image = ReserveImage("blackPawnImage");
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(25, 25));
    QTest::mouseMove(image, QPoint(25, 25) + nudge);
    QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(25, 25) + nudge);
    EXPECT_FALSE(board->Dragging());
    EXPECT_EQ(Game().PickedKind(), Pawn);
}
