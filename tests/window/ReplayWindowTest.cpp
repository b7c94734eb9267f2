// The replay screen of the window: the list of records, opening one, stepping
// through it, its end, take-backs, and files of every kind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>

#include "FileMessages.h"
#include "GameFixture.h"
#include "GameRecord.h"
#include "RecordFile.h"
#include "ReplayCheck.h"
#include "SpinEdit.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray ToQt(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes ReadCorpus(const char* name) {
    QFile file(QStringLiteral(TARNVIK_REPLAY_CORPUS "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

// The end messages in the generated language (line n reads "EN n"), which
// has no lines after line 66: the reasons are the built-in English texts.
const QString WhiteWins = QStringLiteral("EN 19EN 15\n");
const QString BlackWins = QStringLiteral("EN 19EN 16\n");
const QString DrawText = QStringLiteral("EN 21\n");
const QString Resigned = QString::fromUtf8(UiLineFallback(TUiLine::EndResignation));
const QString Mate = QString::fromUtf8(UiLineFallback(TUiLine::EndCheckmate));

const std::vector<std::string> PawnInHandForWhite = {
    "e3e4", "e6e5", "e4e5", "d8e7", "a3a4", "e7e6", "b3b4", "e6e5",
};
const std::vector<std::string> RookOnE2 = {"g2e2", "a6a5", "e3e4", "a5a4", "e4e5", "h6h5"};

class Replay : public GameTest {
protected:
    void WriteRecord(const QString& name, const Bytes& bytes) {
        folder.WriteBytes(QStringLiteral("Replays/") + name + QStringLiteral(".gam"), ToQt(bytes));
    }
    QListWidget* List() const { return Child<QListWidget>(window.get(), "recordList"); }
    QTableWidget* MoveTable() const { return Child<QTableWidget>(window.get(), "moveListTable"); }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < List()->count(); ++i) items.append(List()->item(i)->text());
        items.sort();
        return items;
    }
    // A mouse button released over the list of records.
    void ReleaseOverList(Qt::MouseButton button = Qt::LeftButton) {
        MouseEvent(List()->viewport(), QEvent::MouseButtonRelease, QPoint(1, 1), button);
    }
    // Lists the records and releases the mouse over the named one.
    void Open(const QString& name) {
        Click(window.get(), "recordsButton");
        const auto found = List()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        List()->setCurrentItem(found.front());
        ReleaseOverList();
    }
    // Next move, as many times.
    void Next(int times = 1) {
        for (int i = 0; i < times; ++i) Click(window.get(), "nextMoveButton");
    }
    // An entry of a record entered on the board as a player would.
    void Enter(const TRecordEntry& e) {
        if (e.Kind == TRecordEntryKind::Drop) {
            PickReserve(e.Piece);
            Press(e.To);
        } else {
            Press(e.From);
            Press(e.To);
        }
    }
    void Back() { Click(window.get(), "backButton"); }
    bool Visible(const char* control) const { return Child(window.get(), control)->isVisibleTo(window.get()); }
    // The position on the board, with the moves of the side to move.
    Snapshot Now() { return Snapshot(Engine(), Snapshot::WithRootMoves); }
    bool InMenu() { return Visible("menuScreen") && !Game().IsReplay(); }
    bool Replaying() { return !Visible("menuScreen") && Game().IsReplay() && Visible("nextMoveButton"); }
};

}  // namespace

// --- The list -----------------------------------------------------------------

TEST_F(Replay, ListsRecordNamesWithoutTheirExtension) {
    WriteRecord("game1", {});
    WriteRecord("", {});
    WriteRecord("two words", {});
    folder.WriteBytes("Replays/notes.txt", "x");
    folder.WriteBytes("Replays/game1.gam.bak", "x");
    QDir(folder.Path()).mkpath("Replays/folder.gam");
    Click(window.get(), "recordsButton");
    EXPECT_EQ(Items(), (QStringList{"", "game1", "two words"}));
    EXPECT_TRUE(Visible("recordList"));
    EXPECT_TRUE(Visible("recordListHeading"));
    for (const char* hidden : {"twoPlayersButton", "recordsButton", "guideButton", "vsComputerButton"})
        EXPECT_FALSE(Visible(hidden)) << hidden;
    EXPECT_TRUE(Visible("menuBackButton"));
    // Listing again does not add the names twice.
    Click(window.get(), "recordsButton");
    EXPECT_EQ(List()->count(), 3);
}

