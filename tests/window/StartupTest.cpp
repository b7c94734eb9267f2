// The window's start: what the constructor builds, the entry point's message
// loop and its errors, and errors inside events. Every spoiled start-up file
// has its row in tests/app/FileFaultTest.cpp.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "Controls.h"
#include "Picture.h"
#include "WindowFixture.h"

using namespace tarnvik;
using namespace tarnvik::test;

using Startup = WindowTest;

// Looks at the state before any game or click; -1 as the marked square means that none is marked.
TEST_F(Startup, BuildsTheWholeWindowState) {
    MainWindow& w = Open();
    EXPECT_EQ(w.Game().SearchLimits().TimeBudgetMs, 60000);
    EXPECT_EQ(w.Game().SearchLimits().Depth, 5);
    EXPECT_EQ(w.Game().MarkedSquare(), -1);
    EXPECT_FALSE(w.Game().IsReplay());
    EXPECT_FALSE(w.Game().InProgress());

    auto* languages = Child<QComboBox>(&w, "languageBox");
    // Asserted, since the entries are read by index right after.
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->itemText(0), "English");
    EXPECT_EQ(languages->itemText(1), QStringLiteral("Čeština"));
    EXPECT_EQ(languages->currentText(), "English");
    // The title comes from the texts of the chosen language: the same line reads "CS 26" when the
    // second one is set.
    EXPECT_EQ(w.windowTitle(), "EN 26");

    // The twelve picture controls hold copies of their pictures as loaded,
    // with the transparent corner cleared.
    const std::pair<const char*, int> controls[] = {
        {"whitePawnImage", 0},    {"whiteKnightImage", 1}, {"whiteBishopImage", 2}, {"whiteRookImage", 3},
        {"whiteQueenImage", 4},   {"whiteKingImage", 5},   {"blackPawnImage", 10},  {"blackKnightImage", 11},
        {"blackBishopImage", 12}, {"blackRookImage", 13},  {"blackQueenImage", 14}, {"blackKingImage", 15},
    };
    // Black's picture numbers are White's plus ten, so the rook is 3 for White and 13 for Black.
    for (const auto& [name, index] : controls) {
        TkPicture picture;
        picture.LoadFromFile(folder.FilePath(QStringLiteral("Pics/%1.bmp").arg(index)), 1 << 20);
        // Must come before Drawable is compared, as the expected picture needs its transparent
        // colour cleared too.
        picture.SetTransparent(true);
        const QImage& shown = Child<TkImage>(&w, name)->Image();
        EXPECT_EQ(shown, picture.Drawable()) << name;
        // The comparison above would also pass if both pictures were opaque, so the bottom left
        // pixel is checked by itself.
        EXPECT_EQ(shown.pixelColor(0, shown.height() - 1).alpha(), 0) << name;
    }
}

TEST_F(Startup, TheMenuLiesAboveTheBoard) {
    MainWindow& w = Open();
    // isVisible is true only once the window around the widget is shown.
    w.show();
    QWidget* menu = Child(&w, "menuScreen");
    QWidget* board = Child(&w, "boardScreen");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->geometry(), board->geometry());
    EXPECT_EQ(menu->geometry(), w.centralWidget()->rect());
    // A child's geometry is relative to its parent, so it is compared with the menu's rect, which
    // starts at 0, 0.
    EXPECT_EQ(Child(&w, "backgroundImage")->geometry(), menu->rect());
    const QObjectList& layers = w.centralWidget()->children();
    EXPECT_GT(layers.indexOf(menu), layers.indexOf(board));  // later sibling = on top
}

TEST_F(Startup, StartsWithTheStagedDataWhenItIsThere) {
    TestProgramFolder staged;
    // Where the data has not been staged the test is skipped, not failed.
    if (!staged.UsesStagedData()) GTEST_SKIP() << "data not staged";
    ScriptedDialogs quiet;
    auto w = MakeWindow(staged, quiet);
    // Only a lower bound, so staged data may bring further languages.
    EXPECT_GE(Child<QComboBox>(w.get(), "languageBox")->count(), 2);
    EXPECT_EQ(w->windowTitle(), "Tarnvik");
    EXPECT_TRUE(quiet.Messages.empty());
}

TEST_F(Startup, TheProgramRunsMaximisedUntilClosedAndReturnsZero) {
    folder.WriteSettings({"-1", "-1", "1", "0", "9", "-1"});
    bool wasMaximised = false;
    // Run blocks until the window closes, so the check is queued beforehand and fires from inside
    // Run's own message loop. The captured locals outlive it because Run returns first.
    QTimer::singleShot(50, [&] {
        // Run makes the window itself and hands out no pointer, so it is looked up among the
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<MainWindow*>(w)) {
                wasMaximised = main->isMaximized() && main->isVisible();
                main->close();
            }
    });
    EXPECT_EQ(MainWindow::Run(GameFolders::Portable(folder.Path()), &dialogs), 0);
    EXPECT_TRUE(wasMaximised);
    EXPECT_TRUE(dialogs.Messages.empty());
    // Language 1 and the carried 9 pass through a whole run unchanged, while the -1 colours are
    // written as values.
    EXPECT_EQ(folder.ReadLines("Tarnvik.ini").mid(0, 6), (QStringList{"0", "16777215", "1", "0", "9", "65280"}));
}

TEST_F(Startup, AFailedStartShowsTheMessageAndReturnsZero) {
    // Picture 12 belongs to the black bishop's control, and one missing picture is enough to fail
    // the start.
    folder.Remove("Pics/12.bmp");
    EXPECT_EQ(MainWindow::Run(GameFolders::Portable(folder.Path()), &dialogs), 0);  // no message loop is entered
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, WindowContext::ErrorCaption);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("12.bmp"));
    // No window may remain from the failed start.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<MainWindow*>(w));
}

TEST_F(Startup, AnErrorInsideAnEventIsShownInABoxAndTheProgramGoesOn) {
    // Four bytes give the list one entry to show. What they say does not matter, as the file is
    // gone before it is opened.
    folder.WriteBytes("Replays/gone.gam", "\x03\x01\x03\x03");
    MainWindow& w = Open();
    w.show();
    // A record removed after the list was shown cannot be opened.
    Click(&w, "recordsButton");
    auto* list = Child<QListWidget>(&w, "recordList");
    ASSERT_EQ(list->count(), 1);
    // Comes after the list was filled, so the row is still there to click while its file is not.
    folder.Remove("Replays/gone.gam");
    // Leaves only what the click itself reports to be counted.
    dialogs.Messages.clear();
    // A list view takes mouse events on its viewport, and visualItemRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Caption, WindowContext::ErrorCaption);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("gone.gam")) << dialogs.Messages[0].Text.toStdString();
    // The failed opening must not leave a replay half started.
    EXPECT_FALSE(w.Game().IsReplay());
    // The next event runs as usual.
    Click(&w, "menuBackButton");
    Click(&w, "twoPlayersButton");
    EXPECT_TRUE(Child(&w, "menuScreen")->isHidden());
    // Still the one message from before: the two clicks after the error raised none.
    EXPECT_EQ(dialogs.Messages.size(), 1u);
}
