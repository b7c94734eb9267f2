// Languages: the list in Docs/index.dat, the language files and the captions
// they set.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSignalBlocker>

#include "TkError.h"
#include "TkTexts.h"
#include "UnitKS1.h"

namespace tarnvik {

namespace {

const QString FieldDelimiter = QStringLiteral("~");
// A language file holds at least the lines 0 to 66 the program reads.
constexpr int LanguageLinesNeeded = 67;
// One line per language, and a few hundred short lines of texts.
constexpr qint64 LanguageListLimit = 64 * 1024;
constexpr qint64 LanguageFileLimit = 1024 * 1024;

void SetLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

}  // namespace

int TForm1::CountFields(const QString& text, const QString& delimiters) {
    if (delimiters.isEmpty()) return 0;
    QString extended = text;
    if (extended.isEmpty() || !delimiters.contains(extended.back())) extended += delimiters.front();
    int count = 0;
    for (const QChar c : extended)
        if (delimiters.contains(c)) ++count;
    return count;
}

QString TForm1::ExtractField(const QString& text, const QString& delimiters, int n) {
    const QString t = text + delimiters;
    if (n < 1 || CountFields(t, delimiters) < n) return QString();
    qsizetype i = 0;
    for (int passed = 0; passed < n - 1; ++i)
        if (delimiters.contains(t[i])) ++passed;
    qsizetype end = i;
    while (end < t.size() && !delimiters.contains(t[end])) ++end;
    return t.mid(i, end - i);
}

int TForm1::CurrentLanguageIndex() const {
    const QString text = CBJazyk->currentText();
    for (int i = 0; i < CBJazyk->count(); ++i)
        if (CBJazyk->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TForm1::GuideLanguageIndex() const {
    const int i = CurrentLanguageIndex();
    return i >= 0 ? i : AppliedLanguage;
}

void TForm1::CheckDocsFileName(const QString& name) const {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
        name == QLatin1String("..") || QDir::isAbsolutePath(name))
        throw TkError(TkError::Kind::FileAccess, FillText(UiText(TUiLine::LanguageFileRefused), {name}));
}

QString TForm1::LanguageListPath() const { return DataPath(QStringLiteral("Docs/index.dat")); }

void TForm1::LoadLanguageList() {
    LanguageList.LoadFromFile(LanguageListPath(), LanguageListLimit);
    CBJazyk->clear();
    for (const QString& line : LanguageList.Lines()) CBJazyk->addItem(ExtractField(line, FieldDelimiter, 1));
}

TTextLines TForm1::LoadLanguageFile(int i) const {
    const QString file = ExtractField(LanguageList.At(i), FieldDelimiter, 2);
    const QString path = DataPath(QStringLiteral("Docs/") + file);
    if (file.isEmpty())
        throw TkError(TkError::Kind::FileAccess,
                      FillText(TkText(TTkText::TkFileCannotUse), {QDir::toNativeSeparators(path)}) + QLatin1Char(' ') +
                          FillText(UiText(TUiLine::LanguageNoFile), {CBJazyk->itemText(i)}));
    CheckDocsFileName(file);
    TTextLines texts;
    texts.LoadFromFile(path, LanguageFileLimit);
    if (texts.Count() < LanguageLinesNeeded)
        throw TkError(TkError::Kind::ListIndex,
                      FillText(UiText(TUiLine::LanguageFileShort),
                               {QDir::toNativeSeparators(path), QString::number(texts.Count()),
                                QString::number(LanguageLinesNeeded)}));
    return texts;
}

void TForm1::ShowAppliedLanguage() {
    if (AppliedLanguage < 0 || AppliedLanguage >= CBJazyk->count()) return;
    const QSignalBlocker quiet(CBJazyk);
    CBJazyk->setCurrentIndex(AppliedLanguage);
    CBJazyk->setEditText(CBJazyk->itemText(AppliedLanguage));
}

void TForm1::CBJazykChange() {
    // A text that names no language (one being typed) is not applied. The
    // current language's file replaces UiTexts only when it could be read
    // completely. One that cannot be used is refused as at start-up: the box
    // shows the language in use again, so that the settings keep it.
    const int i = CurrentLanguageIndex();
    if (i < 0) return;
    TTextLines texts;
    try {
        texts = LoadLanguageFile(i);
    } catch (...) {
        ShowAppliedLanguage();
        throw;
    }
    UiTexts = std::move(texts);
    AppliedLanguage = i;
    ApplyExtraCaptions();

    // Every caption in order, each from its line; long captions are fitted
    // to their buttons.
    const auto line = [this](int n) -> const QString& { return UiTexts.At(n); };
    Button2->setText(line(0));
    Button4->setText(line(1));
    Button8->setText(line(2));
    SetLabel(Label2, line(4));
    SetLabel(Label1, line(5));
    RGPostaveni->ClearItems();
    for (int n : {6, 7, 8}) RGPostaveni->AddItem(line(n));
    RGPostaveni->SetItemIndex(0);
    BNavrat->setText(line(9));
    BDT->setText(line(10));
    Button15->setText(line(12));
    Button16->setText(line(13));
    SetLabel(Label4, line(25));
    setWindowTitle(line(26));
    BVzdat->setText(line(27));
    BRemis->setText(line(28));
    Button13->setText(line(62));
    Button9->setText(line(63));
    SetLabel(Label12, line(64));
    SetLabel(Label14, line(65));
    SetLabel(Label15, line(66));
    for (TkButton* button : findChildren<TkButton*>()) button->FitCaption();
    // Headings of another length are centred again at once.
    PMenuResize();
}

}  // namespace tarnvik
