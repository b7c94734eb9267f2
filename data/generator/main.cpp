// tarnvik-pics: draws the pictures the game ships.
//   --pics DIR      the piece pictures 0.bmp..19.bmp and BackG.bmp
//   --menu FILE     the main menu's background (JPEG)
//   --preview FILE  a sheet of all pieces on light, dark and black ground (PNG)
#include "MenuBackground.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // A drawing tool needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the pictures the game ships.");
    parser.addHelpOption();
    const QCommandLineOption menuOpt("menu", "Write the menu background JPEG to <file>.", "file");
    parser.addOption(menuOpt);
    parser.process(app);

    if (parser.isSet(menuOpt)) {
        const QString file = parser.value(menuOpt);
        if (!DrawMenuBackground().save(file, nullptr, 92)) {
            std::fprintf(stderr, "tarnvik-pics: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
