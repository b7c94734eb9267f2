// Saved game records: the list, opening, saving and stepping through them.
#include <QDir>
#include <QLabel>
#include <QListWidgetItem>
#include <QStringList>

#include "FileAccess.h"
#include "RecordFile.h"
#include "TkError.h"
#include "TkTexts.h"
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
                                  UiText(TUiLine::NotARecord));
    return NativePath(Folders().ReplaysFolder()) + '/' + fileName;
}

void TForm1::LoadReplayFile(const QByteArray& fileName, TRecordStream& stream) const {
    const QByteArray path = ReplayFilePath(fileName);
    RaiseFileFault(path, ReadRecordFile(path.toStdString(), stream));
}

void TForm1::SaveRecordFile(const QString& name, const TRecordStream& record) const {
    const QString folder = Folders().ReplaysFolder();
    if (!QDir().mkpath(folder))
        throw TkError(TkError::Kind::FileAccess,
                      FillText(TkText(TTkText::TkFolderCannotCreate), {QDir::toNativeSeparators(folder)}));
    // The file must land directly in the Replays folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw TkError(TkError::Kind::FileAccess, UiText(TUiLine::RecordNameSeparator));
    const QByteArray path = NativePath(QDir(folder).filePath(name + QString::fromLatin1(RecordExtension)));
    RaiseFileFault(path, WriteRecordFile(path.toStdString(), record));
}

void TForm1::Button4Click() {
    LBGames->clear();
    // Every name that ends in ".gam" (exactly: only those open as item + ".gam"),
    // sorted as a player looks for them (case aside, numbers by their value).
    // A folder that cannot be read is reported once the list is shown.
    QString problem;
    QList<QByteArray> files;
    try {
        files = ListFolderFiles(Folders().ReplaysFolder());
    } catch (const TkError& error) {
        problem = error.Message();
    }
    QList<std::pair<QString, QByteArray>> records;
    for (const QByteArray& file : files)
        if (file.endsWith(RecordExtension)) records.append({ReplayItemOfFile(file), file});
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        const int order = CompareNatural(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (const auto& [name, file] : records) {
        auto* item = new QListWidgetItem(name);
        item->setData(FileNameRole, file);
        LBGames->addItem(item);
    }
    ShowMenuPart(TMenuPart::RecordList);
    for (TkButton* button : {BRemis, BVzdat}) button->hide();
    BNavrat->show();
    if (!problem.isEmpty()) ReportError(problem);
}

void TForm1::LBGamesMouseUp(Qt::MouseButton button, int, int) {
    // Only the left button opens a record (or, released over no record, goes back).
    if (button != Qt::LeftButton) return;
    const int index = LBGames->ItemIndex();
    if (index < 0) {
        BNavratClick();
        return;
    }
    // Load before anything changes, so that a file that cannot be read leaves
    // the list on the screen as it was.
    auto stream = std::make_unique<TRecordStream>();
    LoadReplayFile(FileNameOfItem(*LBGames->item(index)), *stream);
    StartGame();
    // The move list holds the whole game, read ahead on a board of its own.
    auto board = std::make_unique<TCBoard>();
    board->NewGame();
    ReadRecordMoves(*board, *stream, PlayedMoves);
    ReplayStream = std::move(stream);
    PMenu->hide();
    BDT->show();
    BHratDal->show();
    Chess1Paint();
}

void TForm1::BDTClick() {
    if (!ReplayStream) return;
    ReplayStep(*ReplayStream);
    Chess1Paint();
}

void TForm1::ReplayStep(TRecordStream& stream) {
    if (GameOver) {
        // Past the end: the replay starts again from the initial position.
        stream.Rewind();
        ResetPlayState();
        SetUpStart(*Engine, PlayedMoves);
        GameOver = false;
        return;
    }
    TRecordEntry entry;
    switch (ReplayNextEntry(stream, *Engine, entry)) {
        case TReplayStep::Moved: break;
        case TReplayStep::Resignation: EndByResignation(); return;
        case TReplayStep::AgreedDraw: EndInDraw(); return;
        case TReplayStep::Incomplete:
        case TReplayStep::BadEntry:
            // Back to the menu without a message; this releases stream.
            BNavratClick();
            return;
    }
    SelectedSquare = entry.From;
    LastMoveTo = entry.To;
    AfterMove();
}

}  // namespace tarnvik
