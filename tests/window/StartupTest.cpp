#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLabel>

#include "TkError.h"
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
    EXPECT_EQ(f.GameRecord.Size(), 0);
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
        {f.IVBPesec, 0}, {f.IVBKun, 1},  {f.IVBStrel, 2},  {f.IVBVez, 3},  {f.IVBDama, 4},  {f.Image5, 5},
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

TEST_F(Startup, EveryFailureNamesItsCauseAndNoWindowIsMade) {
    struct Case {
        const char* what;
        std::function<void(TestProgramFolder&)> spoil;
        QString expected;
    };
    const Case cases[] = {
        {"no settings file", [](auto& d) { d.Remove("Tarnvik.ini"); }, "Tarnvik.ini"},
        {"five settings lines", [](auto& d) { d.WriteSettings({"-1", "-1", "0", "0", "0"}); }, "line 5"},
        {"line 0 not a number", [](auto& d) { d.WriteSettings({"black", "-1", "0", "0", "0", "-1"}); }, "'black'"},
        {"line 1 with a blank", [](auto& d) { d.WriteSettings({"-1", " -1", "0", "0", "0", "-1"}); }, "' -1'"},
        {"line 5 in hex", [](auto& d) { d.WriteSettings({"-1", "-1", "0", "0", "0", "0xFF"}); }, "'0xFF'"},
        {"line 2 not a number", [](auto& d) { d.WriteSettings({"-1", "-1", "one", "0", "0", "-1"}); }, "'one'"},
        {"line 4 not a number", [](auto& d) { d.WriteSettings({"-1", "-1", "0", "0", "1.5", "-1"}); }, "'1.5'"},
        {"line 2 too large", [](auto& d) { d.WriteSettings({"-1", "-1", "2", "0", "0", "-1"}); }, "names no language"},
        {"line 2 negative", [](auto& d) { d.WriteSettings({"-1", "-1", "-1", "0", "0", "-1"}); }, "names no language"},
        {"no language list", [](auto& d) { d.Remove("Docs/index.dat"); }, "index.dat"},
        {"no piece picture 12", [](auto& d) { d.Remove("Pics/12.bmp"); }, "12.bmp"},
        {"broken piece picture 0", [](auto& d) { d.WriteBytes("Pics/0.bmp", "junk"); }, "0.bmp"},
        {"no background", [](auto& d) { d.Remove("Pics/BackG.bmp"); }, "BackG.bmp"},
        {"no language file", [](auto& d) { d.Remove("Docs/en.txt"); }, "en.txt"},
        {"short language file", [](auto& d) { d.WriteLanguage("en.txt", "EN", 66); }, "line 66"},
    };
    for (const Case& c : cases) {
        TestProgramFolder broken(TestProgramFolder::Source::Generated);
        c.spoil(broken);
        ScriptedDialogs quiet;
        try {
            MakeForm(broken, quiet);
            ADD_FAILURE() << c.what << ": the window was built";
        } catch (const TkError& error) {
            EXPECT_TRUE(error.Message().contains(c.expected))
                << c.what << ": " << error.Message().toStdString();
        }
        EXPECT_TRUE(quiet.Messages.empty()) << c.what;  // the entry point shows it, not the window
    }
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
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("12.bmp"));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TForm1*>(w));
}
