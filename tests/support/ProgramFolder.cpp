#include "ProgramFolder.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <stdexcept>

#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "TextLines.h"

namespace tarnvik::test {

namespace {

QByteArray BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

}  // namespace

TestProgramFolder::TestProgramFolder(TSource source) { Fill(source); }

TestProgramFolder::TestProgramFolder(TSource source, const QString& parentFolder)
    : dir_(QDir(parentFolder).filePath(QStringLiteral("Tarnvik-XXXXXX"))) {
    Fill(source);
}

void TestProgramFolder::Fill(TSource source) {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    QDir(dir_.path()).mkpath(QStringLiteral("Replays"));
    if (source == TSource::StagedIfAvailable && CopyStaged())
        staged_ = true;
    else
        Generate();
}

QString TestProgramFolder::FilePath(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }

void TestProgramFolder::WriteLines(const QString& relative, const QStringList& lines, const QByteArray& lineEnd) const {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + lineEnd;
    WriteBytes(relative, bytes);
}

void TestProgramFolder::WriteBytes(const QString& relative, const QByteArray& bytes) const {
    const QString path = FilePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

QByteArray TestProgramFolder::ReadBytes(const QString& relative) const {
    QFile file(FilePath(relative));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QStringList TestProgramFolder::ReadLines(const QString& relative) const {
    return TkTextLines::SplitLines(QString::fromUtf8(ReadBytes(relative)));
}

void TestProgramFolder::Remove(const QString& relative) const { QFile::remove(FilePath(relative)); }

void TestProgramFolder::WriteLanguage(const QString& fileName, const QString& prefix, int count) const {
    QStringList lines;
    for (int n = 0; n < count; ++n) lines.append(QStringLiteral("%1 %2").arg(prefix).arg(n));
    WriteLines(QStringLiteral("Docs/") + fileName, lines);
}

QByteArray TestProgramFolder::PieceBitmap(int index) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(index < 10 ? QColor(250, 250, 240) : QColor(20, 20, 30));
    painter.drawEllipse(6, 6, 28, 28);
    painter.setBrush(QColor(40 + 10 * (index % 10), 120, 200));
    painter.drawRect(16, 16, 8, 8);
    painter.end();
    return BmpBytes(image);
}

QByteArray TestProgramFolder::BackgroundBitmap() {
    QImage image(320, 320, QImage::Format_RGB32);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    image.setPixelColor(col * 40 + x, row * 40 + y,
                                        (row + col) % 2 == 0 ? QColor(255, 255, 255) : QColor(0, 0, 0));
    return BmpBytes(image);
}

void TestProgramFolder::Generate() const {
    WriteSettings({"-1", "-1", "0", "0", "0", "-1"});
    WriteLines("Docs/index.dat", {QStringLiteral("English~en.txt"), QStringLiteral("Čeština~cs.txt")});
    WriteLanguage("en.txt", "EN");
    WriteLanguage("cs.txt", "CS");
    // The guides of the two languages (the first three characters of the file's name).
    WriteBytes("Docs/Guideen..html", "<html><body>EN</body></html>");
    WriteBytes("Docs/Guidecs..html", "<html><body>CS</body></html>");
    for (int i = 0; i < 20; ++i) WriteBytes(QStringLiteral("Pics/%1.bmp").arg(i), PieceBitmap(i));
    WriteBytes("Pics/BackG.bmp", BackgroundBitmap());
}

bool TestProgramFolder::CopyStaged() const {
#ifdef TARNVIK_STAGE_DIR
    const QDir stage(QStringLiteral(TARNVIK_STAGE_DIR));
    if (!stage.exists(QStringLiteral("Docs/index.dat")) || !stage.exists(QStringLiteral("Pics/BackG.bmp")) ||
        !stage.exists(QStringLiteral("Tarnvik.ini")))
        return false;
    for (const QString& folder : {QStringLiteral("Docs"), QStringLiteral("Pics")}) {
        QDirIterator it(stage.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = FilePath(stage.relativeFilePath(source));
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(source, target)) return false;
        }
    }
    // The staged settings may have been changed by someone playing; start from the defaults.
    WriteSettings({"-1", "-1", "0", "0", "0", "-1"});
    return true;
#else
    return false;
#endif
}

std::unique_ptr<MainWindow> MakeWindow(const TestProgramFolder& folder, ScriptedDialogs& dialogs) {
    return std::make_unique<MainWindow>(GameFolders::Portable(folder.Path()), &dialogs);
}

}  // namespace tarnvik::test
