// Saved game records: the list, opening a record and stepping through it.
#include "UnitKS1.h"

namespace tarnvik {

void TForm1::Button4Click() {}
void TForm1::LBGamesMouseUp(Qt::MouseButton, int, int) {}
void TForm1::BDTClick() {}
void TForm1::ReplayStep(TkByteStream&) {}

}  // namespace tarnvik
