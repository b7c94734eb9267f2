// The pictures the board view draws: the 20 pieces and the board background.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The transparent colour of the piece pictures. The game takes each picture's
// bottom-left pixel as its transparent colour, and no pixel of a piece has it.
inline constexpr QRgb PieceKeyColour = 0xFFFF00FF;

// Piece picture `index` (kind + 10 x colour), `size` x `size`, 24-bit, with the
// key colour around the piece and hard edges against it (no fringe).
QImage DrawPiecePicture(int index, int size = 120);

// The board background: an 8 x 8 checkerboard, square A8 (top left) light.
// Light squares are pure white and dark squares pure black, the two values
// the game replaces by the chosen square colours.
QImage DrawBoardBackground(int size = 480);

// The picture with its key colour made transparent, as the game draws it.
QImage WithKeyAsAlpha(const QImage& picture);

// A contact sheet of all pieces at board and reserve size on light, dark and
// black ground, for judging the pictures by eye.
QImage DrawPreviewSheet();

// Writes a 24-bit uncompressed BMP; false when the file cannot be written.
bool SaveBmp24(const QImage& picture, const QString& file);
