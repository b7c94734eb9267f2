#include "RecordFiles.h"

#include <QDir>

#include <algorithm>

#include "FileAccess.h"
#include "LanguageTexts.h"
#include "RecordFile.h"
#include "TkError.h"
#include "TkTexts.h"

namespace tarnvik {

namespace {

const QByteArray RecordExtension = QByteArrayLiteral(".gam");

}  // namespace

QString RecordFiles::ItemOfFile(const QByteArray& fileName) {
    return ReadableFileName(fileName.left(fileName.size() - RecordExtension.size()));
}

QByteArray RecordFiles::FileOfItem(const QString& item) { return NativePath(item) + RecordExtension; }

QList<std::pair<QString, QByteArray>> RecordFiles::List() const {
    // Every name that ends in ".gam" exactly: only those open as item + ".gam".
    QList<std::pair<QString, QByteArray>> records;
    for (const QByteArray& file : ListFolderFiles(folders_.ReplaysFolder()))
        if (file.endsWith(RecordExtension)) records.append({ItemOfFile(file), file});
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        const int order = CompareNatural(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    return records;
}

QByteArray RecordFiles::PathOf(const QByteArray& fileName) const {
    // Names come from the folder listing; a separator would lead elsewhere.
    if (fileName.contains('/') || fileName.contains('\0') || fileName == "." || fileName == "..")
        throw TkError::FileAccess(QDir(folders_.ReplaysFolder()).filePath(ReadableFileName(fileName)),
                                  texts_.Text(TUiLine::NotARecord));
    return NativePath(folders_.ReplaysFolder()) + '/' + fileName;
}

TRecordStream RecordFiles::Load(const QByteArray& fileName) const { return LoadFile(PathOf(fileName)); }

TRecordStream RecordFiles::LoadFile(const QByteArray& path) {
    TRecordStream record;
    RaiseFileFault(path, ReadRecordFile(path.toStdString(), record));
    return record;
}

void RecordFiles::Save(const QString& name, const TRecordStream& record) const {
    const QString folder = folders_.ReplaysFolder();
    if (const TFileFault fault = MakeFolders(NativePath(folder).toStdString()))
        throw TkError(
            TkError::TKind::FileAccess,
            FillText(TkText(TTkText::TkFolderCannotMake), {QDir::toNativeSeparators(folder), SystemText(fault.Errno)}));
    // The file must land directly in the Replays folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw TkError(TkError::TKind::FileAccess, texts_.Text(TUiLine::RecordNameSeparator));
    const QByteArray path = NativePath(QDir(folder).filePath(name + QString::fromLatin1(RecordExtension)));
    RaiseFileFault(path, WriteRecordFile(path.toStdString(), record));
}

QString RecordFiles::NameProblem(const QString& name) const {
    // A name of blanks alone would be a blank line in the list of records.
    if (name.trimmed().isEmpty()) return texts_.Text(TUiLine::RecordNameEmpty);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return texts_.Text(TUiLine::RecordNameSeparator);
    if (name.contains(QChar(0))) return texts_.Text(TUiLine::RecordNameNull);
    // The file would be hidden, and "." would be named only ".gam".
    if (name.startsWith(QLatin1Char('.'))) return texts_.Text(TUiLine::RecordNameDot);
    return QString();
}

}  // namespace tarnvik