TEST_F(Replay, NoRecordsGiveAnEmptyListAndAReleaseReturnsToTheMenu) {
    for (bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "empty folder" : "no folder");
        if (!folderExists) {
            ASSERT_TRUE(QDir(folder.FilePath("Replays")).removeRecursively());
        }
        Click(window.get(), "recordsButton");
        EXPECT_EQ(List()->count(), 0);
        ReleaseOverList();
        EXPECT_TRUE(InMenu());
        EXPECT_FALSE(Visible("recordList"));
        EXPECT_TRUE(Visible("recordsButton"));
        EXPECT_TRUE(dialogs.Messages.empty());
    }
}

TEST_F(Replay, OpeningShowsTheStartPositionAndTheReplayControls) {
    folder.WriteSettings({"-1", "-1", "0", "1", "0", "-1"});
    window.reset();
    window = MakeWindow(folder, dialogs);
    board = Child<BoardWidget>(window.get(), "boardWidget");
    board->resize(420, 420);
    WriteRecord("game1", RecordOf({"e3e4"}));
    Open("game1");
    ASSERT_TRUE(Replaying());
    EXPECT_EQ(Game().Moves().Moves.size(), 1u);
    EXPECT_EQ(Game().ShownPlies(), 0);
    // Presses on the board change nothing; the replay moves by its buttons.
    Press("e3");
    Press("e4");
    EXPECT_EQ(Game().ShownPlies(), 0);
    EXPECT_EQ(Game().PickedSquare(), -1);
    EXPECT_TRUE(Refusal().isEmpty());
    EXPECT_FALSE(Game().IsOver());
    for (const char* shown : {"firstMoveButton", "stepBackButton", "nextMoveButton", "lastMoveButton", "playOnButton"})
        EXPECT_TRUE(Visible(shown)) << shown;
    // The steps replace Take back in a replay.
    for (const char* hidden : {"takeBackButton", "drawButton", "resignButton", "computerMoveButton", "moveNowButton"})
        EXPECT_FALSE(Visible(hidden)) << hidden;
    // The return to the menu releases the record.
    Back();
    EXPECT_TRUE(InMenu());
}

TEST_F(Replay, ARecordNamedOnlyGamOpensAsAnEmptyLine) {
    WriteRecord("", RecordOf({"e3e4", "resign"}));
    Open("");
    ASSERT_TRUE(Replaying());
    Next(2);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Resigned);
}

// --- Stepping to the end ---------------------------------------------------------

TEST_F(Replay, ResignedGameShowsTheWinnerThenStartsAgain) {
    // 35 plies, then Black resigns; eight bytes left by a take-back follow.
    WriteRecord("resigned", ReadCorpus("resigned.gam"));
    Open("resigned");
    Next(35);
    EXPECT_EQ(Game().ShownPlies(), 35);
    EXPECT_TRUE(dialogs.Messages.empty());
    Next();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, "EN 20");
    EXPECT_EQ(dialogs.Messages[0].Text, WhiteWins + Resigned);
    EXPECT_TRUE(Game().IsOver());
    EXPECT_FALSE(Visible("takeBackButton"));
    EXPECT_TRUE(dialogs.Queries.empty());

    Next();
    EXPECT_FALSE(Game().IsOver());
    EXPECT_EQ(Game().ShownPlies(), 0);
    EXPECT_FALSE(Visible("takeBackButton")) << "hidden for the rest of the replay";
    // The second run plays the same game again.
    Next(36);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Resigned + "\n" + WhiteWins + Resigned);
}

TEST_F(Replay, EndsAsRecordedWhateverFollowsTheEnd) {
    struct Case {
        const char* what;
        Bytes record;
        int pressesToEnd;
        QString message;
    };
    const Case cases[] = {
        {"mate", ReadCorpus("mated.gam"), 45, WhiteWins + Mate},
        {"agreed draw", ReadCorpus("drawn.gam"), 41,
         DrawText + QString::fromUtf8(UiLineFallback(TUiLine::EndAgreedDraw))},
        {"repetition", ReadCorpus("repetition.gam"), 12,
         DrawText + QString::fromUtf8(UiLineFallback(TUiLine::EndRepetition))},
        {"White resigns", RecordOf({"e3e4", "e6e5", "resign"}), 3, BlackWins + Resigned},
    };
    const Bytes tails[] = {{}, {99}, {3, 1, 3, 3}, {255, 0, 7}};
    for (const Case& c : cases) {
        for (const Bytes& tail : tails) {
            SCOPED_TRACE(std::string(c.what) + " + " + ::testing::PrintToString(tail));
            dialogs.Messages.clear();
            WriteRecord("game", Concat(c.record, tail));
            Open("game");
            Next(c.pressesToEnd - 1);
            EXPECT_TRUE(dialogs.Messages.empty());
            EXPECT_FALSE(Game().IsOver());
            // The last move or end entry brings up the message on its own press.
            Next();
            EXPECT_EQ(dialogs.AllMessages(), c.message);
            EXPECT_TRUE(Game().IsOver());
            const Snapshot end = Now();
            Next();
            EXPECT_TRUE(Replaying());
            EXPECT_EQ(Game().ShownPlies(), 0);
            Next(c.pressesToEnd);
            EXPECT_EQ(Now(), end);
            EXPECT_TRUE(dialogs.Queries.empty());
            Back();
        }
    }
}

