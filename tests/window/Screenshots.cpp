// Takes the README's screenshots of the real window on the staged data, as a
// player sees it: the menu in each shipped language, the side choice, and
// the game screen in check, after a refused move, while the computer thinks
// and at the end of a game, and a replay with the move list in a wide window.
// Usage: tarnvik-screenshots <output folder>   (run offscreen)
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

#include "BoardWidget.h"
#include "Controls.h"
#include "GameEnd.h"
#include "MainWindow.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "SpinEdit.h"
#include "WindowProbe.h"

using namespace tarnvik;
using namespace tarnvik::test;
using tarnvik::test::Child;

namespace {

QDir Output;
int Failures = 0;

int Sq(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

void Fail(const char* what) {
    std::fprintf(stderr, "tarnvik-screenshots: %s\n", what);
    ++Failures;
}

struct TScene {
    TestProgramFolder Folder{TestProgramFolder::TSource::StagedIfAvailable};
    ScriptedDialogs Dialogs;
    std::unique_ptr<MainWindow> Form;
    BoardWidget* Board = nullptr;

    TScene(const QString& language, int width, int height) {
        if (!Folder.UsesStagedData()) Fail("the staged data is missing");
        // The shipped settings, with their colours.
        QFile settings(QStringLiteral(TARNVIK_DEFAULT_SETTINGS));
        if (!settings.open(QIODevice::ReadOnly)) Fail("the shipped settings are missing");
        Folder.WriteBytes("Tarnvik.ini", settings.readAll());
        Form = MakeWindow(Folder, Dialogs);
        Board = Form->findChild<BoardWidget*>(QStringLiteral("boardWidget"));
        Form->findChild<QComboBox*>(QStringLiteral("languageBox"))->setEditText(language);
        Form->show();
        Form->resize(width, height);
        QCoreApplication::processEvents();
    }
    ~TScene() { Form->Game().StopThinking(); }

    void Press(const char* square, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint origin = Board->SquareOrigin(Sq(square));
        const int half = Board->Span() / 16;
        PressAt(Board, origin + QPoint(half, half), button);
    }
    // A game of two players from the position, as pasted.
    void Position(const char* notation) {
        const std::size_t messages = Dialogs.Messages.size();
        Form->PasteText(QString::fromLatin1(notation));
        if (Dialogs.Messages.size() != messages) Fail("the position is refused");
    }
    void Animate(bool on) { Form->findChild<QCheckBox*>(QStringLiteral("animateBox"))->setChecked(on); }
    void Click(const char* button) { tarnvik::test::Click(Form.get(), button); }
    void Save(const QString& name) {
        QCoreApplication::processEvents();
        if (!Form->grab().save(Output.filePath(name))) Fail("cannot write a screenshot");
    }
};

void Menus() {
    const std::pair<QString, QString> languages[] = {
        {"English", "menu-en.png"}, {QStringLiteral("Čeština"), "menu-cs.png"}, {"Deutsch", "menu-de.png"}};
    for (const auto& [language, file] : languages) {
        TScene scene(language, 1280, 800);
        scene.Save(file);
    }
    TScene scene("Deutsch", 1000, 700);
    scene.Click("vsComputerButton");
    scene.Save("side-choice-de.png");
}

void Games() {
    {
        // White, in check from the black rook on D5, holds a bishop and a pawn;
        // a promoted bishop of each side stands on the board.
        TScene scene("English", 1000, 700);
        scene.Position("1n1k1qn1/1r3c2/pp1pp1pp/3r4/8/PP2PPPP/1C4R1/1NQK1BN1 w BPnp");
        scene.Save("game-check.png");
        // The king picked: the dots show where it may go; the step to D2
        // stays on the rook's file and is refused with the reason.
        scene.Press("d1");
        scene.Press("d2");
        scene.Save("game-refused.png");
    }
    {
        // A game against the computer, which thinks about its reply.
        TScene scene("English", 1000, 700);
        TGame& game = scene.Form->Game();
        scene.Animate(false);
        scene.Click("vsComputerButton");
        scene.Form->findChild<TCSpinEdit*>(QStringLiteral("depthField"))->SetValue(32);
        scene.Form->findChild<TCSpinEdit*>(QStringLiteral("secondsField"))->SetValue(999999);
        ClickAt(scene.Form->findChild<TkImage*>(QStringLiteral("whiteKingImage")), QPoint(50, 50));
        for (const auto& [from, to] : {std::pair{"e3", "e4"}, {"c3", "c4"}, {"b2", "c3"}}) {
            scene.Press(from);
            scene.Press(to);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (game.Thinking() && std::chrono::steady_clock::now() < deadline) {
                if (game.SearchProgress().Depth >= 6) scene.Click("moveNowButton");
                if (game.SearchDone()) game.FinishThinking();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        scene.Press("d3");
        scene.Press("d4");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (game.Thinking() && game.SearchProgress().Depth < 5 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!game.Thinking()) Fail("the computer is not thinking");
        // The thinking line at its next look, 3.2 seconds in.
        scene.Dialogs.Advance(3200);
        QLabel* line = scene.Form->findChild<QLabel*>(QStringLiteral("thinkingLabel"));
        const QString before = line->text();
        while (line->text() == before && game.Thinking() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        scene.Save("game-thinking.png");
    }
    {
        // Black drops a rook on A1: the white king on H1 is mated.
        TScene scene("English", 1000, 700);
        scene.Animate(false);
        scene.Position("r1bqk1n1/ppp2ppp/3p4/8/2N1P3/5P2/6PP/7K b rp");
        ClickAt(scene.Form->findChild<TkImage*>(QStringLiteral("blackRookImage")), QPoint(25, 25));
        scene.Press("a1");
        if (!scene.Form->Game().IsOver()) Fail("the rook drop does not mate");
        scene.Save("game-end.png");
    }
}

void MoveList() {
    // A recorded game replayed to its 30th move: the list beside the side
    // panel, the move shown marked, and Play on from here.
    TScene scene("English", 1366, 768);
    scene.Animate(false);
    QFile corpus(QStringLiteral(TARNVIK_REPLAY_CORPUS "/mated.gam"));
    if (!corpus.open(QIODevice::ReadOnly)) Fail("the recorded game is missing");
    scene.Folder.WriteBytes("Replays/mated.gam", corpus.readAll());
    scene.Click("recordsButton");
    auto* list = scene.Form->findChild<TkListBox*>(QStringLiteral("recordList"));
    list->setCurrentRow(0);
    MouseEvent(list->viewport(), QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton);
    for (int i = 0; i < 30; ++i) scene.Click("nextMoveButton");
    if (!scene.Form->findChild<QTableWidget*>(QStringLiteral("moveListTable"))->isVisible())
        Fail("the move list is not shown");
    scene.Save("replay-move-list.png");
}

// Lets the window's timers run until done() holds, for at most a minute.
template <typename Done>
void AwaitWindow(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!done()) Fail("the search goes on");
}

void Learning() {
    {
        // Black to move mates with a rook dropped on A1: the hint shows it.
        TScene scene("English", 1024, 700);
        scene.Animate(false);
        scene.Position("r1bqk1n1/ppp2ppp/3p4/8/2N1P3/5P2/6PP/7K b rp");
        scene.Click("hintButton");
        AwaitWindow([&] { return !scene.Form->Game().HintSought(); });
        if (scene.Form->Game().Hint().From == NoSquare) Fail("no hint");
        scene.Save("game-hint.png");
    }
    {
        // A short game reviewed: Black misses its mate and is mated.
        TScene scene("English", 1280, 800);
        scene.Animate(false);
        scene.Form->PasteText(QStringLiteral("k7/pp2R3/8/3p4/8/4P3/6PP/7K b r\n1... R@h4\n2. e7e8+\n1-0 checkmate\n"));
        scene.Click("reviewButton");
        AwaitWindow([&] { return !scene.Form->Game().ReviewRunning(); });
        if (!scene.Form->Game().Moves().Reviewed()) Fail("the review did not finish");
        scene.Click("firstMoveButton");
        scene.Save("game-review.png");
    }
}

void ClocksAndResuming() {
    // A game of two players at 5 minutes and 3 seconds a move, some way in;
    // then the window closed and opened again: the game is on the board at once.
    TScene scene("English", 1000, 700);
    scene.Animate(false);
    scene.Form->findChild<QComboBox*>(QStringLiteral("clockBox"))->setCurrentIndex(2);
    scene.Click("twoPlayersButton");
    const std::pair<const char*, const char*> moves[] = {{"e3", "e4"}, {"e6", "e5"}, {"d3", "d4"}, {"d6", "d5"},
                                                         {"c3", "c4"}, {"c6", "c5"}, {"a3", "a4"}};
    std::uint32_t spent = 4200;
    for (const auto& [from, to] : moves) {
        scene.Dialogs.Advance(spent);
        spent = spent * 7 % 23000 + 1300;
        scene.Press(from);
        scene.Press(to);
    }
    if (scene.Form->Game().ShownPlies() != 7) Fail("the timed game's moves are refused");
    scene.Save("game-clock.png");

    scene.Form->close();
    scene.Form = MakeWindow(scene.Folder, scene.Dialogs);
    scene.Board = scene.Form->findChild<BoardWidget*>(QStringLiteral("boardWidget"));
    scene.Form->show();
    scene.Form->resize(1000, 700);
    QCoreApplication::processEvents();
    if (scene.Form->Game().ShownPlies() != 7) Fail("the game is not resumed");
    scene.Save("game-resumed.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnvik-screenshots <output folder>\n");
        return 2;
    }
    Output = QDir(QString::fromLocal8Bit(argv[1]));
    Output.mkpath(QStringLiteral("."));
    Menus();
    Games();
    MoveList();
    Learning();
    ClocksAndResuming();
    return Failures == 0 ? 0 : 1;
}
