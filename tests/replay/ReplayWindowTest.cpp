// The replay screen of the window: the list of records, opening one, stepping
// through it, its end, take-backs, and files of every kind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>

#include "BoardSnapshot.h"
#include "FileMessages.h"
#include "GameRecord.h"
#include "ProgramFolder.h"
#include "RecordFile.h"
#include "ReplayCheck.h"
#include "ScriptedDialogs.h"
#include "SquareNames.h"
#include "UnitKS1.h"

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

class Replay : public ::testing::Test {
protected:
    TestProgramFolder folder{TestProgramFolder::Source::Generated};
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form = MakeForm(folder, dialogs);
    TForm1& f = *form;

    void SetUp() override { f.CBAnimate->setChecked(false); }

    void WriteRecord(const QString& name, const Bytes& bytes) {
        folder.WriteBytes(QStringLiteral("Replays/") + name + QStringLiteral(".gam"), ToQt(bytes));
    }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < f.LBGames->count(); ++i) items.append(f.LBGames->item(i)->text());
        items.sort();
        return items;
    }
    // Lists the records and releases the mouse over the named one.
    void Open(const QString& name) {
        f.Button4Click();
        const auto found = f.LBGames->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        f.LBGames->setCurrentItem(found.front());
        f.LBGamesMouseUp(Qt::LeftButton, 1, 1);
    }
    void Press(int times = 1) {
        for (int i = 0; i < times; ++i) f.BDTClick();
    }
    // The position on the board, with the moves of the side to move.
    Snapshot Now() const { return Snapshot(*f.Engine, Snapshot::WithRootMoves); }
    bool InMenu() const { return f.PMenu->isVisibleTo(&f) && !f.ReplayStream; }
    bool Replaying() const { return !f.PMenu->isVisibleTo(&f) && f.ReplayStream && f.BDT->isVisibleTo(&f); }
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
    f.Button4Click();
    EXPECT_EQ(Items(), (QStringList{"", "game1", "two words"}));
    EXPECT_TRUE(f.LBGames->isVisibleTo(&f));
    EXPECT_TRUE(f.Label2->isVisibleTo(&f));
    for (QWidget* hidden : {f.Button2, f.Button4, f.Button8, f.Button13, f.BRemis, f.BVzdat})
        EXPECT_FALSE(hidden->isVisibleTo(&f)) << hidden->objectName().toStdString();
    EXPECT_TRUE(f.BNavrat->isVisibleTo(&f));
    // Listing again does not add the names twice.
    f.Button4Click();
    EXPECT_EQ(f.LBGames->count(), 3);
}

TEST_F(Replay, NoRecordsGiveAnEmptyListAndAReleaseReturnsToTheMenu) {
    for (bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "empty folder" : "no folder");
        if (!folderExists) {
            ASSERT_TRUE(QDir(folder.FilePath("Replays")).removeRecursively());
        }
        f.Button4Click();
        EXPECT_EQ(f.LBGames->count(), 0);
        f.LBGamesMouseUp(Qt::LeftButton, 5, 5);
        EXPECT_TRUE(InMenu());
        EXPECT_FALSE(f.LBGames->isVisibleTo(&f));
        EXPECT_TRUE(f.Button4->isVisibleTo(&f));
        EXPECT_TRUE(dialogs.Messages.empty());
    }
}

