// A whole-number field with up and down buttons and a range.
#pragma once

#include <QAbstractSpinBox>

namespace tarnvik {

class TCSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TCSpinEdit(QWidget* parent = nullptr);

    void SetRange(int minValue, int maxValue);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }

    // The field's text as a whole number within the range; a text that is not
    // a whole number reads as the minimum.
    int Value() const;
    void SetValue(int value);
    // The field's text as typed.
    QString Text() const;
    void SetText(const QString& text);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    // Draws the arrows on the up and down buttons itself: a style sheet that
    // gives the field a border leaves the buttons blank.
    void paintEvent(QPaintEvent* event) override;

private:
    int min_ = 0;
    int max_ = 100;
};

}  // namespace tarnvik
