/*
 * Stores one unfinished game as text and brings it back at a later start. Save, Load and Remove
 * take the path afresh from the GameFolders object on each call; it is held by reference and must
 * outlive this one.
 */
#include "KeptGameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileAccess.h"
#include "TkError.h"
#include "TkTexts.h"

namespace tarnvik {

QString KeptGameFile::SetAsidePath() const {
    // Built from the folder of Path(), so setting a file aside is a rename within one folder.
    return QDir(QFileInfo(Path()).path()).filePath(QStringLiteral("Unfinished-damaged.txt"));
}

void KeptGameFile::Save(const TGame& game) const {
    const QString folder = QFileInfo(Path()).path();
    if (!QDir().mkpath(folder))
        throw TkError(TkError::TKind::FileAccess,
                      FillText(TkText(TTkText::TkFolderCannotCreate), {QDir::toNativeSeparators(folder)}));
    const std::string text = WriteKeptGame(KeptGameOf(game));
    SaveFileBytes(Path(), QByteArray::fromStdString(text), TLinkPolicy::Refuse);
}

void KeptGameFile::Remove() const {
    const QByteArray path = NativePath(Path());
    if (FileTypeOf(path.toStdString()) == TFileType::Missing) return;
    QFile::remove(Path());
}

// On success, or when there is no file, neither *problem nor *setAside is written, so the caller
// must not read them then. Either pointer may be null.
std::optional<TKeptGame> KeptGameFile::Load(QString* problem, QString* setAside) const {
    if (FileTypeOf(NativePath(Path()).toStdString()) == TFileType::Missing) return std::nullopt;
    QString reason;
    try {
        const QByteArray bytes = ReadFileBytes(Path(), static_cast<qint64>(MaxKeptGameBytes));
        TKeptGame kept;
        std::string error;
        if (ReadKeptGame(bytes.toStdString(), kept, &error)) return kept;
        reason = QString::fromStdString(error);
    } catch (const TkError& failure) {
        reason = failure.Message();
    }
    // Set aside, over an older one, so that the next start does not meet it again.
    const QString aside = SetAsidePath();
    // QFile::rename does not overwrite an existing file, so without this step an older damaged
    // file would block the move.
    QFile::remove(aside);
    const bool moved = QFile::rename(Path(), aside);
    if (problem) *problem = reason;
    if (setAside) *setAside = moved ? QDir::toNativeSeparators(aside) : QString();
    return std::nullopt;
}

}  // namespace tarnvik
