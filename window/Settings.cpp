// The settings file Tarnvik.ini: read at start-up, written back when the window closes.
//
// Lines: 0 dark-square colour, 1 light-square colour, 2 language index,
// 3 computer-move button ("1" = shown), 4 a number carried unchanged,
// 5 selection colour, 6 optional text copied unchanged. A colour line of
// exactly "-1" keeps the default colour.
#include <QFileInfo>

#include "System.h"
#include "TkError.h"
#include "UnitKS1.h"

namespace tarnvik {

namespace {

const QString KeepDefault = QStringLiteral("-1");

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
                      QStringLiteral("Settings file \"%1\", line %2: %3")
                          .arg(path)
                          .arg(i)
                          .arg(error.Message()));
    }
}

// A colour line: "-1" leaves colour as it is, anything else must be an integer.
void ApplyColourLine(const TTextLines& lines, int i, const QString& path, TkColourDialog& dialog,
                     TkShape* swatch) {
    if (SettingsLine(lines, i, path) == KeepDefault) return;
    dialog.Color = IntToColour(SettingsInteger(lines, i, path));
    swatch->SetBrushColor(dialog.Color);
}

}  // namespace

void TForm1::ReadSettings(TTextLines& settings) {
    const QString path = Folders().SettingsFile();
    settings.LoadFromFile(path);
    ApplyColourLine(settings, 0, path, CDCerna, Shape2);
    ApplyColourLine(settings, 1, path, CDBila, Shape1);
    ComputerMoveButtonShown = SettingsLine(settings, 3, path) == QStringLiteral("1");
    SettingsLine4 = SettingsInteger(settings, 4, path);
    ApplyColourLine(settings, 5, path, CDSel, Shape7);
}

int TForm1::ReadLanguageSetting(const TTextLines& settings) const {
    return SettingsInteger(settings, 2, Folders().SettingsFile());
}

QStringList TForm1::SettingsLinesToWrite(const QString* line6) const {
    int language = CurrentLanguageIndex();
    if (language < 0) language = AppliedLanguage >= 0 ? AppliedLanguage : 0;
    QStringList lines{
        QString::number(ColourToInt(CDCerna.Color)),
        QString::number(ColourToInt(CDBila.Color)),
        QString::number(language),
        ComputerMoveButtonShown ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(SettingsLine4),
        QString::number(ColourToInt(CDSel.Color)),
    };
    if (line6) lines.append(*line6);
    return lines;
}

void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;

    // The pictures.
    for (TkPicture& picture : PiecePictures) picture.Clear();
    BoardBackground.Clear();

    // Rewrite the settings, keeping a seventh line. A file that has gone is
    // written afresh; one that exists but cannot be read is left alone, so
    // that its seventh line is not lost. The new content replaces the old file
    // in one step. Settings read from the shipped defaults are never written.
    const QString path = Folders().SettingsFile();
    try {
        if (!Folders().CanSaveSettings()) throw TkError(TkError::Kind::FileAccess, Folders().SettingsProblem());
        TTextLines old;
        bool readable = true;
        try {
            old.LoadFromFile(path);
        } catch (const TkError&) {
            if (QFileInfo::exists(path)) throw;
            readable = false;
        }
        const QString* line6 = readable && old.Count() >= 7 ? &old.At(6) : nullptr;
        TTextLines(SettingsLinesToWrite(line6)).SaveToFile(path);
    } catch (const std::exception& error) {
        Dialogs().MessageBox(QStringLiteral("Tarnvik"),
                             QStringLiteral("The settings could not be saved.\n%1").arg(ErrorMessage(error)));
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
