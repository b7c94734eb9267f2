// The move list of a game, copying the game and the position, and pasting
// them back, through the real window.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableWidget>

#include "GameFixture.h"
#include "GameText.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

class MoveList : public GameTest {
protected:
    // The rows of the list as they read: the cells of each row joined by blanks.
    QStringList Rows() const {
        QStringList rows;
        for (int r = 0; r < form->SGTahy->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                if (const QTableWidgetItem* item = form->SGTahy->item(r, c); item && !item->text().isEmpty())
                    cells.append(item->text());
            rows.append(cells.join(' '));
        }
        return rows;
    }
    QString Current() const {
        const QTableWidgetItem* item = form->SGTahy->currentItem();
        return item ? item->text() : QString();
    }
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        form->MIVlozitClick();
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

// White takes a pawn, promotes it, checks with a promoting rook and drops a
// pawn with check.
const QString ShortGameStart = QStringLiteral("7k/8/8/4p3/4P3/8/8/R3K3 w -");

}  // namespace

TEST_F(MoveList, ShowsEveryKindOfMoveTheShownMoveAndTheEnd) {
    Paste(ShortGameStart);
    ASSERT_TRUE(form->PMenu->isHidden());
    EXPECT_EQ(form->SGTahy->rowCount(), 0);
    Play("e4", "e5");
    Play("h8", "g8");
    Play("e5", "e6");
    EXPECT_EQ(Current(), "e5e6+");
    Play("g8", "h8");
    Play("a1", "a8");
    Play("h8", "h7");
    PickReserve(Pawn);
    Press("h6");
    EXPECT_EQ(Rows(), (QStringList{"1. e4e5 h8g8", "2. e5e6+ g8h8", QStringLiteral("3. a1a8+\u2020 h8h7"),
                                   QStringLiteral("4. P@h6\u2020")}));
    EXPECT_EQ(Current(), QStringLiteral("P@h6\u2020"));

    // A take-back removes its moves from the list.
    form->Button14Click();
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(Current(), QStringLiteral("a1a8+\u2020"));
    Play("h8", "h7");
    PickReserve(Pawn);
    Press("h6");

    // Black resigns: the end is the last line and the shown one. A game that
    // began elsewhere than the start position is not offered for saving.
    form->BVzdatClick();
    EXPECT_EQ(Rows().back(), "1-0  EN 16 resigned.");
    EXPECT_EQ(Current(), "1-0  EN 16 resigned.");
    EXPECT_TRUE(dialogs.Queries.empty());
    EXPECT_EQ(dialogs.Messages.back().Text, Fallback(TUiLine::RecordNeedsStartPosition));
}

TEST_F(MoveList, CopyThenPasteBringsBackTheGameAndThePosition) {
    form->show();
    form->Button2Click();
    for (const auto& [from, to] :
         {std::pair{"e3", "e4"}, {"e6", "e5"}, {"e4", "e5"}, {"d8", "e7"}, {"e5", "e6"}, {"a6", "a5"}})
        Play(from, to);
    PickReserve(Pawn);
    Press("e4");
    const Snapshot end(Engine(), Snapshot::WithRootMoves);
    const QStringList rows = Rows();
    // The context menu opens on a right press that does not act on the game.
    emit form->PB->MouseDown(Qt::RightButton, 1, 1);
    EXPECT_TRUE(form->PMDeska->isVisible());
    form->PMDeska->hide();
    EXPECT_EQ(Engine().UndoCount, 7);

    form->MIKopieHry->trigger();
    const QString game = Clipboard();
    EXPECT_EQ(game,
              "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n"
              "1. e3e4 e6e5\n2. e4e5 d8e7\n3. e5e6+ a6a5\n4. P@e4\n");
    form->MIKopiePozice->trigger();
    const QString position = Clipboard();
    EXPECT_EQ(position.split('\n').size(), 3) << position.toStdString();
    EXPECT_EQ(position.section('\n', 0, 0).toStdString(), PositionString(Engine()));
    EXPECT_EQ(position.section('\n', 1, 1).toStdString(), FairyPositionString(Engine()));

    // The game opens as a replay (the game in progress is left after asking)
    // and replays to the same position; its list is the same.
    Paste(game);
    EXPECT_EQ(dialogs.Questions.size(), 1u);
    ASSERT_TRUE(form->ReplayStream);
    EXPECT_EQ(Engine().UndoCount, 0);
    EXPECT_EQ(Rows(), rows);
    for (int i = 0; i < 7; ++i) form->BDTClick();
    EXPECT_EQ(Snapshot(Engine(), Snapshot::WithRootMoves), end);
    EXPECT_EQ(Current(), "P@e4");

    // The position starts a two-player game from it, with an empty list.
    Paste(position);
    EXPECT_FALSE(form->ReplayStream);
    EXPECT_TRUE(form->BVzdat->isVisibleTo(form.get()));
    EXPECT_EQ(PositionString(Engine()), position.section('\n', 0, 0).toStdString());
    EXPECT_EQ(Engine().UndoCount, 0);
    EXPECT_EQ(form->SGTahy->rowCount(), 0);
    // Played from the start position, a pasted position saves as usual.
    form->BNavratClick();
    Paste(game.section('\n', 0, 0));
    dialogs.InputAnswers.push_back(QStringLiteral("pasted"));
    Play("e3", "e4");
    form->BVzdatClick();
    EXPECT_EQ(folder.ReadBytes("Replays/pasted.gam"), QByteArray("\x03\x02\x03\x03\x63", 5));
}

TEST_F(MoveList, PastingJunkShowsTheReasonAndChangesNothing) {
    form->Button2Click();
    Play("e3", "e4");
    const Snapshot before(Engine(), Snapshot::WithRootMoves);
    const QByteArray record = Record();
    const QString list = form->GameText();
    const QString junk[] = {"", "hello", "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n1. e3e5"};
    for (const QString& text : junk) {
        SCOPED_TRACE(text.toStdString());
        dialogs.Messages.clear();
        Paste(text);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Caption, "Paste");
        EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(Fallback(TUiLine::PasteRefused).left(20)))
            << dialogs.Messages[0].Text.toStdString();
        EXPECT_TRUE(dialogs.Questions.empty());
        EXPECT_EQ(Snapshot(Engine(), Snapshot::WithRootMoves), before);
        EXPECT_EQ(Record(), record);
        EXPECT_EQ(form->GameText(), list);
        EXPECT_TRUE(form->PMenu->isHidden());
    }
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("'e3e5'")) << dialogs.Messages[0].Text.toStdString();
    // From the menu, the menu stays.
    form->BNavratClick();
    Paste("hello");
    EXPECT_TRUE(form->PMenu->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Button2->isVisibleTo(form.get()));
}
