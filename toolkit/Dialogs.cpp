#include "Dialogs.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QUrl>

#include "System.h"

namespace tarnvik {

// Texts of boxes come from language files and messages: shown as they stand,
// never read as rich text.
void TkQtDialogs::MessageBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TkQtDialogs::InputQuery(const QString& caption, const QString& prompt, QString& text) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(caption);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.textValue();
    return true;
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
