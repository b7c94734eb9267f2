// Where the game's files live: the portable layout beside the executable, the
// installed layout with the data under the prefix and the player's files in
// the XDG folders, and a settings folder that cannot be made.
#include <QFileInfo>
#include <QListWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "InstallFixture.h"
#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "TkError.h"
#include "WindowProbe.h"

using namespace tarnvik;
using namespace tarnvik::test;

using Layout = GameFolders::TLayout;
using Folders = LayoutTest;

// Each case puts its values into a copy of the fixture's environment and hands that to Decide as
// an argument, so the test process's own variables stay as they are.
TEST_F(Folders, XdgVariablesThatAreEmptyOrRelativeAreIgnored) {
    const QString config = root.filePath("config");
    const QString data = root.filePath("data");
    struct Case {
        const char* what;
        // nullopt leaves the variable out of the environment altogether, while an empty QString
        // inserts it with an empty value. Both must end at the same default path.
        std::optional<QString> configHome, dataHome;
        QString settings, replays;
    };
    const QString defaultSettings = Home() + "/.config/tarnvik/Tarnvik.ini";
    const QString defaultReplays = Home() + "/.local/share/tarnvik/Replays";
    // The untidy case shows that paths come out cleaned: config + "/../config2/" steps out of
    // config and settles on root's config2, and the doubled slash after data shrinks to one before
    // "tarnvik/Replays". The relative case has one value without a leading dot and one with "./",
    // and both are passed over.
    const Case cases[] = {
        {"unset", std::nullopt, std::nullopt, defaultSettings, defaultReplays},
        {"empty", QString(""), QString(""), defaultSettings, defaultReplays},
        {"relative", QString("config"), QString("./data"), defaultSettings, defaultReplays},
        {"absolute", config, data, config + "/tarnvik/Tarnvik.ini", data + "/tarnvik/Replays"},
        {"absolute, untidy", config + "/../config2/", data + "//", root.filePath("config2") + "/tarnvik/Tarnvik.ini",
         data + "/tarnvik/Replays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment environment = Env();
        if (c.configHome) environment.insert("XDG_CONFIG_HOME", *c.configHome);
        if (c.dataHome) environment.insert("XDG_DATA_HOME", *c.dataHome);
        const GameFolders folders = GameFolders::Decide(Bin(), environment);
        EXPECT_EQ(folders.Layout(), Layout::Installed);
        EXPECT_EQ(folders.SettingsFile(), c.settings);
        EXPECT_EQ(folders.ReplaysFolder(), c.replays);
    }

    // A relative HOME is no home: the account's folder is used.
    const GameFolders folders = GameFolders::Decide(Bin(), Env({{"HOME", "home"}}));
    // The account's real home differs from machine to machine, so only an absolute path and its
    // fixed tail can be checked.
    EXPECT_TRUE(QDir::isAbsolutePath(folders.SettingsFile())) << folders.SettingsFile().toStdString();
    EXPECT_TRUE(folders.SettingsFile().endsWith("/.config/tarnvik/Tarnvik.ini"));
}

// Two questions are answered separately here: the settings file beside the executable picks the
// layout, and the data beside it picks the data folder. The mixed cases prove that neither answer
// drags the other along.
TEST_F(Folders, TheFilesBesideTheExecutableDecideTheLayout) {
    struct Case {
        const char* what;
        bool dataBeside, settingsBeside, dataInstalled;
        Layout layout;
        bool dataFromShare;
    };
    // With data beside but no settings, the layout is Installed yet the data still comes from
    // Bin(). With settings beside and data only under the prefix, the layout is Portable and the
    // data comes from Share(). With no data in either place, the data folder falls back to Bin().
    const Case cases[] = {
        {"the staged build", true, true, false, Layout::Portable, false},
        {"the staged build, installed too", true, true, true, Layout::Portable, false},
        {"an installed game", false, false, true, Layout::Installed, true},
        {"data beside, no settings", true, false, true, Layout::Installed, false},
        {"settings beside, data installed", false, true, true, Layout::Portable, true},
        {"no data anywhere", false, false, false, Layout::Installed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both trees are cleared first, since a Tarnvik.ini or index.dat left by the case before
        // would decide this one. Bin() is then made again because some cases write nothing into
        // it.
        QDir(Bin()).removeRecursively();
        QDir(QFileInfo(Share()).absolutePath()).removeRecursively();
        QDir().mkpath(Bin());
        if (c.dataBeside) Write(Bin() + "/Docs/index.dat", "English~en.txt\r\n");
        if (c.settingsBeside) Write(Bin() + "/Tarnvik.ini", "-1\r\n");
        if (c.dataInstalled) Write(Share() + "/Docs/index.dat", "English~en.txt\r\n");

        const GameFolders folders = GameFolders::Decide(Bin(), Env());
        EXPECT_EQ(folders.Layout(), c.layout);
        EXPECT_EQ(folders.DataFolder(), c.dataFromShare ? Share() : Bin());
        // The file asked for need not exist: DataPath joins the relative name to whichever data
        // folder was chosen.
        EXPECT_EQ(folders.DataPath("Pics/0.bmp"), folders.DataFolder() + "/Pics/0.bmp");
        if (c.layout == Layout::Portable) {
            EXPECT_EQ(folders.SettingsFile(), Bin() + "/Tarnvik.ini");
            EXPECT_EQ(folders.ReplaysFolder(), Bin() + "/Replays");
        } else {
            EXPECT_EQ(folders.SettingsFile(), Home() + "/.config/tarnvik/Tarnvik.ini");
            EXPECT_EQ(folders.ReplaysFolder(), Home() + "/.local/share/tarnvik/Replays");
        }
    }
}

TEST_F(Folders, AnUnwritableFolderBesideTheExecutableFallsBackToThePlayersFolders) {
    // The super-user may write anywhere; tests/app/check-install.sh runs
    // the installed game as an ordinary user for this case.
    if (geteuid() == 0) GTEST_SKIP() << "the super-user can write into any folder";
    PutData(Bin());
    // Read and execute without write lets the folder be searched and its files opened, but nothing
    // new can be created in it. That alone turns the layout, as the same PutData(Bin()) in a
    // writable folder gives Portable.
    ASSERT_TRUE(QFile::setPermissions(Bin(), QFile::ReadOwner | QFile::ExeOwner));
    const GameFolders folders = GameFolders::Decide(Bin(), Env());
    // Write permission comes back before the first expectation, so a failed check cannot leave
    // behind a folder whose contents can't be deleted. The decision made above must hold even
    // though the folder is writable again.
    QFile::setPermissions(Bin(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(folders.Layout(), Layout::Installed);
    // Only the player's files move away; the data and the default settings are still read from
    // beside the executable.
    EXPECT_EQ(folders.DataFolder(), Bin());
    EXPECT_EQ(folders.DefaultSettingsFile(), Bin() + "/Tarnvik.ini");
    EXPECT_EQ(folders.SettingsFile(), Home() + "/.config/tarnvik/Tarnvik.ini");
}

TEST_F(Folders, TheFirstStartCopiesTheDefaultSettingsAndLaterStartsKeepThePlayers) {
    Write(Share() + "/Tarnvik.ini", "1\r\n2\r\n0\r\n0\r\n0\r\n3\r\n");
    const QString config = root.filePath("cfg");
    GameFolders first = GameFolders::Decide(Bin(), Env({{"XDG_CONFIG_HOME", config}}));
    first.PrepareSettings();
    EXPECT_TRUE(first.CanSaveSettings());
    EXPECT_EQ(first.SettingsFile(), config + "/tarnvik/Tarnvik.ini");
    EXPECT_EQ(Read(first.SettingsFile()), Read(Share() + "/Tarnvik.ini"));
    // Folders the game creates for the player are the player's alone.
    EXPECT_EQ(QFileInfo(config).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_TRUE(QFileInfo(first.SettingsFile()).isWritable());

    // The text differs from the shipped defaults, so a second copy over the player's file would
    // show. It is not valid settings either, which PrepareSettings has to leave alone.
    Write(first.SettingsFile(), "mine\r\n");
    GameFolders later = GameFolders::Decide(Bin(), Env({{"XDG_CONFIG_HOME", config}}));
    later.PrepareSettings();
    EXPECT_EQ(Read(later.SettingsFile()), "mine\r\n");

    // The portable layout prepares nothing: its Tarnvik.ini is there already.
    PutData(Bin());
    QFile::remove(Bin() + "/Tarnvik.ini");
    // Portable() sets the layout outright. Decide would answer Installed here, because the
    // Tarnvik.ini that marks the portable layout has just been removed.
    GameFolders portable = GameFolders::Portable(Bin());
    portable.PrepareSettings();
    EXPECT_FALSE(QFileInfo::exists(Bin() + "/Tarnvik.ini"));
    EXPECT_TRUE(portable.CanSaveSettings());
}

TEST_F(Folders, ASettingsFolderThatCannotBeMadeLeavesTheDefaultsToReadAndSaysWhy) {
    Write(Share() + "/Tarnvik.ini", "1\r\n2\r\n0\r\n0\r\n0\r\n3\r\n");
    // A folder below a plain file cannot be made, not even by the super-user.
    Write(root.filePath("file"), "x");
    const QString config = root.filePath("file/config");
    GameFolders folders = GameFolders::Decide(Bin(), Env({{"XDG_CONFIG_HOME", config}}));
    folders.PrepareSettings();
    EXPECT_FALSE(folders.CanSaveSettings());
    // The message has to name the folder that was to be made, down to "tarnvik", and end with the
    // system's reason for the failure, here that "file" in the middle of the path is not a
    // directory.
    EXPECT_TRUE(folders.SettingsProblem().contains(config + "/tarnvik")) << folders.SettingsProblem().toStdString();
    EXPECT_TRUE(folders.SettingsProblem().endsWith(": Not a directory.")) << folders.SettingsProblem().toStdString();
    // After the failure SettingsFile points at the shipped defaults, so the game still has
    // something to read. CanSaveSettings being false is what tells callers not to write there.
    EXPECT_EQ(folders.SettingsFile(), Share() + "/Tarnvik.ini");
}

TEST_F(Folders, MissingDefaultSettingsAreNamedWhenThePlayerHasNone) {
    // The prefix folder exists but holds no Tarnvik.ini, so there is nothing to copy for a player
    // without settings.
    QDir().mkpath(Share());
    GameFolders folders = GameFolders::Decide(Bin(), Env());
    try {
        folders.PrepareSettings();
        // Reached only if PrepareSettings returns without throwing.
        FAIL() << "no error";
    } catch (const TkError& error) {
        EXPECT_EQ(error.ErrorKind(), TkError::TKind::FileAccess);
        EXPECT_TRUE(error.Message().contains(Share() + "/Tarnvik.ini")) << error.Message().toStdString();
    }
    // A start that fails for want of defaults must not leave an empty settings folder behind in
    // the player's home.
    EXPECT_FALSE(QFileInfo::exists(Home() + "/.config"));
}

// The window with a settings folder that cannot be made: one message at the
// start naming the folder, the game with the shipped settings, and one at the
// close saying that they were not saved.
TEST_F(Folders, TheWindowRunsWithTheDefaultsWhenTheSettingsCannotBeKept) {
    PutData(Share());
    Write(Share() + "/Tarnvik.ini", "255\r\n-1\r\n0\r\n0\r\n0\r\n-1\r\n");
    Write(root.filePath("file"), "x");
    const QString config = root.filePath("file/config");
    // Declared before the window, which keeps a pointer to it, so that it is destroyed after the
    // window.
    ScriptedDialogs dialogs;
    auto window =
        std::make_unique<MainWindow>(GameFolders::Decide(Bin(), Env({{"XDG_CONFIG_HOME", config}})), &dialogs);
    // An ASSERT rather than an EXPECT, since the next line indexes the list and must not run on an
    // empty one.
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(config + "/tarnvik")) << dialogs.AllMessages().toStdString();
    // The 255 in the shipped file becomes pure red, so the lowest byte of a stored colour is its
    // red part. Reading it the other way round would give blue.
    EXPECT_EQ(window->CurrentSettings().DarkSquares, QColor(255, 0, 0));
    EXPECT_EQ(window->windowTitle(), "EN 26");
    EXPECT_FALSE(IsShown(window.get(), "downloadButton")) << "the package manager updates an installed game";

    window->close();
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_TRUE(dialogs.Messages[1].Text.contains("could not be saved"));
    EXPECT_TRUE(dialogs.Messages[1].Text.contains(config + "/tarnvik"));
    // The window is destroyed before the files are compared, so a write made during destruction
    // would be caught too.
    window.reset();
    EXPECT_EQ(Read(Share() + "/Tarnvik.ini"), "255\r\n-1\r\n0\r\n0\r\n0\r\n-1\r\n");
    EXPECT_EQ(Snapshot(Home()).size(), 0u);
}

TEST_F(Folders, AStartUpErrorNamesTheFullPathInEitherLayout) {
    PutData(Share());
    const QString installedSettings = Home() + "/.config/tarnvik/Tarnvik.ini";
    Write(installedSettings, "-1\r\n-1\r\nnot a number\r\n0\r\n0\r\n-1\r\n");
    ScriptedDialogs installed;
    // Run returns 0 even when the start fails, so the single message is what shows the error.
    EXPECT_EQ(MainWindow::Run(GameFolders::Decide(Bin(), Env()), &installed), 0);
    ASSERT_EQ(installed.Messages.size(), 1u);
    EXPECT_TRUE(installed.Messages[0].Text.contains(installedSettings)) << installed.AllMessages().toStdString();

    PutData(Bin());
    // This file stops after two lines, where the complete ones in these tests have six. The broken
    // settings from the first half are still in the home folder, but the portable layout must
    // report its own file.
    Write(Bin() + "/Tarnvik.ini", "-1\r\n-1\r\n");
    ScriptedDialogs portable;
    EXPECT_EQ(MainWindow::Run(GameFolders::Decide(Bin(), Env()), &portable), 0);
    ASSERT_EQ(portable.Messages.size(), 1u);
    EXPECT_TRUE(portable.Messages[0].Text.contains(Bin() + "/Tarnvik.ini")) << portable.AllMessages().toStdString();
}

// A Tarnvik.ini beside the executable that is no regular file keeps the
// portable layout, and the start says what stands there.
TEST_F(Folders, SettingsBesideTheExecutableThatAreNoFileKeepThePortableLayoutAndSayWhy) {
    struct Case {
        const char* what;
        // Returns void because the ASSERT macros inside the lambdas can only be used in functions
        // that return nothing.
        std::function<void(const QString&)> make;
        const char* says;
    };
    // These objects would trip a plain open and read: a pipe without a writer blocks the reader,
    // and /dev/zero never comes to an end. The dangling link counts as missing to an existence
    // check that follows links, yet it must still keep the layout portable.
    const Case cases[] = {
        {"a named pipe", [](const QString& path) { ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0); },
         "it is a named pipe"},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }, "it is a folder"},
        {"a dangling link", [](const QString& path) { ASSERT_TRUE(QFile::link("nowhere.ini", path)); },
         "No such file or directory"},
        {"a link to a device", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
         "it is a device"},
    };
    PutData(Bin());
    PutData(Share());
    const QString settings = Bin() + "/Tarnvik.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two removals are needed: the first clears the folder case, the second a plain file, pipe
        // or link. On the first pass the second one removes the Tarnvik.ini that PutData wrote;
        // mkfifo fails if the name is taken.
        QDir(settings).removeRecursively();
        QFile::remove(settings);
        c.make(settings);
        const GameFolders folders = GameFolders::Decide(Bin(), Env());
        EXPECT_EQ(folders.Layout(), Layout::Portable);
        ScriptedDialogs dialogs;
        EXPECT_EQ(MainWindow::Run(folders, &dialogs), 0);
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_TRUE(dialogs.Messages[0].Text.contains('"' + settings + '"')) << dialogs.AllMessages().toStdString();
        EXPECT_TRUE(dialogs.Messages[0].Text.contains(c.says)) << dialogs.AllMessages().toStdString();
        EXPECT_EQ(Snapshot(Home()).size(), 0u);
    }
}

