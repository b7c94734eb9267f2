#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "BoardScreen.h"
#include "FileAccess.h"
#include "MenuScreen.h"
#include "SafeFile.h"
#include "TkTexts.h"
#include "WindowStyle.h"

namespace tarnvik {

const QString WindowContext::ErrorCaption = QStringLiteral("Tarnvik");
const QString MainWindow::WebsiteAddress = QStringLiteral("https://tarnvik.example.org/");
const QString MainWindow::DownloadAddress = QStringLiteral("https://tarnvik.example.org/get_file.php?dl=tarnvik");

namespace {

// The largest picture file read: room for a 4000 x 4000 bitmap at 32 bits a pixel.
constexpr qint64 PictureFileLimit = qint64{64} << 20;

}  // namespace

int MainWindow::Run(const GameFolders& folders, TkDialogs* dialogs, const QByteArray& recordFile) {
    // A start-up error ends the program here; errors inside events are shown
    // by the handlers' guard and the program goes on.
    TkQtDialogs qtDialogs;
    TkDialogs& report = dialogs ? *dialogs : static_cast<TkDialogs&>(qtDialogs);
    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>(folders, dialogs);
    } catch (const std::exception& error) {
        report.MessageBox(WindowContext::ErrorCaption, ErrorMessage(error));
        return 0;
    } catch (...) {
        report.MessageBox(WindowContext::ErrorCaption, QStringLiteral("Unknown error."));
        return 0;
    }
    // The size the window takes when it is restored from maximised: the
    // form's own, centred on the screen.
    window->resize(FormWidth, FormHeight);
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->showMaximized();
    // Once the window shows, so that a question or a message stands over it.
    if (!recordFile.isEmpty())
        QTimer::singleShot(0, window.get(), [&window, &recordFile] { window->OpenRecordFile(recordFile); });
    QApplication::exec();
    return 0;
}

MainWindow::MainWindow(const GameFolders& folders, TkDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs ? nullptr : std::make_unique<TkQtDialogs>(this)),
      context_(folders, pausingDialogs_) {
    pausingDialogs_.Target = dialogs ? dialogs : ownDialogs_.get();
    pausingDialogs_.Game = &game_;
    // The clocks read the seam's tick count.
    game_.SetClockSource([this] { return context_.Dialogs.TickCount(); });
    // The menu screen above the board screen.
    CreateScreens();

    // Settings, language list and the language shown. A player whose settings
    // folder cannot be made plays with the shipped settings and is told so
    // once the language is known.
    context_.Folders.PrepareSettings();
    menu_->ShowDownload(context_.Folders.Layout() == GameFolders::TLayout::Portable);
    // The new files of saves cut short at an earlier run.
    if (context_.Folders.CanSaveSettings())
        RemoveStaleSaveFiles(NativePath(context_.Folders.SettingsFile()).toStdString());
    RemoveStaleSaveFiles(context_.Records.PathOf(QByteArrayLiteral("*.gam")).toStdString());
    {
        const SettingsFile settings(context_.Folders.SettingsFile());
        settings.ReadValues(context_.Values);
        menu_->ShowColours();
        menu_->ShowChoices();
        context_.Texts.LoadList();
        menu_->ShowLanguages(context_.Texts);
        context_.Values.Language = settings.Language(context_.Texts.LanguageCount(), context_.Texts.ListPath());
        menu_->ShowLanguage(context_.Values.Language);
    }

    // The piece pictures and the board background.
    LoadPictures();

    // The texts of the chosen language: the last step that may fail.
    context_.Texts.Apply(context_.Values.Language);
    // From here on every caption comes from that language, the toolkit's
    // texts and Qt's own dialogs and menus included, for as long as the
    // window lives.
    textSource_.Set([this](TTkText text) { return context_.Text(UiLineOf(text)); });
    InstallTkTranslator();
    ApplyCaptions();
    if (!context_.Folders.CanSaveSettings())
        context_.ReportError(context_.Folders.SettingsProblem() + QLatin1Char('\n') +
                             context_.Text(TUiLine::DefaultSettingsInUse));

    ConnectEvents();
    game_.AddListener(this);
    ResumeKeptGame();
}

