// The real window on a generated program folder, driven by presses at square
// centres and by a scripted clock. The board is 420 x 420 (span 400, squares
// of 50 pixels) and moves are not animated unless a test turns it on.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BoardSnapshot.h"
#include "BoardWidget.h"
#include "Controls.h"
#include "MainWindow.h"
#include "Notation.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "SquareNames.h"
#include "WindowProbe.h"

namespace tarnvik::test {

class GameTest : public ::testing::Test {
protected:
    TestProgramFolder folder{TestProgramFolder::TSource::Generated};
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    BoardWidget* board = nullptr;

    void SetUp() override {
        window = MakeWindow(folder, dialogs);
        board = Child<BoardWidget>(window.get(), "boardWidget");
        board->resize(420, 420);
        Animate(false);
    }

    TGame& Game() { return window->Game(); }
    const TCBoard& Engine() { return window->Game().Board(); }
    void Animate(bool on) { Child<QCheckBox>(window.get(), "animateBox")->setChecked(on); }

    // A press at the centre of a square as the board shows it now.
    void Press(int square, Qt::MouseButton button = Qt::LeftButton) {
        PressAt(board, board->SquareOrigin(square) + QPoint(25, 25), button);
    }
    void Press(const char* square, Qt::MouseButton button = Qt::LeftButton) { Press(Sq(square), button); }
    // A board move entered with two left presses.
    void Play(const char* from, const char* to) {
        Press(from);
        Press(to);
    }
    // Clicks a reserve picture: 0 pawn .. 4 queen, of White's or Black's panel.
    void PickReserve(int kind, bool blackPicture = false) {
        static const char* const names[2][5] = {
            {"whitePawnImage", "whiteKnightImage", "whiteBishopImage", "whiteRookImage", "whiteQueenImage"},
            {"blackPawnImage", "blackKnightImage", "blackBishopImage", "blackRookImage", "blackQueenImage"}};
        ClickAt(Child(window.get(), names[blackPicture][kind]), QPoint(25, 25));
    }
    // A game from a position in the engine's notation, without moves.
    static TGameMoves FromPositionText(const char* position) {
        auto b = std::make_unique<TCBoard>();
        std::string error;
        EXPECT_TRUE(SetPosition(*b, position, &error)) << error;
        return TGameMoves::FromPosition(*b);
    }
    // A game of two players from a position (the engine's notation), as pasted.
    void SetUpPosition(const std::string& position) {
        const std::size_t messages = dialogs.Messages.size();
        window->PasteText(QString::fromStdString(position));
        ASSERT_EQ(dialogs.Messages.size(), messages) << dialogs.AllMessages().toStdString();
    }
    // Lets the running slide end as its timer does after a second.
    void FinishAnimation() {
        dialogs.Advance(1001);
        board->SlideTick();
    }
    // Waits for the computer's search to return, then lets it move as the
    // thinking timer's tick does.
    void AwaitComputer() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Game().Thinking()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the computer is still thinking";
            if (Game().SearchDone())
                Game().FinishThinking();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The bytes of the game's record.
    QByteArray Record() {
        const std::vector<std::uint8_t> bytes = Game().Record().Bytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    QColor Pixel(int x, int y) const { return board->Picture().pixelColor(x, y); }
    QString Refusal() const { return Shown(window.get(), "noticeLabel"); }

    // The built-in English text of a line after line 66 (the generated
    // language files end at line 66).
    static QString Fallback(TUiLine line) { return QString::fromUtf8(UiLineFallback(line)); }
    // The end messages: the winner or the draw, then the reason.
    static QString WinMessage(int winner, TUiLine reason) {
        return QStringLiteral("EN 19") + (winner == White ? QStringLiteral("EN 15") : QStringLiteral("EN 16")) +
               QStringLiteral("\n") + Fallback(reason);
    }
    static QString DrawMessage(TUiLine reason) { return QStringLiteral("EN 21\n") + Fallback(reason); }
};

}  // namespace tarnvik::test
