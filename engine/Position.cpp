#include "Tchs.h"
namespace tarnvik {
TCBoard::TCBoard() {}
}  // namespace tarnvik
