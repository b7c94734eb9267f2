/*
 * Checks how the window reads Tarnvik.ini when it opens and writes it back when it closes. A
 * typical test puts lines into the folder, opens the window, compares CurrentSettings and the
 * child widgets with them, then closes and reads the file again. That order matters, as the close
 * does the writing that the last comparison looks at. A colour is stored as one number, red plus
 * 256 times green plus 65536 times blue, and -1 asks for the default colour.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTest>

#include "Controls.h"
#include "SpinEdit.h"

#include "WindowFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

using SettingsFileTest = WindowTest;

namespace {

// Reads the colour the shape is painted with, so a test can tell a setting that was read from one
// that also reached the screen.
QColor Swatch(const QWidget* window, const char* name) { return Child<TkShape>(window, name)->BrushColor(); }

}  // namespace

TEST_F(SettingsFileTest, DefaultsAreReadAndWrittenBackAsValues) {
    folder.WriteSettings({"-1", "-1", "0", "1", "0", "-1"});
    MainWindow& w = Open();
    EXPECT_EQ(w.CurrentSettings().DarkSquares, QColor(0, 0, 0));
    EXPECT_EQ(w.CurrentSettings().LightSquares, QColor(255, 255, 255));
    EXPECT_EQ(w.CurrentSettings().Selection, QColor(0, 255, 0));
    EXPECT_EQ(Swatch(&w, "darkSquaresSwatch"), QColor(0, 0, 0));
    EXPECT_EQ(Swatch(&w, "lightSquaresSwatch"), QColor(255, 255, 255));
    EXPECT_EQ(Swatch(&w, "selectionSwatch"), QColor(0, 255, 0));
    EXPECT_TRUE(w.CurrentSettings().ComputerMoveButtonShown);
    Close();
    // The -1 entries come back as real colours: white is 255 + 255 * 256 + 255 * 65536 = 16777215,
    // green is 255 * 256 = 65280. The bytes are compared raw to pin the CR LF endings and the
    // empty seventh line.
    EXPECT_TRUE(folder.ReadBytes("Tarnvik.ini").startsWith("0\r\n16777215\r\n0\r\n1\r\n0\r\n65280\r\n\r\n"));
}

TEST_F(SettingsFileTest, ColoursLanguageAndCarriedNumberRoundTrip) {
    folder.WriteSettings({"255", "65535", "1", "0", "7", "16711680"});
    MainWindow& w = Open();
    EXPECT_EQ(w.CurrentSettings().DarkSquares, QColor(255, 0, 0));
    EXPECT_EQ(Swatch(&w, "darkSquaresSwatch"), QColor(255, 0, 0));
    // 65535 is 255 + 255 * 256, full red and green without blue, hence yellow.
    EXPECT_EQ(w.CurrentSettings().LightSquares, QColor(255, 255, 0));
    EXPECT_EQ(w.CurrentSettings().Selection, QColor(0, 0, 255));
    EXPECT_EQ(Child<QComboBox>(&w, "languageBox")->currentText(), QStringLiteral("Čeština"));
    EXPECT_EQ(w.windowTitle(), "CS 26");
    EXPECT_EQ(w.CurrentSettings().KeptNumber, 7);
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(0, 6), (QStringList{"255", "65535", "1", "0", "7", "16711680"}));
}

TEST_F(SettingsFileTest, OnlyAnExactOneShowsTheComputerMoveButton) {
    // "01" has the value one and still hides the button, so the text itself must match, not the
    // number it stands for.
    for (const char* line3 : {"1", " 1", "1 ", "01", "true", "", "2"}) {
        // A folder for each pass keeps the file written by one from being read by the next. The
        // window is declared last and so destroyed before the folder and dialogs it was made with.
        TestProgramFolder d(TestProgramFolder::TSource::Generated);
        d.WriteSettings({"-1", "-1", "0", line3, "0", "-1"});
        ScriptedDialogs quiet;
        auto w = MakeWindow(d, quiet);
        const bool shown = QString(line3) == "1";
        EXPECT_EQ(w->CurrentSettings().ComputerMoveButtonShown, shown) << '"' << line3 << '"';
        w->close();
        EXPECT_EQ(d.ReadLines("Tarnvik.ini").value(3), shown ? "1" : "0") << '"' << line3 << '"';
    }
}

TEST_F(SettingsFileTest, TheFirstLinesAreWrittenAsBeforeAndTheSeventhIsKeptUnchanged) {
    // A file of six lines gains an empty seventh before the later lines.
    folder.WriteSettings({"-1", "-1", "0", "0", "0", "-1"});
    Open();
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(0, 7), (QStringList{"0", "16777215", "0", "0", "0", "65280", ""}));

    // The blanks at both ends of the seventh line must survive, so reading it with trimming would
    // fail here.
    folder.WriteSettings({"-1", "-1", "0", "0", "3", "-1", "  free ~ text ", "dropped", "dropped too"});
    Open();
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(0, 7),
              (QStringList{"0", "16777215", "0", "0", "3", "65280", "  free ~ text "}));
}

TEST_F(SettingsFileTest, TheMenusChoicesAreKeptInTheLaterLines) {
    struct Case {
        const char* name;
        QStringList later;  // lines 7 on
        int depth, seconds;
        bool animate;
        int minutes, increment, side, level, strongSeconds;
    };
    // Rows give the later lines in file order: depth, seconds, animation, minutes, increment,
    // side, level, strong seconds. In the second row no entry is accepted, and each falls back to
    // the value an older file gets, so "0" for the depth becomes 12. The last two rows hold
    // accepted edges, such as depth 32 and level 0.
    const Case cases[] = {
        {"a file written before them", {}, 12, 7, true, 0, 0, 0, 4, 5},
        {"values that do not fit", {"0", "x", "2", "-5", "601", "7", "6", "0"}, 12, 7, true, 0, 0, 0, 4, 5},
        {"a preset clock", {"5", "30", "0", "10", "5", "1", "5", "60"}, 5, 30, false, 10, 5, 1, 5, 60},
        {"an own clock", {"32", "0", "1", "7", "0", "0", "0", "1"}, 32, 0, true, 7, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteSettings(QStringList{"-1", "-1", "0", "0", "0", "-1", "text"} + c.later);
        MainWindow& w = Open();
        EXPECT_EQ(w.CurrentSettings().ComputerDepth, c.depth);
        EXPECT_EQ(Child<QCheckBox>(&w, "animateBox")->isChecked(), c.animate);
        Close();
        const QStringList expected{QString::number(c.depth),   QString::number(c.seconds),      c.animate ? "1" : "0",
                                   QString::number(c.minutes), QString::number(c.increment),    QString::number(c.side),
                                   QString::number(c.level),   QString::number(c.strongSeconds)};
        // Without a length, mid(6) takes everything from the seventh line on, so a surplus line at
        // the end fails as well.
        EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(6), QStringList{"text"} + expected);
    }

    // Choices made in the menu are kept.
    MainWindow& w = Open();
    Child<QCheckBox>(&w, "animateBox")->setChecked(false);
    // The third clock entry sets 5 minutes and an increment of 3, replacing the 7 and 0 left in
    // the file by the last case above.
    Child<QComboBox>(&w, "clockBox")->setCurrentIndex(2);
    Child<TCSpinEdit>(&w, "depthField")->SetValue(3);
    Close();
    // Depth 3, animation 0 and the clock's 5 and 3 come from the choices just made. The seconds 0,
    // side 0, level 0 and strong seconds 1 were not touched and carry over from the last case.
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(7), (QStringList{"3", "0", "0", "5", "3", "0", "0", "1"}));
}

TEST_F(SettingsFileTest, LinesEndingInCrOrLfAreRead) {
    folder.WriteLines("Tarnvik.ini", {"-1", "-1", "1", "1", "4", "-1"}, "\n");
    EXPECT_EQ(Open().CurrentSettings().KeptNumber, 4);
    // Destroying the first window before the second file is written means nothing it does on its
    // way out can replace what the next Open reads.
    window.reset();
    folder.WriteLines("Tarnvik.ini", {"-1", "-1", "1", "1", "5", "-1"}, "\r");
    EXPECT_EQ(Open().CurrentSettings().KeptNumber, 5);
    EXPECT_TRUE(window->CurrentSettings().ComputerMoveButtonShown);
}

TEST_F(SettingsFileTest, SwatchesChooseColoursThroughTheDialogs) {
    MainWindow& w = Open();
    w.show();
    // Answers are used up in order, one for each dialog; nullopt stands for a cancelled one.
    dialogs.ColourAnswers = {QColor(10, 20, 30), std::nullopt, QColor(1, 2, 3), QColor(4, 5, 6)};
    QTest::mousePress(Child(&w, "lightSquaresSwatch"), Qt::LeftButton);  // confirmed
    EXPECT_EQ(w.CurrentSettings().LightSquares, QColor(10, 20, 30));
    EXPECT_EQ(Swatch(&w, "lightSquaresSwatch"), QColor(10, 20, 30));
    QTest::mousePress(Child(&w, "lightSquaresSwatch"), Qt::RightButton);  // cancelled: nothing changes
    EXPECT_EQ(w.CurrentSettings().LightSquares, QColor(10, 20, 30));
    EXPECT_EQ(Swatch(&w, "lightSquaresSwatch"), QColor(10, 20, 30));
    // Different mouse buttons are used on purpose: a press with the left, right or middle one
    // opens the dialog.
    QTest::mousePress(Child(&w, "darkSquaresSwatch"), Qt::LeftButton);
    QTest::mousePress(Child(&w, "selectionSwatch"), Qt::MiddleButton);
    EXPECT_EQ(Swatch(&w, "darkSquaresSwatch"), QColor(1, 2, 3));
    EXPECT_EQ(w.CurrentSettings().Selection, QColor(4, 5, 6));
    // Each dialog opened preset to the colour it held.
    EXPECT_EQ(dialogs.ColourPresets,
              (std::vector<QColor>{QColor(255, 255, 255), QColor(10, 20, 30), QColor(0, 0, 0), QColor(0, 255, 0)}));
    Close();
    // Dark comes first although it was chosen last of the two: 1 + 512 + 196608 = 197121, then
    // light with 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(0, 2),
              (QStringList{QString::number(1 + 2 * 256 + 3 * 65536), QString::number(10 + 20 * 256 + 30 * 65536)}));
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(5), QString::number(4 + 5 * 256 + 6 * 65536));
}

TEST_F(SettingsFileTest, TheLanguageIsStoredByItsIndexIgnoringCase) {
    MainWindow& w = Open();
    // setEditText changes the text but not the box's current index, so the stored 1 has to come
    // from matching the text, accented letters included.
    Child<QComboBox>(&w, "languageBox")->setEditText(QStringLiteral("čEŠTINA"));
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(2), "1");
}

TEST_F(SettingsFileTest, ATextNamingNoLanguageStoresTheLanguageLastApplied) {
    MainWindow& w = Open();
    Child<QComboBox>(&w, "languageBox")->setCurrentIndex(1);
    // The text matches no entry, so the 1 applied just before is stored, rather than falling back
    // to 0.
    Child<QComboBox>(&w, "languageBox")->setEditText("Klingon");
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(2), "1");
}

TEST_F(SettingsFileTest, AVanishedSettingsFileIsWrittenAfresh) {
    Open();
    folder.Remove("Tarnvik.ini");
    Close();
    // Seven first lines and the eight menu values make 15; a missing file is no error, hence no
    // message.
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").size(), 15);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(SettingsFileTest, AnUnwritableSettingsFileStillLetsTheWindowClose) {
    MainWindow& w = Open();
    // A folder where the file was: it can be neither read nor replaced.
    folder.Remove("Tarnvik.ini");
    // Asserted because without this folder the write would succeed and the checks below would show
    // nothing.
    ASSERT_TRUE(QDir(folder.Path()).mkdir("Tarnvik.ini"));
    // Starts a game, so that the last check can tell that closing left it even though writing
    // failed.
    Click(&w, "twoPlayersButton");
    EXPECT_TRUE(w.close());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, WindowContext::ErrorCaption);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("Tarnvik.ini"));
    // The game was left all the same.
    EXPECT_FALSE(w.Game().InProgress());
}

TEST_F(SettingsFileTest, CloseReleasesTheReplayAndRunsOnce) {
    MainWindow& w = Open();
    w.PasteText(QStringLiteral("1nbqkqn1/1r4b1/pppppppp/8/8/PPPPPPPP/1B4R1/1NQKQBN1 w -\n1. e3e4\n"));
    Click(&w, "nextMoveButton");
    // Proves that the replay really advanced; otherwise the -1 after the close could be a value
    // that never changed.
    ASSERT_EQ(w.Game().LastMoveTo(), 36);
    w.close();
    EXPECT_FALSE(w.Game().IsReplay());
    EXPECT_EQ(w.Game().LastMoveTo(), -1);
    // Marks the file after the first close. This window's dark colour is black, so another write
    // would put "0" in the first line instead of "1".
    folder.WriteSettings({"1", "1", "1", "1", "1", "1"});
    w.close();  // a second close event writes nothing
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(0), "1");
}
