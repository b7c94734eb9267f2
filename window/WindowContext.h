// What the window's views share: the folders, the dialog seam, the language
// texts, the settings, the pictures and the record files, and the guard that
// every connected handler runs in. Owned by the main window.
#pragma once

#include <QString>

#include <exception>

#include "BoardWidget.h"
#include "Dialogs.h"
#include "GameFolders.h"
#include "LanguageTexts.h"
#include "RecordFiles.h"
#include "SettingsFile.h"
#include "TkError.h"

namespace tarnvik {

struct WindowContext {
    // The caption of every box that shows an error.
    static const QString ErrorCaption;

    WindowContext(const GameFolders& folders, TkDialogs& dialogs) : Folders(folders), Dialogs(dialogs) {}

    GameFolders Folders;
    TkDialogs& Dialogs;
    LanguageTexts Texts{Folders};
    Settings Values;
    BoardPictures Pictures;
    RecordFiles Records{Folders, Texts};

    QString Text(TUiLine line) const { return Texts.Text(line); }
    void ReportError(const QString& message) const { Dialogs.MessageBox(ErrorCaption, message); }

    // Calls an event handler; an error it raises stops it and is shown in a
    // box, and the program goes on. Every connected handler runs inside it,
    // so that no exception unwinds through Qt.
    template <class F>
    void Guarded(F&& handler) const {
        try {
            handler();
        } catch (const std::exception& error) {
            ReportError(ErrorMessage(error));
        } catch (...) {
            ReportError(QStringLiteral("Unknown error."));
        }
    }
};

}  // namespace tarnvik