MainWindow::~MainWindow() {
    game_.RemoveListener(this);
    board_->StopSlide();
    game_.StopThinking();
}

void MainWindow::CreateScreens() {
    setWindowTitle(QStringLiteral("Tarnvik"));
    setFont(FormFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(FormWidth, FormHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        move(desktop.center() - QPoint(FormWidth / 2, FormHeight / 2));
    }

    // Both screens fill the client area.
    auto* client = new TkPanel(this);
    client->setObjectName(QStringLiteral("clientArea"));
    client->SetColor(Qt::black);
    client->setMinimumSize(MinClientWidth, MinClientHeight);
    setCentralWidget(client);
    screensFirst_.Client = client;
    board_ = new BoardScreen(game_, context_, client);
    menu_ = new MenuScreen(context_, client);
    for (QWidget* screen : {static_cast<QWidget*>(board_), static_cast<QWidget*>(menu_)})
        screen->setGeometry(client->rect());
    connect(client, &TkPanel::Resized, this, [this, client] {
        board_->setGeometry(client->rect());
        menu_->setGeometry(client->rect());
    });

    // The board's context menu; its shortcuts act from the whole window.
    boardMenu_ = new QMenu(this);
    boardMenu_->setObjectName(QStringLiteral("boardMenu"));
    copyGameAction_ = boardMenu_->addAction(QString());
    copyGameAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copyPositionAction_ = boardMenu_->addAction(QString());
    copyPositionAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    boardMenu_->addSeparator();
    pasteAction_ = boardMenu_->addAction(QString());
    pasteAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    copyGameAction_->setObjectName(QStringLiteral("copyGameAction"));
    copyPositionAction_->setObjectName(QStringLiteral("copyPositionAction"));
    pasteAction_->setObjectName(QStringLiteral("pasteAction"));
    moveListAction_ = boardMenu_->addAction(QString());
    moveListAction_->setObjectName(QStringLiteral("moveListAction"));
    moveListAction_->setCheckable(true);
    moveListAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    for (QAction* action : {copyGameAction_, copyPositionAction_, pasteAction_, moveListAction_}) {
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);
    }
    menu_->raise();
}

void MainWindow::LoadPictures() {
    BoardPictures& pictures = context_.Pictures;
    for (int i = 0; i < 20; ++i) {
        pictures.Pieces[i].LoadFromFile(context_.Folders.DataPath(QStringLiteral("Pics/%1.bmp").arg(i)),
                                        PictureFileLimit);
        pictures.Pieces[i].SetTransparent(true);
    }
    pictures.Background.LoadFromFile(context_.Folders.DataPath(QStringLiteral("Pics/BackG.bmp")), PictureFileLimit);
    menu_->ShowPictures(pictures);
    board_->ShowPictures();
}

