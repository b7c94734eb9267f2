// A bitmap with 24-bit pixel access and an optional transparent colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace tarnvik {

class TkPicture {
public:
    TkPicture() = default;

    // Loads a BMP file of at most limit bytes as 24 bits a pixel. Raises
    // FileAccess naming the file when it is missing, not a regular file, too
    // large, shorter than its header says or not a readable bitmap; the
    // picture is then unchanged.
    void LoadFromFile(const QString& path, qint64 limit);
    // Takes a copy of an image, converted to 24 bits a pixel.
    void Assign(const QImage& image);
    // Releases the pixels.
    void Clear();

    bool IsEmpty() const { return pixels_.isNull(); }
    int Width() const { return pixels_.width(); }
    int Height() const { return pixels_.height(); }

    // Marks the picture transparent: pixels of the bottom-left pixel's colour
    // are not painted wherever the picture is drawn.
    void SetTransparent(bool on);
    bool Transparent() const { return transparent_; }
    QColor TransparentColour() const;

    // Row y as bytes blue, green, red for each pixel from the left. Writing
    // through it changes the picture.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;

    // The picture as drawn: with alpha 0 on transparent pixels when marked.
    const QImage& Drawable() const;
    // Stretches the picture into target.
    void Draw(QPainter& painter, const QRect& target) const;

    // The 24-bit pixels (blue, green, red in memory).
    const QImage& Pixels() const { return pixels_; }

private:
    QImage pixels_;  // Format_BGR888
    bool transparent_ = false;
    mutable QImage drawable_;
    mutable bool drawableValid_ = false;
};

}  // namespace tarnvik
