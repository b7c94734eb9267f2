// The record-name query at the end of a live game: declining, saving, names
// that would leave the Replays folder, and writes that fail.
#include <QDir>
#include <QFile>
#include <QListWidget>

#include <optional>

#include "GameFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

class RecordSave : public GameTest {
protected:
    const QByteArray resigned{"\x03\x02\x03\x03\x63", 5};

    // A one-move game that Black resigns, answering the query as scripted.
    void FinishWith(std::initializer_list<std::optional<QString>> answers) {
        for (const auto& a : answers) dialogs.InputAnswers.push_back(a);
        Click(window.get(), "twoPlayersButton");
        Play("e3", "e4");
        Click(window.get(), "resignButton");
    }
    void RemoveReplays() const { QDir(folder.FilePath("Replays")).removeRecursively(); }
    QStringList SavedRecords() const { return QDir(folder.FilePath("Replays")).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(RecordSave, TheAnswerDecidesWhetherAndWhereTheRecordIsSaved) {
    struct Case {
        const char* name;
        std::initializer_list<std::optional<QString>> answers;
        QStringList files;
        // The message that refuses each answer but the last.
        QString refusal = {};
    };
    const QString noName = QStringLiteral("Please enter a name for the record.");
    const Case cases[] = {
        {"cancel", {std::nullopt}, {}},
        {"the preset answer", {QStringLiteral("EN 22")}, {}},
        {"a name", {QStringLiteral("game1")}, {"game1.gam"}},
        // Refused with a message and asked again; Cancel then skips saving.
        {"an empty name, then cancel", {QString(""), std::nullopt}, {}, noName},
        {"blanks only, then a name", {QStringLiteral("   "), QStringLiteral("second")}, {"second.gam"}, noName},
        // A hidden file would be listed as an empty line, or not at all.
        {"names that start with a dot, then one with dots inside",
         {QStringLiteral("."), QStringLiteral(".."), QStringLiteral(".game"), QStringLiteral("a..b.")},
         {"a..b..gam"},
         QStringLiteral("A record name cannot start with a dot.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveReplays();
        QDir(folder.Path()).mkdir("Replays");
        dialogs.Queries.clear();
        dialogs.Messages.clear();
        FinishWith(c.answers);
        // The end message, then one message for each refused answer.
        EXPECT_EQ(dialogs.Queries.size(), c.answers.size());
        ASSERT_EQ(dialogs.Messages.size(), c.answers.size()) << dialogs.AllMessages().toStdString();
        for (std::size_t i = 1; i < dialogs.Messages.size(); ++i) {
            EXPECT_EQ(dialogs.Messages[i].Caption, "EN 23");
            EXPECT_TRUE(dialogs.Messages[i].Text.endsWith(c.refusal)) << dialogs.Messages[i].Text.toStdString();
        }
        EXPECT_EQ(SavedRecords(), c.files);
        for (const QString& file : c.files) EXPECT_EQ(folder.ReadBytes("Replays/" + file), resigned);
        Click(window.get(), "backButton");
    }
}

TEST_F(RecordSave, AnExistingRecordIsReplaced) {
    folder.WriteBytes("Replays/old.gam", QByteArray(40, '\x07'));
    FinishWith({QStringLiteral("old")});
    EXPECT_EQ(folder.ReadBytes("Replays/old.gam"), resigned);
}

TEST_F(RecordSave, ANameThatLeavesTheReplaysFolderIsRefusedAndAskedAgain) {
    FinishWith(
        {QStringLiteral("../x"), QStringLiteral("/tmp/tarnvik-abs"), QStringLiteral("a\\b"), QStringLiteral("kept")});
    ASSERT_EQ(dialogs.Queries.size(), 4u);
    // Each question again offers the refused name for correction.
    EXPECT_EQ(dialogs.Queries[1].Preset, "../x");
    EXPECT_EQ(dialogs.Queries[3].Preset, "a\\b");
    ASSERT_EQ(dialogs.Messages.size(), 4u);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(dialogs.Messages[i].Caption, "EN 23");
        // The refused answer of question i - 1 is named, and offered again by question i.
        EXPECT_TRUE(dialogs.Messages[i].Text.contains(dialogs.Queries[i].Preset));
    }
    EXPECT_FALSE(QFile::exists(folder.FilePath("x.gam")));
    EXPECT_FALSE(QFile::exists("/tmp/tarnvik-abs.gam"));
    EXPECT_EQ(SavedRecords(), QStringList{"kept.gam"});
}

TEST_F(RecordSave, AFailedWriteShowsTheSystemsTextAndAsksAgain) {
    const QString tooLong(300, QLatin1Char('n'));
    FinishWith({tooLong, std::nullopt});
    EXPECT_EQ(dialogs.Queries.size(), 2u);
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_TRUE(dialogs.Messages[1].Text.contains(QStringLiteral("too long"), Qt::CaseInsensitive))
        << dialogs.Messages[1].Text.toStdString();
    EXPECT_TRUE(SavedRecords().isEmpty());
}

TEST_F(RecordSave, AMissingReplaysFolderIsCreated) {
    RemoveReplays();
    FinishWith({QStringLiteral("first")});
    EXPECT_EQ(folder.ReadBytes("Replays/first.gam"), resigned);
}

TEST_F(RecordSave, AReplaysFolderThatCannotBeMadeIsReported) {
    RemoveReplays();
    folder.WriteBytes("Replays", "not a folder");
    FinishWith({QStringLiteral("lost"), std::nullopt});
    EXPECT_EQ(dialogs.Queries.size(), 2u);
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    // The folder named, with the system's reason.
    EXPECT_TRUE(
        dialogs.Messages[1].Text.contains(folder.FilePath("Replays") + "\" cannot be created: Not a directory."))
        << dialogs.Messages[1].Text.toStdString();
    EXPECT_TRUE(Game().IsOver());
}

TEST_F(RecordSave, AReplayedGameIsNeverOfferedForSaving) {
    window->PasteText(QStringLiteral("1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n1/2-1/2 agreed draw\n"));
    Click(window.get(), "nextMoveButton");
    EXPECT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, DrawMessage(TUiLine::EndAgreedDraw));
    EXPECT_TRUE(dialogs.Queries.empty());
    EXPECT_FALSE(IsShown(window.get(), "takeBackButton"));
}

TEST_F(RecordSave, ASavedGameReplaysToTheSamePosition) {
    // A capture into the reserve, a promotion, a drop and a resignation.
    dialogs.InputAnswers.push_back(QStringLiteral("round trip"));
    Click(window.get(), "twoPlayersButton");
    Play("e3", "e4");
    Play("e6", "e5");
    Play("e4", "e5");  // the pawn captures straight ahead
    Play("d6", "d5");
    Play("e5", "e6");  // and promotes on entering the zone
    Play("d5", "d4");
    PickReserve(Pawn);
    Press("e4");       // drop: only a promoted pawn stands on the E file
    Play("d4", "d3");  // Black's pawn captures
    ASSERT_EQ(Game().ShownPlies(), 8);
    ASSERT_EQ(Engine().Kind[Sq("e6")], PromotedPawn);
    ASSERT_EQ(Engine().Reserve[Black][Pawn], 1);
    const std::string live = PositionString(Engine());
    Click(window.get(), "resignButton");  // White resigns
    ASSERT_EQ(folder.ReadBytes("Replays/round trip.gam").size(), 33);

    Click(window.get(), "backButton");
    Click(window.get(), "recordsButton");
    auto* list = Child<QListWidget>(window.get(), "recordList");
    const auto found = list->findItems(QStringLiteral("round trip"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found[0]);
    MouseEvent(list->viewport(), QEvent::MouseButtonRelease, QPoint(0, 0), Qt::LeftButton);
    ASSERT_TRUE(Game().IsReplay());
    for (int entry = 0; entry < 8; ++entry) Click(window.get(), "nextMoveButton");
    EXPECT_EQ(PositionString(Engine()), live);
    EXPECT_FALSE(Game().IsOver());
    Click(window.get(), "nextMoveButton");
    EXPECT_TRUE(Game().IsOver());
    EXPECT_EQ(dialogs.Messages.back().Text, WinMessage(Black, TUiLine::EndResignation));
    EXPECT_EQ(dialogs.Queries.size(), 1u) << "a replay is not offered for saving";
}
