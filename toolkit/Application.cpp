#include "Application.h"

#include <QMessageBox>

#include <exception>

#include "TkError.h"

namespace tarnvik {

std::function<void(const QString&)> TkApplication::ErrorReporter;

TkApplication::TkApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TkApplication::ReportError(const QString& message) {
    if (ErrorReporter) {
        ErrorReporter(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TkApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(ErrorMessage(error));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error."));
    }
    return false;
}

}  // namespace tarnvik
