#include "TextLines.h"

#include <QFile>
#include <QSaveFile>

#include "TkError.h"

namespace tarnvik {

void TTextLines::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw TkError::FileAccess(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw TkError::FileAccess(path, file.errorString());
    lines_ = SplitLines(QString::fromLocal8Bit(bytes));
}

void TTextLines::SaveToFile(const QString& path) const {
    QByteArray bytes;
    for (const QString& line : lines_) bytes += line.toLocal8Bit() + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw TkError::FileAccess(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TkError::FileAccess(path, file.errorString());
}

QStringList TTextLines::SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

const QString& TTextLines::At(qsizetype i) const {
    if (i < 0 || i >= lines_.size()) throw TkError::ListIndex(i, lines_.size());
    return lines_[i];
}

}  // namespace tarnvik
