// The game as cmake --install lays it out (check-install.sh installs it into
// $TARNVIK_INSTALL_ROOT with the prefix /usr): the window finds its data under
// the prefix, and a finished game lands in $XDG_DATA_HOME/tarnvik/Replays/.
#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>

#include "BoardWidget.h"
#include "InstallFixture.h"
#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "WindowProbe.h"

using namespace tarnvik;
using namespace tarnvik::test;

TEST(InstalledTree, AGameIsPlayedFromThePrefixAndSavedInThePlayersDataFolder) {
    const QString installRoot = qEnvironmentVariable("TARNVIK_INSTALL_ROOT");
    ASSERT_FALSE(installRoot.isEmpty()) << "TARNVIK_INSTALL_ROOT names the installed tree";
    const QString bin = installRoot + "/usr/bin";
    ASSERT_TRUE(QFileInfo(bin + "/tarnvik").isExecutable());
    const auto installed = Snapshot(installRoot);

    QTemporaryDir home;
    QProcessEnvironment environment;
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    const GameFolders folders = GameFolders::Decide(bin, environment);
    EXPECT_EQ(folders.Layout(), GameFolders::TLayout::Installed);
    EXPECT_EQ(folders.DataFolder(), installRoot + "/usr/share/tarnvik");

    ScriptedDialogs dialogs;
    auto window = std::make_unique<MainWindow>(folders, &dialogs);
    EXPECT_TRUE(dialogs.Messages.empty()) << dialogs.AllMessages().toStdString();
    EXPECT_EQ(window->windowTitle(), "Tarnvik");
    EXPECT_EQ(Snapshot(home.filePath(".config/tarnvik")).size(), 1u);

    // A move of each side's pawn on the e-file, then White resigns.
    auto* board = Child<BoardWidget>(window.get(), "boardWidget");
    board->resize(420, 420);
    Child<QCheckBox>(window.get(), "animateBox")->setChecked(false);
    Click(window.get(), "twoPlayersButton");
    const auto press = [&](int square) { PressAt(board, board->SquareOrigin(square) + QPoint(25, 25)); };
    press(44), press(36);  // e3-e4
    press(20), press(28);  // e6-e5
    dialogs.InputAnswers.push_back(QStringLiteral("first game"));
    Click(window.get(), "resignButton");

    const QString record = home.filePath("data/tarnvik/Replays/first game.gam");
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << record.toStdString() << "\n" << dialogs.AllMessages().toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("\x03\x02\x03\x03\x03\x05\x03\x04\x63", 9));
    Click(window.get(), "backButton");
    Click(window.get(), "recordsButton");
    auto* list = Child<QListWidget>(window.get(), "recordList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "first game");

    window->close();
    window.reset();
    QFile settings(home.filePath(".config/tarnvik/Tarnvik.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll().count("\r\n"), 15);
    // Nothing is ever written under the prefix.
    EXPECT_TRUE(Snapshot(installRoot) == installed);
}
