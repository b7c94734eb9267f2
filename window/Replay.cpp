// Saved game records: the list, opening a record and stepping through it.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStringList>

#include <algorithm>

#include "GameRecordFormat.h"
#include "System.h"
#include "TkError.h"
#include "UnitKS1.h"

namespace tarnvik {

namespace {

const QString RecordExtension = QStringLiteral(".gam");

}  // namespace

QString TForm1::ReplayItemOfFile(const QString& fileName) {
    return fileName.left(fileName.size() - RecordExtension.size());
}

QString TForm1::ReplayFilePath(const QString& item) const {
    const QString relative = QStringLiteral("Replays/") + item + RecordExtension;
    // Items come from the folder listing; a separator would lead elsewhere.
    if (item.contains(QLatin1Char('/')) || item.contains(QChar(0)))
        throw TkError::FileAccess(relative, QStringLiteral("It is not a record of the Replays folder."));
    return QDir(Folders().ReplaysFolder()).filePath(item + RecordExtension);
}

void TForm1::LoadReplayFile(const QString& item, TkByteStream& stream) const {
    const QString path = ReplayFilePath(item);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw TkError::FileAccess(path, file.errorString());
    const auto tooLarge = [&](qint64 size) {
        return TkError::FileAccess(
            path, QStringLiteral("It is too large to be a game record (%1 bytes; a record holds at most %2).")
                      .arg(size)
                      .arg(MaxRecordBytes));
    };
    // Refuse a huge file before reading it; read no more than the cap in any case.
    if (file.size() > MaxRecordBytes) throw tooLarge(file.size());
    const QByteArray bytes = file.read(MaxRecordBytes + 1);
    if (file.error() != QFileDevice::NoError) throw TkError::FileAccess(path, file.errorString());
    if (bytes.size() > MaxRecordBytes) throw tooLarge(bytes.size());
    stream.Clear();
    stream.Write(bytes.constData(), bytes.size());
    stream.Seek(0);
}

void TForm1::Button4Click() {
    Label2->show();
    LBGames->clear();
    // The search matches the extension ignoring case; only ".gam" opens as item + ".gam".
    for (const QString& file : FindFiles(Folders().ReplaysFolder(), QStringLiteral("*.gam"))) {
        if (file.endsWith(RecordExtension, Qt::CaseSensitive)) LBGames->addItem(ReplayItemOfFile(file));
    }
    LBGames->show();
    for (TkButton* button : {Button2, Button4, Button8, Button13, BRemis, BVzdat}) button->hide();
    BNavrat->show();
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
    LoadReplayFile(LBGames->item(index)->text(), *stream);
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
