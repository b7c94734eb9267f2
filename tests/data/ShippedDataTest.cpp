// Checks the data staged beside the game: what a player's copy holds.
// Usage: tarnvik-data-tests <stage dir>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringDecoder>
#include <QtEndian>

#include <set>

#include "UiLines.h"

namespace {

QDir Stage;

QByteArray ReadAll(const QString& relative) {
    QFile f(Stage.filePath(relative));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << relative.toStdString();
        return {};
    }
    return f.readAll();
}

// The lines of a text file as the game writes them: UTF-8 without a byte
// order mark, every line ended by CR LF.
QStringList TextLines(const QString& relative) {
    const QByteArray bytes = ReadAll(relative);
    const std::string name = relative.toStdString();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name << " starts with a byte order mark";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        const bool lfAfterCr = bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r';
        if ((bytes[i] == '\r' && !crlf) || (bytes[i] == '\n' && !lfAfterCr)) {
            ADD_FAILURE() << name << ": line end other than CR LF at byte " << i;
            break;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    EXPECT_FALSE(utf8.hasError()) << name << " is not valid UTF-8";
    QStringList lines = text.split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The lines the program shows; every other line is a placeholder.
const std::set<int> UsedLines = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 12, 13, 15, 16, 17, 18,
                                 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 62, 63, 64, 65, 66};

TEST(Languages, EveryListedLanguageHasItsTextsAndItsGuide) {
    const QStringList index = TextLines("Docs/index.dat");
    ASSERT_GE(index.size(), 2) << "English and Czech at least";
    std::set<QString> names;
    for (const QString& entry : index) {
        const QStringList fields = entry.split('~');
        ASSERT_GE(fields.size(), 2) << "index line without a file name: " << entry.toStdString();
        const QString name = fields[0], file = fields[1];
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(name.isEmpty());
        EXPECT_TRUE(names.insert(name.toCaseFolded()).second)
            << "two languages named " << name.toStdString() << " (the names are matched ignoring case)";

        const QStringList texts = TextLines("Docs/" + file);
        // Every line of the program's table after line 66 as well.
        ASSERT_EQ(texts.size(), tarnvik::FirstUiLine + tarnvik::UiLineCount);
        for (int n : UsedLines) {
            EXPECT_FALSE(texts[n].trimmed().isEmpty()) << "line " << n;
            EXPECT_NE(texts[n], "-") << "line " << n << " is a placeholder";
        }
        for (int n = tarnvik::FirstUiLine; n < texts.size(); ++n) {
            EXPECT_FALSE(texts[n].trimmed().isEmpty()) << "line " << n;
            EXPECT_NE(texts[n], "-") << "line " << n << " is a placeholder";
        }
        const QString thinking = texts[int(tarnvik::TUiLine::ThinkingLine)];
        for (const char* placeholder : {"%1", "%2", "%3"})
            EXPECT_TRUE(thinking.contains(placeholder)) << "the thinking line lacks " << placeholder;
        // The check follows the side's name in the status line.
        EXPECT_TRUE(texts[int(tarnvik::TUiLine::InCheckStatus)].startsWith(' '));
        // Texts that are followed by a number or a name end in a blank.
        for (int n : {17, 18, 19}) EXPECT_TRUE(texts[n].endsWith(' ')) << "line " << n;
        EXPECT_NE(texts[15], texts[16]);

        const QString guide = "Docs/Guide" + file.left(3) + ".html";
        const QByteArray html = ReadAll(guide);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString page = utf8(html);
        EXPECT_FALSE(utf8.hasError()) << guide.toStdString() << " is not valid UTF-8";
        EXPECT_TRUE(page.contains("charset=\"utf-8\"", Qt::CaseInsensitive)) << guide.toStdString();
        EXPECT_TRUE(page.contains("</html>")) << guide.toStdString();
    }
}

TEST(Languages, EnglishHoldsTheProgramsOwnTexts) {
    // The program falls back to these texts, so the English file and the
    // program's table say the same, line for line.
    const QStringList texts = TextLines("Docs/English.txt");
    ASSERT_EQ(texts.size(), tarnvik::FirstUiLine + tarnvik::UiLineCount);
    for (int n = tarnvik::FirstUiLine; n < texts.size(); ++n)
        EXPECT_EQ(texts[n], QString::fromUtf8(tarnvik::UiLineFallback(static_cast<tarnvik::TUiLine>(n))))
            << "line " << n;
}

TEST(Settings, DefaultsAreInPlace) {
    const QStringList lines = TextLines("Tarnvik.ini");
    ASSERT_GE(lines.size(), 6);
    bool ok = false;
    const int language = lines[2].toInt(&ok);
    EXPECT_TRUE(ok && language >= 0 && language < TextLines("Docs/index.dat").size());
    EXPECT_TRUE(Stage.exists("Replays"));
}

struct BmpInfo {
    bool Ok = false;
    int Bits = 0, Compression = -1;
};

BmpInfo BmpHeader(const QByteArray& bytes) {
    BmpInfo info;
    if (bytes.size() < 54 || !bytes.startsWith("BM")) return info;
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    info.Ok = true;
    info.Bits = qFromLittleEndian<quint16>(d + 28);
    info.Compression = int(qFromLittleEndian<quint32>(d + 30));
    return info;
}

TEST(Pictures, PiecesAre24BitWithAKeyColourFrame) {
    QList<QImage> pictures;
    for (int i = 0; i < 20; ++i) {
        const QString file = QString("Pics/%1.bmp").arg(i);
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = ReadAll(file);
        const BmpInfo info = BmpHeader(bytes);
        ASSERT_TRUE(info.Ok);
        EXPECT_EQ(info.Bits, 24);
        EXPECT_EQ(info.Compression, 0);
        const QImage img = QImage::fromData(bytes, "BMP");
        ASSERT_FALSE(img.isNull());

        // The bottom-left pixel is the transparent colour; the whole border
        // has it, so the piece is never cut off, and the piece itself is
        // most of the picture's middle.
        const QRgb key = img.pixel(0, img.height() - 1);
        const int w = img.width(), h = img.height();
        int border = 0, opaque = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool isKey = img.pixel(x, y) == key;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) border += isKey ? 0 : 1;
                opaque += !isKey;
            }
        EXPECT_EQ(border, 0) << "piece touches the edge";
        EXPECT_GT(opaque, w * h / 5) << "piece is too small or missing";
        for (const QImage& other : pictures) EXPECT_NE(img, other) << "two pieces share one picture";
        pictures.append(img);
    }
}

TEST(Pictures, BackgroundHasRecolourableLightAndDarkSquares) {
    const QByteArray bytes = ReadAll("Pics/BackG.bmp");
    const BmpInfo info = BmpHeader(bytes);
    ASSERT_TRUE(info.Ok);
    EXPECT_EQ(info.Bits, 24);
    const QImage img = QImage::fromData(bytes, "BMP");
    ASSERT_FALSE(img.isNull());
    const int w = img.width(), h = img.height();
    int white = 0, black = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            white += p == 0xFFFFFF;
            black += p == 0;
        }
    // Each kind of square covers most of its half of the board.
    EXPECT_GT(white, w * h * 4 / 10);
    EXPECT_GT(black, w * h * 4 / 10);
    // A8, the top-left square, is light; B8 and A7 are dark.
    const int q = w / 8;
    EXPECT_EQ(img.pixel(q / 2, q / 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(q + q / 2, q / 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(q / 2, q + q / 2) & 0xFFFFFF, 0u);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <stage dir>\n", argv[0]);
        return 2;
    }
    Stage = QDir(QString::fromLocal8Bit(argv[1]));
    return RUN_ALL_TESTS();
}
