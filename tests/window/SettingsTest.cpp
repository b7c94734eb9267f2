#include <QComboBox>
#include <QDir>
#include <QTest>

#include "WindowFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

using Settings = WindowTest;

TEST_F(Settings, DefaultsAreReadAndWrittenBackAsValues) {
    folder.WriteSettings({"-1", "-1", "0", "1", "0", "-1"});
    TForm1& f = Open();
    EXPECT_EQ(f.CDCerna.Color, QColor(0, 0, 0));
    EXPECT_EQ(f.CDBila.Color, QColor(255, 255, 255));
    EXPECT_EQ(f.CDSel.Color, QColor(0, 255, 0));
    EXPECT_EQ(f.Shape2->BrushColor(), QColor(0, 0, 0));
    EXPECT_EQ(f.Shape1->BrushColor(), QColor(255, 255, 255));
    EXPECT_EQ(f.Shape7->BrushColor(), QColor(0, 255, 0));
    EXPECT_TRUE(f.ComputerMoveButtonShown);
    Close();
    EXPECT_EQ(folder.ReadBytes("Tarnvik.ini"), QByteArray("0\r\n16777215\r\n0\r\n1\r\n0\r\n65280\r\n"));
}

TEST_F(Settings, ColoursLanguageAndCarriedNumberRoundTrip) {
    folder.WriteSettings({"255", "65535", "1", "0", "7", "16711680"});
    TForm1& f = Open();
    EXPECT_EQ(f.CDCerna.Color, QColor(255, 0, 0));
    EXPECT_EQ(f.Shape2->BrushColor(), QColor(255, 0, 0));
    EXPECT_EQ(f.CDBila.Color, QColor(255, 255, 0));
    EXPECT_EQ(f.CDSel.Color, QColor(0, 0, 255));
    EXPECT_EQ(f.CBJazyk->currentText(), QStringLiteral("Čeština"));
    EXPECT_EQ(f.windowTitle(), "CS 26");
    EXPECT_EQ(f.SettingsLine4, 7);
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini"), (QStringList{"255", "65535", "1", "0", "7", "16711680"}));
}

TEST_F(Settings, OnlyAnExactOneShowsTheComputerMoveButton) {
    for (const char* line3 : {"1", " 1", "1 ", "01", "true", "", "2"}) {
        TestProgramFolder d(TestProgramFolder::Source::Generated);
        d.WriteSettings({"-1", "-1", "0", line3, "0", "-1"});
        ScriptedDialogs quiet;
        auto f = MakeForm(d, quiet);
        const bool shown = QString(line3) == "1";
        EXPECT_EQ(f->ComputerMoveButtonShown, shown) << '"' << line3 << '"';
        f->close();
        EXPECT_EQ(d.ReadLines("Tarnvik.ini").value(3), shown ? "1" : "0") << '"' << line3 << '"';
    }
}

TEST_F(Settings, SixLinesStaySixAndASeventhIsKeptUnchanged) {
    folder.WriteSettings({"-1", "-1", "0", "0", "0", "-1"});
    Open();
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").size(), 6);

    folder.WriteSettings({"-1", "-1", "0", "0", "3", "-1", "  free ~ text ", "dropped", "dropped too"});
    Open();
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini"),
              (QStringList{"0", "16777215", "0", "0", "3", "65280", "  free ~ text "}));
}

TEST_F(Settings, LinesEndingInCrOrLfAreRead) {
    folder.WriteLines("Tarnvik.ini", {"-1", "-1", "1", "1", "4", "-1"}, "\n");
    EXPECT_EQ(Open().SettingsLine4, 4);
    form.reset();
    folder.WriteLines("Tarnvik.ini", {"-1", "-1", "1", "1", "5", "-1"}, "\r");
    EXPECT_EQ(Open().SettingsLine4, 5);
    EXPECT_TRUE(form->ComputerMoveButtonShown);
}

TEST_F(Settings, SwatchesChooseColoursThroughTheDialogs) {
    TForm1& f = Open();
    f.show();
    dialogs.ColourAnswers = {QColor(10, 20, 30), std::nullopt, QColor(1, 2, 3), QColor(4, 5, 6)};
    QTest::mousePress(f.Shape1, Qt::LeftButton);  // confirmed
    EXPECT_EQ(f.CDBila.Color, QColor(10, 20, 30));
    EXPECT_EQ(f.Shape1->BrushColor(), QColor(10, 20, 30));
    QTest::mousePress(f.Shape1, Qt::RightButton);  // cancelled: nothing changes
    EXPECT_EQ(f.CDBila.Color, QColor(10, 20, 30));
    EXPECT_EQ(f.Shape1->BrushColor(), QColor(10, 20, 30));
    QTest::mousePress(f.Shape2, Qt::LeftButton);
    QTest::mousePress(f.Shape7, Qt::MiddleButton);
    EXPECT_EQ(f.Shape2->BrushColor(), QColor(1, 2, 3));
    EXPECT_EQ(f.CDSel.Color, QColor(4, 5, 6));
    // Each dialog opened preset to the colour it held.
    EXPECT_EQ(dialogs.ColourPresets,
              (std::vector<QColor>{QColor(255, 255, 255), QColor(10, 20, 30), QColor(0, 0, 0), QColor(0, 255, 0)}));
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(0, 2),
              (QStringList{QString::number(1 + 2 * 256 + 3 * 65536), QString::number(10 + 20 * 256 + 30 * 65536)}));
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(5), QString::number(4 + 5 * 256 + 6 * 65536));
}

TEST_F(Settings, TheLanguageIsStoredByItsIndexIgnoringCase) {
    TForm1& f = Open();
    f.CBJazyk->setEditText(QStringLiteral("čEŠTINA"));
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(2), "1");
}

TEST_F(Settings, ATextNamingNoLanguageStoresTheLanguageLastApplied) {
    TForm1& f = Open();
    f.CBJazyk->setCurrentIndex(1);
    f.CBJazyk->setEditText("Klingon");
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(2), "1");
}

TEST_F(Settings, AVanishedSettingsFileIsWrittenAfresh) {
    Open();
    folder.Remove("Tarnvik.ini");
    Close();
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").size(), 6);
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST_F(Settings, AnUnwritableSettingsFileStillLetsTheWindowClose) {
    TForm1& f = Open();
    // A folder where the file was: it can be neither read nor replaced.
    folder.Remove("Tarnvik.ini");
    ASSERT_TRUE(QDir(folder.Path()).mkdir("Tarnvik.ini"));
    f.GameRecord.Write(TRecordEntry::Resignation());
    EXPECT_TRUE(f.close());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, TForm1::ErrorCaption);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("Tarnvik.ini"));
    // Everything was released all the same.
    EXPECT_EQ(f.GameRecord.Size(), 0u);
    EXPECT_EQ(f.UiTexts.Count(), 0);
    EXPECT_TRUE(f.PiecePictures[0].IsEmpty());
    EXPECT_TRUE(f.BoardBackground.IsEmpty());
}

TEST_F(Settings, CloseReleasesTheReplayAndRunsOnce) {
    TForm1& f = Open();
    f.ReplayStream = std::make_unique<TRecordStream>();
    f.LastMoveTo = 12;
    f.close();
    EXPECT_FALSE(f.ReplayStream);
    EXPECT_EQ(f.LastMoveTo, -1);
    folder.WriteSettings({"1", "1", "1", "1", "1", "1"});
    f.close();  // a second close event writes nothing
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").value(0), "1");
}
