#include "Picture.h"

#include <QImageReader>
#include <QPainter>

#include "TkError.h"

namespace tarnvik {

void TkPicture::LoadFromFile(const QString& path) {
    QImageReader reader(path, "bmp");
    QImage image = reader.read();
    if (image.isNull()) throw TkError::FileAccess(path, reader.errorString());
    Assign(image);
}

void TkPicture::Assign(const QImage& image) {
    pixels_ = image.convertToFormat(QImage::Format_BGR888);
    drawableValid_ = false;
}

void TkPicture::Clear() {
    pixels_ = QImage();
    drawable_ = QImage();
    drawableValid_ = false;
}

void TkPicture::SetTransparent(bool on) {
    transparent_ = on;
    drawableValid_ = false;
}

QColor TkPicture::TransparentColour() const {
    if (pixels_.isNull()) return QColor();
    return pixels_.pixelColor(0, pixels_.height() - 1);
}

std::uint8_t* TkPicture::ScanLine(int y) {
    drawableValid_ = false;
    return pixels_.scanLine(y);
}

const std::uint8_t* TkPicture::ScanLine(int y) const { return pixels_.constScanLine(y); }

const QImage& TkPicture::Drawable() const {
    if (drawableValid_) return drawable_;
    if (pixels_.isNull() || !transparent_) {
        drawable_ = pixels_;
    } else {
        drawable_ = pixels_.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = pixels_.pixel(0, pixels_.height() - 1) & 0xFFFFFF;
        for (int y = 0; y < drawable_.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(drawable_.scanLine(y));
            for (int x = 0; x < drawable_.width(); ++x)
                if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
        }
    }
    drawableValid_ = true;
    return drawable_;
}

void TkPicture::Draw(QPainter& painter, const QRect& target) const {
    if (pixels_.isNull()) return;
    painter.drawImage(target, Drawable());
}

}  // namespace tarnvik
