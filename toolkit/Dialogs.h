// The seam for everything that blocks or leaves the program: message boxes,
// the input query, the colour dialog, the system's open action and the clock.
// The window owns one; tests install a scripted one.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

class QWidget;

namespace tarnvik {

class TkDialogs {
public:
    virtual ~TkDialogs() = default;

    // A message box with an OK button.
    virtual void MessageBox(const QString& caption, const QString& text) = 0;
    // An input box; text holds the preset answer and receives the user's.
    // False when cancelled (text is then unchanged).
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& text) = 0;
    // The colour dialog preset to initial; true with chosen set when confirmed.
    virtual bool ChooseColour(const QColor& initial, QColor& chosen) = 0;
    // A question with two answers; true for yes. Closing the box answers no.
    virtual bool Ask(const QString& caption, const QString& text, const QString& yes, const QString& no) = 0;
    // Opens a document path or a web address with the program the system
    // associates with it; false when the system could not hand it over.
    virtual bool Open(const QString& target) = 0;
    // Milliseconds since system start (see TickCount).
    virtual std::uint32_t TickCount() = 0;
};

// The real dialogs, parented to a window when one is given. Their buttons and
// captions come from TkText.
class TkQtDialogs : public TkDialogs {
public:
    explicit TkQtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void MessageBox(const QString& caption, const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override;
    bool ChooseColour(const QColor& initial, QColor& chosen) override;
    bool Ask(const QString& caption, const QString& text, const QString& yes, const QString& no) override;
    bool Open(const QString& target) override;
    std::uint32_t TickCount() override;

private:
    QWidget* parent_;
};

// True for an address that names a web page rather than a local file.
bool IsWebAddress(const QString& target);

}  // namespace tarnvik
