// The one error type that toolkit operations raise.
#pragma once

#include <QString>

#include <stdexcept>

namespace tarnvik {

class TkError : public std::runtime_error {
public:
    enum class TKind { FileAccess, ListIndex, NotInteger, Other };

    TkError(TKind kind, const QString& message);

    TKind ErrorKind() const { return kind_; }
    // The message as shown to the player.
    QString Message() const { return message_; }

    // A file that cannot be opened, read or written.
    static TkError FileAccess(const QString& path, const QString& reason = QString());
    // A list index that does not exist.
    static TkError ListIndex(qsizetype index, qsizetype count);
    // A text that is not a whole number.
    static TkError NotInteger(const QString& text);

private:
    TKind kind_;
    QString message_;
};

// The message of any exception, for showing in a box.
QString ErrorMessage(const std::exception& error);

// Parses a decimal integer (optional sign, no blanks); raises NotInteger otherwise.
int StrToInt(const QString& text);

}  // namespace tarnvik
