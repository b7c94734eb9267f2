#include "Dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "System.h"

namespace tarnvik {

void TkQtDialogs::MessageBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent_);
    box.exec();
}

bool TkQtDialogs::InputQuery(const QString& caption, const QString& prompt, QString& text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok) text = answer;
    return ok;
}

bool TkQtDialogs::ChooseColour(const QColor& initial, QColor& chosen) {
    const QColor colour = QColorDialog::getColor(initial, parent_);
    if (!colour.isValid()) return false;
    chosen = colour;
    return true;
}

void TkQtDialogs::Open(const QString& target) {
    QDesktopServices::openUrl(IsWebAddress(target) ? QUrl(target) : QUrl::fromLocalFile(target));
}

std::uint32_t TkQtDialogs::TickCount() { return tarnvik::TickCount(); }

bool IsWebAddress(const QString& target) {
    return target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace tarnvik
