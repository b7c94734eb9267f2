#include "SettingsFile.h"

#include <optional>

#include "FileAccess.h"
#include "System.h"
#include "TkError.h"

namespace tarnvik {

namespace {

const QString KeepDefault = QStringLiteral("-1");
// Seven short lines; a file much larger than this is not a settings file.
constexpr qint64 SettingsFileLimit = 64 * 1024;

// Line i of the settings file; the error names the file and the line.
const QString& SettingsLine(const TkTextLines& lines, int i, const QString& path) {
    // Lines count from 0, so a file of 5 lines fails here for i = 5, the last line that must be
    // there.
    if (i >= lines.Count())
        throw TkError(TkError::TKind::ListIndex,
                      QStringLiteral("Settings file \"%1\": line %2 is missing (list index out of "
                                     "bounds; the file holds %3 line(s), it needs 6).")
                          .arg(path)
                          .arg(i)
                          .arg(lines.Count()));
    return lines.At(i);
}

int SettingsInteger(const TkTextLines& lines, int i, const QString& path) {
    // Fetched outside the try block, so a missing line keeps its ListIndex error and only a failed
    // conversion is reworded as NotInteger.
    const QString& text = SettingsLine(lines, i, path);
    try {
        return StrToInt(text);
    } catch (const TkError& error) {
        throw TkError(TkError::TKind::NotInteger,
                      QStringLiteral("Settings file \"%1\", line %2: %3").arg(path).arg(i).arg(error.Message()));
    }
}

// A colour line: "-1" leaves colour as it is, anything else must be an integer.
void ReadColourLine(const TkTextLines& lines, int i, const QString& path, QColor& colour) {
    // Compared as text, without trimming: " -1" is not the marker and goes on to the integer
    // conversion.
    if (SettingsLine(lines, i, path) == KeepDefault) return;
    colour = IntToColour(SettingsInteger(lines, i, path));
}

// A later line as a number in [low, high]; fallback when it is missing or does not fit.
int LaterLine(const TkTextLines& lines, int i, int low, int high, int fallback) {
    if (i >= lines.Count()) return fallback;
    bool ok = false;
    const int value = lines.At(i).trimmed().toInt(&ok);
    // For a range of 1 to 32, " 20 " gives 20 while "40" gives the fallback. ok must be tested as
    // well, since a failed toInt returns 0, which some of the ranges include.
    return ok && value >= low && value <= high ? value : fallback;
}

}  // namespace

SettingsFile::SettingsFile(const QString& path) : path_(path) { lines_.LoadFromFile(path, SettingsFileLimit); }

void SettingsFile::ReadValues(Settings& settings) const {
    ReadColourLine(lines_, 0, path_, settings.DarkSquares);
    ReadColourLine(lines_, 1, path_, settings.LightSquares);
    // Any text other than "1" means hidden, but a missing line still raises an error.
    settings.ComputerMoveButtonShown = SettingsLine(lines_, 3, path_) == QStringLiteral("1");
    settings.KeptNumber = SettingsInteger(lines_, 4, path_);
    ReadColourLine(lines_, 5, path_, settings.Selection);
    // From here on the fallback is the value already in settings, so the defaults are those of the
    // object passed in; one filled earlier would keep its old values.
    settings.ComputerDepth = LaterLine(lines_, 7, MinComputerDepth, MaxComputerDepth, settings.ComputerDepth);
    settings.ComputerSeconds = LaterLine(lines_, 8, 0, MaxComputerSeconds, settings.ComputerSeconds);
    settings.Animate = LaterLine(lines_, 9, 0, 1, settings.Animate ? 1 : 0) == 1;
    settings.ClockMinutes = LaterLine(lines_, 10, 0, MaxClockMinutes, settings.ClockMinutes);
    settings.ClockIncrement = LaterLine(lines_, 11, 0, MaxClockIncrement, settings.ClockIncrement);
    settings.PlayerSide = LaterLine(lines_, 12, 0, 1, settings.PlayerSide);
    settings.ComputerLevel = LaterLine(lines_, 13, 0, 5, settings.ComputerLevel);
    settings.StrongSeconds = LaterLine(lines_, 14, 1, 3600, settings.StrongSeconds);
}

int SettingsFile::Language(int languages, const QString& listPath) const {
    const int language = SettingsInteger(lines_, 2, path_);
    // With 3 languages the indices 0 to 2 pass and 3 is refused; with an empty list every index is
    // refused.
    if (language >= 0 && language < languages) return language;
    const QString held = languages == 0 ? QStringLiteral("no languages")
                                        : QStringLiteral("%1 language(s), numbered from 0").arg(languages);
    throw TkError(TkError::TKind::ListIndex,
                  QStringLiteral("Settings file \"%1\", line 2: %2 names no language of the list \"%3\", "
                                 "which holds %4.")
                      .arg(path_, SettingsLine(lines_, 2, path_), listPath, held));
}

QByteArray SettingsFileBytes(const Settings& settings, const QByteArray* line6) {
    const QStringList values{
        QString::number(ColourToInt(settings.DarkSquares)),
        QString::number(ColourToInt(settings.LightSquares)),
        QString::number(settings.Language),
        settings.ComputerMoveButtonShown ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(settings.KeptNumber),
        QString::number(ColourToInt(settings.Selection)),
    };
    const QStringList later{
        QString::number(settings.ComputerDepth),
        QString::number(settings.ComputerSeconds),
        settings.Animate ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(settings.ClockMinutes),
        QString::number(settings.ClockIncrement),
        QString::number(settings.PlayerSide),
        QString::number(settings.ComputerLevel),
        QString::number(settings.StrongSeconds),
    };
    QByteArray bytes;
    for (const QString& value : values) bytes += value.toLatin1() + "\r\n";
    // Written even when empty, because without this line the later values would each move up by
    // one.
    bytes += (line6 ? *line6 : QByteArray()) + "\r\n";
    for (const QString& value : later) bytes += value.toLatin1() + "\r\n";
    return bytes;
}

void WriteSettingsFile(const QString& path, const Settings& settings) {
    std::optional<QByteArray> line6;
    try {
        const QList<QByteArray> old = TkTextLines::SplitLines(ReadFileBytes(path, SettingsFileLimit));
        // Seven lines are needed for index 6 to exist; a shorter old file gets an empty line
        // there.
        if (old.size() >= 7) line6 = old[6];
    } catch (const TkError&) {
        if (FileTypeOf(NativePath(path).toStdString()) != TFileType::Missing) throw;
    }
    SaveFileBytes(path, SettingsFileBytes(settings, line6 ? &*line6 : nullptr), TLinkPolicy::FollowToRegular);
}

}  // namespace tarnvik
