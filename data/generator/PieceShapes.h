// Vector outlines of the pieces, shared by the piece pictures, the menu
// background and the diagrams of the guides.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QString>

// One piece drawn in a 100 x 100 box, standing on y = 92.
struct PieceShape {
    QPainterPath Body;            // filled and outlined
    QList<QPainterPath> Details;  // inner lines, stroked only
};

// Shape of an unpromoted kind: 0 pawn, 1 knight, 2 bishop, 3 rook, 4 queen, 5 king.
PieceShape MakePieceShape(int baseKind);

// The badge promoted pieces carry: a disc with a five-pointed star, top right.
QPainterPath PromotionDisc();
QPainterPath PromotionStar();

// The path as SVG path data (M, L and C commands, one decimal place).
QString SvgPathData(const QPainterPath& path);