TEST_F(Replay, OpeningShowsTheStartPositionAndTheReplayControls) {
    f.ComputerMoveButtonShown = true;
    WriteRecord("game1", RecordOf({"e3e4"}));
    Open("game1");
    ASSERT_TRUE(Replaying());
    EXPECT_EQ(f.ReplayStream->Position(), 0u);
    EXPECT_EQ(f.ReplayStream->Size(), 4u);
    EXPECT_EQ(f.Engine->UndoCount, 0);
    // Presses on the board change nothing; the replay moves by its buttons.
    f.ChessMouseDown(Qt::LeftButton, 60, 60);
    EXPECT_EQ(f.Engine->UndoCount, 0);
    EXPECT_EQ(f.SelectedSquare, -1);
    EXPECT_FALSE(f.GameOver);
    EXPECT_TRUE(f.Button14->isVisibleTo(&f));
    for (QWidget* hidden : {f.BRemis, f.BVzdat, f.Button9}) EXPECT_FALSE(hidden->isVisibleTo(&f));
    // The return to the menu releases the record and enables the board again.
    f.BNavratClick();
    EXPECT_TRUE(InMenu());
    EXPECT_TRUE(f.PB->isEnabled());
}

TEST_F(Replay, ARecordNamedOnlyGamOpensAsAnEmptyLine) {
    WriteRecord("", RecordOf({"e3e4", "resign"}));
    Open("");
    ASSERT_TRUE(Replaying());
    Press(2);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Resigned);
}

// --- Stepping to the end ---------------------------------------------------------

TEST_F(Replay, ResignedGameShowsTheWinnerThenStartsAgain) {
    // 35 plies, then Black resigns; eight bytes left by a take-back follow.
    WriteRecord("resigned", ReadCorpus("resigned.gam"));
    Open("resigned");
    Press(35);
    EXPECT_EQ(f.Engine->UndoCount, 35);
    EXPECT_TRUE(dialogs.Messages.empty());
    Press();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, "EN 20");
    EXPECT_EQ(dialogs.Messages[0].Text, WhiteWins + Resigned);
    EXPECT_TRUE(f.GameOver);
    EXPECT_FALSE(f.Button14->isVisibleTo(&f));
    EXPECT_TRUE(dialogs.Queries.empty());
    // The copy of the replayed entries is the record up to its end.
    const Bytes resigned = ReadCorpus("resigned.gam");
    EXPECT_EQ(f.GameRecord.Bytes(), Bytes(resigned.begin(), resigned.begin() + 141));

    Press();
    EXPECT_FALSE(f.GameOver);
    EXPECT_EQ(f.Engine->UndoCount, 0);
    EXPECT_EQ(f.ReplayStream->Position(), 0u);
    EXPECT_EQ(f.GameRecord.Size(), 0u);
    EXPECT_FALSE(f.Button14->isVisibleTo(&f));
    // The second run plays the same game again.
    Press(36);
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
            Press(c.pressesToEnd - 1);
            EXPECT_TRUE(dialogs.Messages.empty());
            EXPECT_FALSE(f.GameOver);
            // The last move or end entry brings up the message on its own press.
            Press();
            EXPECT_EQ(dialogs.AllMessages(), c.message);
            EXPECT_TRUE(f.GameOver);
            const Snapshot end = Now();
            Press();
            EXPECT_TRUE(Replaying());
            EXPECT_EQ(f.Engine->UndoCount, 0);
            Press(c.pressesToEnd);
            EXPECT_EQ(Now(), end);
            EXPECT_TRUE(dialogs.Queries.empty());
            f.BNavratClick();
        }
    }
}

