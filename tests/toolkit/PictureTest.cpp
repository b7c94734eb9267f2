#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "Picture.h"
#include "ProgramFolder.h"
#include "TkError.h"

using namespace tarnvik;
using tarnvik::test::TestProgramFolder;

namespace {

// A 4 x 3 bitmap: bottom-left pixel (and one more) in the key colour.
QByteArray SmallBitmap(const QColor& key) {
    QImage image(4, 3, QImage::Format_RGB888);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(0, 2, key);
    image.setPixelColor(3, 0, key);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

}  // namespace

TEST(Picture, PixelsAreBlueGreenRed) {
    TestProgramFolder folder(TestProgramFolder::Source::Generated);
    folder.WriteBytes("p.bmp", SmallBitmap(QColor(200, 100, 50)));
    TkPicture picture;
    picture.LoadFromFile(folder.FilePath("p.bmp"));
    ASSERT_EQ(picture.Width(), 4);
    ASSERT_EQ(picture.Height(), 3);
    const std::uint8_t* bottom = picture.ScanLine(2);
    EXPECT_EQ(bottom[0], 50);   // blue
    EXPECT_EQ(bottom[1], 100);  // green
    EXPECT_EQ(bottom[2], 200);  // red
    EXPECT_EQ(bottom[3], 30);

    // Writing through a row changes what is drawn.
    std::uint8_t* row = picture.ScanLine(0);
    row[0] = 255;
    row[1] = 0;
    row[2] = 0;
    EXPECT_EQ(picture.Drawable().pixelColor(0, 0), QColor(0, 0, 255));
}

TEST(Picture, TransparentColourIsTheBottomLeftPixel) {
    TestProgramFolder folder(TestProgramFolder::Source::Generated);
    folder.WriteBytes("p.bmp", SmallBitmap(QColor(255, 0, 255)));
    TkPicture picture;
    picture.LoadFromFile(folder.FilePath("p.bmp"));
    EXPECT_EQ(picture.Drawable().pixelColor(0, 2).alpha(), 255);  // opaque until marked

    picture.SetTransparent(true);
    EXPECT_EQ(picture.TransparentColour(), QColor(255, 0, 255));
    const QImage& drawn = picture.Drawable();
    EXPECT_EQ(drawn.pixelColor(0, 2).alpha(), 0);
    EXPECT_EQ(drawn.pixelColor(3, 0).alpha(), 0);
    EXPECT_EQ(drawn.pixelColor(1, 1), QColor(10, 20, 30));

    // Drawn over a green surface, the key pixels leave the green showing.
    QImage target(8, 6, QImage::Format_RGB32);
    target.fill(Qt::green);
    QPainter painter(&target);
    picture.Draw(painter, QRect(0, 0, 8, 6));
    painter.end();
    EXPECT_EQ(target.pixelColor(0, 5), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(3, 3), QColor(10, 20, 30));
}

TEST(Picture, MissingOrBrokenFilesRaiseNamingTheFile) {
    TestProgramFolder folder(TestProgramFolder::Source::Generated);
    folder.WriteBytes("broken.bmp", "BM not really a bitmap");
    TkPicture picture;
    for (const char* name : {"absent.bmp", "broken.bmp"}) {
        try {
            picture.LoadFromFile(folder.FilePath(name));
            ADD_FAILURE() << name;
        } catch (const TkError& error) {
            EXPECT_TRUE(error.Message().contains(name)) << error.Message().toStdString();
        }
    }
}
