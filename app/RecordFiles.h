// The game records in the Replays folder as the window sees them: the list of
// their names, opening one and saving one.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

#include "GameFolders.h"
#include "GameRecord.h"

namespace tarnvik {

class LanguageTexts;

class RecordFiles {
public:
    RecordFiles(const GameFolders& folders, const LanguageTexts& texts) : folders_(folders), texts_(texts) {}

    // The list item of a file name found in Replays ("game1.gam" -> "game1"),
    // readable whatever bytes the name holds.
    static QString ItemOfFile(const QByteArray& fileName);
    // The file name of a list item that came from no listing ("game1" -> "game1.gam").
    static QByteArray FileOfItem(const QString& item);
    // The records of the folder as (item, file name), sorted as a player
    // looks for them (case aside, numbers by their value). Raises TkError
    // when the folder cannot be read.
    QList<std::pair<QString, QByteArray>> List() const;
    // <fileName> in the Replays folder, as the file system takes it. Raises
    // FileAccess when the name would lead outside that folder.
    QByteArray PathOf(const QByteArray& fileName) const;
    // The whole record file (a name in Replays), positioned at its start.
    // Raises FileAccess naming the file when it cannot be read, is not a
    // regular file or is too large to be a record.
    TRecordStream Load(const QByteArray& fileName) const;
    // The same for a record anywhere, its path as the file system takes it
    // (a saved game named on the command line).
    static TRecordStream LoadFile(const QByteArray& path);
    // Writes record as Replays/<name>.gam, creating the folder, replacing an
    // old record in one step and never through a link. Raises FileAccess
    // naming the file (or the folder); an old record is then unchanged.
    void Save(const QString& name, const TRecordStream& record) const;
    // Why a record name cannot be used (empty, or it would leave the Replays
    // folder), or an empty text when it can.
    QString NameProblem(const QString& name) const;

private:
    const GameFolders& folders_;
    const LanguageTexts& texts_;
};

}  // namespace tarnvik
