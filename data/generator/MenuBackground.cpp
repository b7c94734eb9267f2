#include "MenuBackground.h"

#include "PieceShapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTransform>

namespace {

// A piece standing at foot point (x, y), `height` pixels tall, dark with a rim
// of warm light from behind.
void DrawSilhouette(QPainter& p, int baseKind, QPointF foot, double height, double glow, bool mirror) {
    const PieceShape shape = MakePieceShape(baseKind);
    const double s = height / 90.0;
    p.save();
    p.translate(foot);
    p.scale(mirror ? -s : s, s);
    p.translate(-50, -92);

    QLinearGradient fill(0, 0, 100, 100);
    fill.setColorAt(0.0, QColor(52, 46, 44));
    fill.setColorAt(1.0, QColor(12, 11, 14));
    QColor rim(255, 190, 120);
    rim.setAlphaF(glow);
    p.setPen(QPen(rim, 2.2 / s * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape.Body);
    QColor detail(255, 190, 120);
    detail.setAlphaF(glow * 0.35);
    p.setPen(QPen(detail, 1.4 / s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const QPainterPath& d : shape.Details) p.drawPath(d);
    p.restore();
}

}  // namespace

QImage DrawMenuBackground(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width, h = height;

    // Night sky: deep blue-violet above, a warm haze at the horizon.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(8, 9, 18));
    sky.setColorAt(0.45, QColor(22, 20, 38));
    sky.setColorAt(0.62, QColor(48, 32, 34));
    sky.setColorAt(1.0, QColor(10, 8, 10));
    p.fillRect(img.rect(), sky);

    QRadialGradient haze(QPointF(w / 2, h * 0.60), w * 0.55);
    haze.setColorAt(0.0, QColor(255, 150, 80, 60));
    haze.setColorAt(0.5, QColor(160, 70, 60, 22));
    haze.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(img.rect(), haze);

    // Faint stars, fewer towards the horizon.
    QRandomGenerator rng(1997);
    for (int i = 0; i < 140; ++i) {
        const double x = rng.bounded(width);
        const double y = rng.bounded(h * 0.55);
        const int a = int(70 * (1.0 - y / (h * 0.55)) * (0.3 + rng.generateDouble()));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 225, 255, a));
        const double r = 0.4 + rng.generateDouble() * 0.8;
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // The board in perspective: its far edge on the horizon, its near edge
    // beyond the bottom of the picture.
    const double horizon = h * 0.60;
    const QPolygonF unit({QPointF(0, 0), QPointF(8, 0), QPointF(8, 8), QPointF(0, 8)});
    const QPolygonF plane({QPointF(w * 0.5 - w * 0.25, horizon), QPointF(w * 0.5 + w * 0.25, horizon),
                           QPointF(w * 0.5 + w * 1.05, h * 1.25), QPointF(w * 0.5 - w * 1.05, h * 1.25)});
    QTransform toPlane;
    QTransform::quadToQuad(unit, plane, toPlane);
    p.save();
    p.setTransform(toPlane);
    p.setPen(Qt::NoPen);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool light = (r + c) % 2 == 0;
            p.setBrush(light ? QColor(150, 120, 92) : QColor(52, 34, 28));
            p.drawRect(QRectF(c, r, 1, 1));
        }
    p.setPen(QPen(QColor(230, 170, 110, 90), 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, 0, 8, 8));
    p.restore();

    // Mist over the far half of the board and a pool of light on the near half.
    QLinearGradient mist(0, horizon - 4, 0, h);
    mist.setColorAt(0.0, QColor(40, 28, 34, 250));
    mist.setColorAt(0.35, QColor(26, 20, 26, 150));
    mist.setColorAt(1.0, QColor(0, 0, 0, 40));
    p.fillRect(QRectF(0, horizon - 4, w, h - horizon + 4), mist);
    QRadialGradient pool(QPointF(w / 2, h * 0.92), w * 0.45);
    pool.setColorAt(0.0, QColor(255, 200, 140, 40));
    pool.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(img.rect(), pool);

    // Pieces at the sides, drawn from the far ones to the near ones; the
    // middle stays open for the column of buttons.
    struct Placed {
        int kind;
        double x, y, height, glow;
    };
    const Placed pieces[] = {
        {3, 0.30, 0.60 + 0.050, 52, 0.55}, {0, 0.70, 0.60 + 0.046, 40, 0.5}, {2, 0.25, 0.85, 108, 0.7},
        {4, 0.71, 0.83, 112, 0.7},         {5, 0.12, 0.97, 210, 0.9},        {1, 0.88, 0.97, 190, 0.9},
    };
    for (const Placed& pc : pieces) {
        const QPointF foot(w * pc.x, h * pc.y);
        QRadialGradient shadow(foot, pc.height * 0.45);
        shadow.setColorAt(0.0, QColor(0, 0, 0, 170));
        shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.save();
        p.translate(foot);
        p.scale(1.0, 0.22);
        p.translate(-foot);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawEllipse(foot, pc.height * 0.45, pc.height * 0.45);
        p.restore();
        DrawSilhouette(p, pc.kind, foot, pc.height, pc.glow, false);
    }

    // Vignette.
    QRadialGradient vignette(QPointF(w / 2, h / 2), w * 0.75);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 190));
    p.fillRect(img.rect(), vignette);
    p.end();
    return img;
}
