// Saved game records: the list, opening, saving and stepping through them.
#include <QDir>
#include <QLabel>
#include <QListWidgetItem>
#include <QStringList>

#include <algorithm>

#include "FileAccess.h"
#include "GameRecordFormat.h"
#include "TkError.h"
#include "UnitKS1.h"

namespace tarnvik {

namespace {

const QByteArray RecordExtension = QByteArrayLiteral(".gam");
// The file name a list item stands for: kept with the item as the file
// system holds it, so that names in any encoding open.
constexpr int FileNameRole = Qt::UserRole;

QByteArray FileNameOfItem(const QListWidgetItem& item) {
    const QVariant stored = item.data(FileNameRole);
    if (stored.isValid()) return stored.toByteArray();
    return NativePath(item.text()) + RecordExtension;
}

}  // namespace

QString TForm1::ReplayItemOfFile(const QByteArray& fileName) {
    return ReadableFileName(fileName.left(fileName.size() - RecordExtension.size()));
}

QByteArray TForm1::ReplayFilePath(const QByteArray& fileName) const {
    // Names come from the folder listing; a separator would lead elsewhere.
    if (fileName.contains('/') || fileName.contains('\0') || fileName == "." || fileName == "..")
        throw TkError::FileAccess(QDir(Folders().ReplaysFolder()).filePath(ReadableFileName(fileName)),
                                  QStringLiteral("It is not a record of the Replays folder."));
    return NativePath(Folders().ReplaysFolder()) + '/' + fileName;
}

void TForm1::LoadReplayFile(const QByteArray& fileName, TkByteStream& stream) const {
    const QByteArray bytes = ReadFileBytes(ReplayFilePath(fileName), MaxRecordBytes);
    stream.Clear();
    stream.Write(bytes.constData(), bytes.size());
    stream.Seek(0);
}

void TForm1::SaveRecordFile(const QString& name, const QByteArray& bytes) const {
    const QString folder = Folders().ReplaysFolder();
    if (!QDir().mkpath(folder))
        throw TkError(TkError::Kind::FileAccess,
                      QStringLiteral("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(folder)));
    // The file must land directly in the Replays folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw TkError(TkError::Kind::FileAccess, QStringLiteral("The name \"%1\" would leave the folder \"%2\".")
                                                     .arg(name, QDir::toNativeSeparators(folder)));
    SaveFileBytes(QDir(folder).filePath(name + QString::fromLatin1(RecordExtension)), bytes, TLinkPolicy::Refuse);
}

void TForm1::Button4Click() {
    Label2->show();
    LBGames->clear();
    // Every name that ends in ".gam" (exactly: only those open as item + ".gam"),
    // in the order of the folder. A folder that cannot be read is reported
    // once the list is shown.
    QString problem;
    QList<QByteArray> files;
    try {
        files = ListFolderFiles(Folders().ReplaysFolder());
    } catch (const TkError& error) {
        problem = error.Message();
    }
    for (const QByteArray& file : files) {
        if (!file.endsWith(RecordExtension)) continue;
        auto* item = new QListWidgetItem(ReplayItemOfFile(file));
        item->setData(FileNameRole, file);
        LBGames->addItem(item);
    }
    LBGames->show();
    for (TkButton* button : {Button2, Button4, Button8, Button13, BRemis, BVzdat}) button->hide();
    BNavrat->show();
    if (!problem.isEmpty()) Dialogs().MessageBox(QStringLiteral("Tarnvik"), problem);
}

void TForm1::LBGamesMouseUp(Qt::MouseButton, int, int) {
    const int index = LBGames->ItemIndex();
    if (index < 0) {
        BNavratClick();
        return;
    }
    // Load before anything changes, so that a file that cannot be read leaves
    // the list on the screen as it was.
    auto stream = std::make_unique<TkByteStream>();
    LoadReplayFile(FileNameOfItem(*LBGames->item(index)), *stream);
    StartGame();
    ReplayStream = std::move(stream);
    PMenu->hide();
    BDT->show();
    PB->setEnabled(false);
}

void TForm1::BDTClick() {
    if (!ReplayStream) return;
    ReplayStep(*ReplayStream);
    Chess1Paint();
}

void TForm1::ReplayStep(TkByteStream& stream) {
    if (GameOver) {
        // Past the end: the replay starts again from the initial position.
        stream.Seek(0);
        ResetPlayState();
        Engine->NewGame();
        GameOver = false;
        return;
    }
    const QByteArray& data = stream.Data();
    const qint64 position = std::min<qint64>(stream.Position(), data.size());
    const TRecordEntry entry =
        DecodeRecordEntry(reinterpret_cast<const std::uint8_t*>(data.constData()) + position,
                          static_cast<std::size_t>(data.size() - position));
    stream.Seek(position + entry.Length);
    switch (entry.Kind) {
        case TRecordEntryKind::Resignation: EndByResignation(); return;
        case TRecordEntryKind::Draw: EndInDraw(); return;
        case TRecordEntryKind::Move:
        case TRecordEntryKind::Drop: break;
        case TRecordEntryKind::Incomplete:
        case TRecordEntryKind::BadData:
            // This releases stream.
            BNavratClick();
            return;
    }
    SelectedSquare = entry.From;
    if (!EnterRecordEntry(*Engine, entry)) {
        BNavratClick();
        return;
    }
    LastMoveTo = entry.To;
    AfterMove();
}

}  // namespace tarnvik
