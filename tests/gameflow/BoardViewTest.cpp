// The board view: orientation, the squares under points, the picture in
// BoardBuffer (background, marks, check frame, the slide), the counters, the
// status line, the hovered square and the size of the paint box.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "GameFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

class BoardView : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        form->Button2Click();
    }
    void Orient(int item) { form->RGPostaveni->SetItemIndex(item); }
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
        Orient(c.item);
        Engine().Side = static_cast<TPieceColour>(c.side);
        EXPECT_EQ(form->BoardTurned(), c.originOfA8 != QPoint(0, 0));
        EXPECT_EQ(form->SquareOrigin(Sq("a8")), c.originOfA8);
        EXPECT_EQ(form->SquareOrigin(Sq("e4")), c.originOfE4);
        for (int square = 0; square < 64; ++square) {
            const QPoint o = form->SquareOrigin(square);
            ASSERT_EQ(form->SquareAtPoint(o.x(), o.y()), square);
            ASSERT_EQ(form->SquareAtPoint(o.x() + 49, o.y() + 49), square);
        }
    }
}

TEST_F(BoardView, OrientationTwoTurnsWithTheSideToMove) {
    Orient(2);
    form->RGPostaveniClick();
    EXPECT_FALSE(form->BoardTurned());
    Play("e3", "e4");
    EXPECT_TRUE(form->BoardTurned());
    // Black's pieces now stand at the bottom: the press at the bottom left is H8.
    EXPECT_EQ(form->SquareAtPoint(10, 390), Sq("h8"));
    Play("e6", "e5");
    EXPECT_EQ(Engine().UndoCount, 2);
    EXPECT_FALSE(form->BoardTurned());
}

TEST_F(BoardView, PointsOutsideTheSquaresNameNoSquare) {
    const QPoint outside[] = {{400, 10}, {10, 400}, {419, 419}, {-1, 10}, {10, -1}, {400, 400}};
    for (const QPoint& p : outside) EXPECT_EQ(form->SquareAtPoint(p.x(), p.y()), -1) << p.x() << "," << p.y();
    EXPECT_EQ(form->SquareAtPoint(399, 399), Sq("h1"));

    // A press in a label strip neither selects nor moves.
    Press("e3");
    form->ChessMouseDown(Qt::LeftButton, 410, Sq("e4") / 8 * 50 + 25);
    EXPECT_EQ(form->SelectedSquare, Sq("e3"));
    EXPECT_EQ(Engine().UndoCount, 0);

    // A paint box of 20 pixels or less has no squares at all.
    form->PB->resize(20, 20);
    for (int x : {0, 5, 19}) EXPECT_EQ(form->SquareAtPoint(x, x), -1);
    form->ChessMouseDown(Qt::LeftButton, 0, 0);
    EXPECT_EQ(form->SelectedSquare, Sq("e3"));
}

TEST_F(BoardView, TheHoveredSquareIsNamed) {
    const QPoint pb = form->PB->pos();
    const QPoint e4 = form->SquareOrigin(Sq("e4")) + QPoint(25, 25);
    form->Panel1MouseMove(pb.x() + e4.x(), pb.y() + e4.y());
    EXPECT_EQ(form->LPolicko->text(), "[E4]");
    form->Panel1MouseMove(pb.x() + 5, pb.y() + 5);
    EXPECT_EQ(form->LPolicko->text(), "[A8]");
    // The label strip and points beside the paint box leave the label as it is.
    form->Panel1MouseMove(pb.x() + 410, pb.y() + 100);
    form->Panel1MouseMove(pb.x() + 600, pb.y() + 100);
    form->Panel1MouseMove(pb.x() - 1, pb.y());
    EXPECT_EQ(form->LPolicko->text(), "[A8]");
    Orient(1);
    form->Panel1MouseMove(pb.x() + 5, pb.y() + 5);
    EXPECT_EQ(form->LPolicko->text(), "[H1]");
}

TEST_F(BoardView, StatusLineAndReserveCounters) {
    form->Chess1Paint();
    EXPECT_EQ(form->LInf->text(), "EN 171EN 18EN 15");
    Play("e3", "e4");
    EXPECT_EQ(form->LInf->text(), "EN 171EN 18EN 16");
    Play("e6", "e5");
    EXPECT_EQ(form->LInf->text(), "EN 172EN 18EN 15");

    SetUpPosition("4k3/8/8/8/8/8/8/4K3 w PPNBRQppq");
    form->Chess1Paint();
    const std::pair<QLabel*, const char*> counts[] = {
        {form->LVBPesec, "2"}, {form->LVBKun, "1"}, {form->LVBStrel, "1"}, {form->LVBVez, "1"}, {form->LVBDama, "1"},
        {form->LVCPesec, "2"}, {form->LVCKun, "0"}, {form->LVCStrel, "0"}, {form->LVCVez, "0"}, {form->LVCDama, "1"},
    };
    for (const auto& [label, text] : counts) EXPECT_EQ(label->text(), text);
}