TEST_F(Replay, PawnDropEntryEntersAsADropOnE3) {
    const Bytes record = Concat(RecordOf(PawnInHandForWhite), {3, 2, 10, 1});
    WriteRecord("drop", record);
    Open("drop");
    Next(8);
    ASSERT_EQ(Engine().Reserve[White][Pawn], 1);
    Next();
    EXPECT_EQ(Engine().Colour[44], White);
    EXPECT_EQ(Engine().Kind[44], Pawn);
    EXPECT_EQ(Engine().Reserve[White][Pawn], 0);
    EXPECT_EQ(Game().LastMoveFrom(), 44);
    EXPECT_EQ(Game().LastMoveTo(), 44);
    // The record ends before the game: the next press returns to the menu.
    Next();
    EXPECT_TRUE(InMenu());
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(Replay, MoveEntryEntersAsAMoveFromE2ToE4) {
    WriteRecord("rook", Concat(RecordOf(RookOnE2), {3, 1, 3, 3}));
    Open("rook");
    Next(7);
    EXPECT_EQ(Engine().Kind[36], Rook);
    EXPECT_EQ(Engine().Colour[36], White);
    EXPECT_EQ(Engine().Colour[52], Empty);
    EXPECT_EQ(Game().LastMoveFrom(), 52);
    EXPECT_EQ(Game().LastMoveTo(), 36);
    // In the start position the same entry is no legal move.
    WriteRecord("rook", {3, 1, 3, 3});
    Back();
    Open("rook");
    Next();
    EXPECT_TRUE(InMenu());
}

TEST_F(Replay, NextMoveDuringASlideFinishesItAndStepsAtOnce) {
    Animate(true);
    WriteRecord("game", RecordOf({"e3e4", "e6e5", "g2e2"}));
    Open("game");
    Next();
    EXPECT_TRUE(board->Sliding());
    EXPECT_EQ(board->SlideStart(), dialogs.Now);
    dialogs.Advance(300);
    Next();
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_FALSE(board->Sliding());
    EXPECT_EQ(Game().LastMoveTo(), Sq("e5"));
    // The replay waits for the next press.
    FinishAnimation();
    EXPECT_EQ(Game().ShownPlies(), 2);
}

TEST_F(Replay, StepsBackThenForwardBringBackTheSamePosition) {
    WriteRecord("mated", ReadCorpus("mated.gam"));
    Open("mated");
    Next(20);
    const Snapshot before = Now();
    for (int i = 0; i < 2; ++i) Click(window.get(), "stepBackButton");
    EXPECT_EQ(Game().ShownPlies(), 18);
    Next(2);
    EXPECT_EQ(Now(), before);
    // A step back from the start stays there.
    for (int i = 0; i < 21; ++i) Click(window.get(), "stepBackButton");
    EXPECT_EQ(Game().ShownPlies(), 0);
    Next();
    Click(window.get(), "stepBackButton");
    EXPECT_EQ(Game().ShownPlies(), 0);
    // ... and still reaches the recorded end.
    Next(45);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Mate);
}

