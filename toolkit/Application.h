// The application object: reports an error that escapes any event handler in a
// message box and lets the program go on.
#pragma once

#include <QApplication>

#include <functional>

namespace tarnvik {

class TkApplication : public QApplication {
    Q_OBJECT
public:
    TkApplication(int& argc, char** argv);

    // Shows the message of an error raised inside an event. The window installs
    // its own (through its dialog seam); unset, a plain message box is used.
    static std::function<void(const QString& message)> ErrorReporter;
    // Reports a message through ErrorReporter or a plain box.
    static void ReportError(const QString& message);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tarnvik
