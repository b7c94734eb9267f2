// The game flow: starting games, entering moves and drops, the computer's
// move, take-backs and the end of a game.
#include "UnitKS1.h"

namespace tarnvik {

void TForm1::StartGame() {}
void TForm1::Button2Click() {}
void TForm1::Button13Click() {}
void TForm1::Image7Click(TkImage*) {}
void TForm1::ChessMouseDown(Qt::MouseButton, int, int) {}
void TForm1::IVBPeseClick(TkImage*) {}
void TForm1::AfterMove() {}
void TForm1::AnimationFinished() {}
void TForm1::Button9Click(QObject*) {}
void TForm1::Button9MouseDown(Qt::MouseButton) {}
void TForm1::BVzdatClick() {}
void TForm1::BRemisClick() {}
void TForm1::EndByResignation() {}
void TForm1::EndInDraw() {}
void TForm1::Button14Click() {}
void TForm1::FinishGame(int, bool) {}

void TForm1::ResetPlayState() {
    Anim->stop();
    SelectedSquare = -1;
    LastMoveTo = -1;
    GameRecord.Clear();
}

}  // namespace tarnvik
