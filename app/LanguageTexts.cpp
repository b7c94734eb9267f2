/*
 * Reads the list of languages and serves the texts of the one in use. LoadList has to come first,
 * since LanguageName, LanguageFile and Apply take their fields from the lines it loads. Apply then
 * reads and checks one language file, and Text answers from the result, with built-in English
 * behind the later lines.
 */
#include "LanguageTexts.h"

#include <QDir>

#include "TkError.h"
#include "TkTexts.h"

namespace tarnvik {

namespace {

const QString FieldDelimiter = QStringLiteral("~");
// A language file holds at least the lines 0 to 66.
constexpr int LanguageLinesNeeded = FirstUiLine;
// One line per language, and a few hundred short lines of texts.
constexpr qint64 LanguageListLimit = 64 * 1024;
constexpr qint64 LanguageFileLimit = 1024 * 1024;

}  // namespace

// Counts delimiters after making sure the text ends with one, so each field is closed by exactly
// one: "a~b" and "a~b~" both give 2, and an empty text gives 1.
int LanguageTexts::CountFields(const QString& text, const QString& delimiters) {
    if (delimiters.isEmpty()) return 0;
    QString extended = text;
    if (extended.isEmpty() || !delimiters.contains(extended.back())) extended += delimiters.front();
    int count = 0;
    for (const QChar c : extended)
        if (delimiters.contains(c)) ++count;
    return count;
}

QString LanguageTexts::ExtractField(const QString& text, const QString& delimiters, int n) {
    const QString t = text + delimiters;
    // This test also keeps the unchecked t[i] below in range, because at least n delimiters are
    // then known to be in t.
    if (n < 1 || CountFields(t, delimiters) < n) return QString();
    // For field 2 of "English~en.txt" the loop stops just past the first "~" at i = 8, the end is
    // found at 14, and "en.txt" is returned.
    qsizetype i = 0;
    for (int passed = 0; passed < n - 1; ++i)
        if (delimiters.contains(t[i])) ++passed;
    qsizetype end = i;
    while (end < t.size() && !delimiters.contains(t[end])) ++end;
    return t.mid(i, end - i);
}

QString LanguageTexts::ListPath() const { return folders_.DataPath(QStringLiteral("Docs/index.dat")); }

void LanguageTexts::LoadList() { list_.LoadFromFile(ListPath(), LanguageListLimit); }

QString LanguageTexts::LanguageName(int i) const { return ExtractField(list_.At(i), FieldDelimiter, 1); }

QString LanguageTexts::LanguageFile(int i) const { return ExtractField(list_.At(i), FieldDelimiter, 2); }

void LanguageTexts::CheckDocsFileName(const QString& name) const {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
        name == QLatin1String("..") || QDir::isAbsolutePath(name))
        throw TkError(TkError::TKind::FileAccess, FillText(Text(TUiLine::LanguageFileRefused), {name}));
}

void LanguageTexts::Apply(int i) {
    const QString file = LanguageFile(i);
    const QString path = folders_.DataPath(QStringLiteral("Docs/") + file);
    // Tested apart from CheckDocsFileName, which lets an empty name through; the path would then
    // be the Docs folder itself.
    if (file.isEmpty())
        throw TkError(TkError::TKind::FileAccess,
                      FillText(TkText(TTkText::TkFileCannotUse), {QDir::toNativeSeparators(path)}) + QLatin1Char(' ') +
                          FillText(Text(TUiLine::LanguageNoFile), {LanguageName(i)}));
    CheckDocsFileName(file);
    TkTextLines texts;
    texts.LoadFromFile(path, LanguageFileLimit);
    if (texts.Count() < LanguageLinesNeeded)
        throw TkError(
            TkError::TKind::ListIndex,
            FillText(Text(TUiLine::LanguageFileShort), {QDir::toNativeSeparators(path), QString::number(texts.Count()),
                                                        QString::number(LanguageLinesNeeded)}));
    // The file was read into a local object and each check above throws, so texts_ and applied_
    // change together or not at all.
    texts_ = std::move(texts);
    applied_ = i;
}

QString LanguageTexts::Text(TUiLine line) const {
    const int n = static_cast<int>(line);
    // Apply has made sure that these lines exist, so they are returned as they stand, even when
    // empty. Later lines may be absent and need the count test.
    if (n < FirstUiLine) return texts_.At(n);
    if (n < texts_.Count() && !texts_.At(n).isEmpty()) return texts_.At(n);
    return QString::fromUtf8(UiLineFallback(line));
}

}  // namespace tarnvik
