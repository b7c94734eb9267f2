// Small operating-system services: program folder, tick count, colours.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

namespace tarnvik {

// The folder that holds the running executable, with no trailing separator.
QString ExeFolder();

// Milliseconds since an arbitrary fixed start (system start), wrapping at 2^32.
std::uint32_t TickCount();

// A colour as one integer: red + 256 * green + 65536 * blue.
int ColourToInt(const QColor& colour);
QColor IntToColour(int value);

}  // namespace tarnvik
