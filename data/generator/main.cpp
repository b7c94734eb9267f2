// tarnvik-pics: draws the pictures the game ships.
//   --pics DIR      the piece pictures 0.bmp..19.bmp and BackG.bmp
//   --menu FILE     the main menu's background (JPEG, or any format by suffix)
//   --preview FILE  a sheet of all pieces on light, dark and black ground (PNG)
#include "MenuBackground.h"
#include "PiecePictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool Fail(const QString& file)
{
    std::fprintf(stderr, "tarnvik-pics: cannot write %s\n", qPrintable(QDir::toNativeSeparators(file)));
    return false;
}

bool WritePics(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return Fail(dir);
    for (int i = 0; i < 20; ++i) {
        const QString file = QDir(dir).filePath(QString::number(i) + ".bmp");
        if (!SaveBmp24(DrawPiecePicture(i), file))
            return Fail(file);
    }
    const QString back = QDir(dir).filePath("BackG.bmp");
    return SaveBmp24(DrawBoardBackground(), back) || Fail(back);
}

}  // namespace

int main(int argc, char** argv)
{
    // A drawing tool needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the pictures the game ships.");
    parser.addHelpOption();
    const QCommandLineOption picsOpt("pics", "Write 0.bmp..19.bmp and BackG.bmp into <dir>.", "dir");
    const QCommandLineOption menuOpt("menu", "Write the menu background to <file> (JPEG by suffix).", "file");
    const QCommandLineOption previewOpt("preview", "Write a preview sheet of the pieces to <file>.", "file");
    parser.addOption(picsOpt);
    parser.addOption(menuOpt);
    parser.addOption(previewOpt);
    parser.process(app);
    if (!parser.isSet(picsOpt) && !parser.isSet(menuOpt) && !parser.isSet(previewOpt))
        parser.showHelp(1);

    bool ok = true;
    if (parser.isSet(picsOpt))
        ok = WritePics(parser.value(picsOpt)) && ok;
    if (parser.isSet(menuOpt)) {
        const QString file = parser.value(menuOpt);
        ok = (DrawMenuBackground().save(file, nullptr, 92) || Fail(file)) && ok;
    }
    if (parser.isSet(previewOpt)) {
        const QString file = parser.value(previewOpt);
        ok = (DrawPreviewSheet().save(file) || Fail(file)) && ok;
    }
    return ok ? 0 : 1;
}
