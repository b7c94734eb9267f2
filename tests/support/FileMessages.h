// Checks of the messages that name a file: the path in quotes, then the
// system's reason, whatever language the C library speaks.
#pragma once

#include <QString>

namespace tarnvik::test {

// The reason a message gives after naming path: the text after "<path>": up
// to the closing full stop; empty when the message names no reason there.
inline QString ReasonGiven(const QString& message, const QString& path) {
    const QString named = QLatin1Char('"') + path + QStringLiteral("\": ");
    const qsizetype at = message.indexOf(named);
    if (at < 0) return QString();
    const qsizetype start = at + named.size();
    const qsizetype end = message.indexOf(QLatin1Char('.'), start);
    return message.mid(start, end < 0 ? -1 : end - start).trimmed();
}

}  // namespace tarnvik::test