TEST_F(BoardView, TheBackgroundTakesTheSquareColoursOfEachNewGame) {
    // The generated background has a white square at its top left.
    form->Shape1->SetBrushColor(QColor(200, 40, 40));
    form->Shape2->SetBrushColor(QColor(10, 60, 10));
    form->Button2Click();
    EXPECT_EQ(form->BoardBackground.Pixels().pixelColor(0, 0), QColor(200, 40, 40));
    EXPECT_EQ(form->BoardBackground.Pixels().pixelColor(45, 5), QColor(10, 60, 10));
    form->Chess1Paint();
    EXPECT_EQ(Pixel(20, 20), QColor(200, 40, 40));  // A8, empty

    form->Shape1->SetBrushColor(QColor(40, 40, 200));
    form->Button2Click();
    EXPECT_EQ(form->BoardBackground.Pixels().pixelColor(0, 0), QColor(40, 40, 200));
    form->Chess1Paint();
    EXPECT_EQ(Pixel(20, 20), QColor(40, 40, 200));
}

TEST_F(BoardView, TheFrameMarksTheSelectionOrTheLastMove) {
    // The corner of the second of the nested outlines, clear of the piece.
    auto frameAt = [this](const char* square) {
        const QPoint o = form->SquareOrigin(Sq(square));
        return Pixel(o.x() + 9, o.y() + 9) == lime;
    };
    form->Chess1Paint();
    EXPECT_FALSE(frameAt("e3"));
    Press("e3");
    EXPECT_TRUE(frameAt("e3"));
    Press("e4");
    EXPECT_TRUE(frameAt("e4")) << "the target of the last move";
    EXPECT_FALSE(frameAt("e3"));
    Press("d6");
    EXPECT_TRUE(frameAt("d6"));
    EXPECT_FALSE(frameAt("e4"));
    form->ResetPlayState();
    form->Chess1Paint();
    for (const char* square : {"e3", "e4", "d6"}) EXPECT_FALSE(frameAt(square));

    // The selection colour is read at every repaint.
    form->CDSel.Color = QColor(255, 0, 0);
    Press("d6");
    const QPoint o = form->SquareOrigin(Sq("d6"));
    EXPECT_EQ(Pixel(o.x() + 9, o.y() + 9), QColor(255, 0, 0));
}

TEST_F(BoardView, TheCheckFrameShowsWhileTheSideToMoveIsInCheck) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w -");
    form->Chess1Paint();
    // On the left edge of A7, a dark (black) square, and in the label strip
    // on the black panel: the frame must stand out from both.
    const QPoint onDarkSquare(4, 75);
    const QPoint onPanel(form->BoardBuffer.width() - 4, 75);
    const QColor darkSquare = Pixel(onDarkSquare.x(), onDarkSquare.y());
    const QColor panel = Pixel(onPanel.x(), onPanel.y());
    Play("a1", "a8");
    ASSERT_TRUE(Engine().IsInCheck(Black));
    const QColor frame = Pixel(onDarkSquare.x(), onDarkSquare.y());
    EXPECT_NE(frame, darkSquare);
    EXPECT_NE(frame, panel);
    EXPECT_EQ(Pixel(onPanel.x(), onPanel.y()), frame);
    EXPECT_EQ(Pixel(200, 3), frame);
    EXPECT_EQ(Pixel(200, form->BoardBuffer.height() - 4), frame);
    // Also once the game is over.
    form->BVzdatClick();
    form->Chess1Paint();
    EXPECT_EQ(Pixel(onDarkSquare.x(), onDarkSquare.y()), frame);
    form->BNavratClick();
    form->Button2Click();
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
    form->Chess1Paint();
    const QImage straight = form->BoardBuffer.copy(0, 400, 420, 20);
    EXPECT_TRUE(hasLabelInk(QRect(0, 400, 50, 20)));
    EXPECT_TRUE(hasLabelInk(QRect(400, 0, 20, 50)));
    Orient(1);
    form->Chess1Paint();
    EXPECT_NE(form->BoardBuffer.copy(0, 400, 420, 20), straight);
    // "H" now stands first and "A" last: the strip is not merely the same picture.
    EXPECT_EQ(form->BoardBuffer.copy(350, 400, 50, 20), straight.copy(0, 0, 50, 20));
}

