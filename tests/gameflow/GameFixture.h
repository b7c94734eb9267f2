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
#include "Notation.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "SquareNames.h"
#include "UnitKS1.h"

namespace tarnvik::test {

class GameTest : public ::testing::Test {
protected:
    TestProgramFolder folder{TestProgramFolder::Source::Generated};
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;

    void SetUp() override {
        form = MakeForm(folder, dialogs);
        form->PB->resize(420, 420);
        form->CBAnimate->setChecked(false);
    }

    TCBoard& Engine() { return *form->Engine; }

    // A press at the centre of a square as the board shows it now.
    void Press(int square, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint origin = form->SquareOrigin(square);
        form->ChessMouseDown(button, origin.x() + 25, origin.y() + 25);
    }
    void Press(const char* square, Qt::MouseButton button = Qt::LeftButton) { Press(Sq(square), button); }
    // A board move entered with two left presses.
    void Play(const char* from, const char* to) {
        Press(from);
        Press(to);
    }
    // Picks a reserve picture: tag 0 pawn .. 4 queen, of White's or Black's panel.
    void PickReserve(int kind, bool blackPicture = false) {
        TkImage* white[] = {form->IVBPesec, form->IVBKun, form->IVBStrel, form->IVBVez, form->IVBDama};
        TkImage* black[] = {form->IVCPesec, form->IVCKun, form->IVCStrel, form->IVCVez, form->IVCDama};
        form->IVBPeseClick(blackPicture ? black[kind] : white[kind]);
    }
    // Replaces the position of the current game (the engine's notation).
    void SetUpPosition(const std::string& position) {
        std::string error;
        ASSERT_TRUE(SetPosition(Engine(), position, &error)) << error;
    }
    // Lets the running animation end as the timer does after a second.
    void FinishAnimation() {
        dialogs.Advance(1001);
        form->AnimTimer();
    }
    // Waits for the computer's search to return, then lets the window play
    // its move as the thinking timer's tick does.
    void AwaitComputer() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (form->Thinking()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the computer is still thinking";
            if (form->ComputerSearch.Done())
                form->MysleniTimer();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The bytes of the game's record.
    QByteArray Record() const {
        const std::vector<std::uint8_t>& bytes = form->GameRecord.Bytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    QColor Pixel(int x, int y) const { return form->BoardBuffer.pixelColor(x, y); }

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