TEST_F(Replay, PawnDropEntryEntersAsADropOnE3) {
    const Bytes record = Concat(RecordOf(PawnInHandForWhite), {3, 2, 10, 1});
    WriteRecord("drop", record);
    Open("drop");
    Press(8);
    ASSERT_EQ(f.Engine->Reserve[White][Pawn], 1);
    Press();
    EXPECT_EQ(f.Engine->Colour[44], White);
    EXPECT_EQ(f.Engine->Kind[44], Pawn);
    EXPECT_EQ(f.Engine->Reserve[White][Pawn], 0);
    EXPECT_EQ(f.LastMoveFrom, 44);
    EXPECT_EQ(f.LastMoveTo, 44);
    EXPECT_EQ(f.GameRecord.Bytes(), record);
    // The record ends before the game: the next press returns to the menu.
    Press();
    EXPECT_TRUE(InMenu());
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(Replay, MoveEntryEntersAsAMoveFromE2ToE4) {
    WriteRecord("rook", Concat(RecordOf(RookOnE2), {3, 1, 3, 3}));
    Open("rook");
    Press(7);
    EXPECT_EQ(f.Engine->Kind[36], Rook);
    EXPECT_EQ(f.Engine->Colour[36], White);
    EXPECT_EQ(f.Engine->Colour[52], Empty);
    EXPECT_EQ(f.LastMoveFrom, 52);
    EXPECT_EQ(f.LastMoveTo, 36);
    // In the start position the same entry is no legal move.
    WriteRecord("rook", {3, 1, 3, 3});
    f.BNavratClick();
    Open("rook");
    Press();
    EXPECT_TRUE(InMenu());
}

TEST_F(Replay, NextMoveDuringAnAnimationPlaysAtOnceAndRestartsIt) {
    f.CBAnimate->setChecked(true);
    WriteRecord("game", RecordOf({"e3e4", "e6e5", "g2e2"}));
    Open("game");
    Press();
    EXPECT_TRUE(f.Anim->Enabled());
    EXPECT_EQ(f.Anim->Tag, dialogs.Now);
    dialogs.Advance(300);
    Press();
    EXPECT_EQ(f.Engine->UndoCount, 2);
    EXPECT_TRUE(f.Anim->Enabled());
    EXPECT_EQ(f.Anim->Tag, dialogs.Now);
    EXPECT_EQ(f.LastMoveTo, Sq("e5"));
    // Once the slide is over, the replay waits for the next press.
    dialogs.Advance(1001);
    f.AnimTimer();
    EXPECT_FALSE(f.Anim->Enabled());
    EXPECT_EQ(f.Engine->UndoCount, 2);
}

TEST_F(Replay, TakeBackThenTwoPressesBringBackTheSamePosition) {
    WriteRecord("mated", ReadCorpus("mated.gam"));
    Open("mated");
    Press(20);
    const Snapshot before = Now();
    f.Button14Click();
    EXPECT_EQ(f.Engine->UndoCount, 18);
    EXPECT_EQ(f.ReplayStream->Position(), 72u);
    Press(2);
    EXPECT_EQ(Now(), before);
    // With fewer than two half-moves played the replay starts again.
    f.Button14Click();
    f.Button14Click();
    for (int i = 0; i < 9; ++i) f.Button14Click();
    EXPECT_EQ(f.Engine->UndoCount, 0);
    Press();
    f.Button14Click();
    EXPECT_EQ(f.Engine->UndoCount, 0);
    EXPECT_EQ(f.ReplayStream->Position(), 0u);
    // ... and still reaches the recorded end.
    Press(45);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Mate);
}

TEST_F(Replay, NeverAsksToSaveAndTheComputerNeverMoves) {
    // The settings of a game against the computer, with the computer to move
    // after every ply of either side.
    f.ComputerMoveButtonShown = true;
    f.VsComputer = true;
    for (bool computerWhite : {false, true}) {
        f.ComputerPlaysWhite = computerWhite;
        f.CBAnimate->setChecked(computerWhite);
        WriteRecord("mated", ReadCorpus("mated.gam"));
        Open("mated");
        for (int ply = 1; ply <= 45; ++ply) {
            Press();
            dialogs.Advance(1100);
            if (f.Anim->Enabled()) f.AnimTimer();
            ASSERT_EQ(f.Engine->UndoCount, ply);
        }
        EXPECT_FALSE(f.Button9->isVisibleTo(&f));
        EXPECT_TRUE(dialogs.Queries.empty());
        f.BNavratClick();
    }
    EXPECT_TRUE(folder.ReadBytes("Replays/mated.gam") == ToQt(ReadCorpus("mated.gam")));
    EXPECT_EQ(QDir(folder.FilePath("Replays")).entryList(QDir::Files).size(), 1);
}