void MainWindow::ConnectEvents() {
    const auto guarded = [this](void (MainWindow::*handler)()) {
        return [this, handler] { context_.Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(menu_, &MenuScreen::LanguageTextChanged, this, guarded(&MainWindow::ApplyLanguage));
    // A text left in the box that names no language gives way to the language in use.
    connect(menu_, &MenuScreen::LanguageEditingFinished, this, [this] {
        if (menu_->ChosenLanguage() < 0) menu_->ShowLanguage(context_.Texts.Applied());
    });
    connect(menu_, &MenuScreen::TwoPlayersClicked, this, guarded(&MainWindow::StartTwoPlayerGame));
    connect(menu_, &MenuScreen::VsComputerClicked, this, guarded(&MainWindow::ShowSideChoice));
    connect(menu_, &MenuScreen::SideChosen, this,
            [this](TPieceColour side) { context_.Guarded([this, side] { StartComputerGame(side); }); });
    connect(menu_, &MenuScreen::RecordsClicked, this, guarded(&MainWindow::ShowRecordList));
    connect(menu_, &MenuScreen::RecordListReleased, this,
            [this](Qt::MouseButton button) { context_.Guarded([this, button] { OpenChosenRecord(button); }); });
    connect(menu_, &MenuScreen::GuideClicked, this, guarded(&MainWindow::OpenGuide));
    connect(menu_, &MenuScreen::WebsiteClicked, this,
            [this] { context_.Guarded([this] { OpenWebPage(WebsiteAddress); }); });
    connect(menu_, &MenuScreen::DownloadClicked, this,
            [this] { context_.Guarded([this] { OpenWebPage(DownloadAddress); }); });
    connect(menu_, &MenuScreen::BackClicked, this, guarded(&MainWindow::MenuBack));
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, guarded(&MainWindow::MenuBack));

    // The replay's steps and the hint from the keyboard, on the game screen.
    const struct {
        QKeySequence keys;
        void (*step)(BoardScreen&);
    } boardKeys[] = {
        {QKeySequence(Qt::Key_Home), [](BoardScreen& board) { board.StepToStart(); }},
        {QKeySequence(Qt::Key_Left), [](BoardScreen& board) { board.StepBack(); }},
        {QKeySequence(Qt::Key_Right), [](BoardScreen& board) { board.StepForward(); }},
        {QKeySequence(Qt::Key_End), [](BoardScreen& board) { board.StepToEnd(); }},
        {QKeySequence(Qt::Key_H), [](BoardScreen& board) { board.AskHint(); }},
    };
    for (const auto& key : boardKeys) {
        auto* shortcut = new QShortcut(key.keys, this);
        shortcut->setEnabled(BoardShown());
        boardShortcuts_.append(shortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = key.step] {
            context_.Guarded([this, step] {
                if (BoardShown()) step(*board_);
            });
        });
    }
    menu_->installEventFilter(this);
    connect(moveListAction_, &QAction::triggered, this,
            [this](bool checked) { context_.Guarded([this, checked] { board_->SetMoveListUnfolded(checked); }); });

    connect(board_, &BoardScreen::BackRequested, this, guarded(&MainWindow::BackToMenu));
    // A replay that cannot go on goes back to the menu, without a message.
    connect(board_, &BoardScreen::ReplayBroken, this, guarded(&MainWindow::BackToMenu));
    connect(board_, &BoardScreen::PlayOnAgainstComputerRequested, this, [this] {
        // The side choice as from the menu, over the replay.
        playOnPending_ = true;
        menu_->show();
        menu_->ShowPart(MenuScreen::TPart::SideChoice);
    });
    connect(board_, &BoardScreen::ContextMenuRequested, this, [this](QPoint at) { boardMenu_->popup(at); });
    connect(copyGameAction_, &QAction::triggered, this, guarded(&MainWindow::CopyGame));
    connect(copyPositionAction_, &QAction::triggered, this, guarded(&MainWindow::CopyPosition));
    connect(menu_, &MenuScreen::PasteRequested, pasteAction_, &QAction::trigger);
    connect(pasteAction_, &QAction::triggered, this,
            [this] { context_.Guarded([this] { PasteText(QGuiApplication::clipboard()->text()); }); });
}

// --- Dialogs with the clocks stopped --------------------------------------------------------

template <class F>
auto ClockPausingDialogs::Paused(F&& box) {
    if (Game) Game->PauseClock();
    struct Resume {
        TGame* game;
        ~Resume() {
            if (game) game->ResumeClock();
        }
    } resume{Game};
    return box();
}

void ClockPausingDialogs::MessageBox(const QString& caption, const QString& text) {
    Paused([&] { Target->MessageBox(caption, text); });
}

bool ClockPausingDialogs::InputQuery(const QString& caption, const QString& prompt, QString& text) {
    return Paused([&] { return Target->InputQuery(caption, prompt, text); });
}

bool ClockPausingDialogs::ChooseColour(const QColor& initial, QColor& chosen) {
    return Paused([&] { return Target->ChooseColour(initial, chosen); });
}