TEST_F(Replay, NeverAsksToSaveAndTheComputerNeverMoves) {
    // After a game against the computer, which has moved as White, with the
    // computer-move button offered by the settings.
    folder.WriteSettings({"-1", "-1", "0", "1", "0", "-1"});
    window.reset();
    window = MakeWindow(folder, dialogs);
    board = Child<BoardWidget>(window.get(), "boardWidget");
    board->resize(420, 420);
    Animate(false);
    Click(window.get(), "vsComputerButton");
    Child<TCSpinEdit>(window.get(), "depthField")->SetValue(1);
    ClickAt(Child(window.get(), "blackKingImage"), QPoint(50, 50));
    AwaitComputer();
    ASSERT_EQ(Game().ShownPlies(), 1);
    for (bool animate : {false, true}) {
        dialogs.AskAnswers = {true};
        Back();
        Animate(animate);
        WriteRecord("mated", ReadCorpus("mated.gam"));
        Open("mated");
        EXPECT_FALSE(Game().VsComputer());
        for (int ply = 1; ply <= 45; ++ply) {
            Next();
            if (board->Sliding()) FinishAnimation();
            ASSERT_FALSE(Game().Thinking());
            ASSERT_EQ(Game().ShownPlies(), ply);
        }
        EXPECT_FALSE(Visible("computerMoveButton"));
        EXPECT_TRUE(dialogs.Queries.empty());
    }
    EXPECT_TRUE(folder.ReadBytes("Replays/mated.gam") == ToQt(ReadCorpus("mated.gam")));
    EXPECT_EQ(QDir(folder.FilePath("Replays")).entryList(QDir::Files).size(), 1);
}

// --- Records written by the game flow -----------------------------------------------

TEST_F(Replay, GameFlowRecordsReplayToTheSameEnd) {
    // Plays the moves of the mated game on the board, but takes back the last
    // two half-moves before the mate and then resigns: the saved record holds
    // a resignation with stale bytes after it.
    const Bytes mated = ReadCorpus("mated.gam");
    Click(window.get(), "twoPlayersButton");
    for (std::size_t at = 0; at + 12 <= mated.size(); at += 4) Enter(DecodeRecordEntry(&mated[at], 4));
    ASSERT_EQ(Game().ShownPlies(), 43);
    Click(window.get(), "takeBackButton");
    EXPECT_EQ(Game().ShownPlies(), 41);
    dialogs.InputAnswers.push_back(QStringLiteral("flow"));
    Click(window.get(), "resignButton");
    const Snapshot end = Now();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    const QString message = dialogs.Messages[0].Text;
    // Black, to move after 41 plies, resigned.
    EXPECT_EQ(message, WhiteWins + Resigned);
    // The resignation stands after the 41st move; the record keeps the size of its 43 entries.
    const QByteArray saved = folder.ReadBytes("Replays/flow.gam");
    ASSERT_EQ(saved.size(), 43 * 4);
    EXPECT_EQ(saved.left(41 * 4), ToQt(mated).left(41 * 4));
    EXPECT_EQ(saved.at(41 * 4), char(99));
    EXPECT_EQ(saved.mid(41 * 4 + 1), ToQt(mated).mid(41 * 4 + 1, 7));
    Back();

    dialogs.Messages.clear();
    Open("flow");
    Next(42);
    EXPECT_EQ(Now(), end);
    EXPECT_EQ(dialogs.AllMessages(), message);
    EXPECT_EQ(dialogs.Queries.size(), 1u);
}

// --- Bad files --------------------------------------------------------------------------

