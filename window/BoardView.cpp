// The board view: the board and pieces drawn into BoardBuffer, the move
// animation, orientation, and the square under the pointer.
#include <QPainter>

#include "UnitKS1.h"

namespace tarnvik {

void TForm1::Chess1Paint() {}
void TForm1::DrawBoard() {}
void TForm1::DrawPieces() {}
bool TForm1::BoardTurned() const { return false; }
QPoint TForm1::SquareOrigin(int) const { return QPoint(); }
int TForm1::SquareAtPoint(int, int) const { return -1; }
void TForm1::Panel1MouseMove(int, int) {}
void TForm1::AnimTimer() {}
void TForm1::RGPostaveniClick() {}
void TForm1::Panel1Resize() {}

void TForm1::PBPaint(QPainter& painter) {
    if (!BoardBuffer.isNull()) painter.drawImage(0, 0, BoardBuffer);
}

}  // namespace tarnvik
