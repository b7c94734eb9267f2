// Small operating-system services: program folder, tick count, file search, colours.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tarnvik {

// The folder that holds the running executable, with no trailing separator.
QString ExeFolder();

// Milliseconds since an arbitrary fixed start (system start), wrapping at 2^32.
std::uint32_t TickCount();

// Names (without folder) of the files in folder matching a wildcard pattern
// such as "*.gam", in the order the file system lists them. Hidden files are
// included; a missing folder gives an empty list.
QStringList FindFiles(const QString& folder, const QString& pattern);

// A colour as one integer: red + 256 * green + 65536 * blue.
int ColourToInt(const QColor& colour);
QColor IntToColour(int value);

}  // namespace tarnvik
