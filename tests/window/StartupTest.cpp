// The window's start: what the constructor builds, the entry point's message
// loop and its errors, and errors inside events. Every spoiled start-up file
// has its row in tests/reliability/FileFaultTest.cpp.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

using Startup = WindowTest;

TEST_F(Startup, BuildsTheWholeWindowState) {
    TForm1& f = Open();
    ASSERT_TRUE(f.Engine);
    EXPECT_EQ(f.Engine->TimeBudgetMs, 60000);
    EXPECT_EQ(f.Engine->MaxDepth, 5);
    EXPECT_EQ(f.SelectedSquare, -1);
    EXPECT_EQ(f.LastMoveTo, -1);
    EXPECT_EQ(f.GameRecord.Size(), 0u);
    EXPECT_FALSE(f.ReplayStream);

    EXPECT_EQ(f.LanguageList.Count(), 2);
    ASSERT_EQ(f.CBJazyk->count(), 2);
    EXPECT_EQ(f.CBJazyk->itemText(0), "English");
    EXPECT_EQ(f.CBJazyk->itemText(1), QStringLiteral("Čeština"));
    EXPECT_EQ(f.CBJazyk->currentText(), "English");
    EXPECT_EQ(f.UiTexts.Count(), 67);
    EXPECT_EQ(f.windowTitle(), "EN 26");

    for (const TkPicture& picture : f.PiecePictures) {
        EXPECT_FALSE(picture.IsEmpty());
        EXPECT_TRUE(picture.Transparent());
    }
    EXPECT_FALSE(f.BoardBackground.IsEmpty());
    EXPECT_FALSE(f.BoardBackground.Transparent());

    // The twelve picture controls hold copies with the transparent corner cleared.
    const std::pair<TkImage*, int> controls[] = {
        {f.IVBPesec, 0},  {f.IVBKun, 1},  {f.IVBStrel, 2},  {f.IVBVez, 3},  {f.IVBDama, 4},  {f.Image5, 5},
        {f.IVCPesec, 10}, {f.IVCKun, 11}, {f.IVCStrel, 12}, {f.IVCVez, 13}, {f.IVCDama, 14}, {f.Image7, 15},
    };
    for (const auto& [control, index] : controls) {
        EXPECT_EQ(control->Image(), f.PiecePictures[index].Drawable()) << index;
        EXPECT_EQ(control->Image().pixelColor(0, control->Image().height() - 1).alpha(), 0);
    }
    // Later changes to the pictures do not reach the controls.
    f.PiecePictures[5].ScanLine(20)[60] = 1;
    EXPECT_NE(f.Image5->Image(), f.PiecePictures[5].Drawable());

    // The reserve pictures carry their kinds as tags.
    EXPECT_EQ(f.IVBDama->Tag, 4);
    EXPECT_EQ(f.IVCKun->Tag, 1);
}

TEST_F(Startup, TheMenuLiesAboveTheBoard) {
    TForm1& f = Open();
    f.show();
    EXPECT_TRUE(f.PMenu->isVisible());
    EXPECT_EQ(f.PMenu->geometry(), f.Panel1->geometry());
    EXPECT_EQ(f.PMenu->geometry(), f.centralWidget()->rect());
    EXPECT_EQ(f.Image1->geometry(), f.PMenu->rect());
    const QObjectList& layers = f.centralWidget()->children();
    EXPECT_GT(layers.indexOf(f.PMenu), layers.indexOf(f.Panel1));  // later sibling = on top
}

TEST_F(Startup, StartsWithTheStagedDataWhenItIsThere) {
    TestProgramFolder staged;
    if (!staged.UsesStagedData()) GTEST_SKIP() << "data not staged";
    ScriptedDialogs quiet;
    auto f = MakeForm(staged, quiet);
    EXPECT_GE(f->UiTexts.Count(), 67);
    EXPECT_GE(f->CBJazyk->count(), 2);
    EXPECT_TRUE(quiet.Messages.empty());
}

TEST_F(Startup, TheProgramRunsMaximisedUntilClosedAndReturnsZero) {
    folder.WriteSettings({"-1", "-1", "1", "0", "9", "-1"});
    bool wasMaximised = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TForm1*>(w)) {
                wasMaximised = f->isMaximized() && f->isVisible();
                f->close();
            }
    });
    EXPECT_EQ(TForm1::Run(folder.Path(), &dialogs), 0);
    EXPECT_TRUE(wasMaximised);
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini"), (QStringList{"0", "16777215", "1", "0", "9", "65280"}));
}

TEST_F(Startup, AFailedStartShowsTheMessageAndReturnsZero) {
    folder.Remove("Pics/12.bmp");
    EXPECT_EQ(TForm1::Run(folder.Path(), &dialogs), 0);  // no message loop is entered
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, TForm1::ErrorCaption);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("12.bmp"));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TForm1*>(w));
}

TEST_F(Startup, AnErrorInsideAnEventIsShownInABoxAndTheProgramGoesOn) {
    folder.WriteBytes("Replays/gone.gam", "\x03\x01\x03\x03");
    TForm1& f = Open();
    f.show();
    // A record removed after the list was shown cannot be opened.
    f.Button4->click();
    ASSERT_EQ(f.LBGames->count(), 1);
    folder.Remove("Replays/gone.gam");
    dialogs.Messages.clear();
    QTest::mouseClick(f.LBGames->viewport(), Qt::LeftButton, {},
                      f.LBGames->visualItemRect(f.LBGames->item(0)).center());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, TForm1::ErrorCaption);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("gone.gam")) << dialogs.Messages[0].Text.toStdString();
    EXPECT_FALSE(f.ReplayStream);
    // The next event runs as usual.
    f.BNavrat->click();
    f.Button2->click();
    EXPECT_TRUE(f.PMenu->isHidden());
    EXPECT_EQ(dialogs.Messages.size(), 1u);
}