// --- Records written by the game flow -----------------------------------------------

TEST_F(Replay, GameFlowRecordsReplayToTheSameEnd) {
    // Plays the moves of the mated game as the board does, but takes back the
    // last two half-moves before the mate and then resigns: the saved record
    // holds a resignation with stale bytes after it.
    const Bytes mated = ReadCorpus("mated.gam");
    f.Button2Click();
    for (std::size_t at = 0; at < mated.size(); at += 4) {
        const TRecordEntry e = DecodeRecordEntry(&mated[at], 4);
        ASSERT_TRUE(f.Engine->PlayUserMove(e.From, e.To, e.Piece));
        f.SelectedSquare = e.From;
        f.LastMoveTo = e.To;
        f.AfterMove();
        if (at == mated.size() - 12) {
            f.Button14Click();
            break;
        }
    }
    EXPECT_EQ(f.Engine->UndoCount, 41);
    dialogs.InputAnswers.push_back(QStringLiteral("flow"));
    f.BVzdatClick();
    const Snapshot end = Now();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    const QString message = dialogs.Messages[0].Text;
    // Black, to move after 41 plies, resigned.
    EXPECT_EQ(message, WhiteWins + Resigned);
    // The write position went back 8 bytes; the stream kept its 43 entries' size.
    const QByteArray saved = folder.ReadBytes("Replays/flow.gam");
    ASSERT_EQ(saved.size(), 43 * 4);
    EXPECT_EQ(saved.left(41 * 4), ToQt(mated).left(41 * 4));
    EXPECT_EQ(saved.at(41 * 4), char(99));
    f.BNavratClick();

    dialogs.Messages.clear();
    Open("flow");
    Press(42);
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
        Press(c.goodPlies);
        EXPECT_EQ(f.Engine->UndoCount, c.goodPlies);
        Press();
        EXPECT_TRUE(InMenu());
        EXPECT_EQ(f.SelectedSquare, -1);
        EXPECT_EQ(f.GameRecord.Size(), 0u);
        EXPECT_TRUE(f.Button2->isVisibleTo(&f));
        EXPECT_TRUE(f.PB->isEnabled());
        // A press that reaches a released replay does nothing.
        Press();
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
    f.Button4Click();
    folder.Remove("Replays/gone.gam");
    // An item that would leave the Replays folder, as no listing produces it.
    f.LBGames->addItem(QStringLiteral("../Tarnvik"));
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
        f.LBGames->setCurrentItem(f.LBGames->findItems(c.item, Qt::MatchExactly).front());
        // Through the control's event, as the mouse reaches it.
        emit f.LBGames->MouseUp(Qt::LeftButton, 1, 1);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_TRUE(dialogs.Messages[0].Text.contains(c.inMessage)) << dialogs.Messages[0].Text.toStdString();
        EXPECT_TRUE(f.PMenu->isVisibleTo(&f));
        EXPECT_TRUE(f.LBGames->isVisibleTo(&f));
        EXPECT_FALSE(f.ReplayStream);
    }
    // The system's own text says why the file could not be read.
    f.LBGames->setCurrentItem(f.LBGames->findItems("gone", Qt::MatchExactly).front());
    dialogs.Messages.clear();
    emit f.LBGames->MouseUp(Qt::LeftButton, 1, 1);
    EXPECT_NE(ReasonGiven(dialogs.AllMessages(), folder.FilePath("Replays/gone.gam")), "")
        << dialogs.AllMessages().toStdString();
}

// --- The move list and play on from a replayed position ---------------------------------

