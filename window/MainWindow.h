// The main window: the menu screen laid over the board screen, the game, the
// settings, the language and the pictures. It starts games, replays and pasted
// games from the menu, takes the player back to it, and writes the settings
// when it closes.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

#include "Dialogs.h"
#include "Game.h"
#include "GameFolders.h"
#include "KeptGameFile.h"
#include "TkTexts.h"
#include "WindowContext.h"

class QAction;
class QMenu;
class QShortcut;

namespace tarnvik {

class BoardScreen;
class MenuScreen;

// The dialog seam that stops the game's clocks while a box is open.
class ClockPausingDialogs : public TkDialogs {
public:
    TkDialogs* Target = nullptr;
    TGame* Game = nullptr;

    void MessageBox(const QString& caption, const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override;
    bool ChooseColour(const QColor& initial, QColor& chosen) override;
    bool Ask(const QString& caption, const QString& text, const QString& yes, const QString& no) override;
    bool Open(const QString& target) override { return Target->Open(target); }
    std::uint32_t TickCount() override { return Target->TickCount(); }

private:
    // Runs a box with the clocks stopped.
    template <class F>
    auto Paused(F&& box);
};

class MainWindow : public QMainWindow, private TGameListener {
    Q_OBJECT
public:
    // Builds the whole window from the data and settings in folders
    // (Tarnvik.ini, Docs/, Pics/, Replays/). Raises TkError when a start-up
    // file is missing or malformed; the window is then never shown. dialogs is
    // the seam for every blocking dialog and the clock; the window does not own it.
    explicit MainWindow(const GameFolders& folders = GameFolders::ForThisProgram(), TkDialogs* dialogs = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    // The entry point's steps after the application object exists: creates
    // the window, shows it maximised and runs the message loop until it
    // closes. An error that escapes is shown through dialogs (the Qt dialogs
    // when null). Always returns 0.
    // recordFile, when not empty, is a saved game opened as a replay once the
    // window shows.
    static int Run(const GameFolders& folders = GameFolders::ForThisProgram(), TkDialogs* dialogs = nullptr,
                   const QByteArray& recordFile = {});

    // The two web addresses of the menu's link buttons.
    static const QString WebsiteAddress;
    static const QString DownloadAddress;
    // Size of the window when not maximised.
    static constexpr int FormWidth = 834;
    static constexpr int FormHeight = 652;
    // The smallest client area at which no control is cut off or covers
    // another, in every shipped language: the side panel's height with every
    // line of it shown, and the width of the credits line.
    static constexpr int MinClientWidth = 720;
    static constexpr int MinClientHeight = 632;

    // The game the window shows.
    TGame& Game() { return game_; }
    const Settings& CurrentSettings() const { return context_.Values; }

    // Starts what text holds: a position starts a game of two players from
    // it, a game opens as a replay. A text that is neither is refused with
    // the reader's message and changes nothing. (Ctrl+V with the clipboard's text.)
    void PasteText(const QString& text);
    // Opens the record file at path (as the file system takes it) as a
    // replay, asking first when a game is in progress. A file that cannot be
    // read is told as the list of records tells it and changes nothing.
    void OpenRecordFile(const QByteArray& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The game screen's keys act while the menu is hidden.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the unfinished game on disk as it changes, and removes it when it ends.
    void GameChanged(TGameEvent event) override;
    void KeepGame();
    // At start-up: the kept game on the board again, or the reason it cannot be.
    void ResumeKeptGame();
    TTimeControl ChosenTimeControl() const;

    void CreateScreens();
    void LoadPictures();
    void ConnectEvents();
    void ApplyLanguage();
    void ApplyCaptions();

    void StartTwoPlayerGame();
    void ShowSideChoice();
    void StartComputerGame(TPieceColour playerSide);
    void ShowRecordList();
    void OpenChosenRecord(Qt::MouseButton button);
    void BackToMenu();
    // Back (and Escape) from the side choice and the list of records.
    void MenuBack();
    void ShowBoard();
    // A live game with moves that has not ended: leaving it asks first.
    bool GameInProgress() const;
    // True when the game may be left: none is in progress, or the player chose to leave it.
    bool ConfirmLeavingGame();
    // For a game or replay that comes from outside the menu (a paste, a file
    // named on the command line): leaves the game on the board, when the
    // player agrees, and shows the board. False when the player stays.
    bool LeaveForNewBoard();

    void OpenGuide();
    // Open with the system's action; a failure is told in a message.
    void OpenDocument(const QString& path);
    void OpenWebPage(const QString& address);

    // The game screen's keys act only while it shows.
    bool BoardShown() const;

    void CopyGame();
    void CopyPosition();
    // Writes the settings back; runs once.
    void SaveSettingsAtClose();

    std::unique_ptr<TkDialogs> ownDialogs_;
    ClockPausingDialogs pausingDialogs_;
    WindowContext context_;
    TGame game_;
    KeptGameFile keptGame_{context_.Folders};
    // A kept game that could not be written is told once.
    bool keepFailureTold_ = false;
    MenuScreen* menu_ = nullptr;
    BoardScreen* board_ = nullptr;
    // The board's context menu and its items (also Ctrl+C, Ctrl+Shift+C, Ctrl+V).
    QMenu* boardMenu_ = nullptr;
    QAction* copyGameAction_ = nullptr;
    QAction* copyPositionAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    // The keys of the game screen (steps), off while the menu shows, so that
    // the menu's fields and list keep them.
    QList<QShortcut*> boardShortcuts_;
    // Shows the move list on a screen too narrow for it to show by itself (Ctrl+L).
    QAction* moveListAction_ = nullptr;
    // Play on against the computer was chosen: the side choice is shown over
    // the replay, which the choice turns into a live game and Back resumes.
    bool playOnPending_ = false;
    bool closed_ = false;
    // The toolkit's texts in the window's language while it lives.
    TkTextSourceScope textSource_;
    // The screens listen to the game and read the context: they go before
    // them, also when the constructor stops on an error.
    struct ScreensFirst {
        QPointer<QWidget> Client;
        ~ScreensFirst() { delete Client.data(); }
    } screensFirst_;
};

}  // namespace tarnvik