bool ClockPausingDialogs::Ask(const QString& caption, const QString& text, const QString& yes, const QString& no) {
    return Paused([&] { return Target->Ask(caption, text, yes, no); });
}

// --- The kept game ------------------------------------------------------------------------------

void MainWindow::GameChanged(TGameEvent event) {
    switch (event) {
        case TGameEvent::MoveMade:
        case TGameEvent::TakenBack: KeepGame(); return;
        case TGameEvent::Started:
            // A new game has nothing to keep yet; a resumed one is kept again.
            if (game_.InProgress())
                KeepGame();
            else
                context_.Guarded([this] { keptGame_.Remove(); });
            return;
        case TGameEvent::Ended: context_.Guarded([this] { keptGame_.Remove(); }); return;
        default: return;
    }
}

void MainWindow::KeepGame() {
    if (!game_.InProgress()) return;
    try {
        keptGame_.Save(game_);
    } catch (const std::exception& error) {
        if (keepFailureTold_) return;
        keepFailureTold_ = true;
        context_.ReportError(context_.Text(TUiLine::KeptGameNotSaved) + QLatin1Char('\n') + ErrorMessage(error));
    }
}

void MainWindow::ResumeKeptGame() {
    QString problem;
    QString setAside;
    std::optional<TKeptGame> kept;
    context_.Guarded([&] { kept = keptGame_.Load(&problem, &setAside); });
    if (!kept) {
        if (problem.isEmpty()) return;
        QString message = FillText(context_.Text(TUiLine::KeptGameDamaged), {problem});
        if (!setAside.isEmpty())
            message += QLatin1Char('\n') + FillText(context_.Text(TUiLine::KeptGameSetAside), {setAside});
        context_.ReportError(message);
        return;
    }
    ShowBoard();
    if (!tarnvik::ResumeKeptGame(game_, *kept)) {
        // Read but not set up: nothing to resume.
        menu_->show();
        context_.Guarded([this] { keptGame_.Remove(); });
        return;
    }
    // The player's side at the bottom, as when the game began.
    const bool blackPlays = game_.Player(Black) == TPlayer::Person && game_.Player(White) == TPlayer::Computer;
    board_->SetOrientation(blackPlays ? 1 : 0);
    board_->ShowNotice(context_.Text(TUiLine::KeptGameResumed));
    // The computer thinks again when it was its turn.
    if (game_.ComputerToMove()) game_.ComputerMove();
    board_->Refresh();
}

TTimeControl MainWindow::ChosenTimeControl() const {
    return {menu_->ClockMinutes() * 60000, menu_->ClockIncrement() * 1000};
}

// --- Languages ----------------------------------------------------------------------------

void MainWindow::ApplyLanguage() {
    // A text that names no language (one being typed) is not applied. One
    // that cannot be used is refused as at start-up: the box shows the
    // language in use again, so that the settings keep it.
    const int i = menu_->ChosenLanguage();
    if (i < 0) return;
    try {
        context_.Texts.Apply(i);
    } catch (...) {
        menu_->ShowLanguage(context_.Texts.Applied());
        throw;
    }
    ApplyCaptions();
}

void MainWindow::ApplyCaptions() {
    setWindowTitle(context_.Text(TUiLine::WindowTitle));
    copyGameAction_->setText(context_.Text(TUiLine::CopyGameCaption));
    copyPositionAction_->setText(context_.Text(TUiLine::CopyPositionCaption));
    pasteAction_->setText(TkText(TTkText::TkPaste));
    moveListAction_->setText(context_.Text(TUiLine::MoveListToggleCaption));
    board_->SetCaptions();
    menu_->SetCaptions(context_.Texts);
}

// --- Starting games -----------------------------------------------------------------------------

