#include "GameFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "FileAccess.h"
#include "System.h"
#include "TkError.h"
#include "TkTexts.h"

#ifndef TARNVIK_DATA_FROM_EXE
#define TARNVIK_DATA_FROM_EXE "../share/tarnvik"
#endif

namespace tarnvik {

namespace {

const QString SettingsFileName = QStringLiteral("Tarnvik.ini");
const QString AppFolderName = QStringLiteral("tarnvik");

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The home folder: $HOME when it is an absolute path, else the account's.
QString HomeFolder(const QProcessEnvironment& environment) {
    const QString home = environment.value(QStringLiteral("HOME"));
    if (QDir::isAbsolutePath(home)) return QDir::cleanPath(home);
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        QDir::isAbsolutePath(QString::fromLocal8Bit(found->pw_dir)))
        return QDir::cleanPath(QString::fromLocal8Bit(found->pw_dir));
    return QDir::homePath();
}

// An XDG base folder: the variable when it holds an absolute path; empty and
// relative values are ignored, as the base-directory rules say.
QString XdgFolder(const QProcessEnvironment& environment, const char* variable, const QString& underHome) {
    const QString value = environment.value(QString::fromLatin1(variable));
    if (QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir(HomeFolder(environment)).filePath(underHome);
}

}  // namespace

const QString GameFolders::DataFromExe = QStringLiteral(TARNVIK_DATA_FROM_EXE);

GameFolders GameFolders::Portable(const QString& folder) {
    GameFolders folders;
    folders.layout_ = TLayout::Portable;
    folders.dataFolder_ = folder;
    folders.settingsFile_ = QDir(folder).filePath(SettingsFileName);
    folders.replaysFolder_ = QDir(folder).filePath(QStringLiteral("Replays"));
    return folders;
}

QString GameFolders::KeptGameFile() const {
    return QDir(QFileInfo(replaysFolder_).path()).filePath(QStringLiteral("Unfinished.txt"));
}

GameFolders GameFolders::Decide(const QString& exeFolder, const QProcessEnvironment& environment) {
    const QDir exe(exeFolder);
    // The data beside the executable, else under the prefix. When neither has
    // it, a start-up error names the file where it is looked for: under the
    // prefix when that folder exists, beside the executable otherwise.
    const QString installed = QDir::cleanPath(exe.filePath(DataFromExe));
    const bool dataBeside = QFileInfo::exists(exe.filePath(QStringLiteral("Docs/index.dat")));
    const QString data = dataBeside || !QFileInfo(installed).isDir() ? exeFolder : installed;

    GameFolders folders = Portable(exeFolder);
    folders.dataFolder_ = data;
    // A Tarnvik.ini beside the executable in a writable folder: the portable
    // layout, whatever that name stands for (one that is no file is then
    // reported as such when the settings are read).
    const bool settingsBeside =
        FileTypeOf(NativePath(exe.filePath(SettingsFileName)).toStdString()) != TFileType::Missing;
    if (settingsBeside && QFileInfo(exeFolder).isWritable()) return folders;

    folders.layout_ = TLayout::Installed;
    const QString config = XdgFolder(environment, "XDG_CONFIG_HOME", QStringLiteral(".config"));
    const QString share = XdgFolder(environment, "XDG_DATA_HOME", QStringLiteral(".local/share"));
    folders.settingsFile_ = QDir(config).filePath(AppFolderName + QLatin1Char('/') + SettingsFileName);
    folders.replaysFolder_ = QDir(share).filePath(AppFolderName + QStringLiteral("/Replays"));
    return folders;
}

GameFolders GameFolders::ForThisProgram() { return Decide(ExeFolder(), QProcessEnvironment::systemEnvironment()); }

QString GameFolders::DataPath(const QString& relative) const { return QDir(dataFolder_).filePath(relative); }

QString GameFolders::DefaultSettingsFile() const { return DataPath(SettingsFileName); }

void GameFolders::PrepareSettings() {
    if (layout_ == TLayout::Portable || QFileInfo::exists(settingsFile_)) return;
    const QString defaults = DefaultSettingsFile();
    if (!QFileInfo(defaults).isFile())
        throw TkError::FileAccess(defaults, QStringLiteral("The game's default settings are missing."));

    // Readable by its owner only, as the base-directory rules ask of the
    // folders they make.
    const QString folder = QFileInfo(settingsFile_).absolutePath();
    if (const TFileFault fault = MakeFolders(NativePath(folder).toStdString(), 0700)) {
        problemPath_ = folder;
        problemReason_ = SystemText(fault.Errno);
        problemIsFolder_ = true;
    } else {
        QFile copy(defaults);
        if (!copy.copy(settingsFile_)) {
            problemPath_ = settingsFile_;
            problemReason_ = copy.errorString();
        } else {
            QFile::setPermissions(settingsFile_,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    if (!problemPath_.isEmpty()) settingsFile_ = defaults;
}

QString GameFolders::SettingsProblem() const {
    if (problemPath_.isEmpty()) return QString();
    if (problemIsFolder_) return FillText(TkText(TTkText::TkFolderCannotMake), {Native(problemPath_), problemReason_});
    return FillText(TkText(TTkText::TkFileCannotMake), {Native(problemPath_), problemReason_});
}

}  // namespace tarnvik