TEST_F(BoardView, TheLastMoveSlidesForOneSecond) {
    form->CBAnimate->setChecked(true);
    Play("e3", "e4");
    // Centre of a test piece: (40 + 10 * kind, 120, 200).
    const QColor pawnCentre(40, 120, 200);
    const QPoint e3 = form->SquareOrigin(Sq("e3"));
    const QPoint e4 = form->SquareOrigin(Sq("e4"));
    EXPECT_EQ(Pixel(e3.x() + 25, e3.y() + 25), pawnCentre) << "at the start, still on E3";
    dialogs.Advance(500);
    form->AnimTimer();
    EXPECT_EQ(Pixel(e3.x() + 25, (e3.y() + e4.y()) / 2 + 25), pawnCentre) << "half way";
    EXPECT_NE(Pixel(e4.x() + 25, e4.y() + 25), pawnCentre);
    FinishAnimation();
    EXPECT_EQ(Pixel(e4.x() + 25, e4.y() + 25), pawnCentre);
    EXPECT_NE(Pixel(e3.x() + 25, e3.y() + 25), pawnCentre);
}

TEST_F(BoardView, ADropDoesNotSlide) {
    SetUpPosition("4k3/8/8/8/8/8/8/4K3 w N");
    form->CBAnimate->setChecked(true);
    PickReserve(Knight);
    Press("d4");
    const QPoint d4 = form->SquareOrigin(Sq("d4"));
    EXPECT_EQ(Pixel(d4.x() + 25, d4.y() + 25), QColor(50, 120, 200));
}

TEST_F(BoardView, ThePaintBoxStaysSquareBesideTheSidePanel) {
    // Board and side panel stand together, centred; the board is as large as
    // the panel's height or the width beside the side panel allows.
    const struct {
        QSize panel;
        int side;
    } cases[] = {{{800, 600}, 596}, {{500, 600}, 296}, {{1280, 500}, 498}, {{720, 632}, 516}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel.width());
        form->Panel1->resize(c.panel);
        form->Panel1Resize();
        EXPECT_EQ(form->PB->size(), QSize(c.side, c.side));
        EXPECT_EQ(form->PGMnu->geometry(), QRect(form->PB->geometry().right() + 1 + TForm1::SidePanelGap, 0,
                                                 TForm1::SidePanelWidth, c.panel.height()));
        const int leftGap = form->PB->x();
        const int rightGap = c.panel.width() - form->PGMnu->geometry().right() - 1;
        EXPECT_GE(leftGap, 1);
        EXPECT_GE(rightGap, 0);
        EXPECT_LE(std::abs(leftGap - rightGap), 1);
        EXPECT_GE(form->PB->y(), 1);
        EXPECT_LE(form->PB->geometry().bottom(), c.panel.height() - 2);
    }
    form->Chess1Paint();
    EXPECT_EQ(form->BoardBuffer.size(), QSize(516, 516));
}

TEST_F(BoardView, ATinyPaintBoxIsNotPainted) {
    form->PB->resize(4, 30);
    form->BoardBuffer = QImage();
    form->Chess1Paint();
    EXPECT_TRUE(form->BoardBuffer.isNull());
    form->PB->resize(12, 12);  // painted, but no squares fit
    form->Chess1Paint();
    EXPECT_EQ(form->BoardBuffer.size(), QSize(12, 12));
}

TEST_F(BoardView, MousePressesOnThePaintBoxReachTheGame) {
    auto centre = [this](const char* square) { return form->SquareOrigin(Sq(square)) + QPoint(25, 25); };
    QTest::mouseClick(form->PB, Qt::LeftButton, {}, centre("e3"));
    QTest::mouseClick(form->PB, Qt::LeftButton, {}, centre("e4"));
    EXPECT_EQ(Engine().UndoCount, 1);
    QTest::mouseClick(form->PB, Qt::LeftButton, {}, QPoint(410, 60));  // the label strip
    EXPECT_EQ(form->SelectedSquare, -1);
    // A pointer move as the paint box receives it (the window is not shown).
    QMouseEvent move(QEvent::MouseMove, QPointF(centre("c5")), form->PB->mapToGlobal(QPointF(centre("c5"))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->PB, &move);
    EXPECT_EQ(form->LPolicko->text(), "[C5]");
}

TEST_F(BoardView, ThePaintEventShowsTheCurrentGame) {
    Play("e3", "e4");
    const QImage played = form->PB->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(played, form->BoardBuffer);
    // A new game changes the position without a repaint of its own making;
    // the next paint event still shows it.
    form->Engine->NewGame();
    form->ResetPlayState();
    const QImage fresh = form->PB->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(fresh, played);
    form->Chess1Paint();
    EXPECT_EQ(fresh, form->BoardBuffer);
}
