// The file of the unfinished game (KeptGame.h holds its text): written with
// the safe saving of the records after each move and at close, read at
// start-up, removed when the game ends or is left. A file that cannot be
// resumed is set aside under another name, never read again.
#pragma once

#include <QString>

#include <optional>

#include "GameFolders.h"
#include "KeptGame.h"

namespace tarnvik {

class KeptGameFile {
public:
    explicit KeptGameFile(const GameFolders& folders) : folders_(folders) {}

    QString Path() const { return folders_.KeptGameFile(); }
    // The name a damaged file is set aside as.
    QString SetAsidePath() const;
    // Writes the game, creating the folder. Raises FileAccess naming the file;
    // the old file is then unchanged.
    void Save(const TGame& game) const;
    // Removes the file; none there is fine.
    void Remove() const;
    // The kept game, or nothing when there is none. A file that cannot be
    // read or resumed is set aside: *problem says why, and *setAside is where
    // it now is (empty when it could not be moved).
    std::optional<TKeptGame> Load(QString* problem, QString* setAside) const;

private:
    const GameFolders& folders_;
};

}  // namespace tarnvik
