// The languages: the list in Docs/index.dat, the language files, and the texts
// of the language in use by line name.
//
// A line of the list holds fields separated by "~": the language's name, the
// file of its texts in Docs/, and fields this program does not read.
#pragma once

#include <QString>

#include "GameEnd.h"
#include "GameFolders.h"
#include "TextLines.h"
#include "UiLines.h"

namespace tarnvik {

// The second line of the end message, and the move list's end line: why the game ended.
constexpr TUiLine EndReasonLine(TGameEnd end) {
    switch (end) {
        case TGameEnd::Checkmate: return TUiLine::EndCheckmate;
        case TGameEnd::Stalemate: return TUiLine::EndStalemate;
        case TGameEnd::Repetition: return TUiLine::EndRepetition;
        case TGameEnd::QuietPlies: return TUiLine::EndQuietPlies;
        case TGameEnd::GameLength: return TUiLine::EndGameLength;
        case TGameEnd::Resignation: return TUiLine::EndResignation;
        case TGameEnd::LostOnTime: return TUiLine::EndLostOnTime;
        case TGameEnd::AgreedDraw:
        case TGameEnd::None: break;
    }
    return TUiLine::EndAgreedDraw;
}

class LanguageTexts {
public:
    explicit LanguageTexts(const GameFolders& folders) : folders_(folders) {}

    // Field n (from 1) of text split at any of the delimiters; empty when
    // there is no such field.
    static QString ExtractField(const QString& text, const QString& delimiters, int n);
    static int CountFields(const QString& text, const QString& delimiters);

    // Reads Docs/index.dat. Raises TkError naming the file.
    void LoadList();
    QString ListPath() const;
    int LanguageCount() const { return list_.Count(); }
    // The name shown for language i, and the file of its texts.
    QString LanguageName(int i) const;
    QString LanguageFile(int i) const;

    // Makes language i the one in use once its file has been read
    // completely. Raises TkError naming the file when it cannot be used; the
    // texts in use then stay.
    void Apply(int i);
    // The language in use, or -1 before any.
    int Applied() const { return applied_; }

    // The text of a line in the language in use; a line after line 66 that
    // the file lacks or leaves empty is the built-in English.
    QString Text(TUiLine line) const;

    // Raises TkError when a file name from the list would leave Docs/.
    void CheckDocsFileName(const QString& name) const;

private:
    const GameFolders& folders_;
    TkTextLines list_;
    TkTextLines texts_;
    int applied_ = -1;
};

}  // namespace tarnvik
