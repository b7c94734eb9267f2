// Folders for the tests of the installed and portable layouts: a temporary
// prefix with bin/ (the executable's folder) and share/tarnvik/, and a home
// folder, with helpers to fill them with the generated test data.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <map>

#include "GameFolders.h"
#include "ProgramFolder.h"

namespace tarnvik::test {

// Copies the files under from to the same places under to.
inline void CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
    }
}

// Every file under folder with its size and contents, to show that nothing changed.
inline std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[QDir(folder).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return files;
}

class LayoutTest : public ::testing::Test {
protected:
    QTemporaryDir root;

    QString Bin() const { return root.filePath(QStringLiteral("prefix/bin")); }
    QString Share() const { return QDir::cleanPath(QDir(Bin()).filePath(GameFolders::DataFromExe)); }
    QString Home() const { return root.filePath(QStringLiteral("home")); }

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(Bin()));
        ASSERT_TRUE(QDir().mkpath(Home()));
    }

    // The generated test data (Docs/, Pics/, Tarnvik.ini) into folder.
    static void PutData(const QString& folder) {
        TestProgramFolder data(TestProgramFolder::TSource::Generated);
        QDir(data.FilePath(QStringLiteral("Replays"))).removeRecursively();
        CopyTree(data.Path(), folder);
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // HOME set to the test's home folder, and the given variables.
    QProcessEnvironment Env(std::initializer_list<std::pair<const char*, QString>> variables = {}) const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), Home());
        for (const auto& [name, value] : variables) environment.insert(QString::fromLatin1(name), value);
        return environment;
    }
};

}  // namespace tarnvik::test