TEST_F(Replay, TheListHoldsTheWholeGameAndAClickGoesToThePositionAfterAMove) {
    WriteRecord("mated", ReadCorpus("mated.gam"));
    Open("mated");
    // 45 plies in 23 rows, then the end.
    ASSERT_EQ(f.SGTahy->rowCount(), 24);
    EXPECT_EQ(f.SGTahy->item(23, 0)->text(), "1-0  " + Mate);
    Press(20);
    const Snapshot after20 = Now();
    const QString move20 = f.SGTahy->item(9, 2)->text();
    EXPECT_EQ(f.SGTahy->currentItem()->text(), move20);
    // Through the list: to the end (with its message), then back to Black's 10th move.
    emit f.SGTahy->cellClicked(23, 0);
    EXPECT_TRUE(f.GameOver);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Mate);
    emit f.SGTahy->cellClicked(9, 2);
    EXPECT_FALSE(f.GameOver);
    EXPECT_EQ(Now(), after20);
    EXPECT_EQ(f.SGTahy->currentItem()->text(), move20);
    const Bytes mated = ReadCorpus("mated.gam");
    EXPECT_EQ(f.GameRecord.Bytes(), Bytes(mated.begin(), mated.begin() + 80));
}

TEST_F(Replay, PlayOnContinuesFromTheShownPositionAndItsRecordKeepsTheWholeGame) {
    const Bytes mated = ReadCorpus("mated.gam");
    WriteRecord("mated", mated);
    const auto playTheRest = [&](int from) {
        for (std::size_t at = static_cast<std::size_t>(from) * 4; at < mated.size(); at += 4) {
            const TRecordEntry e = DecodeRecordEntry(&mated[at], 4);
            ASSERT_TRUE(f.Engine->PlayUserMove(e.From, e.To, e.Piece));
            f.SelectedSquare = e.From;
            f.LastMoveTo = e.To;
            f.AfterMove();
        }
    };

    // Two players, from the position after 20 plies (a take-back on the way).
    f.show();
    Open("mated");
    Press(22);
    f.Button14Click();
    const Snapshot shown = Now();
    dialogs.AskAnswers.push_back(true);
    f.BHratDalClick();
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Yes, "EN 0");
    EXPECT_FALSE(f.ReplayStream);
    EXPECT_EQ(Now(), shown);
    for (QWidget* w : {f.BVzdat, f.BRemis, f.Button14}) EXPECT_TRUE(w->isVisibleTo(&f));
    for (QWidget* w : {f.BDT, f.BHratDal}) EXPECT_FALSE(w->isVisibleTo(&f));
    EXPECT_EQ(f.SGTahy->rowCount(), 10);
    EXPECT_EQ(f.GameRecord.Position(), 80u);
    // The rest of the game, saved, replays to the same end.
    dialogs.InputAnswers.push_back(QStringLiteral("again"));
    playTheRest(20);
    ASSERT_TRUE(f.GameOver);
    const Snapshot end = Now();
    EXPECT_TRUE(folder.ReadBytes("Replays/again.gam") == ToQt(mated));
    f.BNavratClick();
    dialogs.Messages.clear();
    Open("again");
    Press(45);
    EXPECT_EQ(Now(), end);
    EXPECT_EQ(dialogs.AllMessages(), WhiteWins + Mate);

    // Against the computer: the side choice over the replay; Back returns to it.
    f.BNavratClick();
    Open("mated");
    Press(20);
    dialogs.AskAnswers.push_back(false);
    f.BHratDalClick();
    EXPECT_TRUE(f.Image5->isVisibleTo(&f));
    f.BZpetClick();
    ASSERT_TRUE(Replaying());
    EXPECT_EQ(Now(), shown);
    dialogs.AskAnswers.push_back(false);
    f.BHratDalClick();
    f.Image7Click(f.Image5);
    EXPECT_FALSE(f.ReplayStream);
    EXPECT_TRUE(f.VsComputer);
    EXPECT_FALSE(f.ComputerPlaysWhite);
    EXPECT_FALSE(f.Thinking());
    EXPECT_EQ(Now(), shown);
    EXPECT_EQ(f.GameRecord.Position(), 80u);
}