TEST_F(Replay, BadRecordsReturnToTheMenuWithoutAMessage) {
    const Bytes two = RecordOf({"e3e4", "e6e5"});
    struct Case {
        const char* what;
        Bytes record;
        int goodPlies;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"truncated entry", Concat(two, {3, 1, 3}), 2},
        {"ends before the game", two, 2},
        {"bad coordinates", Concat(two, {8, 0, 3, 3}), 2},
        {"row byte 8", Concat(two, {3, 1, 3, 8}), 2},
        {"third byte 8", Concat(two, {3, 1, 8, 0}), 2},
        {"third byte 9", Concat(two, {3, 1, 9, 3}), 2},
        {"third byte 11", Concat(two, {3, 2, 11, 1}), 2},
        {"third byte 255", Concat(two, {3, 2, 255, 1}), 2},
        {"drop kind 11", Concat(two, {3, 2, 10, 11}), 2},
        {"move onto its own origin", Concat(two, {3, 2, 3, 2}), 2},
        {"illegal move", Concat(two, RecordOf({"e4e6"})), 2},
        {"Black moving first", RecordOf({"e6e5"}), 0},
        {"drop not in hand", Concat(two, RecordOf({"Q@e3"})), 2},
        {"pawn drop on the last rank", Concat(RecordOf(PawnInHandForWhite), RecordOf({"P@a8"})), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRecord("bad", c.record);
        Open("bad");
        ASSERT_TRUE(Replaying());
        Next(c.goodPlies);
        EXPECT_EQ(Game().ShownPlies(), c.goodPlies);
        Next();
        EXPECT_TRUE(InMenu());
        EXPECT_EQ(Game().MarkedSquare(), -1);
        EXPECT_TRUE(Visible("twoPlayersButton"));
        // A press that reaches a released replay does nothing.
        Next();
        EXPECT_TRUE(InMenu());
    }
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(Replay, FilesThatCannotBeOpenedShowTheErrorAndTheMenuStays) {
    WriteRecord("gone", RecordOf({"e3e4"}));
    WriteRecord("huge", {});
    // A sparse file just over the cap: refused before anything is read.
    {
        QFile huge(folder.FilePath("Replays/huge.gam"));
        ASSERT_TRUE(huge.resize(static_cast<qint64>(MaxRecordBytes) + 1));
    }
    Click(window.get(), "recordsButton");
    folder.Remove("Replays/gone.gam");
    // An item that would leave the Replays folder, as no listing produces it.
    List()->addItem(QStringLiteral("../Tarnvik"));
    folder.WriteBytes("Tarnvik.gam", ToQt(RecordOf({"e3e4"})));
    const struct {
        QString item;
        QString inMessage;
    } cases[] = {
        {"gone", "gone.gam"},
        {"huge", "too large"},
        {"../Tarnvik", "not a record of the Replays folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        dialogs.Messages.clear();
        List()->setCurrentItem(List()->findItems(c.item, Qt::MatchExactly).front());
        ReleaseOverList();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_TRUE(dialogs.Messages[0].Text.contains(c.inMessage)) << dialogs.Messages[0].Text.toStdString();
        EXPECT_TRUE(Visible("menuScreen"));
        EXPECT_TRUE(Visible("recordList"));
        EXPECT_FALSE(Game().IsReplay());
    }
    // The system's own text says why the file could not be read.
    List()->setCurrentItem(List()->findItems("gone", Qt::MatchExactly).front());
    dialogs.Messages.clear();
    ReleaseOverList();
    EXPECT_NE(ReasonGiven(dialogs.AllMessages(), folder.FilePath("Replays/gone.gam")), "")
        << dialogs.AllMessages().toStdString();
    // Other buttons than the left one open nothing.
    List()->setCurrentItem(List()->findItems("huge", Qt::MatchExactly).front());
    dialogs.Messages.clear();
    ReleaseOverList(Qt::RightButton);
    EXPECT_TRUE(dialogs.Messages.empty());
}

// A saved game named on the command line (a file manager's "open with").
TEST_F(Replay, ASavedGameNamedOnTheCommandLineOpensAsFromTheList) {
    // Anywhere on disk, not only in the Replays folder.
    folder.WriteBytes("elsewhere/two.gam", ToQt(RecordOf({"e3e4", "e6e5"})));
    window->OpenRecordFile(QFile::encodeName(folder.FilePath("elsewhere/two.gam")));
    ASSERT_TRUE(Replaying());
    EXPECT_EQ(Game().Moves().Moves.size(), 2u);
    Next(2);
    EXPECT_EQ(Game().ShownPlies(), 2);
    EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.AllMessages().toStdString();
    Back();

    // A file that cannot be read: the list's message for the same file, and
    // the menu stays as it was.
    WriteRecord("huge", {});
    ASSERT_TRUE(QFile(folder.FilePath("Replays/huge.gam")).resize(static_cast<qint64>(MaxRecordBytes) + 1));
    QDir(folder.Path()).mkpath("Replays/folder.gam");
    QStringList fromCommandLine;
    for (const char* item : {"gone", "huge", "folder"}) {
        SCOPED_TRACE(item);
        dialogs.Messages.clear();
        window->OpenRecordFile(QFile::encodeName(folder.FilePath(QStringLiteral("Replays/%1.gam").arg(item))));
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        fromCommandLine.append(dialogs.Messages[0].Text);
        EXPECT_TRUE(InMenu());
        EXPECT_TRUE(Visible("twoPlayersButton"));
    }
    Click(window.get(), "recordsButton");
    for (const char* item : {"gone", "huge", "folder"}) {
        SCOPED_TRACE(item);
        dialogs.Messages.clear();
        if (List()->findItems(item, Qt::MatchExactly).isEmpty()) List()->addItem(item);
        List()->setCurrentItem(List()->findItems(item, Qt::MatchExactly).front());
        ReleaseOverList();
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(fromCommandLine.takeFirst(), dialogs.Messages[0].Text);
    }

    // A game in progress is left only when the player agrees.
    window->show();
    Click(window.get(), "menuBackButton");
    Click(window.get(), "twoPlayersButton");
    Press("e3");
    Press("e4");
    const QByteArray two = QFile::encodeName(folder.FilePath("elsewhere/two.gam"));
    dialogs.AskAnswers = {false};
    window->OpenRecordFile(two);
    EXPECT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_FALSE(Game().IsReplay());
    EXPECT_EQ(Game().Moves().Moves.size(), 1u);
    dialogs.AskAnswers = {true};
    window->OpenRecordFile(two);
    EXPECT_TRUE(Replaying());
    EXPECT_EQ(Game().Moves().Moves.size(), 2u);
}

// --- The move list and play on from a replayed position ---------------------------------

TEST_F(Replay, TheListHoldsTheWholeGameAndAClickGoesToThePositionAfterAMove) {
    WriteRecord("mated", ReadCorpus("mated.gam"));
    Open("mated");
    // 45 plies in 23 rows, then the end.
    ASSERT_EQ(MoveTable()->rowCount(), 24);
    EXPECT_EQ(MoveTable()->item(23, 0)->text(), "1-0  " + Mate);
    Next(20);
    const Snapshot after20 = Now();
    const QString move20 = MoveTable()->item(9, 2)->text();
    EXPECT_EQ(MoveTable()->currentItem()->text(), move20);
    // Through the list: to the end (a jump, without the end's message), then back
    // to Black's 10th move.
    emit MoveTable()->cellClicked(23, 0);
    EXPECT_TRUE(Game().IsOver());
    EXPECT_TRUE(dialogs.Messages.empty());
    emit MoveTable()->cellClicked(9, 2);
    EXPECT_FALSE(Game().IsOver());
    EXPECT_EQ(Now(), after20);
    EXPECT_EQ(MoveTable()->currentItem()->text(), move20);
}

TEST_F(Replay, PlayOnContinuesFromTheShownPositionAndItsRecordKeepsTheWholeGame) {
    const Bytes mated = ReadCorpus("mated.gam");
    WriteRecord("mated", mated);

    // Two players, from the position after 20 plies (two steps back on the way).
    window->show();
    Open("mated");
    Next(22);
    for (int i = 0; i < 2; ++i) Click(window.get(), "stepBackButton");
    const Snapshot shown = Now();
    dialogs.AskAnswers.push_back(true);
    Click(window.get(), "playOnButton");
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Yes, "EN 0");
    EXPECT_FALSE(Game().IsReplay());
    EXPECT_EQ(Now(), shown);
    for (const char* shown : {"resignButton", "drawButton", "takeBackButton"}) EXPECT_TRUE(Visible(shown)) << shown;
    for (const char* hidden : {"nextMoveButton", "playOnButton"}) EXPECT_FALSE(Visible(hidden)) << hidden;
    EXPECT_EQ(MoveTable()->rowCount(), 10);
    // The rest of the game, saved, replays to the same end.
    dialogs.InputAnswers.push_back(QStringLiteral("again"));
    for (std::size_t at = 20 * 4; at < mated.size(); at += 4) Enter(DecodeRecordEntry(&mated[at], 4));
    ASSERT_TRUE(Game().IsOver());
    const Snapshot end = Now();
    EXPECT_TRUE(folder.ReadBytes("Replays/again.gam") == ToQt(mated));
    Back();
    dialogs.Messages.clear();
    Open("again");
    Next(45);
    EXPECT_EQ(Now(), end);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Mate);

    // Against the computer: the side choice over the replay; Back returns to it.
    Back();
    Open("mated");
    Next(20);
    dialogs.AskAnswers.push_back(false);
    Click(window.get(), "playOnButton");
    EXPECT_TRUE(Visible("whiteKingImage"));
    Click(window.get(), "menuBackButton");
    ASSERT_TRUE(Replaying());
    EXPECT_EQ(Now(), shown);
    dialogs.AskAnswers.push_back(false);
    Click(window.get(), "playOnButton");
    ClickAt(Child(window.get(), "whiteKingImage"), QPoint(50, 50));
    EXPECT_FALSE(Game().IsReplay());
    EXPECT_TRUE(Game().VsComputer());
    EXPECT_EQ(Game().Player(Black), TPlayer::Computer);
    EXPECT_FALSE(Game().Thinking());
    EXPECT_EQ(Now(), shown);
    EXPECT_EQ(Game().Record().Bytes(), Bytes(mated.begin(), mated.begin() + 80));
}
