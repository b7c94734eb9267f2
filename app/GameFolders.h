// Where the game's files live, decided in one place.
//
// Read-only data (Docs/, Pics/ and the default Tarnvik.ini) lies beside the
// executable, as in the staged build, or else in the install prefix's
// share/tarnvik/. The settings file and the Replays folder stay beside the
// executable in the portable layout (a Tarnvik.ini there, in a writable
// folder); an installed game keeps them in the player's XDG folders:
// $XDG_CONFIG_HOME/tarnvik/Tarnvik.ini and $XDG_DATA_HOME/tarnvik/Replays/.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tarnvik {

class GameFolders {
public:
    enum class TLayout { Portable, Installed };

    // The data folder as seen from the executable's folder in an installed
    // tree ("../share/tarnvik" for the usual bin/ and share/).
    static const QString DataFromExe;

    // Everything in one folder: data, Tarnvik.ini and Replays/.
    static GameFolders Portable(const QString& folder);
    // The layout for an executable in exeFolder under the given environment
    // (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME; empty or relative values are
    // ignored). Looks at the file system but changes nothing.
    static GameFolders Decide(const QString& exeFolder, const QProcessEnvironment& environment);
    // The running program's: its executable's folder and its environment.
    static GameFolders ForThisProgram();

    TLayout Layout() const { return layout_; }
    // Docs/, Pics/ and the default settings; never written.
    const QString& DataFolder() const { return dataFolder_; }
    QString DataPath(const QString& relative) const;
    // The settings file read at start-up and written at close.
    const QString& SettingsFile() const { return settingsFile_; }
    // The folder of the game records, created when the first record is saved.
    const QString& ReplaysFolder() const { return replaysFolder_; }
    // The unfinished game kept between runs: beside the Replays folder.
    QString KeptGameFile() const;
    // The shipped settings, copied for a player who has none yet.
    QString DefaultSettingsFile() const;

    // Gives an installed game's player a settings file: creates its folder and
    // copies the shipped defaults there when it holds none. When that fails,
    // the settings are read from the shipped defaults and SettingsProblem()
    // says why they cannot be saved. Raises FileAccess, naming the shipped
    // file, when the player has no settings and the defaults are missing.
    // The portable layout has nothing to prepare.
    void PrepareSettings();
    // Why the settings cannot be saved, in the current language (TkText);
    // empty when they can.
    QString SettingsProblem() const;
    bool CanSaveSettings() const { return problemPath_.isEmpty(); }

private:
    TLayout layout_ = TLayout::Portable;
    QString dataFolder_;
    QString settingsFile_;
    QString replaysFolder_;
    // What could not be created (the folder, or the file with the system's
    // reason) when the settings cannot be saved.
    QString problemPath_;
    QString problemReason_;
    bool problemIsFolder_ = false;
};

}  // namespace tarnvik