bool MainWindow::BoardShown() const { return board_ && menu_ && menu_->isHidden(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menu_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        for (QShortcut* shortcut : boardShortcuts_) shortcut->setEnabled(event->type() == QEvent::HideToParent);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ShowBoard() {
    menu_->hide();
    board_->PrepareGame();
}

void MainWindow::StartTwoPlayerGame() {
    ShowBoard();
    game_.StartGame(TGameMoves::FromStartPosition(), TPlayers::TwoPeople(), ChosenTimeControl());
}

void MainWindow::ShowSideChoice() { menu_->ShowPart(MenuScreen::TPart::SideChoice); }

void MainWindow::StartComputerGame(TPieceColour playerSide) {
    game_.SetSearchLimits(menu_->ComputerLimits());
    context_.Values.PlayerSide = playerSide;
    const TPlayers players = TPlayers::Computer(OtherColour(playerSide));
    if (playOnPending_) {
        // Play on from the replayed position rather than a new game.
        playOnPending_ = false;
        menu_->ShowPart(MenuScreen::TPart::Menu);
        menu_->hide();
        game_.PlayOn(players);
    } else {
        ShowBoard();
        game_.StartGame(TGameMoves::FromStartPosition(), players, ChosenTimeControl());
    }
    // The player's side is shown at the bottom; the orientation choice can still turn it.
    board_->SetOrientation(playerSide == White ? 0 : 1);
    // The computer with White makes its move at once.
    if (game_.ComputerToMove()) game_.ComputerMove();
    board_->Refresh();
}

void MainWindow::ShowRecordList() {
    // A folder that cannot be read is reported once the list is shown.
    QString problem;
    QList<std::pair<QString, QByteArray>> records;
    try {
        records = context_.Records.List();
    } catch (const TkError& error) {
        problem = error.Message();
    }
    menu_->ShowRecords(records);
    menu_->ShowPart(MenuScreen::TPart::RecordList);
    if (!problem.isEmpty()) context_.ReportError(problem);
}

void MainWindow::OpenChosenRecord(Qt::MouseButton button) {
    // Only the left button opens a record (or, released over no record, goes back).
    if (button != Qt::LeftButton) return;
    const std::optional<QByteArray> file = menu_->ChosenRecord();
    if (!file) {
        BackToMenu();
        return;
    }
    // Loaded before anything changes, so that a file that cannot be read
    // leaves the list on the screen as it was.
    const TRecordStream record = context_.Records.Load(*file);
    ShowBoard();
    game_.StartReplay(record);
}

void MainWindow::OpenRecordFile(const QByteArray& path) {
    context_.Guarded([this, &path] {
        // Loaded before anything changes, as from the list of records.
        const TRecordStream record = RecordFiles::LoadFile(path);
        if (!LeaveForNewBoard()) return;
        game_.StartReplay(record);
    });
}

void MainWindow::PasteText(const QString& text) {
    // Read on a board of its own, so that a refused text changes nothing.
    auto board = std::make_unique<TCBoard>();
    TPastedKind kind = TPastedKind::Position;
    TGameMoves pasted;
    std::string error;
    if (!ReadPastedText(text.toStdString(), *board, kind, pasted, &error)) {
        context_.Dialogs.MessageBox(TkText(TTkText::TkPaste),
                                    FillText(context_.Text(TUiLine::PasteRefused), {QString::fromStdString(error)}));
        return;
    }
    if (!LeaveForNewBoard()) return;
    if (kind == TPastedKind::Position)
        game_.StartGame(pasted);
    else
        game_.StartReplay(pasted);
}

// --- Back to the menu ------------------------------------------------------------------------------

bool MainWindow::GameInProgress() const { return menu_->isHidden() && game_.InProgress(); }

bool MainWindow::ConfirmLeavingGame() {
    if (!GameInProgress()) return true;
    const BoardScreen::PausedTimers paused = board_->PauseTimers();
    if (context_.Dialogs.Ask(context_.Text(TUiLine::LeaveGameCaption), context_.Text(TUiLine::LeaveGameQuestion),
                             context_.Text(TUiLine::LeaveGameButton), context_.Text(TUiLine::StayButton)))
        return true;
    board_->ResumeTimers(paused);
    return false;
}

bool MainWindow::LeaveForNewBoard() {
    if (!ConfirmLeavingGame()) return false;
    board_->StopSlide();
    game_.Leave();
    keptGame_.Remove();
    playOnPending_ = false;
    menu_->ShowPart(MenuScreen::TPart::Menu);
    ShowBoard();
    return true;
}

void MainWindow::BackToMenu() {
    if (!ConfirmLeavingGame()) return;
    board_->StopSlide();
    game_.Leave();
    // A game left through the question is not kept.
    keptGame_.Remove();
    menu_->show();
    menu_->ShowPart(MenuScreen::TPart::Menu);
    playOnPending_ = false;
}

void MainWindow::MenuBack() {
    if (!menu_->isVisible() || !menu_->BackShown()) return;
    if (playOnPending_) {
        // Back from the side choice of play on: to the replay.
        playOnPending_ = false;
        menu_->ShowPart(MenuScreen::TPart::Menu);
        menu_->hide();
        return;
    }
    BackToMenu();
}

// --- Documents, web pages, copy and paste -------------------------------------------------------------

void MainWindow::OpenDocument(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        context_.Dialogs.MessageBox(
            windowTitle(), FillText(context_.Text(TUiLine::DocumentMissing), {QDir::toNativeSeparators(path)}));
        return;
    }
    if (!context_.Dialogs.Open(path))
        context_.Dialogs.MessageBox(
            windowTitle(), FillText(context_.Text(TUiLine::DocumentNotOpened), {QDir::toNativeSeparators(path)}));
}

void MainWindow::OpenWebPage(const QString& address) {
    if (!context_.Dialogs.Open(address))
        context_.Dialogs.MessageBox(windowTitle(), FillText(context_.Text(TUiLine::WebPageNotOpened), {address}));
}

void MainWindow::OpenGuide() {
    // The language the box names, or while its text names none (being typed) the language in use.
    int i = menu_->ChosenLanguage();
    if (i < 0) i = context_.Texts.Applied();
    if (i < 0) return;
    const QString name = context_.Texts.LanguageFile(i);
    context_.Texts.CheckDocsFileName(name);
    OpenDocument(context_.Folders.DataPath(QStringLiteral("Docs/Guide") + name.left(3) + QStringLiteral(".html")));
}

void MainWindow::CopyGame() {
    if (!menu_->isHidden()) return;
    QGuiApplication::clipboard()->setText(board_->GameText());
}

void MainWindow::CopyPosition() {
    if (!menu_->isHidden()) return;
    QGuiApplication::clipboard()->setText(board_->PositionText());
}

// --- Closing ------------------------------------------------------------------------------------------------

void MainWindow::SaveSettingsAtClose() {
    if (closed_) return;
    closed_ = true;
    // The language the box shows, or when its text names none the one last applied.
    const int language = menu_->ChosenLanguage();
    context_.Values.Language = language >= 0 ? language : std::max(context_.Texts.Applied(), 0);
    menu_->KeepChoices();
    // Settings read from the shipped defaults are never written; an old file
    // stays as it was when the new one cannot be written.
    try {
        if (!context_.Folders.CanSaveSettings())
            throw TkError(TkError::TKind::FileAccess, context_.Folders.SettingsProblem());
        WriteSettingsFile(context_.Folders.SettingsFile(), context_.Values);
    } catch (const std::exception& error) {
        context_.ReportError(context_.Text(TUiLine::SettingsNotSaved) + QLatin1Char('\n') + ErrorMessage(error));
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The search stops before anything else.
    context_.Guarded([this] { game_.StopThinking(); });
    context_.Guarded([this] { SaveSettingsAtClose(); });
    // The game in progress is kept for the next start, its clocks as they stand.
    context_.Guarded([this] { KeepGame(); });
    context_.Guarded([this] {
        board_->StopSlide();
        game_.RemoveListener(this);
        game_.Leave();
    });
    event->accept();
}

}  // namespace tarnvik
