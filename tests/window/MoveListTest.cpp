// The move list of a game, copying the game and the position, and pasting
// them back, through the real window.
#include <QAction>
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
        for (int r = 0; r < Table()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                if (const QTableWidgetItem* item = Table()->item(r, c); item && !item->text().isEmpty())
                    cells.append(item->text());
            rows.append(cells.join(' '));
        }
        return rows;
    }
    QString Current() const {
        const QTableWidgetItem* item = Table()->currentItem();
        return item ? item->text() : QString();
    }
    QTableWidget* Table() const { return Child<QTableWidget>(window.get(), "moveListTable"); }
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Trigger("pasteAction");
    }
    void Trigger(const char* action) { Child<QAction>(window.get(), action)->trigger(); }
    bool MenuShown() const { return IsShown(window.get(), "menuScreen"); }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

// White takes a pawn, promotes it, checks with a promoting rook and drops a
// pawn with check.
const QString ShortGameStart = QStringLiteral("7k/8/8/4p3/4P3/8/8/R3K3 w -");

}  // namespace

TEST_F(MoveList, ShowsEveryKindOfMoveTheShownMoveAndTheEnd) {
    Paste(ShortGameStart);
    ASSERT_FALSE(MenuShown());
    EXPECT_EQ(Table()->rowCount(), 0);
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
    Click(window.get(), "takeBackButton");
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(Current(), QStringLiteral("a1a8+\u2020"));
    Play("h8", "h7");
    PickReserve(Pawn);
    Press("h6");

    // Black resigns: the end is the last line and the shown one. A game that
    // began elsewhere than the start position is not offered for saving.
    Click(window.get(), "resignButton");
    EXPECT_EQ(Rows().back(), "1-0  EN 16 resigned.");
    EXPECT_EQ(Current(), "1-0  EN 16 resigned.");
    EXPECT_TRUE(dialogs.Queries.empty());
    EXPECT_EQ(dialogs.Messages.back().Text, Fallback(TUiLine::RecordNeedsStartPosition));
}

TEST_F(MoveList, CopyThenPasteBringsBackTheGameAndThePosition) {
    window->show();
    Click(window.get(), "twoPlayersButton");
    for (const auto& [from, to] :
         {std::pair{"e3", "e4"}, {"e6", "e5"}, {"e4", "e5"}, {"d8", "e7"}, {"e5", "e6"}, {"a6", "a5"}})
        Play(from, to);
    PickReserve(Pawn);
    Press("e4");
    const Snapshot end(Engine(), Snapshot::WithRootMoves);
    const QStringList rows = Rows();
    // The context menu opens on a right press that does not act on the game.
    PressAt(board, QPoint(1, 1), Qt::RightButton);
    QMenu* menu = Child<QMenu>(window.get(), "boardMenu");
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(Game().ShownPlies(), 7);

    Trigger("copyGameAction");
    const QString game = Clipboard();
    EXPECT_EQ(game,
              "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n"
              "1. e3e4 e6e5\n2. e4e5 d8e7\n3. e5e6+ a6a5\n4. P@e4\n");
    Trigger("copyPositionAction");
    const QString position = Clipboard();
    EXPECT_EQ(position.split('\n').size(), 3) << position.toStdString();
    EXPECT_EQ(position.section('\n', 0, 0).toStdString(), PositionString(Engine()));
    EXPECT_EQ(position.section('\n', 1, 1).toStdString(), FairyPositionString(Engine()));

    // The game opens as a replay (the game in progress is left after asking)
    // and replays to the same position; its list is the same.
    Paste(game);
    EXPECT_EQ(dialogs.Questions.size(), 1u);
    ASSERT_TRUE(Game().IsReplay());
    EXPECT_EQ(Game().ShownPlies(), 0);
    EXPECT_EQ(Rows(), rows);
    for (int i = 0; i < 7; ++i) Click(window.get(), "nextMoveButton");
    EXPECT_EQ(Snapshot(Engine(), Snapshot::WithRootMoves), end);
    EXPECT_EQ(Current(), "P@e4");

    // The position starts a two-player game from it, with an empty list.
    Paste(position);
    EXPECT_FALSE(Game().IsReplay());
    EXPECT_TRUE(Child(window.get(), "resignButton")->isVisibleTo(window.get()));
    EXPECT_EQ(PositionString(Engine()), position.section('\n', 0, 0).toStdString());
    EXPECT_EQ(Game().ShownPlies(), 0);
    EXPECT_EQ(Table()->rowCount(), 0);
    // Played from the start position, a pasted position saves as usual.
    Click(window.get(), "backButton");
    Paste(game.section('\n', 0, 0));
    dialogs.InputAnswers.push_back(QStringLiteral("pasted"));
    Play("e3", "e4");
    Click(window.get(), "resignButton");
    EXPECT_EQ(folder.ReadBytes("Replays/pasted.gam"), QByteArray("\x03\x02\x03\x03\x63", 5));
}

TEST_F(MoveList, PastingJunkShowsTheReasonAndChangesNothing) {
    Click(window.get(), "twoPlayersButton");
    Play("e3", "e4");
    const Snapshot before(Engine(), Snapshot::WithRootMoves);
    const QByteArray record = Record();
    Trigger("copyGameAction");
    const QString list = QGuiApplication::clipboard()->text();
    // 10 MB are refused by their size before they are read.
    const QString huge(10'000'000, QLatin1Char('x'));
    const QString junk[] = {"", "hello", huge, "1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n1. e3e5"};
    for (const QString& text : junk) {
        SCOPED_TRACE(text.left(80).toStdString());
        dialogs.Messages.clear();
        Paste(text);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Caption, "Paste");
        EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(Fallback(TUiLine::PasteRefused).left(20)))
            << dialogs.Messages[0].Text.left(300).toStdString();
        EXPECT_LT(dialogs.Messages[0].Text.size(), 300) << "the text is quoted by an excerpt at most";
        if (text.size() == huge.size()) {
            EXPECT_TRUE(dialogs.Messages[0].Text.contains("too long: 10000000 bytes"));
        }
        EXPECT_TRUE(dialogs.Questions.empty());
        EXPECT_EQ(Snapshot(Engine(), Snapshot::WithRootMoves), before);
        EXPECT_EQ(Record(), record);
        EXPECT_EQ(WriteGameText(Game().Moves()), list.toStdString());
        EXPECT_FALSE(MenuShown());
    }
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("'e3e5'")) << dialogs.Messages[0].Text.toStdString();
    // From the menu, the menu stays.
    dialogs.AskAnswers = {true};
    Click(window.get(), "backButton");
    Paste("hello");
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(IsShown(window.get(), "twoPlayersButton"));
}
