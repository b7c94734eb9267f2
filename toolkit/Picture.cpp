#include "Picture.h"

#include <QFile>
#include <cstdlib>
#include <QImageReader>
#include <QPainter>

#include "TkError.h"

namespace tarnvik {

namespace {

std::uint32_t Little32(const QByteArray& bytes, int offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

// Why an uncompressed bitmap is shorter than its header says, or an empty
// text when it is complete (or compressed, where the reader itself checks).
QString TruncationOf(QFile& file) {
    const QByteArray header = file.read(34);
    if (header.size() < 34 || !header.startsWith("BM")) return QString();
    const std::uint32_t pixelOffset = Little32(header, 10);
    const auto width = static_cast<std::int32_t>(Little32(header, 18));
    const auto height = static_cast<std::int32_t>(Little32(header, 22));
    const std::uint32_t bitsPerPixel = Little32(header, 28) & 0xFFFF;
    const std::uint32_t compression = Little32(header, 30);
    if (compression != 0 && compression != 3) return QString();
    const qint64 rowBytes = (std::abs(static_cast<qint64>(width)) * bitsPerPixel + 31) / 32 * 4;
    const qint64 needed = pixelOffset + rowBytes * std::abs(static_cast<qint64>(height));
    if (file.size() >= needed) return QString();
    return QStringLiteral("the bitmap is cut short (%1 of %2 bytes)").arg(file.size()).arg(needed);
}

}  // namespace

void TkPicture::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw TkError::FileAccess(path, file.errorString());
    const QString truncation = TruncationOf(file);
    if (!truncation.isEmpty()) throw TkError::FileAccess(path, truncation);
    file.seek(0);
    QImageReader reader(&file, "bmp");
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
