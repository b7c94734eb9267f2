// The settings file Tarnvik.ini: read at start-up, written back when the window closes.
//
// Lines: 0 dark-square colour, 1 light-square colour, 2 language index,
// 3 computer-move button ("1" = shown), 4 a number carried unchanged,
// 5 selection colour, 6 optional text copied byte for byte. A colour line of
// exactly "-1" keeps the default colour.
#include <optional>

#include "FileAccess.h"
#include "System.h"
#include "TkError.h"
#include "UnitKS1.h"

namespace tarnvik {

namespace {

const QString KeepDefault = QStringLiteral("-1");
// Seven short lines; a file much larger than this is not a settings file.
constexpr qint64 SettingsFileLimit = 64 * 1024;

// Line i of the settings file; the error names the file and the line.
const QString& SettingsLine(const TTextLines& lines, int i, const QString& path) {
    if (i >= lines.Count())
        throw TkError(TkError::Kind::ListIndex,
                      QStringLiteral("Settings file \"%1\": line %2 is missing (list index out of "
                                     "bounds; the file holds %3 line(s), it needs 6).")
                          .arg(path)
                          .arg(i)
                          .arg(lines.Count()));
    return lines.At(i);
}

int SettingsInteger(const TTextLines& lines, int i, const QString& path) {
    const QString& text = SettingsLine(lines, i, path);
    try {
        return StrToInt(text);
    } catch (const TkError& error) {
        throw TkError(TkError::Kind::NotInteger,
                      QStringLiteral("Settings file \"%1\", line %2: %3").arg(path).arg(i).arg(error.Message()));
    }
}

// A colour line: "-1" leaves colour as it is, anything else must be an integer.
void ApplyColourLine(const TTextLines& lines, int i, const QString& path, TkColourDialog& dialog, TkShape* swatch) {
    if (SettingsLine(lines, i, path) == KeepDefault) return;
    dialog.Color = IntToColour(SettingsInteger(lines, i, path));
    swatch->SetBrushColor(dialog.Color);
}

}  // namespace

void TForm1::ReadSettings(TTextLines& settings) {
    const QString path = Folders().SettingsFile();
    settings.LoadFromFile(path, SettingsFileLimit);
    ApplyColourLine(settings, 0, path, CDCerna, Shape2);
    ApplyColourLine(settings, 1, path, CDBila, Shape1);
    ComputerMoveButtonShown = SettingsLine(settings, 3, path) == QStringLiteral("1");
    SettingsLine4 = SettingsInteger(settings, 4, path);
    ApplyColourLine(settings, 5, path, CDSel, Shape7);
}

int TForm1::ReadLanguageSetting(const TTextLines& settings, int languages, const QString& listPath) const {
    const QString path = Folders().SettingsFile();
    const int language = SettingsInteger(settings, 2, path);
    if (language >= 0 && language < languages) return language;
    const QString held = languages == 0 ? QStringLiteral("no languages")
                                        : QStringLiteral("%1 language(s), numbered from 0").arg(languages);
    throw TkError(TkError::Kind::ListIndex,
                  QStringLiteral("Settings file \"%1\", line 2: %2 names no language of the list \"%3\", "
                                 "which holds %4.")
                      .arg(path, SettingsLine(settings, 2, path), listPath, held));
}

QByteArray TForm1::SettingsFileBytes(const QByteArray* line6) const {
    int language = CurrentLanguageIndex();
    if (language < 0) language = AppliedLanguage >= 0 ? AppliedLanguage : 0;
    const QStringList values{
        QString::number(ColourToInt(CDCerna.Color)),
        QString::number(ColourToInt(CDBila.Color)),
        QString::number(language),
        ComputerMoveButtonShown ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(SettingsLine4),
        QString::number(ColourToInt(CDSel.Color)),
    };
    QByteArray bytes;
    for (const QString& value : values) bytes += value.toLatin1() + "\r\n";
    if (line6) bytes += *line6 + "\r\n";
    return bytes;
}

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;

    // The pictures.
    for (TkPicture& picture : PiecePictures) picture.Clear();
    BoardBackground.Clear();

    // Rewrite the settings, keeping the bytes of a seventh line. A file that
    // has gone is written afresh; one that is there but cannot be read (not a
    // regular file, too large, unreadable) is left alone, so that nothing in
    // it is lost. The new content replaces the old file in one step or not at
    // all; a link to a regular file elsewhere has that file replaced. Settings
    // read from the shipped defaults are never written.
    const QString path = Folders().SettingsFile();
    try {
        if (!Folders().CanSaveSettings()) throw TkError(TkError::Kind::FileAccess, Folders().SettingsProblem());
        std::optional<QByteArray> line6;
        try {
            const QList<QByteArray> old = TTextLines::SplitLines(ReadFileBytes(path, SettingsFileLimit));
            if (old.size() >= 7) line6 = old[6];
        } catch (const TkError&) {
            if (FileTypeOf(NativePath(path).toStdString()) != TFileType::Missing) throw;
        }
        SaveFileBytes(path, SettingsFileBytes(line6 ? &*line6 : nullptr), TLinkPolicy::FollowToRegular);
    } catch (const std::exception& error) {
        ReportError(UiText(TUiLine::SettingsNotSaved) + QLatin1Char('\n') + ErrorMessage(error));
    }

    // Play state, streams and lists.
    Guarded([this] { ResetPlayState(); });
    if (ReplayStream) {
        ReplayStream->Clear();
        ReplayStream.reset();
    }
    UiTexts.Clear();
    LanguageList.Clear();
    GameRecord.Clear();
    BoardBuffer = QImage();
}

}  // namespace tarnvik