// The old layout: a game saved and the settings written beside the
// executable, nothing in the home folder.
TEST_F(Folders, ThePortableLayoutKeepsEverythingBesideTheExecutable) {
    PutData(Bin());
    const GameFolders folders = GameFolders::Decide(Bin(), Env());
    ASSERT_EQ(folders.Layout(), Layout::Portable);
    ScriptedDialogs dialogs;
    // Queued before the game is played, because resigning asks for a name to save under. The
    // answer turns up as Replays/portable.gam and, without its ending, as the entry in the record
    // list.
    dialogs.InputAnswers.push_back(QStringLiteral("portable"));
    auto window = std::make_unique<MainWindow>(folders, &dialogs);
    // The counterpart of the installed game, where this button is hidden.
    EXPECT_TRUE(IsShown(window.get(), "downloadButton"));
    Click(window.get(), "twoPlayersButton");
    Click(window.get(), "resignButton");
    EXPECT_TRUE(QFileInfo(Bin() + "/Replays/portable.gam").isFile()) << dialogs.AllMessages().toStdString();
    Click(window.get(), "backButton");
    Click(window.get(), "recordsButton");
    auto* list = Child<QListWidget>(window.get(), "recordList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "portable");
    window->close();
    // Closing the window writes the settings, so the file is read only afterwards. Just the first
    // six lines are fixed here; whatever follows them is left open.
    EXPECT_TRUE(Read(Bin() + "/Tarnvik.ini").startsWith("0\r\n16777215\r\n0\r\n0\r\n0\r\n65280\r\n"));
    EXPECT_EQ(Snapshot(Home()).size(), 0u);
}
