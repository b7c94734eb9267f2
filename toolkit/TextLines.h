// A list of text lines loaded from and saved to 8-bit text files.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "SafeFile.h"

namespace tarnvik {

class TkTextLines {
public:
    TkTextLines() = default;
    explicit TkTextLines(QStringList lines) : lines_(std::move(lines)) {}

    // Replaces the lines by the file's, read as 8-bit text in the system code
    // page with CR LF, CR or LF line ends. Only a regular file of at most
    // limit bytes is read. Raises FileAccess naming the file (also when memory
    // runs out); on failure the lines stay as they were.
    void LoadFromFile(const QString& path, qint64 limit);
    // Writes every line followed by CR LF. The old file is replaced in one
    // step, so a failed write leaves it intact. Raises FileAccess naming the file.
    void SaveToFile(const QString& path, TLinkPolicy links = TLinkPolicy::Refuse) const;

    // Splits text at CR LF, CR or LF; a final line end adds no empty line.
    static QStringList SplitLines(const QString& text);
    // The same for bytes, keeping each line's bytes exactly.
    static QList<QByteArray> SplitLines(const QByteArray& bytes);

    qsizetype Count() const { return lines_.size(); }
    // Line i; raises ListIndex when there is no such line.
    const QString& At(qsizetype i) const;
    const QString& operator[](qsizetype i) const { return At(i); }
    void Add(const QString& line) { lines_.append(line); }
    void Clear() { lines_.clear(); }
    const QStringList& Lines() const { return lines_; }

private:
    QStringList lines_;
};

}  // namespace tarnvik
