// Entry point: the command line, then the application titled "Tarnvik" and
// its one window. An error during start-up is shown in a box and the program
// ends; with the window it always returns 0.
#include <QApplication>
#include <QTimer>

#include <iostream>
#include <string>

#include "CommandLine.h"
#include "MainWindow.h"

int main(int argc, char** argv) {
    // Before the application object, so that --help and --version need no display.
    std::string recordFile;
    const int status = tarnvik::HandleCommandLine(argc, argv, std::cout, std::cerr, recordFile);
    if (status >= 0) return status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnvik"));
    QApplication::setApplicationVersion(QStringLiteral(TARNVIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TARNVIK_DESKTOP_ID));

    // For the tests of an installed game: the window closes itself, as its
    // close button would, this many milliseconds after the program starts.
    bool timed = false;
    const int closeAfterMs = qEnvironmentVariableIntValue("TARNVIK_TEST_CLOSE_AFTER_MS", &timed);
    if (timed) QTimer::singleShot(closeAfterMs, [] { QApplication::closeAllWindows(); });

    return tarnvik::MainWindow::Run(tarnvik::GameFolders::ForThisProgram(), nullptr,
                                    QByteArray::fromStdString(recordFile));
}
