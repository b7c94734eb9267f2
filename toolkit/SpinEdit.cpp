#include "SpinEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace tarnvik {

TCSpinEdit::TCSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setKeyboardTracking(true);
    SetValue(0);
}

void TCSpinEdit::SetRange(int minValue, int maxValue) {
    min_ = minValue;
    max_ = std::max(minValue, maxValue);
}

int TCSpinEdit::Value() const {
    bool ok = false;
    const long long value = lineEdit()->text().trimmed().toLongLong(&ok, 10);
    if (!ok) return min_;
    return static_cast<int>(std::clamp<long long>(value, min_, max_));
}

void TCSpinEdit::SetValue(int value) {
    lineEdit()->setText(QString::number(std::clamp(value, min_, max_)));
}

QString TCSpinEdit::Text() const { return lineEdit()->text(); }

void TCSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

void TCSpinEdit::stepBy(int steps) {
    SetValue(static_cast<int>(std::clamp<long long>(static_cast<long long>(Value()) + steps, min_, max_)));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TCSpinEdit::stepEnabled() const {
    const int value = Value();
    StepEnabled enabled = StepNone;
    if (value < max_) enabled |= StepUpEnabled;
    if (value > min_) enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace tarnvik
