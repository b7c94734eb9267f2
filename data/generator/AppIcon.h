// The game's icon: White's knight, as the piece pictures draw it, on four
// squares of the default wooden board.
#pragma once

#include <QImage>
#include <QString>

// The icon as a size x size picture with a transparent surround.
QImage DrawAppIcon(int size);

// The same icon as an SVG document, for the scalable icon.
QString AppIconSvg();
